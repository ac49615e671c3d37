/*
 * Once the mode's start event fires, a routine counts _openDelay from 0 down past -1, then marks
 * the gangway open and plays its sound.
 */
#include "battle/escort/ShipOpenTrail.h"

#include "battle/escort/FinaleSupport.h"

#include "battle/LevelModeControllerAbstract.h"
#include "foundation/audio/AudioController.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

using Finale::FrameTime;
using Finale::PlayAt;

void ShipOpenTrail::Start() {
    if (LevelModeControllerAbstract* mode = LevelModeControllerAbstract::Instance())
        startConnection =
            mode->OnStartGame.Connect([this] { StartCoroutine(Open(Engine::Ref<ShipOpenTrail>(this))); });
}

// Static, with a reference to the component that is tested again after each frame's wait, so the
// loop ends if the component is gone.
Engine::Routine ShipOpenTrail::Open(Engine::Ref<ShipOpenTrail> self) {
    while (self && !self->_isTrailOpen) {
        self->_openDelay -= FrameTime();
        if (self->_animator) self->_animator->SetTrigger("OpenTrail");
        if (self->_openDelay < -1) {
            self->_isTrailOpen = true;
            PlayAt(AudioSystem::AudioClipTypeEnum::LadderOpen, self->transform()->Position());
        }
        co_await Engine::NextFrame{};
    }
    // Later start events no longer reach this component.
    if (self) self->startConnection.Disconnect();
}

}  // namespace Quornix::Battle
