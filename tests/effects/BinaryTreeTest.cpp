/*
 * Exercises a binary search tree whose nodes live in numbered slots: Add returns the index of a
 * slot, and Remove and NodeAt take it. Small trees built by hand check where items land, which
 * index is reused and what an empty tree answers. A long random run then compares the tree with a
 * std::map from index to value. Two helpers read the tree from outside, one listing the live
 * items, the other walking the links down from the root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <vector>

#include "effects/core/BinaryTree.h"
#include "platform/engine/core/Application.h"

using namespace Quornix;
using namespace Quornix::Effects::Core;

namespace Quornix::Testing {

namespace {

template <class T>
std::vector<T> Items(const BinaryTree<T>& tree) {
    return std::vector<T>(tree.begin(), tree.end());
}

// Checks the search-tree order and the parent links, and returns the number of reachable nodes.
template <class T>
int CheckSubtree(const BinaryTree<T>& tree, int node, int parent) {
    if (node == BinaryTree<T>::NIL) return 0;
    const auto& n = tree.NodeAt(node);
    EXPECT_TRUE(n.Live);
    EXPECT_EQ(n.Parent, parent);
    // Strict on the left but not on the right, because equal items are added to the right; an
    // equal left child would break the order.
    if (n.Left != BinaryTree<T>::NIL) {
        EXPECT_LT(tree.NodeAt(n.Left).Item, n.Item);
    }
    if (n.Rigth != BinaryTree<T>::NIL) {
        EXPECT_GE(tree.NodeAt(n.Rigth).Item, n.Item);
    }
    // Callers compare this sum with Count(), so a node that is live but cut off from the root
    // shows up as a difference.
    return 1 + CheckSubtree(tree, n.Left, node) + CheckSubtree(tree, n.Rigth, node);
}

}  // namespace

TEST(BinaryTreeTest, EqualItemsGoRight) {
    BinaryTree<int> tree(5);
    const int first5 = tree.Add(5);
    const int p2 = tree.Add(2);
    const int p10 = tree.Add(10);
    // Goes right at the equal root and then left at 10. When 10 is removed below, this node is its
    // only child and takes its place under the root.
    const int second5 = tree.Add(5);
    EXPECT_EQ(tree.Root(), first5);
    EXPECT_EQ(tree.NodeAt(first5).Left, p2);
    EXPECT_EQ(tree.NodeAt(first5).Rigth, p10);
    EXPECT_EQ(tree.NodeAt(p10).Left, second5);
    EXPECT_EQ(tree.Max(), 10);
    EXPECT_EQ(tree.Min(), 2);
    ASSERT_TRUE(tree.Remove(p10));
    EXPECT_EQ(tree.Max(), 5);
    EXPECT_EQ(tree.NodeAt(first5).Rigth, second5);
    EXPECT_EQ(tree.Count(), 3);
}

TEST(BinaryTreeTest, AmongEqualsMaxIsTheLastAddedAndMinTheFirst) {
    struct Entry {
        int weight;
        char name;
    };
    // Looks at the weight alone, so the names tell which of several equal entries was found. The
    // bool of the second comparison becomes 1 for greater and 0 for equal.
    BinaryTree<Entry> tree(
        [](const Entry& a, const Entry& b) { return a.weight < b.weight ? -1 : (a.weight > b.weight); }, 4);
    tree.Add({3, 'a'});
    tree.Add({3, 'b'});
    tree.Add({1, 'x'});
    tree.Add({3, 'c'});
    tree.Add({1, 'y'});
    EXPECT_EQ(tree.Max().name, 'c');
    EXPECT_EQ(tree.Min().name, 'x');
}

TEST(BinaryTreeTest, FreedPointersAreReusedOldestFirst) {
    BinaryTree<int> tree;
    std::vector<int> p;
    for (int v : {50, 20, 80, 10, 30}) p.push_back(tree.Add(v));
    // The five items sit at indices 0 to 4. Freeing 3 and then 1 leaves 50, 80 and 30 at 0, 2 and
    // 4; the next adds take 3, then 1, and only then the new index 5.
    ASSERT_TRUE(tree.Remove(p[3]));
    ASSERT_TRUE(tree.Remove(p[1]));
    EXPECT_EQ(Items(tree), (std::vector<int>{50, 80, 30})) << "live items in index order, not sorted";
    EXPECT_EQ(tree.Add(60), p[3]);
    EXPECT_EQ(tree.Add(70), p[1]);
    EXPECT_EQ(tree.Add(90), 5);
    EXPECT_EQ(Items(tree), (std::vector<int>{50, 70, 80, 60, 30, 90}));
    EXPECT_EQ(CheckSubtree(tree, tree.Root(), BinaryTree<int>::NIL), tree.Count());
}

TEST(BinaryTreeTest, RemovingADeadPointerChangesNothing) {
    Engine::Application app;
    app.GetLog().StartCapture();
    BinaryTree<int> tree;
    const int a = tree.Add(1);
    tree.Add(2);
    ASSERT_TRUE(tree.Remove(a));
    // One index already freed, one below the range and one past the two nodes in use.
    for (int bad : {a, -1, 7}) EXPECT_FALSE(tree.Remove(bad));
    EXPECT_TRUE(app.GetLog().Contains(Engine::LogLevel::Error, "BinaryTree"));
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.Add(3), a) << "the freed index was queued once, not once per bad removal";
    EXPECT_EQ(tree.Add(4), 2);
}

TEST(BinaryTreeTest, EmptyTree) {
    BinaryTree<int> tree;
    EXPECT_THROW(tree.Max(), std::out_of_range);
    EXPECT_THROW(tree.Min(), std::out_of_range);
    EXPECT_EQ(tree.MaxOrDefault(), std::nullopt);
    tree.Add(1);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Root(), BinaryTree<int>::NIL);
    EXPECT_EQ(tree.Add(9), 0);
}

TEST(BinaryTreeTest, PrioritiesAcrossTheWholeIntRange) {
    BinaryTree<int> tree;  // the default ordering never subtracts
    // The difference 0 - INT_MIN does not fit in an int, so these values would expose an ordering
    // made by subtraction.
    tree.Add(0);
    tree.Add(INT_MIN);
    const int top = tree.Add(INT_MAX);
    tree.Add(1000);
    EXPECT_EQ(tree.Max(), INT_MAX);
    EXPECT_EQ(tree.Min(), INT_MIN);
    tree.Remove(top);
    EXPECT_EQ(tree.MaxOrDefault(), 1000);
}

TEST(BinaryTreeTest, StaysASearchTreeUnderRandomAddsAndRemovals) {
    std::mt19937 random(20261218);
    // The 8 is no upper limit: with about two adds to each removal the tree ends with some
    // thousand items.
    BinaryTree<int> tree(8);
    std::map<int, int> live;  // pointer -> value
    for (int step = 0; step < 3000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            // Only 50 different values, so equal items are frequent and their handling on removal
            // is tested too.
            const int value = static_cast<int>(random() % 50);
            const int pointer = tree.Add(value);
            EXPECT_EQ(live.count(pointer), 0u);
            live[pointer] = value;
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            ASSERT_TRUE(tree.Remove(it->first));
            live.erase(it);
        }
        ASSERT_EQ(tree.Count(), static_cast<int>(live.size()));
        if (!live.empty()) {
            int most = INT_MIN, least = INT_MAX;
            for (const auto& [pointer, value] : live) {
                most = std::max(most, value);
                least = std::min(least, value);
                ASSERT_EQ(tree.NodeAt(pointer).Item, value) << "a pointer names its item until removed";
            }
            ASSERT_EQ(tree.Max(), most);
            ASSERT_EQ(tree.Min(), least);
        }
        // The walk over the whole tree is made every 100 steps; the count and the extremes are
        // compared at every step.
        if (step % 100 == 0) {
            ASSERT_EQ(CheckSubtree(tree, tree.Root(), BinaryTree<int>::NIL), tree.Count());
        }
    }
}

}  // namespace Quornix::Testing
