#pragma once
#include <cmath>
#include <string>

#include "effects/core/ComponentBoundProperty.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects::Core {

enum class Strategy { Increase = 0, Decrease = 1 };

// Multiplies (Increase) or divides (Decrease) one number of a component at each application and
// restores it at the end by the inverse of the product of all factors, so several aggregations on one
// number combine by product and undo independently.
template <class TComponent>
class AggregationPropertyBase : public SpecificInitProperty<TComponent> {
public:
    using ApplyFunctionType = float (*)(float, float);
    static float Divide(float a, float b) { return a / b; }
    static float Multiply(float a, float b) { return a * b; }

    float Aggregation() const { return aggregation; }
    Strategy ApplyStrategy() const { return strategy; }
    // Values other than Increase and Decrease are refused with a logged error (the strategy stays).
    bool SetApplyStrategy(Strategy value) {
        switch (value) {
            case Strategy::Increase:
                strategy = value;
                applyFunction = &Multiply;
                return true;
            case Strategy::Decrease:
                strategy = value;
                applyFunction = &Divide;
                return true;
        }
        Engine::Log::Error("[Effects] ApplyStrategy: значение вне диапазона (параметр 'value'): " +
                           std::to_string(static_cast<int>(value)));
        return false;
    }
    ApplyFunctionType ApplyFunction() const { return applyFunction; }

    using SpecificInitProperty<TComponent>::Activate;
    using SpecificInitProperty<TComponent>::Deactivate;

protected:
    // The first application is a re-application: activating again now finds the component held.
    void FirstApply(TComponent&, GameObject* sourceObject, GameObject* targetObject, float power) override {
        this->Activate(sourceObject, targetObject, power);
    }
    void Reapply(TComponent& target, GameObject*, GameObject*, float activationPower) override {
        const float p = this->power * activationPower;
        // A factor of 0 or a non-finite one could never be undone; the number is left as it is.
        if (p == 0 || !std::isfinite(p)) {
            Engine::Log::Warning("[Effects] Агрегация с множителем " + std::to_string(p) + " пропущена");
            return;
        }
        Apply(target, p);
        aggregation = p * aggregation;
    }
    void Deactivate(TComponent& target) override {
        Cancle(target, aggregation);
        aggregation = 1;
    }
    virtual void Apply(TComponent& target, float applyedValue) = 0;
    virtual void Cancle(TComponent& target, float aggregationValue) = 0;

    float aggregation = 1;
    ApplyFunctionType applyFunction = &Multiply;
    Strategy strategy = Strategy::Increase;
};

}  // namespace Quornix::Effects::Core
