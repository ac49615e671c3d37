#pragma once
#include <memory>

#include "effects/core/ComponentBoundProperty.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Effects::Core {

// Switches something on for Power x (power of the last application) seconds, then off. A new
// application before the time is up restarts the full time and enables again without disabling in
// between; the end of the chain switches off at once. The timing routine runs on the application's
// shared routine host, so it outlives the object that started it.
template <class TBehaviour>
class BlinkProperty : public SpecificInitProperty<TBehaviour>, public IDiscardableProperty {
public:
    BlinkProperty() = default;
    BlinkProperty(const BlinkProperty&) = delete;
    BlinkProperty& operator=(const BlinkProperty&) = delete;
    ~BlinkProperty() override { StopRoutine(); }

    // In seconds.
    float TimeofAction() const { return this->power * firstApplyPower; }
    bool IsOn() const { return routine.Running(); }

    // A stateless property that switches off the component it finds on its target (source and power
    // are ignored). It holds a copy of this property, so it never depends on this one's lifetime.
    std::shared_ptr<IProperty> Discard() const override {
        std::shared_ptr<BlinkProperty> switcher = std::dynamic_pointer_cast<BlinkProperty>(this->Clone());
        return std::make_shared<SimpleStatelessProperty<TBehaviour>>(
            [switcher](TBehaviour& component, GameObject*, float) {
                if (switcher) switcher->Disable(component);
            });
    }

    using SpecificInitProperty<TBehaviour>::Activate;
    using SpecificInitProperty<TBehaviour>::Deactivate;

protected:
    void FirstApply(TBehaviour& component, GameObject*, GameObject*, float activationPower) override {
        firstApplyPower = activationPower;
        StartRoutine(component);
    }
    void Reapply(TBehaviour& component, GameObject*, GameObject*, float activationPower) override {
        StopRoutine();
        firstApplyPower = activationPower;
        StartRoutine(component);
    }
    void Deactivate(TBehaviour& component) override {
        StopRoutine();
        Disable(component);
    }
    virtual void Disable(TBehaviour& component) = 0;
    virtual void Enable(TBehaviour& component) = 0;

private:
    void StartRoutine(TBehaviour& component) {
        auto* app = Engine::Application::Current();
        if (!app) {
            Engine::Log::Error("[Effects] BlinkProperty: нет текущего приложения для таймера");
            return;
        }
        routine = app->Routines().Start(DoOfTime(life, this, Engine::Ref<TBehaviour>(&component)));
    }
    void StopRoutine() {
        if (routine.Running()) routine.Stop();
        routine = {};
    }
    // Holds only weak links: a property or component gone meanwhile is never touched.
    static Engine::Routine DoOfTime(std::weak_ptr<const int> alive, BlinkProperty* self,
                                    Engine::Ref<TBehaviour> component) {
        if (TBehaviour* c = component.Get()) self->Enable(*c);
        if (alive.expired()) co_return;
        co_await Engine::WaitForSeconds{static_cast<double>(self->TimeofAction())};
        if (alive.expired()) co_return;
        if (TBehaviour* c = component.Get()) self->Disable(*c);
    }

    Engine::RoutineHandle routine;
    float firstApplyPower = 1;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

}  // namespace Quornix::Effects::Core
