/*
 * Forwards a click to the shared audio controller; without a controller instance the click stays
 * silent.
 */
#include "foundation/audio/PlayAudioOnClick.h"

#include "foundation/audio/AudioController.h"

namespace Quornix::AudioSystem {

void PlayAudioOnClick::OnClick() {
    if (AudioController* controller = AudioController::Instance()) controller->PlayUIClip(onClick);
}

}  // namespace Quornix::AudioSystem
