#pragma once
// The ulta classes that change the hero only through their settings and the base's timed states.

#include "effects/ultas/UltaMethodsAbstract.h"

namespace Quornix::Effects::Ulta {

// An ulta that is nothing but the framework: start, the hero's ulta effects, the timed states.
class UltaIronCube : public UltaMethodsAbstract {
public:
    using UltaMethodsAbstract::UltaMethodsAbstract;
};
class UltaScorpCube : public UltaMethodsAbstract {
public:
    using UltaMethodsAbstract::UltaMethodsAbstract;
};
class UltaIhascube : public UltaMethodsAbstract {
public:
    using UltaMethodsAbstract::UltaMethodsAbstract;
};
class UltaNaruCube : public UltaMethodsAbstract {
public:
    using UltaMethodsAbstract::UltaMethodsAbstract;
};

}  // namespace Quornix::Effects::Ulta
