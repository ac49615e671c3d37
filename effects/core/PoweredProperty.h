#pragma once
#include "effects/core/IProperty.h"

namespace Quornix::Effects::Core {

// A property with a power of its own, multiplied with the power the chain hands it.
class PoweredProperty : public virtual IProperty {
public:
    float Power() const { return power; }
    void SetPower(float value) { power = value; }

protected:
    float power = 1;
};

}  // namespace Quornix::Effects::Core
