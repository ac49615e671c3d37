#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Spline.h"

namespace Quornix::Battle {

enum class SplineType { CatapultaFly = 0, PrepareKrabMove = 1, KrabInGameMove = 2, KrabFinalMove = 3 };

// The scene's name of a spline kind (a map's spline "kind"), and back; false for an unknown name.
std::string_view SplineTypeName(SplineType type);
bool ParseSplineType(std::string_view name, SplineType& type);

// The scene's splines by kind. Made empty, it takes every spline of the scene whose kind it knows at
// creation; a map may list its pairs itself.
class SplineManager : public Engine::Component {
public:
    struct SplinePair {
        SplineType splineType = SplineType::CatapultaFly;
        Engine::Ref<Engine::Spline> Spline;
    };
    std::vector<SplinePair> CurrentSplines;

    static SplineManager* Instance();
    // The first spline of that kind; none when the scene has none.
    bool GetSpline(SplineType type, Engine::Spline*& spline) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
