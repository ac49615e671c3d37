#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class Animator;
class SkinnedMeshRenderer;
}  // namespace Quornix::Engine

namespace Quornix::DevTools {

// A hero model tester: keys play the hero's animations and swap its damage shader, the movement axes
// walk and turn it, and particles may be spawned on it over and over.
class TestAnimatorSystem : public Engine::Component {
public:
    static constexpr const char* ElectroShader = "Vantrel/HeroElectroDamage";
    static constexpr const char* OutlineShader = "Vantrel/OutlineFragment";
    static constexpr float ParticlePeriod = 2.5f;

    Engine::Ref<Engine::Animator> anm;
    float run_speed = 4;
    // The template spawned on the model while `pWork` is set.
    std::string particleObj;
    bool pWork = false;
    std::string shE;
    std::string shO;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine SpawnParticles();
    Engine::SkinnedMeshRenderer* Mesh() const;
    void SetSkeletonShown(bool shown);
};

}  // namespace Quornix::DevTools
