#pragma once
#include <deque>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::AI {

// Where a creature is first placed (in the sky) and where it lands.
struct TwoPoints {
    Engine::Vector3 islandPoint{0};
    Engine::Vector3 skyPoint{0};
    Engine::Vector3 GetIslandPoint() const { return islandPoint; }
    Engine::Vector3 GetSkyPoint() const { return skyPoint; }
};

// A spawn pair of the scene: its two points are two child transforms.
class TwoPointsWrap : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> islandPoint, skyPoint;
    // Built from the two transforms when the pair starts (or when first asked, if earlier).
    TwoPoints GetTwoPoints();

protected:
    void Start() override;
    bool WantsFrameCalls() const override { return false; }

private:
    TwoPoints _twoPoints;
    bool built = false;
};

// The arena's spawn pairs (its direct children), drawn so that a pick never repeats the one before.
class TwoPointsHolder : public Engine::Component {
public:
    static constexpr int LAST_POSITIONS_SIZE = 5;
    static TwoPointsHolder* Instance();

    TwoPoints GetRandomPosition();
    std::vector<TwoPoints> GetRandomPositions(int number);
    std::size_t Count() {
        if (!collected) Collect();
        return _positions.size();
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Collect();
    std::vector<Engine::Ref<TwoPointsWrap>> _positions;
    std::deque<int> _lastRandomPositions;
    bool collected = false;
};

}  // namespace Quornix::AI
