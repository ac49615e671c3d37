#include "heroes/BodyBreaker.h"

#include <algorithm>

#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Heroes {

namespace {
float Signed(float magnitude) {
    return Foundation::StaticUtilites::CoinToss() ? magnitude : -magnitude;
}
}  // namespace

Engine::Vector3 BodyBreaker::RandomImpulse(float forceMax, float upward) {
    const float x = Signed(Engine::Random::RangeFloat(1, forceMax));
    const float z = Signed(Engine::Random::RangeFloat(1, forceMax));
    return {x, upward, z};
}

void BodyBreaker::Awake() {
    for (const auto& part : parts)
        if (part) part->gameObject()->SetActive(false);
}

void BodyBreaker::BreakAwayHead() {
    if (parts.empty()) return;
    Cache(CacheMode::OnlyHead);
    Throw(0);
}

void BodyBreaker::BreakBody() {
    Cache(CacheMode::All);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) Throw(i);
}

void BodyBreaker::Throw(int index) {
    auto* part = parts[static_cast<std::size_t>(index)].Get();
    if (!part) return;
    part->gameObject()->SetActive(true);
    part->AddForce(RandomImpulse(FORCE_MAX, UPWARD_FACTOR), Engine::ForceMode::Impulse);
}

void BodyBreaker::Cache(CacheMode mode) {
    // Broken already (the head, then the rest): the first parent and the poses taken then stay; only
    // parts not cached yet are added, since the flying ones have left their places.
    if (!broken) {
        parentBeforeBreak.Reset(transform()->Parent());
        transform()->SetParent(nullptr, true);
        broken = true;
    }
    const int wanted = mode == CacheMode::OnlyHead ? std::min<int>(1, static_cast<int>(parts.size()))
                                                   : static_cast<int>(parts.size());
    cachedPositions.resize(static_cast<std::size_t>(std::max(wanted, cachedCount)));
    cachedRotations.resize(cachedPositions.size());
    for (int i = cachedCount; i < wanted; ++i) {
        const auto* part = parts[static_cast<std::size_t>(i)].Get();
        if (!part) continue;
        cachedPositions[static_cast<std::size_t>(i)] = part->transform()->LocalPosition();
        cachedRotations[static_cast<std::size_t>(i)] = part->transform()->LocalRotation();
    }
    cachedCount = std::max(cachedCount, wanted);
    returnRoutine.Stop();
    returnRoutine = Invoke([this] { Return(); }, ReturnDelay);
}

void BodyBreaker::Return() {
    for (const auto& ref : parts) {
        auto* part = ref.Get();
        if (!part) continue;
        part->gameObject()->SetActive(false);
        // A hidden body keeps its velocity for its next showing; the next break starts from rest.
        part->SetVelocity(Engine::Vec::Zero());
        part->SetAngularVelocity(Engine::Vec::Zero());
    }
    for (int i = 0; i < cachedCount; ++i) {
        auto* part = parts[static_cast<std::size_t>(i)].Get();
        if (!part) continue;
        part->transform()->SetLocalPosition(cachedPositions[static_cast<std::size_t>(i)]);
        part->transform()->SetLocalRotation(cachedRotations[static_cast<std::size_t>(i)]);
    }
    cachedCount = 0;
    broken = false;
    Engine::Transform* parent = parentBeforeBreak.Get();
    parentBeforeBreak.Reset();
    if (!parent) {
        // The skin went while the parts flew: nothing to go back under, and nothing may stay behind.
        Engine::Object::Destroy(gameObject());
        return;
    }
    transform()->SetParent(parent, false);
    transform()->SetLocalPosition(Engine::Vec::Zero());
    transform()->SetLocalScale(Engine::Vec::One());
    transform()->SetLocalRotation(Engine::Quat::Identity());
}

}  // namespace Quornix::Heroes
