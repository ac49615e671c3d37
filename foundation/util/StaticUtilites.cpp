/*
 * Stateless helpers for gameplay and menus: aiming tests on transforms, random numbers, network
 * properties, volume fades and picture names by rarity. The aiming tests mostly work on the
 * horizontal plane and treat height separately or ignore it. Whole numbers travel through the
 * network properties as text, so the int setters and getters build on the string ones. The fades
 * are routines that the caller must start, and they end by themselves if the audio source is
 * destroyed.
 */
#include "foundation/util/StaticUtilites.h"

#include <charconv>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Texture2D.h"
#include "platform/net/Network.h"

namespace Quornix::Foundation {

namespace {
using Engine::Vector3;
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
// The horizontal and vertical angle tests shared by the cones.
bool InAngles(const Engine::Transform& aim, const Vector3& d, float hCone, float vCone) {
    const Vector3 forward = aim.Forward();
    // hCone is the full width: 60 accepts less than 30 degrees to either side.
    if (!(Engine::Vec::Angle(Flat(d), Flat(forward)) < hCone * 0.5f)) return false;
    // Only the y parts are compared, each against a run of 1, so this is not the true pitch:
    // straight up (y = 1) against a level aim counts as 45 degrees, not 90.
    return Engine::Vec::Angle({1, d.y, 0}, {1, forward.y, 0}) < vCone * 0.5f;
}
}  // namespace

// Returns a value from 0 to bound - 1, or 0 when bound is 0. Bounds that fit an int need a single
// draw.
std::uint64_t StaticUtilites::UniformBelow(std::uint64_t bound) {
    if (bound <= static_cast<std::uint64_t>(INT_MAX))
        return bound == 0 ? 0
                          : static_cast<std::uint64_t>(Engine::Random::RangeInt(0, static_cast<int>(bound)));
    // Drawn a quarter at a time; values below 2^64 mod bound are dropped so that every result is as likely.
    const std::uint64_t rejectBelow = (0 - bound) % bound;
    for (;;) {
        std::uint64_t bits = 0;
        // The upper limit is exclusive, so each draw fills exactly 16 bits and four fill all 64.
        for (int part = 0; part < 4; ++part)
            bits = (bits << 16) | static_cast<std::uint64_t>(Engine::Random::RangeInt(0, 1 << 16));
        // Scaled down to 16 possible values and a bound of 6, 16 mod 6 is 4: dropping 0 to 3
        // leaves 12 values, two for each result. Without the test, small results would come up
        // more often.
        if (bits >= rejectBelow) return bits % bound;
    }
}

bool StaticUtilites::InTagetCone(const Engine::Transform& aim, const Engine::Transform& enemy, float h,
                                 float v) {
    const Vector3 d =
        Engine::Vec::Normalized(enemy.Position() + Engine::Vec::Up() * ConeAimRaise - aim.Position());
    if (!InAngles(aim, d, h, v)) return false;
    // Matters once h exceeds 180, where the angle test alone would let in targets behind the
    // aimer.
    return glm::dot(Flat(d), aim.Forward()) > 0;
}

bool StaticUtilites::InTagetCone_Melee(const Engine::Transform& aim, const Engine::Transform& enemy, float h,
                                       float v) {
    // Unlike InTagetCone, this aims at the unraised position and has no front test, so a wide h
    // can reach behind.
    return InAngles(aim, Engine::Vec::Normalized(enemy.Position() - aim.Position()), h, v);
}

bool StaticUtilites::InTagetTrapeze(const Engine::Transform& aim, const Engine::Transform& enemy, float h,
                                    float v, float backOffset) {
    const Vector3 e = enemy.Position() + Engine::Vec::Up() * ConeAimRaise;
    const Vector3 forward = aim.Forward();
    // The horizontal wedge starts backOffset behind the aimer, which gives it width at the aimer
    // itself: with a level aim, h = 45 and an offset of 2, it is 2 units to each side there.
    const Vector3 b = Engine::Vec::Normalized(e - (aim.Position() - forward * backOffset));
    const Vector3 d = Engine::Vec::Normalized(e - aim.Position());
    // h is not halved here, so it is the angle to each side, while v below is still a full width.
    if (!(Engine::Vec::Angle(Flat(b), Flat(forward)) < h)) return false;
    // The enemy's place at the aimer's height, so the angle to it is the elevation of the raised
    // target point.
    const Vector3 level{enemy.Position().x, aim.Position().y, enemy.Position().z};
    if (!(Engine::Vec::Angle(d, level - aim.Position()) < v * 0.5f)) return false;
    // Cuts off the part of the wedge between its shifted tip and the aimer.
    return glm::dot(Flat(d), forward) > 0;
}

bool StaticUtilites::InTargetCilinder(const Engine::Transform& aim, const Engine::Transform& enemy,
                                      float radius) {
    return Engine::Vec::Magnitude(Flat(aim.Position() - enemy.Position())) < radius;
}

bool StaticUtilites::InTagetGrenadeSphere(const Vector3& center, const Engine::Transform& enemy,
                                          float radius) {
    // Height is ignored, so the area is an upright cylinder of unlimited height around the center.
    return Engine::Vec::Magnitude(Flat(center - enemy.Position())) < radius;
}

float StaticUtilites::SignedAngleBetween(const Vector3& a, const Vector3& b, const Vector3& n) {
    const float angle = Engine::Vec::Angle(a, b);
    // n picks the sign: from x to z with n along +y the cross product points to -y, giving -90.
    return glm::dot(n, glm::cross(a, b)) < 0 ? -angle : angle;
}

float StaticUtilites::RemapRange(float value, float minOld, float maxOld, float minNew, float maxNew) {
    // An empty source range would divide by zero. Values outside the range are not clamped: 15
    // mapped from 0..10 to 0..100 gives 150.
    if (maxOld == minOld) return minNew;
    return (value - minOld) * (maxNew - minNew) / (maxOld - minOld) + minNew;
}

std::string StaticUtilites::GetPlayerString(const Net::Player& player, std::string_view propName) {
    auto it = player.customProperties.find(propName);
    // A missing property and a stored empty string look the same to the caller.
    if (it == player.customProperties.end()) return {};
    if (auto text = it->second.As<std::string>()) return *text;
    return Net::ToString(it->second);
}

std::optional<int> StaticUtilites::GetPlayerInt(const Net::Player& player, std::string_view propName) {
    const std::string text = GetPlayerString(player, propName);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a", " 12", an out-of-range value and a missing
    // property all end here.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        Engine::Log::Error("[StaticUtilites] player property '" + std::string(propName) +
                           "' is not a whole number");
        return std::nullopt;
    }
    return value;
}

bool StaticUtilites::SetPlayerString(const Net::Player& player, const std::string& propName,
                                     const std::string& propValue) {
    return Net::Network::Client().SetPlayerCustomProperties(player.actorNumber,
                                                            {{propName, Net::Value(propValue)}});
}

bool StaticUtilites::SetPlayerInt(const Net::Player& player, const std::string& propName, int propValue) {
    return SetPlayerString(player, propName, std::to_string(propValue));
}

bool StaticUtilites::SetRoomString(const std::string& propName, const std::string& propValue) {
    return Net::Network::Client().SetRoomCustomProperties({{propName, Net::Value(propValue)}});
}

bool StaticUtilites::SetRoomInt(const std::string& propName, int propValue) {
    return SetRoomString(propName, std::to_string(propValue));
}

Engine::Routine StaticUtilites::FadeoutStop(Engine::Ref<Engine::AudioSource> A, float FadeTime) {
    if (!A) co_return;
    const float start = A->volume;
    float t = FadeTime;
    // The level follows the share of time left: from 0.8 over 2 seconds, it is 0.4 after one
    // second. A FadeTime of 0 stops at the first pass, before the division. The volume is not
    // restored after the stop.
    while (A) {
        t -= static_cast<float>(Engine::Time::DeltaTime());
        if (t <= 0) {
            A->Stop();
            co_return;
        }
        A->volume = t / FadeTime * start;
        co_await Engine::NextFrame{};
    }
}

Engine::Routine StaticUtilites::FadeinPlay(Engine::Ref<Engine::AudioSource> A, float FadeTime,
                                           float ToVolume) {
    if (!A) co_return;
    // Silenced before Play so that the sound does not start at its old volume.
    A->volume = 0;
    A->Play();
    float t = FadeTime;
    while (A) {
        t -= static_cast<float>(Engine::Time::DeltaTime());
        if (t <= 0) {
            // Sets the exact target, since the last frame rarely lands on it.
            A->volume = ToVolume;
            co_return;
        }
        A->volume = (FadeTime - t) / FadeTime * ToVolume;
        co_await Engine::NextFrame{};
    }
}

int StaticUtilites::GetOffsetRarity(RarityLevel rarity) {
    switch (rarity) {
        case RarityLevel::Simple:
            return RARITY_SIMPLE_PRICE;
        case RarityLevel::Middle:
            return RARITY_MIDDLE_PRICE;
        case RarityLevel::Epic:
            return RARITY_EPIC_PRICE;
        default:
            return RARITY_OTHER_PRICE;
    }
}

namespace {
std::string PicturePath(std::string_view folder, const char* name) {
    return std::string(folder) + "/" + name;
}
std::shared_ptr<Engine::Texture2D> LoadPicture(const std::string& path) {
    return Engine::Application::Require().GetResources().Load<Engine::Texture2D>(path);
}
}  // namespace

// Any rarity outside the three named ones gets the "card_unknown" picture, so the path is never
// empty.
std::string StaticUtilites::GetCardBackgroundName(RarityLevel rarity) {
    const char* name = rarity == RarityLevel::Simple   ? "card_green"
                       : rarity == RarityLevel::Middle ? "card_blue"
                       : rarity == RarityLevel::Epic   ? "card_purple"
                                                       : "card_unknown";
    return PicturePath(CardsFolder, name);
}

std::string StaticUtilites::GetChestTextureName(RarityLevel rarity) {
    const char* name = rarity == RarityLevel::Simple   ? "chest_01"
                       : rarity == RarityLevel::Middle ? "chest_02"
                       : rarity == RarityLevel::Epic   ? "chest_03"
                                                       : "chest_empty";
    return PicturePath(ChestsFolder, name);
}

std::shared_ptr<Engine::Texture2D> StaticUtilites::GetCardBackgroundByRarity(RarityLevel rarity) {
    return LoadPicture(GetCardBackgroundName(rarity));
}

std::shared_ptr<Engine::Texture2D> StaticUtilites::GetChestTexture(RarityLevel rarity) {
    return LoadPicture(GetChestTextureName(rarity));
}

// Returns a bare icon name without a folder, or an empty string for a category that has no icon.
std::string StaticUtilites::GetSpecIconByCategory(ClassCategory category) {
    using C = ClassCategory;
    switch (category) {
        case C::Firearm:
            return "icon_gun";
        case C::Melee:
            return "icon_sword";
        case C::Expolde:
            return "icon_bomb";
        case C::Electro:
            return "icon_electro";
        default:
            return {};
    }
}

}  // namespace Quornix::Foundation
