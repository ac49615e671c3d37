#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "effects/core/Dot.h"
#include "effects/core/EffectGuid.h"
#include "effects/core/TemporaryBase.h"
#include "effects/core/ThrowOnActivate.h"
#include "effects/core/ThrowOnFinished.h"

namespace Quornix::Effects::Core {

// The concrete builder type of a CRTP builder: T, or the builder itself when T is void.
template <class T, class Self>
using BuilderSelf = std::conditional_t<std::is_void_v<T>, Self, T>;

// The chain assembled so far: the innermost effect and the outermost link.
class TemporaryBuilderBase {
public:
    static constexpr const char* DefaultTemporaryName = "Нерпавильно созданный временный эффект";

    virtual ~TemporaryBuilderBase() = default;
    const std::shared_ptr<TemporaryDecorator>& Decorator() const { return decorator; }
    const std::shared_ptr<ITemporary>& Temporary() const { return temporary; }

protected:
    TemporaryBuilderBase() : temporary(MakeDefaultTemporary()) {}

    // What the next link wraps: the outermost link, else the innermost effect.
    std::shared_ptr<ITemporary> ToDecorate() const {
        if (!decorator) return temporary;
        // Only the outermost link of a chain registers; a link that gets wrapped after a Build() is no
        // longer outermost.
        decorator->SetTopWrapper(false);
        return decorator;
    }
    void Wrap(std::shared_ptr<TemporaryDecorator> link) { decorator = std::move(link); }
    void SetTemporary(std::shared_ptr<ITemporary> value) { temporary = std::move(value); }

private:
    static std::shared_ptr<ITemporary> MakeDefaultTemporary() {
        auto t = std::make_shared<TemporaryBase>();
        t->SetName(DefaultTemporaryName);
        return t;
    }

    std::shared_ptr<TemporaryDecorator> decorator;
    std::shared_ptr<ITemporary> temporary;
};

// Fluent assembly of a chain template. Each decorator call wraps the chain built so far; Init... calls
// replace only the innermost effect, so they come first. Build() hands out independent clones.
// TemporaryBuilder<> is the plain builder; a game builder passes itself as T.
template <class T = void>
class TemporaryBuilder : public TemporaryBuilderBase {
public:
    using Self = BuilderSelf<T, TemporaryBuilder<T>>;

    Self& InitByLifetime(const EffectGuid& id, std::string nameofTemporary, float lifetime) {
        return InitTimed(id, std::move(nameofTemporary), lifetime);
    }
    Self& InitByLifetime(std::string nameofTemporary, float lifetime) {
        return InitTimed(std::nullopt, std::move(nameofTemporary), lifetime);
    }
    Self& SetDot(float period, float value, float powerUp, std::shared_ptr<IProperty> property) {
        auto dot = std::make_shared<Dot>(ToDecorate(), std::move(property));
        dot->SetPeriod(period);
        dot->SetValue(value);
        dot->SetPowerUp(powerUp);
        Wrap(std::move(dot));
        return Me();
    }
    Self& SetPropertyOnActivate(std::shared_ptr<IProperty> property) {
        Wrap(std::make_shared<ThrowOnActivate>(ToDecorate(), std::move(property)));
        return Me();
    }
    Self& SetPropertyOnFihished(std::shared_ptr<IProperty> property) {
        Wrap(std::make_shared<ThrowOnFinished>(ToDecorate(), std::move(property)));
        return Me();
    }
    template <class P>
    requires std::is_base_of_v<IDiscardableProperty, P> Self& SetPropertyOnActivateAndDiscardOnFinish(
        const std::shared_ptr<P>& property) {
        std::shared_ptr<IProperty> discard = property ? property->Discard() : nullptr;
        SetPropertyOnActivate(property);
        return SetPropertyOnFihished(std::move(discard));
    }

    // Marks the outermost link and returns a clone of the chain; without links, a clone of the bare
    // innermost effect (which registers nowhere).
    std::shared_ptr<ITemporary> Build() {
        if (const auto& top = Decorator()) {
            top->SetTopWrapper(true);
            return top->CloneTemporary();
        }
        return Temporary()->CloneTemporary();
    }

protected:
    Self& Me() { return static_cast<Self&>(*this); }

private:
    Self& InitTimed(std::optional<EffectGuid> id, std::string name, float lifetime) {
        auto t = std::make_shared<TemporaryBase>(id);
        t->SetName(std::move(name));
        t->SetLifetime(lifetime);
        SetTemporary(std::move(t));
        return Me();
    }
};

}  // namespace Quornix::Effects::Core
