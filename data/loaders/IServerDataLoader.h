#pragma once
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// One catalogue of the load list.
class IServerDataLoader {
public:
    virtual ~IServerDataLoader() = default;
    virtual Engine::Routine LoadData() = 0;
    virtual Engine::Routine UpdateData() = 0;
};

}  // namespace Quornix::Data
