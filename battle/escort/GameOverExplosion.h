#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Battle {

// The defenders' castle going down when the attackers win: the island's effect, the castle shaken and
// sunk, and a series of explosions around the centre.
class GameOverExplosion : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> CenterExplosions;
    Engine::Ref<Engine::GameObject> IslandDownVFX;
    // The castle shakes and sinks while the series goes off.
    Engine::Ref<UI::TweenPosition> castleObjectShaker;
    Engine::Ref<UI::TweenPosition> castleObjectMover;
    int CountGameOverExplosions = 50;
    float IntervalBetweenExplosions = 0.2f;
    Engine::Vector2 RadiusZone{6, 9};
    float FromAngle = 45, ToAngle = 135;
    Engine::Vector2 HeightZone{-2, 4};
    std::vector<std::string> ExplosionNames{"Explosions/Normal_Small_Explosion",
                                            "Explosions/Normal_Medium_Explosion",
                                            "Explosions/Normal_Large_Explosion"};

    void StartExplosion();
    // Where each explosion of the series went off, in order.
    const std::vector<Engine::Vector3>& Explosions() const { return explosions; }
    bool IsStarted() const { return started; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    static Engine::Routine Series(Engine::Ref<GameOverExplosion> self);
    Engine::Vector3 NextPoint(const Engine::Vector3& centre) const;

    std::vector<Engine::Vector3> explosions;
    bool started = false;
};

}  // namespace Quornix::Battle
