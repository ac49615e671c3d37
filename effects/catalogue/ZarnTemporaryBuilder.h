#pragma once
#include <memory>
#include <string>

#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ActivateOnAttack.h"
#include "effects/properties/ActivateOnDeath.h"
#include "effects/properties/HitBaseTemporary.h"
#include "effects/properties/StackableDot.h"

namespace Quornix::Effects {

// The game's builder: the library's calls and these chain in any order. ZarnTemporaryBuilder<> is the
// concrete builder; a further builder passes itself as T.
template <class T = void>
class ZarnTemporaryBuilder : public Core::TemporaryBuilder<Core::BuilderSelf<T, ZarnTemporaryBuilder<T>>> {
public:
    using Self = Core::BuilderSelf<T, ZarnTemporaryBuilder<T>>;

    // An innermost effect that ends after hitCount damages by its bearer's weapon.
    Self& InitByHitCount(const Core::EffectGuid& id, std::string nameofTemporary, int hitCount) {
        return InitHits(id, std::move(nameofTemporary), hitCount);
    }
    Self& InitByHitCount(std::string nameofTemporary, int hitCount) {
        return InitHits(std::nullopt, std::move(nameofTemporary), hitCount);
    }
    // A damage over time whose end hands its source one stack of its kind.
    Self& SetStackableDot(float period, float value, float powerUp,
                          std::shared_ptr<Core::IProperty> property) {
        auto dot = std::make_shared<StackableDot>(this->ToDecorate(), std::move(property));
        dot->SetPeriod(period);
        dot->SetValue(value);
        dot->SetPowerUp(powerUp);
        this->Wrap(std::move(dot));
        return this->Me();
    }
    Self& OnAttack(std::shared_ptr<Core::IProperty> property, bool freeProperty) {
        return WrapFree(std::make_shared<ActivateOnAttack>(this->ToDecorate(), std::move(property)),
                        freeProperty);
    }
    Self& OnDeath(std::shared_ptr<Core::IProperty> property, bool freeProperty) {
        return WrapFree(std::make_shared<ActivateOnDeath>(this->ToDecorate(), std::move(property)),
                        freeProperty);
    }

private:
    Self& InitHits(std::optional<Core::EffectGuid> id, std::string name, int hitCount) {
        auto t = std::make_shared<HitBaseTemporary>(id);
        t->SetName(std::move(name));
        t->SetMaxHitCount(hitCount);
        this->SetTemporary(std::move(t));
        return this->Me();
    }
    Self& WrapFree(std::shared_ptr<Core::PropertyUsesDecorator> link, bool freeProperty) {
        link->SetPropertyIsFree(freeProperty);
        this->Wrap(std::move(link));
        return this->Me();
    }
};

}  // namespace Quornix::Effects
