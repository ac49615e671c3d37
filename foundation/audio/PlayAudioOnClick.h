#pragma once
#include "foundation/audio/AudioClipTypeEnum.h"
#include "platform/engine/core/Component.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::AudioSystem {

// A button's click sound, played as an interface sound with the default parameters.
class PlayAudioOnClick : public Engine::Component, public UI::UIEventHandler {
public:
    AudioClipTypeEnum onClick = AudioClipTypeEnum::Click;

    void OnClick() override;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::AudioSystem
