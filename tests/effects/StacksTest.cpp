/*
 * Pins down how stacks are counted, how they run out and when two kinds of stack are the same, on
 * the core classes alone. No engine application runs, so time moves only when a test calls Update.
 * Equality and hash are tested together, because stacks are gathered in a hash map keyed by kind,
 * and equal kinds must land in one entry.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "effects/core/Dot.h"
#include "effects/core/StackType.h"
#include "effects/core/Stacks.h"
#include "effects/core/StacksWithLifetime.h"
#include "effects/core/TemporaryBase.h"

using namespace Quornix::Effects::Core;

namespace Quornix::Testing {

namespace {

// Wraps the base effect in a Dot, so that a comparison has to look through the outer link to reach
// the id.
std::shared_ptr<ITemporary> DotKind(std::optional<EffectGuid> id, const std::string& name) {
    auto base = std::make_shared<TemporaryBase>(id);
    base->SetName(name);
    return std::make_shared<Dot>(base, nullptr);
}

}  // namespace

TEST(StacksTest, CountsUpToItsTarget) {
    struct Case {
        const char* what;
        int target;
        std::vector<int> stacks;
        int count;
        bool stacked;
    };
    // Amounts of -5 and 1 give 1 and not -4, as the negative one is ignored. Going past the target
    // is not capped: 5 against a target of 2 stays 5.
    const Case cases[] = {
        {"a target of 0 is stacked from the start", 0, {}, 0, true},
        {"negative amounts add nothing", 3, {-5, 1}, 1, false},
        {"reaching the target", 3, {1, 2}, 3, true},
        {"going past it", 2, {5}, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stacks s;
        s.SetCountToStackedUp(c.target);
        for (int n : c.stacks) s.Stack(n);
        EXPECT_EQ(s.CurrentStackCount(), c.count);
        EXPECT_EQ(s.IsStacked(), c.stacked);
        s.Clear();
        EXPECT_EQ(s.CurrentStackCount(), 0);
    }
}

TEST(StacksTest, StacksWithLifetimeEmptyAfterALongEnoughSilence) {
    StacksWithLifetime s;
    s.SetLifetime(2);
    s.SetCountToStackedUp(2);
    std::vector<std::pair<double, int>> counts;
    // Frames of 0.25 s; stacks at 0 s and 1.5 s.
    s.Stack(1);
    // The second stack lands after the update of frame 6, at 1.5 s, and restarts the 2 s. Steps of
    // 0.25 add up exactly in binary, so the limit at 3.5 s is met without rounding.
    for (int frame = 1; frame <= 20; ++frame) {
        s.Update(0.25f);
        if (frame == 6) {
            s.Stack(1);
            EXPECT_TRUE(s.IsStacked());
        }
        counts.emplace_back(frame * 0.25, s.CurrentStackCount());
    }
    for (const auto& [time, count] : counts) {
        SCOPED_TRACE(time);
        // The limit itself still counts: at 3.5 s the count is 2, and one frame later, at 3.75 s,
        // it is 0.
        EXPECT_EQ(count, time < 1.5 ? 1 : (time <= 3.5 ? 2 : 0)) << "counted until just after 3.5 s";
    }
}

TEST(StacksTest, AStackOfNothingStillRestartsTheLifetime) {
    StacksWithLifetime s;
    s.SetLifetime(1);
    s.Stack(1);
    s.Update(0.75f);
    // Without a restart here the next update would reach 1.5 s and empty the 1 s lifetime. With it
    // only 0.75 s have passed, and the last update makes 1.25 s.
    s.Stack(0);
    s.Update(0.75f);
    EXPECT_EQ(s.CurrentStackCount(), 1);
    s.Update(0.5f);
    EXPECT_EQ(s.CurrentStackCount(), 0);
}

TEST(StackTypeTest, EqualityAcrossKinds) {
    const EffectGuid burn = EffectGuid::FromHalves(1, 2);
    StackType<int> one(1), otherOne(1), two(2);
    StackType<std::shared_ptr<ITemporary>> burnA(DotKind(burn, "A")), burnB(DotKind(burn, "B"));
    StackType<std::shared_ptr<ITemporary>> slow(DotKind(std::nullopt, "Slow"));
    struct Case {
        const char* what;
        const StackType<>* left;
        const StackType<>* right;
        bool equal;
    };
    // Mixed and missing pairs appear in both orders, so equality has to be symmetric. A missing
    // kind equals nothing, not even another missing one.
    const Case cases[] = {
        {"int 1 and int 1", &one, &otherOne, true},
        {"int 1 and int 2", &one, &two, false},
        {"int 1 and an effect kind", &one, &burnA, false},
        {"an effect kind and int 1", &burnA, &one, false},
        {"chains with equal innermost effects", &burnA, &burnB, true},
        {"chains of other effects", &burnA, &slow, false},
        {"present and missing", &one, nullptr, false},
        {"missing and present", nullptr, &one, false},
        {"missing and missing", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StackType<>::Equal(c.left, c.right), c.equal);
        // The operator takes references, so it is tried only when both pointers are set.
        if (c.left && c.right) {
            EXPECT_EQ(*c.left == *c.right, c.equal);
        }
    }
    EXPECT_EQ(burnA.Hash(), burnB.Hash());
    EXPECT_EQ(one.Hash(), otherOne.Hash());
}

TEST(StackTypeTest, KindsServeAsHashKeys) {
    const EffectGuid burn = EffectGuid::FromHalves(7, 7);
    // The two functors make the map compare the kinds themselves. By default, shared pointers
    // would be compared by address and each add would open a new entry.
    std::unordered_map<std::shared_ptr<const StackType<>>, int, StackTypeHash, StackTypeEqual> gathered;
    auto add = [&](std::shared_ptr<const StackType<>> kind) { gathered[std::move(kind)] += 1; };
    add(std::make_shared<StackType<int>>(1));
    add(std::make_shared<StackType<int>>(1));
    add(std::make_shared<StackType<int>>(2));
    add(std::make_shared<StackType<std::shared_ptr<ITemporary>>>(DotKind(burn, "thrown by one")));
    add(std::make_shared<StackType<std::shared_ptr<ITemporary>>>(DotKind(burn, "thrown by another")));
    add(std::make_shared<StackType<std::shared_ptr<ITemporary>>>(DotKind(std::nullopt, "Slow")));
    // Six adds fall into four entries: number 1 twice, number 2, the burn twice despite its two
    // names, and the slow.
    EXPECT_EQ(gathered.size(), 4u);
    EXPECT_EQ(gathered.at(std::make_shared<StackType<int>>(1)), 2);
    auto base = std::make_shared<TemporaryBase>(burn);
    EXPECT_EQ(gathered.at(std::make_shared<StackType<std::shared_ptr<ITemporary>>>(base)), 2)
        << "a bare effect finds the stacks of every chain around an equal one";
}

}  // namespace Quornix::Testing
