/*
 * Pins down what makes two effect chains the same kind, and what a builder hands out. A chain is a
 * base effect wrapped in links; equality, hashing and set lookups look through the links to that
 * innermost effect. The builder tests grow a chain with Init and Set calls, then inspect the
 * clones Build returns: what is shared, which link carries the top mark and where the base data
 * ends up. No handler or running application takes part, so nothing depends on passing frames.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "effects/core/EmptyProperty.h"
#include "effects/core/TemporaryBuilder.h"
#include "tests/effects/EffectFakes.h"

using namespace Quornix::Effects::Core;

namespace Quornix::Testing {

namespace {

const EffectGuid IdOne = EffectGuid::FromHalves(0x1111, 0x1);
const EffectGuid IdTwo = EffectGuid::FromHalves(0x2222, 0x2);

// Without an id the effect is told apart by its name. The lifetime stays at 0, which the text test
// below relies on.
std::shared_ptr<TemporaryBase> Base(std::optional<EffectGuid> id, std::string name) {
    auto t = std::make_shared<TemporaryBase>(id);
    t->SetName(std::move(name));
    return t;
}

// The chain around `inner` as the game builds it: a damage tick, an on-activate and an on-finish link.
std::shared_ptr<ITemporary> Wrapped(std::shared_ptr<ITemporary> inner) {
    // One property object serves all three links. Properties take no part in equality, as the case
    // with a null property shows.
    auto empty = std::make_shared<EmptyProperty>();
    auto dot = std::make_shared<Dot>(std::move(inner), empty);
    auto onActivate = std::make_shared<ThrowOnActivate>(dot, empty);
    return std::make_shared<ThrowOnFinished>(onActivate, empty);
}

}  // namespace

TEST(TemporaryEquality, DecidedByTheInnermostEffectOnly) {
    struct Case {
        const char* what;
        std::shared_ptr<ITemporary> a, b;
        bool equal;
    };
    // If either side has an id, the ids decide and the names are ignored, so an id against none is
    // unequal even under one name. Two effects without ids fall back on the name, compared with
    // case: "A" differs from "a". The FlagTemporary rows show that another type of innermost
    // effect is unequal despite the same name.
    const Case cases[] = {
        {"same id, other names", Base(IdOne, "A"), Base(IdOne, "B"), true},
        {"other ids, same name", Base(IdOne, "A"), Base(IdTwo, "A"), false},
        {"no ids, same name", Base(std::nullopt, "A"), Base(std::nullopt, "A"), true},
        {"no ids, other names", Base(std::nullopt, "A"), Base(std::nullopt, "a"), false},
        {"id against no id, same name", Base(IdOne, "A"), Base(std::nullopt, "A"), false},
        {"wrapped against bare", Wrapped(Base(IdOne, "A")), Base(IdOne, "Z"), true},
        {"bare against wrapped", Base(IdOne, "Z"), Wrapped(Base(IdOne, "A")), true},
        {"two chains of other shapes", Wrapped(Base(IdOne, "A")),
         std::make_shared<ThrowOnActivate>(Base(IdOne, "B"), nullptr), true},
        {"wrapped, other ids", Wrapped(Base(IdOne, "A")), Wrapped(Base(IdTwo, "A")), false},
        {"timed against another kind", Base(std::nullopt, "A"), std::make_shared<FlagTemporary>("A"), false},
        {"another kind against timed", Wrapped(std::make_shared<FlagTemporary>("A")), Base(std::nullopt, "A"),
         false},
        {"another kind against itself", Wrapped(std::make_shared<FlagTemporary>("A")),
         std::make_shared<FlagTemporary>("A"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->Equals(c.b.get()), c.equal);
        EXPECT_EQ(*c.a == *c.b, c.equal);
        // Equal chains must share a hash, or a hashed set would miss them. Unequal chains may
        // collide, so nothing is asked of their hashes.
        if (c.equal) {
            EXPECT_EQ(c.a->Hash(), c.b->Hash());
        }
    }
    EXPECT_FALSE(Base(IdOne, "A")->Equals(nullptr));
    EXPECT_EQ(Base(std::nullopt, "A")->Hash(), 0u) << "an effect without id hashes to 0";
}

TEST(TemporaryEquality, ChainsServeAsHashKeys) {
    // By default shared_ptr keys are hashed and compared by address, which would make each insert
    // a new key. These two functors compare the chains instead.
    std::unordered_set<std::shared_ptr<ITemporary>, TemporaryHash, TemporaryEqual> kinds;
    kinds.insert(Wrapped(Base(IdOne, "Burn")));
    kinds.insert(Base(IdOne, "Burn again"));  // same kind
    kinds.insert(Wrapped(Base(IdTwo, "Burn")));
    kinds.insert(Base(std::nullopt, "Slow"));
    kinds.insert(Wrapped(Base(std::nullopt, "Slow")));  // same kind
    // Five inserts leave three kinds: IdOne, IdTwo and the effect without id named "Slow".
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds.count(std::make_shared<ThrowOnFinished>(Base(IdTwo, "x"), nullptr)), 1u);
    // "Fear" hashes to 0 just as "Slow" does, so the lookup rests on equality to tell them apart.
    EXPECT_EQ(kinds.count(Base(std::nullopt, "Fear")), 0u);
}

TEST(TemporaryBuilderTest, BuildHandsOutDistinctEqualClones) {
    TemporaryBuilder<> builder;
    builder.InitByLifetime(IdOne, "Burn", 3).SetDot(1, 10, 1.5f, std::make_shared<EmptyProperty>());
    auto first = builder.Build();
    auto second = builder.Build();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->Equals(second.get()));
    auto* a = dynamic_cast<Dot*>(first.get());
    auto* b = dynamic_cast<Dot*>(second.get());
    // Both casts succeed because the Dot is the sole link and thus the outermost object.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsTopWrapper());
    EXPECT_NE(a->Decorated(), b->Decorated()) << "a clone has a new innermost effect";
    EXPECT_NE(a->GetProperty(), b->GetProperty()) << "and new properties";
    EXPECT_NE(builder.Decorator().get(), static_cast<TemporaryDecorator*>(a))
        << "the builder keeps its own chain";
}

TEST(TemporaryBuilderTest, InitAfterALinkLeavesTheChainOnTheDefaultBase) {
    TemporaryBuilder<> builder;
    // The first link fixes the chain's base. An InitByLifetime that follows does not reach it, so
    // the id, the name and the lifetime of 5 are absent from what Build returns. Init has to come
    // before the links.
    builder.SetDot(1, 1, 1, nullptr).InitByLifetime(IdOne, "Late", 5);
    auto chain = builder.Build();
    const auto& inner = dynamic_cast<const TemporaryBase&>(chain->Innermost());
    EXPECT_EQ(inner.Name(), TemporaryBuilderBase::DefaultTemporaryName);
    EXPECT_FALSE(inner.Id().has_value());
    EXPECT_EQ(inner.Lifetime(), 0);
}

TEST(TemporaryBuilderTest, WithoutLinksBuildsABareUnmarkedEffect) {
    TemporaryBuilder<> builder;
    builder.InitByLifetime("Bare", 2);
    auto chain = builder.Build();
    EXPECT_NE(chain, builder.Temporary());
    EXPECT_EQ(dynamic_cast<TemporaryDecorator*>(chain.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TemporaryBase&>(*chain).Lifetime(), 2);
}

TEST(TemporaryBuilderTest, OnlyTheOutermostLinkIsMarkedWhenABuilderGrowsAfterBuild) {
    TemporaryBuilder<> builder;
    builder.InitByLifetime("Grows", 1).SetPropertyOnActivate(nullptr);
    // The result is dropped; the call matters because the on-activate link is outermost at this
    // point. The link added next covers it, and the mark must then sit on the new one alone.
    builder.Build();
    builder.SetPropertyOnFihished(nullptr);
    auto chain = builder.Build();
    auto* top = dynamic_cast<TemporaryDecorator*>(chain.get());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsTopWrapper());
    auto* inner = dynamic_cast<TemporaryDecorator*>(top->Decorated().get());
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsTopWrapper()) << "an inner link would register part of the chain a second time";
}

TEST(TemporaryText, DescribesTheChain) {
    TemporaryBuilder<> builder;
    builder.InitByLifetime("Burn", 3).SetDot(1, 10, 1.5f, nullptr);
    auto chain = builder.Build();
    EXPECT_EQ(chain->ToString(),
              "TemporaryBase - name: Burn lifetime: 3.00 passedTime: 0.00\n"
              "    Dot Period: 01.00 Value: 10.00 PowerUp: 01.50");
    auto wrapped = std::make_shared<ThrowOnActivate>(Base(std::nullopt, "X"), nullptr);
    EXPECT_EQ(wrapped->ToString(),
              "TemporaryBase - name: X lifetime: 0.00 passedTime: 0.00\n    ThrowOnActivate: ");
}

TEST(TemporaryChain, ClonesCarryPropertyFlagsAndPowers) {
    auto dot = std::make_shared<Dot>(Base(IdOne, "Burn"), std::make_shared<EmptyProperty>());
    dot->SetPeriod(0.5f);
    dot->SetValue(4);
    dot->SetPowerUp(2);
    dot->SetPropertyIsFree(true);
    dot->SetWrapper(WrapperLevel::Top);
    // Activating before cloning gives the chain a stored power to copy. Power() then yields 3 x 4
    // = 12, with the power-up of 2 left out.
    dot->Activate(nullptr, nullptr, 3);
    auto copy = std::dynamic_pointer_cast<Dot>(dot->CloneTemporary());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Period(), 0.5f);
    EXPECT_EQ(copy->Value(), 4);
    EXPECT_EQ(copy->PowerUp(), 2);
    EXPECT_TRUE(copy->PropertyIsFree());
    EXPECT_EQ(copy->Wrapper(), WrapperLevel::Top);
    EXPECT_EQ(copy->Power(), 12) << "stored power 3 x value 4";
    EXPECT_FALSE(copy->IsNeedToApply());
}

}  // namespace Quornix::Testing
