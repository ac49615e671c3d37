#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/EconomicsRecords.h"
#include "backend/records/Guid.h"
#include "backend/records/Repository.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/Player.h"

namespace Quornix::Engine {
class Transform;
class AudioSource;
class Texture2D;
}  // namespace Quornix::Engine

namespace Quornix::Foundation {

// Shared static helpers of the battle: hit and cone tests, random picks, room and player properties,
// audio fades, rarity offsets and picture names. The helpers that read the game data and the player's
// items are added by Data::ItemUtilites and Heroes::ClassIcons, which extend this one.
struct StaticUtilites {
    using RarityLevel = VantrelLab::Nivorn::RarityLevel;
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    using ShopVariants = VantrelLab::Nivorn::ShopVariants;
    using Guid = VantrelLab::Nivorn::Guid;

    static constexpr std::string_view CardsFolder = "UI/Textures/Cards";
    static constexpr std::string_view ChestsFolder = "UI/Textures/Chests";

    static constexpr int RARITY_SIMPLE_PRICE = 0;
    static constexpr int RARITY_MIDDLE_PRICE = 4;
    static constexpr int RARITY_EPIC_PRICE = 7;
    static constexpr int RARITY_OTHER_PRICE = 100;
    static constexpr float ConeAimRaise = 0.7f;

    // Hit tests; strict comparisons, so a target exactly on an edge is outside.
    static bool InTagetCone(const Engine::Transform& AimSigh, const Engine::Transform& enemy, float H_Cone,
                            float V_Cone);
    static bool InTagetCone_Melee(const Engine::Transform& AimSigh, const Engine::Transform& enemy,
                                  float H_Cone, float V_Cone);
    static bool InTagetTrapeze(const Engine::Transform& AimSigh, const Engine::Transform& enemy, float H_Cone,
                               float V_Cone, float backOffset);
    static bool InTargetCilinder(const Engine::Transform& AimSigh, const Engine::Transform& enemy,
                                 float tagretRadius);
    static bool InTagetGrenadeSphere(const Engine::Vector3& CircleCenter, const Engine::Transform& enemy,
                                     float CircleRadius);
    static float SignedAngleBetween(const Engine::Vector3& a, const Engine::Vector3& b,
                                    const Engine::Vector3& n);
    // Not clamped; an empty old range maps everything to the new minimum instead of dividing by zero.
    static float RemapRange(float value, float minOldRange, float maxOldRage, float minNewRange,
                            float maxNewRange);

    static bool CoinToss() { return Engine::Random::Value01() < 0.5f; }
    // One pass in list order; each qualifying item is picked with probability weight / total.
    template <class T>
    static std::optional<T> GetWeightedRandomItem(const std::vector<T>& items,
                                                  const std::function<int(const T&)>& weightFunc,
                                                  const std::vector<T>* excluded = nullptr) {
        std::optional<T> pick;
        // Wide enough for any number of int weights a list can hold; the guard only keeps that promise.
        std::uint64_t total = 0;
        for (const T& item : items) {
            if (excluded && std::find(excluded->begin(), excluded->end(), item) != excluded->end()) continue;
            const auto weight = static_cast<std::uint64_t>(std::max(0, weightFunc(item)));
            if (weight > UINT64_MAX - total) break;
            const std::uint64_t next = total + weight;
            if (UniformBelow(next) >= total) pick = item;
            total = next;
        }
        return pick;
    }
    // A uniform integer in [0, bound); 0 when the bound is 0. Bounds that fit an int take one draw of
    // the engine's integer range, larger ones are drawn without bias from 64 random bits.
    static std::uint64_t UniformBelow(std::uint64_t bound);

    // Custom properties of the room and its players, stored as text.
    static std::string GetPlayerString(const Net::Player& player, std::string_view propName);
    // None (and logged) when the property is missing or not a decimal integer.
    static std::optional<int> GetPlayerInt(const Net::Player& player, std::string_view propName);
    static bool SetPlayerString(const Net::Player& player, const std::string& propName,
                                const std::string& propValue);
    static bool SetPlayerInt(const Net::Player& player, const std::string& propName, int propValue);
    static bool SetRoomString(const std::string& propName, const std::string& propValue);
    static bool SetRoomInt(const std::string& propName, int propValue);

    // Volume fades, run by the caller on a component of its choice.
    static Engine::Routine FadeoutStop(Engine::Ref<Engine::AudioSource> A, float FadeTime);
    static Engine::Routine FadeinPlay(Engine::Ref<Engine::AudioSource> A, float FadeTime, float ToVolume);

    static int GetOffsetRarity(RarityLevel rarity);

    // Resource paths of the pictures, "{folder}/{name}".
    static std::string GetCardBackgroundName(RarityLevel rarity);
    static std::string GetChestTextureName(RarityLevel rarity);
    // The pictures themselves; none when the resource is missing, and the caller shows nothing.
    static std::shared_ptr<Engine::Texture2D> GetCardBackgroundByRarity(RarityLevel rarity);
    static std::shared_ptr<Engine::Texture2D> GetChestTexture(RarityLevel rarity);

    static std::string GetSpecIconByCategory(ClassCategory category);
};

}  // namespace Quornix::Foundation
