#pragma once
// The Mouse hero's ulta: five bombs of the ulta weapon dropped from high above onto a pattern around the hero.
#include <array>

#include "effects/ultas/UltaMethodsAbstract.h"
#include "heroes/Weapon.h"

namespace Quornix::Effects::Ulta {

class UltaCuboMouse : public UltaMethodsAbstract {
public:
    static constexpr const char* ULTA_SPECIAL_VFX = "ParticleSystems/UltaVFX/UltaMouse_Cross";
    static constexpr const char* BombExplosion = "Explosions/Normal_Medium_Explosion";
    static constexpr float DropHeight = 15;
    // x and z are scaled by the ulta radius, y is a height added as it is.
    static constexpr std::array<Engine::Vector3, 5> _spawnPoints = {
        {{0, 0, 0}, {2, 1, 2}, {2, 3, -2}, {-2, 4, -2}, {-2, 2, 2}}};

    UltaCuboMouse(UltaController& controller, UltaParameters parameters);
    void InstantUltaEnd() override { DoLogic_us3_UsingEnd(); }
    // Where bomb i starts for a hero at `hero` with ulta radius `radius`.
    static Engine::Vector3 DropPoint(const Engine::Vector3& hero, float radius, std::size_t i);

protected:
    void InternalStartUltaTransition() override;

private:
    Engine::Routine SpawnAllBombs();
    void SpawnBomb(const Heroes::Weapon& curWeapon, float x, float z, float y);

    Heroes::Weapon _curWeapon;
};

}  // namespace Quornix::Effects::Ulta
