/*
 * Pins down the geometry checks, random picks, rarity lookups and texture operations of the static
 * helpers with small worked cases. Random results are checked by frequency over thousands of
 * draws, with tolerances far wider than chance needs, or with weights that leave one possible
 * answer. The decal and shadow checks build textures in memory and read the pixels back. The
 * fixture keeps an application and its scope alive around each test, for the objects and resources
 * that the tests create.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "foundation/decals/MapDecals.h"
#include "foundation/decals/TransformShadow.h"
#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Testing {

using namespace Foundation;

namespace {

class Utilities : public ::testing::Test {
protected:
    // Faces +z unless told otherwise, which is the direction the cone cases assume for the aim.
    Engine::Transform* At(Engine::Vector3 p, Engine::Vector3 forward = {0, 0, 1}) {
        auto* t = Engine::GameObject::Create()->transform();
        t->SetPositionAndRotation(p, Engine::Quat::LookRotation(forward));
        return t;
    }
    Engine::Application app;
    // Takes app in its constructor, so it has to be declared after it.
    Engine::Application::Scope scope{app};
};

TEST_F(Utilities, ConesAndCircles) {
    auto* aim = At({0, 0, 0});
    struct Case {
        Engine::Vector3 target;
        bool cone, melee, cylinder;
    };
    // The aim stands at the origin and looks along +z. (5, 0, 0.1) is about 89 degrees off that
    // axis and (0, 0, -5) lies behind, so both cones refuse them. A target on the aim's own spot
    // has no direction: the plain cone says no, the melee cone yes. (0.5, 0, 1) is about 27
    // degrees off and 1.1 away, inside both cones and the radius of 2.
    for (const Case c : {Case{{0, 0, 5}, true, true, false}, Case{{5, 0, 0.1f}, false, false, false},
                         Case{{0, 0, -5}, false, false, false}, Case{{0, 0, 0}, false, true, true},
                         Case{{0.5f, 0, 1}, true, true, true}}) {
        auto* enemy = At(c.target);
        EXPECT_EQ(StaticUtilites::InTagetCone(*aim, *enemy, 60, 60), c.cone)
            << c.target.x << "," << c.target.z;
        EXPECT_EQ(StaticUtilites::InTagetCone_Melee(*aim, *enemy, 60, 60), c.melee)
            << c.target.x << "," << c.target.z;
        EXPECT_EQ(StaticUtilites::InTargetCilinder(*aim, *enemy, 2), c.cylinder);
    }
    EXPECT_TRUE(StaticUtilites::InTagetGrenadeSphere({0, 0, 0}, *At({1, 50, 0}), 2)) << "height is ignored";
    EXPECT_FALSE(StaticUtilites::InTagetGrenadeSphere({0, 0, 0}, *At({2, 0, 0}), 2))
        << "the radius is outside";
    // The cross product of +x and +z is -y, opposite to the axis passed in, hence the minus sign.
    EXPECT_FLOAT_EQ(StaticUtilites::SignedAngleBetween({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(StaticUtilites::RemapRange(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(StaticUtilites::RemapRange(5, 3, 3, 7, 100), 7) << "an empty range divides by nothing";
}

TEST_F(Utilities, WeightedPickAndRarity) {
    const std::vector<std::string> items{"a", "b"};
    std::map<std::string, int> counts;
    const std::function<int(const std::string&)> weight = [](const std::string& s) {
        return s == "a" ? 3 : 1;
    };
    for (int i = 0; i < 4000; ++i) ++counts[*StaticUtilites::GetWeightedRandomItem(items, weight)];
    // Weights of 3 and 1 give about 3000 and 1000 of the 4000 draws. The ratio scatters by roughly
    // 0.1, so 0.4 leaves ample room.
    EXPECT_NEAR(static_cast<double>(counts["a"]) / counts["b"], 3.0, 0.4);
    const std::vector<std::string> none;
    EXPECT_FALSE(StaticUtilites::GetWeightedRandomItem(none, weight));
    // With every item passed as the third argument nothing is left to pick, and the answer is
    // none, as for an empty list.
    EXPECT_FALSE(StaticUtilites::GetWeightedRandomItem(items, weight, &items));
    using R = VantrelLab::Nivorn::RarityLevel;
    EXPECT_EQ(StaticUtilites::GetOffsetRarity(R::Epic), 7);
    EXPECT_EQ(StaticUtilites::GetOffsetRarity(R::Special), 100);
    EXPECT_EQ(StaticUtilites::GetSpecIconByCategory(VantrelLab::Nivorn::ClassCategory::Pyro), "");
    EXPECT_EQ(StaticUtilites::GetChestTextureName(R::Special), "UI/Textures/Chests/chest_empty");
    Net::Player p;
    // The leading digits are not enough: the whole text has to be a number, so this gives none and
    // not 12.
    p.customProperties["ID"] = Net::Value("12x");
    EXPECT_FALSE(StaticUtilites::GetPlayerInt(p, "ID")) << "not a number: none, never a throw";
    p.customProperties["ID"] = Net::Value("12");
    EXPECT_EQ(StaticUtilites::GetPlayerInt(p, "ID"), 12);
}

TEST_F(Utilities, WeightedPickSumsWeightsBeyondTheIntRange) {
    // Three full-range weights sum past every 32-bit total; the last item's chance is about 1 in 6e9.
    const std::vector<int> items{0, 1, 2, 3};
    // Three weights of INT_MAX and one of 1 add up to 6442450942, above even the unsigned 32-bit
    // maximum of 4294967295. Each large item should get about 1000 of the 3000 draws, with a
    // scatter near 26.
    const std::function<int(const int&)> weight = [](const int& i) { return i == 3 ? 1 : INT_MAX; };
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[*StaticUtilites::GetWeightedRandomItem(items, weight)];
    // Not strictly impossible, but over 3000 draws the chance of a hit is about one in two
    // million.
    EXPECT_EQ(counts[3], 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(counts[i], 1000, 150) << i;
    struct Case {
        std::vector<int> weights;
        // The index that each draw must give, or -1 where two items can be picked and the check is
        // just that the third is not.
        int expected;
    };
    // The last case has no positive weight at all, yet a pick still comes back, and it is the last
    // item, index 2.
    for (const Case& c : {Case{{INT_MAX, 0}, 0}, Case{{0, INT_MAX}, 1}, Case{{INT_MAX, INT_MAX, 0}, -1},
                          Case{{-5, INT_MIN, 0}, 2}}) {
        std::vector<int> indices(c.weights.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
        const std::function<int(const int&)> w = [&](const int& i) { return c.weights[i]; };
        // A wrong pick could depend on the random number drawn, so one draw might miss it.
        for (int draw = 0; draw < 50; ++draw) {
            const std::optional<int> pick = StaticUtilites::GetWeightedRandomItem(indices, w);
            ASSERT_TRUE(pick);
            if (c.expected >= 0)
                EXPECT_EQ(*pick, c.expected) << "weights " << c.weights.size();
            else
                EXPECT_NE(*pick, 2) << "a weight of 0 after others is never picked";
        }
    }
    // The bounds run from 1, where 0 is the sole answer, past the int range and past 32 bits, up
    // to the largest 64-bit value.
    for (std::uint64_t bound :
         {std::uint64_t{1}, std::uint64_t{INT_MAX} + 1, std::uint64_t{3} << 32, UINT64_MAX}) {
        for (int draw = 0; draw < 200; ++draw) EXPECT_LT(StaticUtilites::UniformBelow(bound), bound);
    }
    EXPECT_EQ(StaticUtilites::UniformBelow(0), 0u);
}

TEST_F(Utilities, PicturesComeFromTheResourcesAndAMissingOneIsNone) {
    using R = VantrelLab::Nivorn::RarityLevel;
    auto green = std::make_shared<Engine::Texture2D>(4, 4);
    auto chest = std::make_shared<Engine::Texture2D>(4, 4);
    app.GetResources().RegisterAsset<Engine::Texture2D>("UI/Textures/Cards/card_green", green);
    app.GetResources().RegisterAsset<Engine::Texture2D>("UI/Textures/Chests/chest_03", chest);
    // This compares pointers, so the helper has to return the registered texture itself and not a
    // copy.
    EXPECT_EQ(StaticUtilites::GetCardBackgroundByRarity(R::Simple), green);
    EXPECT_EQ(StaticUtilites::GetChestTexture(R::Epic), chest);
    EXPECT_EQ(StaticUtilites::GetCardBackgroundByRarity(R::Middle), nullptr);
    EXPECT_EQ(StaticUtilites::GetCardBackgroundName(static_cast<R>(9)), "UI/Textures/Cards/card_unknown");
}

TEST_F(Utilities, DecalStampsStayInsideAndSaturate) {
    auto target = std::make_shared<Engine::Texture2D>(64, 64, Engine::TextureFormat::RGBA32, false);
    target->Fill(Engine::Color::Clear());
    Engine::Texture2D stamp(16, 16, Engine::TextureFormat::RGBA32, false);
    stamp.Fill({1, 1, 1, 0.6f});
    const Engine::Color red{1, 0, 0, 1};
    MapDecals::Stamp(*target, stamp, {0, 0}, &red);  // at a corner: only a quarter lands
    int marked = 0;
    for (const auto& c : target->GetPixels()) marked += c.a > 0 ? 1 : 0;
    // The 16-wide stamp is centred on the corner and reaches 8 texels each way. Exactly 64 marked
    // texels also mean that the clipped part does not wrap round to the far edges.
    EXPECT_EQ(marked, 8 * 8);
    float last = target->GetPixel(0, 0).a;
    // With the one above this makes eleven stamps on the same spot: alpha may not fall, may not
    // pass 1, and has to end up almost opaque.
    for (int k = 0; k < 10; ++k) {
        MapDecals::Stamp(*target, stamp, {0, 0}, &red);
        const float a = target->GetPixel(0, 0).a;
        EXPECT_GE(a, last);
        EXPECT_LE(a, 1.0f);
        last = a;
    }
    EXPECT_GT(last, 0.98f);
    EXPECT_NEAR(target->GetPixel(0, 0).r, 1, 0.02);

    Engine::Texture2D picture(8, 8, Engine::TextureFormat::RGBA32, false);
    picture.Fill(Engine::Color::Clear());
    // A single lit texel off the centre makes the rotation visible: 0 degrees must leave it in
    // place, and 90 must move it without losing it or spreading it over several texels.
    picture.SetPixel(7, 4, Engine::Color::White());
    auto same = TransformShadow::RotateImage(picture, 0);
    EXPECT_EQ(same->GetPixel(7, 4), picture.GetPixel(7, 4));
    auto turned = TransformShadow::RotateImage(picture, 90);
    int lit = 0;
    for (const auto& c : turned->GetPixels()) lit += c.a > 0.5f ? 1 : 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(turned->GetPixel(7, 4).a, 0) << "a quarter turn moves the pixel";
}

}  // namespace
}  // namespace Quornix::Testing
