#pragma once
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {

// Starts its source on every trigger contact unless it plays already.
class DropAudioCollision : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> DropAudioSource;

    void OnTriggerEnter(Engine::Collider* other) override;

protected:
    void Start() override;
};

}  // namespace Quornix::AudioSystem
