#pragma once
#include "effects/core/PropertyUsesDecorator.h"
#include "effects/core/SimpleTimer.h"

namespace Quornix::Effects::Core {

// A periodic link: fires its property each time more than Period seconds have gathered, with
// power x Value, then grows Value by PowerUp. The overshoot of a tick is dropped.
class Dot : public PropertyUsesDecorator {
public:
    Dot(std::shared_ptr<ITemporary> decorated, std::shared_ptr<IProperty> property)
        : PropertyUsesDecorator(std::move(decorated), std::move(property)) {}

    float Period() const { return timerToApply.TimeToCall(); }
    void SetPeriod(float value) { timerToApply.SetTimeToCall(value); }
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
    float PowerUp() const { return powerUp; }
    void SetPowerUp(float v) { powerUp = v; }
    bool IsNeedToApply() const { return timerToApply.IsCalling(); }

    float Power() const override { return power * value; }
    void Update(float deltaTime) override;
    virtual void UpdatePower() { value *= powerUp; }

    std::shared_ptr<PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> property) const override;
    std::string ToString() const override;

protected:
    // Period, Value, PowerUp, Wrapper and IsTopWrapper; the timer of the copy starts at 0.
    void CopySettingsTo(Dot& copy) const;

private:
    SimpleTimer timerToApply;
    float value = 0;
    float powerUp = 1;
};

}  // namespace Quornix::Effects::Core
