#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class Rigidbody;
}

namespace Quornix::Heroes {

// Aimless running of a frightened hero (and of a headless corpse), on the owning client.
class RandomMovement : public Engine::Component {
public:
    static constexpr float RepositionPeriod = 3;

    void SetParams(const Engine::Vector3& startDirection, float speed, float turnRate, bool isPlayer);
    void StartMove() { running = true; }
    void EndMove() { running = false; }
    bool IsRunning() const { return running; }
    float WanderAngle() const { return wanderAngle; }
    int TurningSign() const { return turningSign; }
    float TimeToReposition() const { return timeToReposition; }
    Engine::Vector3 WanderDirection() const { return wanderDirection; }
    // One frame of the wander (the frame call runs it while running).
    void Step(float deltaTime);

protected:
    void Update() override;

private:
    Engine::Ref<Engine::Rigidbody> body;
    float wanderAngle = 0;
    float timeToReposition = RepositionPeriod;
    int turningSign = 1;
    Engine::Vector3 wanderDirection{0};
    float speed = 0;
    float turnRate = 0;
    bool running = false;
    bool isPlayer = true;
};

}  // namespace Quornix::Heroes
