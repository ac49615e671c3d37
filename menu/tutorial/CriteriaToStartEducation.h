#pragma once
#include "menu/tutorial/MetaTutorial.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class Component;
}

namespace Quornix::Education::ZarnMetaTutorial::CriteriesToStartEducation {

using Tutorial::MetaTutorial;

// When a tutorial may start, or start again; each starts it at most once per app run.
class CriteriaToStartEducation {
public:
    explicit CriteriaToStartEducation(MetaTutorial& tutorial) : _tutorial(&tutorial) {}
    virtual ~CriteriaToStartEducation() = default;

    virtual bool CanStart() const { return ProcessNotStarted() && IsNotCompleted(); }
    virtual bool CanRestart() const { return ProcessNotStarted() && _tutorial->InProgress(); }

    bool ProcessNotStarted() const { return !_started; }
    bool IsNotCompleted() const { return !_tutorial->IsCompleted(); }
    // The tutorial's routine is still running.
    bool IsRunning() const { return _process.Running(); }
    MetaTutorial& Tutorial() const { return *_tutorial; }

    // Runs the tutorial on the host; never again in this app run, even after it stopped.
    void StartOn(Engine::Component& host);

protected:
    MetaTutorial* _tutorial;
    Engine::RoutineHandle _process;
    bool _started = false;
};

class HeroUpgradeCriteriaToStartEducation : public CriteriaToStartEducation {
public:
    using CriteriaToStartEducation::CriteriaToStartEducation;
    bool CanStart() const override;
};

class SecondHeroCriteriaToStartEducation : public CriteriaToStartEducation {
public:
    using CriteriaToStartEducation::CriteriaToStartEducation;
    bool CanStart() const override;
};

class SecondWeaponCriteriaToStartEducation : public CriteriaToStartEducation {
public:
    using CriteriaToStartEducation::CriteriaToStartEducation;
    bool CanStart() const override;
};

}  // namespace Quornix::Education::ZarnMetaTutorial::CriteriesToStartEducation
