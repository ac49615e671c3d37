#pragma once
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class AudioSource;
class AudioClip;
}  // namespace Quornix::Engine

namespace Quornix::AI {

// A creature's voice from lists of clips, picked uniformly. A hit sound is not repeated while one plays;
// death and attack sounds play over whatever plays.
class MobAudio : public Engine::Component {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;
    Engine::Ref<Engine::AudioSource> audioSource;
    Clip fly;
    std::vector<Clip> damages, deathes, attacks, moves;

    void StopPlay();
    void StartFly();
    void GetDamage();
    virtual void Death();
    void Attack();
    virtual void StartMove();
    virtual void EndMove();
    bool PlayingDamage() const { return playingDamage; }
    bool Walking() const { return moveCoroutine.Running(); }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
    virtual Engine::Routine Move();
    // A uniform pick; none (with a logged error) from an empty list.
    Clip Pick(const std::vector<Clip>& clips, const char* list) const;

    Engine::RoutineHandle moveCoroutine;
    bool playingDamage = false;
};

}  // namespace Quornix::AI
