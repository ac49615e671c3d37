/*
 * Changes a number on a component by reading it through one function, combining it with the
 * aggregation value and writing the result through another. Apply and Cancle share that path and
 * differ only in the operand they pass.
 */
#pragma once
#include <functional>
#include <memory>

#include "effects/core/AggregationPropertyBase.h"

namespace Quornix::Effects::Core {

// An aggregation over a number reached through a getter and a setter.
template <class TComponent>
class StatelessAggregationProperty : public AggregationPropertyBase<TComponent> {
public:
    using Getter = std::function<float(TComponent&)>;
    using Setter = std::function<void(TComponent&, float valueToSet)>;

    StatelessAggregationProperty(Getter getter, Setter setter, Strategy strategy)
        : getter(std::move(getter)), setter(std::move(setter)) {
        // The base depends on TComponent, so its members are found only through this->.
        this->SetApplyStrategy(strategy);
    }

    // Takes the setter before the getter, the reverse of the constructor. Their signatures differ,
    // so the two must be passed on by role.
    static std::shared_ptr<StatelessAggregationProperty> CreateProperty(Strategy strategy, float power,
                                                                        Setter setter, Getter getter) {
        auto p =
            std::make_shared<StatelessAggregationProperty>(std::move(getter), std::move(setter), strategy);
        p->SetPower(power);
        return p;
    }

    std::shared_ptr<IProperty> Clone() const override {
        // Copies the function objects, so state captured by value is separate, while whatever a
        // captured pointer refers to stays shared.
        auto copy = std::make_shared<StatelessAggregationProperty>(getter, setter, this->strategy);
        copy->SetPower(this->power);
        return copy;
    }

protected:
    void Apply(TComponent& target, float applyedValue) override {
        // Both functions are needed; with either one empty the target stays untouched.
        if (getter && setter) setter(target, this->applyFunction(getter(target), applyedValue));
    }
    void Cancle(TComponent& target, float aggregationValue) override {
        if (getter && setter) setter(target, this->applyFunction(getter(target), 1 / aggregationValue));
    }

private:
    Getter getter;
    Setter setter;
};

}  // namespace Quornix::Effects::Core
