/*
 * Switches save points on and off around the walking crab and finds the nearest enabled one for a
 * position. Awake gathers the points, Start launches a routine that runs CheckPoints once per
 * WatchPeriod, and GetClosestPoint reads the isEnable flags that the last pass left. Distances are
 * squared, so limits are squared before they are compared.
 */
#include "battle/escort/SavePointController.h"

#include <limits>

#include "battle/escort/KrabController.h"
#include "battle/escort/SavePoint.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/navigation/MapLoader.h"

namespace Quornix::Battle::Escort {

SavePointController* SavePointController::Instance() {
    return Foundation::GetInstance<SavePointController>();
}

void SavePointController::Awake() {
    Foundation::SetInstance(this);
    // A list filled beforehand wins over the map's points. An empty prefix must stop here too,
    // since every name begins with it and all map points would become save points.
    if (!Points.empty() || mapPointPrefix.empty()) return;
    for (Engine::MapPoint* mapPoint : Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true)) {
        if (mapPoint->gameObject()->Name().rfind(mapPointPrefix, 0) != 0) continue;
        auto* point = mapPoint->gameObject()->GetOrAddComponent<SavePoint>();
        point->maxRadius = mapPointRadius;
        Points.emplace_back(point);
    }
}

void SavePointController::OnDestroy() {
    Foundation::ClearInstance(this);
}

void SavePointController::Start() {
    StartCoroutine(Watch());
}

Engine::Routine SavePointController::Watch() {
    while (true) {
        CheckPoints();
        co_await Engine::WaitForSeconds{WatchPeriod};
    }
}

void SavePointController::CheckPoints() {
    const KrabWalkWatch* watch = Engine::AppStatic<KrabWalkWatch>::Find();
    std::optional<Engine::Vector3> krab;
    // A bound walkingKrab decides alone, even when it gives no position; the map's crab is asked
    // only when none is bound.
    if (watch && watch->walkingKrab)
        krab = watch->walkingKrab();
    else if (const KrabController* crab = KrabController::Instance(); crab && crab->IsMove())
        krab = crab->transform()->Position();
    if (!krab) return;
    for (const Engine::Ref<SavePoint>& ref : Points) {
        SavePoint* point = ref.Get();
        if (!point) continue;
        // With a radius of 2.2 the ring runs from above 2.2 + 6.5 = 8.7 to 2.2 + 9 = 11.2
        // inclusive, so a point 10 away has q = 100, between 75.69 and 125.44, and is enabled.
        const float r = point->maxRadius;
        const float q = GetDistance(*krab, point->transform()->Position());
        point->isEnable =
            q > (r + KrabRadius) * (r + KrabRadius) && q <= (r + maxKrabDistance) * (r + maxKrabDistance);
    }
}

Engine::Vector3 SavePointController::GetClosestPoint(const Engine::Vector3& position) const {
    Engine::Vector3 best(0);
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Engine::Ref<SavePoint>& ref : Points) {
        const SavePoint* point = ref.Get();
        if (!point || !point->isEnable) continue;
        const Engine::Vector3 at = point->transform()->Position();
        // Strict comparison: of two equally near points the earlier in the list stays.
        if (const float q = GetDistance(position, at); q < bestDistance) {
            bestDistance = q;
            best = at;
        }
    }
    return best;
}

float SavePointController::GetDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    const Engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

bool SavePointController::IsPointInKrabSphere(const Engine::Vector3& krab, const Engine::Vector3& point,
                                              float krabRadius, float pointRadius) {
    const float reach = krabRadius + pointRadius;
    return GetDistance(krab, point) <= reach * reach;
}

}  // namespace Quornix::Battle::Escort
