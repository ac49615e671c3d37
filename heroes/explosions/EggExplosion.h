#pragma once
#include <memory>

#include "foundation/audio/RandomAudioInterval.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Heroes {

// One thrown egg: each time it goes back to the pool it leaves a small explosion and a bang.
class EggExplosion : public Engine::Component {
public:
    static constexpr const char* EGG_EXPLOSION_NAME = "Explosions/Normal_Small_Explosion";
    static constexpr const char* EGG_EXPLOSION_AUDIOCLIP_NAME = "Audio/exps/guns_bazooka_explosion_1";

    Engine::Vector2 TimeExplosionInterval{0.1f, 0.4f};

    int Explosions() const { return explosions; }

protected:
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<AudioSystem::RandomAudioInterval> sound;
    int explosions = 0;
};

}  // namespace Quornix::Heroes
