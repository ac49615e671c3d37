#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Battle::Escort {

class SavePoint;

// Where the crab is while it walks, for the save points; none while it stands or when there is no crab.
// Unset, the save points follow the map's own crab.
struct KrabWalkWatch {
    std::function<std::optional<Engine::Vector3>()> walkingKrab;
};

// Keeps the save points that lie in a ring around the walking crab enabled, and answers the bots'
// question of the nearest one.
class SavePointController : public Engine::Component {
public:
    // The crab's own radius around which the points are kept free.
    static constexpr float KrabRadius = 6.5f;
    static constexpr float WatchPeriod = 1;

    static SavePointController* Instance();

    // The nearest enabled point's position; the zero vector when none is enabled.
    Engine::Vector3 GetClosestPoint(const Engine::Vector3& position) const;
    static float GetDistance(const Engine::Vector3& a, const Engine::Vector3& b);
    static bool IsPointInKrabSphere(const Engine::Vector3& krab, const Engine::Vector3& point,
                                    float krabRadius, float pointRadius);
    // One look at the crab: the ring's points are enabled, the others disabled; nothing while it stands.
    void CheckPoints();

    std::vector<Engine::Ref<SavePoint>> Points;
    float maxKrabDistance = 9;
    float minKrabDistance = 5;
    // The map's points whose names begin with this become save points when the scene lists none.
    std::string mapPointPrefix;
    float mapPointRadius = 2.2f;

protected:
    void Awake() override;
    // The first frame: the frame loop calls it.
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Watch();
};

}  // namespace Quornix::Battle::Escort
