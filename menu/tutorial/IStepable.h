#pragma once
#include "platform/engine/core/Routine.h"

namespace Quornix::Education::Tutorial {

// One step of a menu tutorial: each call of Step gives a new routine that runs the step to its end.
class IStepable {
public:
    virtual ~IStepable() = default;
    virtual Engine::Routine Step() = 0;
};

// A step that ends at once.
class EmptyStep : public IStepable {
public:
    Engine::Routine Step() override { co_return; }
};

}  // namespace Quornix::Education::Tutorial
