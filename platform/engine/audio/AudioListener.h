#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Engine {

// The ear of the scene. Its volume and pause are global to one application, as in the engine.
class AudioListener final : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Paused();
    // While paused, audio sources do not advance unless they ignore the listener's pause.
    static void SetPaused(bool paused);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    struct Settings {
        float volume = 1;
        bool paused = false;
    };
};

}  // namespace Quornix::Engine
