/*
 * Checks how the overlays requested for one hero are weighed against each other, shown and
 * replicated, and how an outline's width pulses. The tests on the Overlays fixture make their
 * requests on client 0, the bearer's owner, and compare what clients 0 and 1 show. A request
 * returns an integer pointer, and handing that pointer back withdraws it, after which the heaviest
 * remaining request shows. Between a change on one client and a look at the other the room has to
 * be synced or stepped, since changes travel as remote calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "effects/core/TemporaryBuilder.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "effects/visuals/OutlinePulsator.h"
#include "effects/visuals/ShaderEffects.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "tests/effects/EffectRoom.h"

using namespace Quornix;
using namespace Quornix::Effects;
using Type = ShaderEffects::EffectType;

namespace Quornix::Testing {

TEST(EffectComparer, WeighsEachOverlayAndComparesWithoutOverflow) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    app.GetLog().StartCapture();
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<ShaderEffects>();
    struct Case {
        std::shared_ptr<ShaderBlackMagic> overlay;
        std::optional<int> weight;
    };
    const MaterialList none;
    // The order matters: entries 0, 1, 5 and 6 are picked out again below as the heaviest, the red
    // outline, the black outline and the one without a weight.
    const std::vector<Case> cases = {
        {std::make_shared<Invisible>(none, *holder), INT_MAX},
        {std::make_shared<ColorOutline>(none, Engine::Color::Red()), 10},
        {std::make_shared<Contusion>(none), 6},
        {std::make_shared<GeoTrail>(*holder, none), 5},
        {std::make_shared<ElectroDamage>(none), 2},
        {std::make_shared<ColorOutline>(none, Engine::Color::Black()), 0},
        {std::make_shared<ColorOutline>(none, Engine::Color::Green()), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectComparer::ToWeigth(*c.overlay), c.weight) << c.overlay->ToString();
    // An ASSERT, because back() on an empty log would be undefined. The unweighted green outline
    // is the last case, so its message is expected to be the newest.
    ASSERT_FALSE(app.GetLog().Captured().empty());
    EXPECT_NE(app.GetLog().Captured().back().text.find("эффект с не заданным весом"), std::string::npos);

    // The heaviest and the lightest differ by more than an int holds.
    const auto& invisible = *cases[0].overlay;
    const auto& black = *cases[5].overlay;
    EXPECT_GT(EffectComparer::INSTANCE.Compare(invisible, black), 0);
    EXPECT_LT(EffectComparer::INSTANCE.Compare(black, invisible), 0);
    EXPECT_LT(black.CompareTo(invisible), 0);
    // The two red outlines are separate objects, so Equals has to go by content and not by
    // address.
    EXPECT_TRUE(cases[1].overlay->Equals(ColorOutline(none, Engine::Color::Red())));
    EXPECT_EQ(holder->SetShaderEffect(cases[6].overlay), Core::BinaryTree<int>::NIL)
        << "no weight, no request";
    // A type number without an overlay is answered with NIL too. Neither refused call may leave an
    // entry behind, which the count below checks.
    EXPECT_EQ(holder->CreateShaderEffect(static_cast<Type>(7)), Core::BinaryTree<int>::NIL);
    EXPECT_EQ(holder->Count(), 1) << "the black outline only";
}

namespace {

// The bearer's overlays as each client shows them.
class Overlays : public ::testing::Test {
protected:
    int Weight(int client) {
        return w.On(client, [&] { return w.Get<ShaderEffects>(client, w.bearer)->ShownWeight(); });
    }
    std::vector<int> Weights() { return {Weight(0), Weight(1)}; }
    // Reads the first skin material only. An empty list gives the text "no material", so a
    // comparison fails instead of front() being called on nothing.
    std::string Shader(int client) {
        return w.On(client, [&] {
            const auto& materials = w.Get<ShaderEffects>(client, w.bearer)->SkinMaterials();
            return materials.empty() ? std::string("no material") : materials.front()->shaderName;
        });
    }
    float Alpha(int client) {
        return w.On(client, [&] {
            return w.Get<ShaderEffects>(client, w.bearer)
                ->SkinMaterials()
                .front()
                ->GetFloat(Invisible::AlphaProperty);
        });
    }
    int Set(Type type) {
        return w.On(0, [&] { return w.Get<ShaderEffects>(0, w.bearer)->SetEffect(type); });
    }
    void Remove(int pointer) {
        w.On(0, [&] { w.Get<ShaderEffects>(0, w.bearer)->RemoveEffects(pointer); });
    }

    EffectRoom w;
};

using W = std::vector<int>;

}  // namespace

TEST_F(Overlays, TheHeaviestRequestShowsOnEveryClient) {
    EXPECT_EQ(Weights(), (W{0, 0})) << "the black outline by default";
    EXPECT_EQ(Shader(1), ColorOutline::Shader);
    const int contusion = Set(Type::Contusion);
    w.Sync();
    EXPECT_EQ(Weights(), (W{6, 6}));
    EXPECT_EQ(Shader(1), Contusion::Shader);
    // Red weighs 10 against the contusion's 6 and covers it without withdrawing it, so removing
    // red brings back 6 and not 0.
    const int red = Set(Type::RedOutline);
    w.Sync();
    EXPECT_EQ(Weights(), (W{10, 10}));
    Remove(red);
    w.Sync();
    EXPECT_EQ(Weights(), (W{6, 6})) << "the contusion comes back";

    // A freed pointer goes to the next request, and the other client maps it again.
    const int trail = Set(Type::GeoTrail);
    // The trail weighs 5 and stays hidden behind the contusion's 6 until that is removed.
    EXPECT_EQ(trail, red);
    w.Sync();
    EXPECT_EQ(Weights(), (W{6, 6}));
    Remove(contusion);
    w.Sync();
    EXPECT_EQ(Weights(), (W{5, 5}));
    Remove(trail);
    w.Sync();
    EXPECT_EQ(Weights(), (W{0, 0}));

    // Two equal requests: the first started stays shown until the weight changes.
    const int first = Set(Type::RedOutline), second = Set(Type::RedOutline);
    w.Sync();
    Remove(first);
    w.Sync();
    EXPECT_EQ(Weights(), (W{10, 10}));
    Remove(second);
    w.Sync();
    EXPECT_EQ(Weights(), (W{0, 0}));
    EXPECT_EQ(Shader(1), ColorOutline::Shader);
}

TEST_F(Overlays, InvisibilityPulsesOverAnythingAndLeavesTheSkinOpaque) {
    Set(Type::RedOutline);
    const int invisible = Set(Type::Invisible);
    float low = 1, high = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // Alpha is sampled after every step, since a single look at the end could miss both
        // extremes of the pulse.
        w.room.Step(1);
        low = std::min(low, Alpha(1));
        high = std::max(high, Alpha(1));
    }
    EXPECT_EQ(Weights(), (W{INT_MAX, INT_MAX}));
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.65f);
    EXPECT_LE(high, Invisible::MaxAlpha);
    Remove(invisible);
    w.Sync();
    EXPECT_EQ(Weights(), (W{10, 10}));
    // Read now and again five steps later: a pulse still running would have moved alpha away from
    // 1 by then.
    EXPECT_EQ(Alpha(1), 1);
    w.room.Step(5);
    EXPECT_EQ(Alpha(1), 1) << "the pulse stopped";
}

TEST_F(Overlays, OnlyTheOwnerReplicatesAndUnknownRemovalsAreIgnored) {
    // The other client asks for an overlay on the bearer: the bearer's client refuses it.
    w.On(1, [&] {
        // Calling by name on client 1 goes around SetEffect, so the refusal has to come from the
        // receiving client.
        w.Get<Net::NetworkView>(1, w.bearer)
            ->RPC("SetEffectRPC", Net::RpcTarget::Others,
                  {Net::Value(std::int32_t{3}), Net::Value(std::int32_t{4})});
    });
    w.Sync();
    EXPECT_EQ(Weight(0), 0);
    // A removal the other client never mapped changes nothing; the black outline cannot be removed.
    w.On(0, [&] {
        auto* view = w.Get<Net::NetworkView>(0, w.bearer);
        view->Send(ShaderEffects::RemoveEffectsCall, Net::RpcTarget::Others, 42);
    });
    Set(Type::ElectroDamage);
    Remove(0);
    w.Sync();
    EXPECT_EQ(Weights(), (W{2, 2}));
    // The two are the default black outline and the electro damage: the refused request added
    // nothing and the ignored removals took nothing.
    EXPECT_EQ(w.On(1, [&] { return w.Get<ShaderEffects>(1, w.bearer)->Count(); }), 2);
}

TEST_F(Overlays, APropertyShowsItsOverlayForItsTimeAndGivesItBackOnce) {
    Core::TemporaryBuilder<> red, contusion;
    // The outline lasts 1 s inside a chain of 3 s, so its pointer is freed while the chain still
    // runs.
    red.InitByLifetime("fragile", 3).SetPropertyOnActivate(ZarnPropertiesCreator::RedOutline(1));
    contusion.InitByLifetime("dazed", 10).SetPropertyOnActivate(ZarnPropertiesCreator::Contusion(10));
    w.Bear(red.Build());
    w.Sync();
    EXPECT_EQ(Weights(), (W{10, 10}));
    w.room.Seconds(1.2);
    EXPECT_EQ(Weights(), (W{0, 0})) << "its time is up before its chain's";
    // The freed pointer now names the contusion; the red chain's end must not take it away.
    w.Bear(contusion.Build());
    // 1.2 s and 2.5 s make 3.7 s, past the red chain's 3 s but well inside the contusion's 10 s.
    // If the chain's end released the pointer a second time, the contusion would go and the weight
    // would be 0.
    w.room.Seconds(2.5);
    EXPECT_EQ(Weights(), (W{6, 6}));
}

TEST(OutlinePulsator, PulsesTheOutlineWidthOrStandsDownWithoutAMaterial) {
    Engine::Application app;
    Engine::Application::Scope scope(app);
    auto* lit = Engine::GameObject::Build("Prop", [](Engine::GameObject& g) {
        auto material = std::make_shared<Engine::Material>("Vantrel/OutlineFragment");
        material->SetFloat(OutlinePulsator::RangeProperty, 0.02f);
        g.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        g.AddComponent<OutlinePulsator>()->spead = 0.06f;
    });
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<OutlinePulsator>();
    auto material = lit->GetComponent<Engine::MeshRenderer>()->GetMaterial();
    EXPECT_EQ(material->GetColor(OutlinePulsator::OutlineProperty), Engine::Color::White());
    EXPECT_FALSE(bare->Enabled());
    float high = 0;
    for (int i = 0; i < 120; ++i) {
        app.Step(1.0 / 60);
        high = std::max(high, material->GetFloat(OutlinePulsator::RangeProperty));
    }
    // The width starts at 0.02 and spead adds up to 0.06, which gives the peak of 0.08. The
    // tolerance leaves room for the peak falling between two frames.
    EXPECT_NEAR(high, 0.08f, 0.002f);
    EXPECT_GE(material->GetFloat(OutlinePulsator::RangeProperty), 0.02f);
}

}  // namespace Quornix::Testing
