/*
 * Advances the wrapped chain before its own timer, then fires the property and grows the
 * multiplier when that timer calls.
 */
#include "effects/core/Dot.h"

#include "effects/core/Text.h"

namespace Quornix::Effects::Core {

void Dot::Update(float deltaTime) {
    decorated->Update(deltaTime);
    timerToApply.UpdateTime(deltaTime);
    // Tested once per Update, so a long step still fires once: with Period 1, a deltaTime of 3.5
    // gives one firing.
    if (timerToApply.IsCalling()) {
        ActivateProperty();
        timerToApply.Reset();
        // Growth follows the firing: Value 2 with PowerUp 1.5 fires at 2, 3, then 4.5 times the
        // power.
        UpdatePower();
    }
}

std::shared_ptr<PropertyUsesDecorator> Dot::CreateDerivedClassInstance(
    std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> prop) const {
    auto copy = std::make_shared<Dot>(std::move(inner), std::move(prop));
    CopySettingsTo(*copy);
    return copy;
}

void Dot::CopySettingsTo(Dot& copy) const {
    copy.SetPeriod(Period());
    copy.value = value;
    copy.powerUp = powerUp;
    copy.wrapper = wrapper;
    copy.isTopWrapper = isTopWrapper;
}

std::string Dot::ToString() const {
    return decorated->ToString() + "\n    Dot Period: " + Text::Fixed(Period(), 2, 2) +
           " Value: " + Text::Fixed(value, 2, 2) + " PowerUp: " + Text::Fixed(powerUp, 2, 2);
}

}  // namespace Quornix::Effects::Core
