#pragma once
// The ulta classes that change the hero only through their settings and the base's timed states.
#include <string>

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

// The ultas whose own moves are not here yet: they hold their settings for the ulta's duration.
class UltaCuboCat : public UltaMethodsAbstract {
public:
    UltaCuboCat(UltaController& c, UltaParameters p) : UltaMethodsAbstract(c, std::move(p)) {
        specificUltaSettings = {{UltaSettingsType::IsAlwaysRun, true},
                                {UltaSettingsType::IsHideWeaponDuringUlta, true},
                                {UltaSettingsType::IsReplaceSkin, std::string("Ulta/Cat/Ultimate_Cat")}};
    }
};
class UltaCuboMouse : public UltaMethodsAbstract {
public:
    UltaCuboMouse(UltaController& c, UltaParameters p) : UltaMethodsAbstract(c, std::move(p)) {
        specificUltaSettings = {{UltaSettingsType::IsHideWeaponDuringUlta, true}};
    }
};
class UltaFinCube : public UltaMethodsAbstract {
public:
    UltaFinCube(UltaController& c, UltaParameters p) : UltaMethodsAbstract(c, std::move(p)) {
        specificUltaSettings = {{UltaSettingsType::IsAlwaysRun, true},
                                {UltaSettingsType::IsHideWeaponDuringUlta, true},
                                {UltaSettingsType::IsReplaceSkin, std::string("Ulta/Fin/Ultimate_FinDog")}};
    }
};

}  // namespace Quornix::Effects::Ulta
