#pragma once
#include <vector>

#include "ai/mobs/MobAudio.h"

namespace Quornix::AI {

// The boss's voice on top of a creature's: the charge's loop and its end, the bubbling while it rises and
// after its death cry, and a greeting when it comes to life.
class BossAudio : public MobAudio {
public:
    Clip runLoop;
    Clip runEnd;
    Clip bossBoil;
    std::vector<Clip> greetings;

    void Appearance();
    void Greetings();
    void StartRun();
    void EndRun();
    // The death cry, then the bubbling once.
    void Death() override;

private:
    Engine::Routine DeathRoutine();
};

}  // namespace Quornix::AI
