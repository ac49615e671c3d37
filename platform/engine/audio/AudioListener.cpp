/*
 * Reads and writes one shared Settings object, so neither volume nor pause needs a listener
 * instance.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

float AudioListener::Volume() {
    return AppStatic<Settings>::Get().volume;
}
void AudioListener::SetVolume(float volume) {
    // Out-of-range values are limited: 1.5 is stored as 1.
    AppStatic<Settings>::Get().volume = Mathf::Clamp01(volume);
}
bool AudioListener::Paused() {
    return AppStatic<Settings>::Get().paused;
}
void AudioListener::SetPaused(bool paused) {
    AppStatic<Settings>::Get().paused = paused;
}

}  // namespace Quornix::Engine
