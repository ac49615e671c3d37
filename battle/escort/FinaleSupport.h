/*
 * Gives the finale's components the frame time as a float and a sound at a point, which is skipped
 * when there is no audio controller.
 */
#pragma once

#include "foundation/audio/AudioController.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"

// Small steps the escort finale's components share.
namespace Quornix::Battle::Finale {

inline float FrameTime() {
    return static_cast<float>(Engine::Time::DeltaTime());
}

inline void PlayAt(AudioSystem::AudioClipTypeEnum kind, const Engine::Vector3& position) {
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(kind, position);
}

}  // namespace Quornix::Battle::Finale
