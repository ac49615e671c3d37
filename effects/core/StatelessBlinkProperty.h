/*
 * Forwards the on and off switching of a blink to two stored functions, so a new blink needs no
 * subclass.
 */
#pragma once
#include <functional>
#include <memory>

#include "effects/core/BlinkProperty.h"

namespace Quornix::Effects::Core {

// A blink that calls one function to switch on and another to switch off.
template <class TBehaviour>
class StatelessBlinkProperty : public BlinkProperty<TBehaviour> {
public:
    using Handler = std::function<void(TBehaviour&)>;
    // Both parameters have the same type, so swapping them compiles and inverts the blink. The
    // disabling function comes first, here and in Clone.
    StatelessBlinkProperty(Handler disableHandler, Handler enableHandler)
        : disableHandler(std::move(disableHandler)), enableHandler(std::move(enableHandler)) {}

    std::shared_ptr<IProperty> Clone() const override {
        auto copy = std::make_shared<StatelessBlinkProperty>(disableHandler, enableHandler);
        // Power is not a constructor argument, so it has to be carried over separately.
        copy->SetPower(this->power);
        return copy;
    }

protected:
    void Enable(TBehaviour& component) override {
        // An empty handler makes this half of the blink do nothing.
        if (enableHandler) enableHandler(component);
    }
    void Disable(TBehaviour& component) override {
        if (disableHandler) disableHandler(component);
    }

private:
    Handler disableHandler;
    Handler enableHandler;
};

}  // namespace Quornix::Effects::Core
