/*
 * Maps spline kinds to the scene's splines. Awake fills CurrentSplines by parsing each spline's
 * kind text, unless pairs are already listed, and GetSpline then searches that list in order.
 */
#include "battle/escort/SplineManager.h"

#include <array>

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Battle {

namespace {
// The order must follow SplineType's values, because the index is cast to the enum and back:
// "KrabInGameMove" at index 2 is value 2.
constexpr std::array<std::string_view, 4> kNames{"CatapultaFly", "PrepareKrabMove", "KrabInGameMove",
                                                 "KrabFinalMove"};
}

std::string_view SplineTypeName(SplineType type) {
    return kNames[static_cast<std::size_t>(type)];
}

bool ParseSplineType(std::string_view name, SplineType& type) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            type = static_cast<SplineType>(i);
            return true;
        }
    return false;
}

SplineManager* SplineManager::Instance() {
    return Foundation::GetInstance<SplineManager>();
}

void SplineManager::Awake() {
    Foundation::SetInstance(this);
    if (!CurrentSplines.empty()) return;
    for (Engine::Spline* spline : Engine::GameObject::FindObjectsOfType<Engine::Spline>(true)) {
        // Gets a value only when ParseSplineType returns true, so it must not be read otherwise.
        SplineType type;
        if (ParseSplineType(spline->kind, type))
            CurrentSplines.push_back({type, Engine::Ref<Engine::Spline>(spline)});
    }
}

void SplineManager::OnDestroy() {
    Foundation::ClearInstance(this);
}

bool SplineManager::GetSpline(SplineType type, Engine::Spline*& spline) const {
    // A pair whose reference is empty is passed over, so a later pair of the same kind can still
    // answer.
    for (const SplinePair& pair : CurrentSplines)
        if (pair.splineType == type && pair.Spline) {
            spline = pair.Spline.Get();
            return true;
        }
    spline = nullptr;
    return false;
}

}  // namespace Quornix::Battle
