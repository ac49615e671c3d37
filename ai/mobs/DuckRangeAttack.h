#pragma once
#include <functional>
#include <vector>

#include "ai/mobs/MobAttackLogic.h"
#include "ai/mobs/StrikeScratch.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class LineRenderer;
}
namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::AI {

class DuckAudio;

// What stops the puke's arc: water, the decal ground and the stamp ground.
inline constexpr Engine::LayerMask PukeMask{34832};
static_assert(PukeMask == Engine::LayerMask::GetMask({"Water", "GroundDecal", "GroundStamp"}));

// The duck's puke: a ballistic arc recounted six times 0.2 s apart, each a little faster, each striking
// the players around its end.
class DuckRangeAttack : public AbstractWeaponLogic {
public:
    static constexpr Net::RpcDecl StartAttackCall{"StartAttack", Net::RpcSender::Master};
    static constexpr int Recounts = 6;
    static constexpr int MaxArcPoints = 31;
    static constexpr float ArcStep = 0.1f;
    static constexpr float WindUp = 0.6f;
    static constexpr float DeclineStep = 0.05f;
    static constexpr float DeclineEnd = 0.1f;

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Engine::Transform> _duckHead;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::GameObject> endPoint;
    Engine::Ref<DuckAudio> _duckAudio;
    float _velocityModificator = 8;
    float _angle = 60;
    float _damageRadius = 2.5f;
    float _pauseBetweenRecount = 0.2f;

    bool Aiming() override;
    void Attack(std::function<void()> endAttackAction) override;
    void StartAttack();
    // The arc for launch speed `velocity` from the head: 2 to 32 points, the last at the step that hit.
    std::vector<Engine::Vector3> Trajectory(float velocity) const;
    // Launch speeds of the recounts of the last puke, for tests and the trace.
    const std::vector<float>& LastSpeeds() const { return lastSpeeds; }
    int Strikes() const { return strikes; }

protected:
    void Awake() override;

private:
    Engine::Routine Puke();
    Engine::Routine Decline(std::vector<Engine::Vector3> points);
    void Strike();
    void Draw(const std::vector<Engine::Vector3>& points);

    std::function<void()> _endAttackAction;
    double _lastUsingTime = -1e9;
    std::vector<float> lastSpeeds;
    int strikes = 0;
    StrikeScratch scratch;
};

}  // namespace Quornix::AI
