/*
 * Hands out random spawn pairs taken from the holder's children, without giving the same pair
 * twice in a row while there are two or more. Collect gathers the pairs and TwoPointsWrap reads
 * their positions on first need, so a caller that comes before either Start still gets its points.
 */
#include "ai/mobs/TwoPointsHolder.h"

#include <algorithm>

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"

namespace Quornix::AI {

void TwoPointsWrap::Start() {
    built = true;
    if (islandPoint) _twoPoints.islandPoint = islandPoint->Position();
    if (skyPoint) _twoPoints.skyPoint = skyPoint->Position();
}

TwoPoints TwoPointsWrap::GetTwoPoints() {
    if (!built) Start();
    return _twoPoints;
}

TwoPointsHolder* TwoPointsHolder::Instance() {
    return Foundation::GetInstance<TwoPointsHolder>();
}

void TwoPointsHolder::Awake() {
    if (Instance() && Instance() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Foundation::SetInstance(this);
    // Seeded with 0, so with several pairs the next pick is not pair 0.
    _lastRandomPositions.assign(1, 0);
}

void TwoPointsHolder::Start() {
    Collect();
}

void TwoPointsHolder::OnDestroy() {
    Foundation::ClearInstance(this);
}

void TwoPointsHolder::Collect() {
    collected = true;
    _positions.clear();
    for (Engine::Transform* child : transform()->Children()) {
        auto* wrap = child->GetComponent<TwoPointsWrap>();
        if (!wrap)
            Engine::Log::Error("[Mob] the spawn pair " + child->gameObject()->Name() + " has no points");
        // Stored even when null, so that indices follow the child order.
        _positions.emplace_back(wrap);
    }
}

TwoPoints TwoPointsHolder::GetRandomPosition() {
    if (!collected) Collect();
    const int count = static_cast<int>(_positions.size());
    if (count == 0) {
        Engine::Log::Error("[Mob] no spawn pairs: creatures appear at the origin");
        return {};
    }
    int i = 0;
    // One pair has no other to alternate with: it is every pick.
    if (count > 1) {
        // A repeat steps on to the next index: of 3 pairs with 2 picked last, a roll of 2 becomes
        // 0. The search ends because one index is barred and at least two exist.
        i = Engine::Random::RangeInt(0, count);
        while (std::find(_lastRandomPositions.begin(), _lastRandomPositions.end(), i) !=
               _lastRandomPositions.end())
            i = (i + 1) % count;
    }
    if (!_lastRandomPositions.empty()) _lastRandomPositions.pop_front();
    _lastRandomPositions.push_back(i);
    TwoPointsWrap* wrap = _positions[static_cast<std::size_t>(i)].Get();
    if (!wrap) {
        Engine::Log::Error("[Mob] the picked spawn pair " + std::to_string(i) + " has no points");
        return {};
    }
    return wrap->GetTwoPoints();
}

std::vector<TwoPoints> TwoPointsHolder::GetRandomPositions(int number) {
    std::vector<TwoPoints> picks;
    // Without the clamp a negative number would turn into a huge size.
    picks.reserve(static_cast<std::size_t>(std::max(number, 0)));
    for (int n = 0; n < number; ++n) picks.push_back(GetRandomPosition());
    return picks;
}

}  // namespace Quornix::AI
