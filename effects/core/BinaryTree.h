#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Log.h"

namespace Quornix::Effects::Core {

// An unbalanced binary search tree kept in an array. A node's index is its pointer: it names the item
// until the item is removed, and freed indices are reused oldest first. Items of equal order go right,
// so among equals Max() is the one added last and Min() the one added first. Enumeration yields the live
// items in index order, not in sorted order.
template <class T>
class BinaryTree {
public:
    static constexpr int NIL = -1;
    // Negative when a orders before b, 0 when equal, positive after. Compare with <=> or <, never by
    // subtraction: priorities may span the whole int range.
    using Comparer = std::function<int(const T&, const T&)>;

    struct Node {
        T Item{};
        int Rigth = NIL;
        int Left = NIL;
        int Parent = NIL;
        bool Live = false;
    };

    BinaryTree() : BinaryTree(DefaultComparer(), 0) {}
    explicit BinaryTree(std::size_t capacity) : BinaryTree(DefaultComparer(), capacity) {}
    BinaryTree(Comparer comparer, std::size_t capacity) : comparer(std::move(comparer)) {
        items.reserve(capacity);
        freeSpaces.resize(capacity);
    }

    int Add(T item) {
        int parent = NIL;
        bool goLeft = false;
        for (int current = root; current != NIL;) {
            parent = current;
            goLeft = comparer(item, items[current].Item) < 0;
            current = goLeft ? items[current].Left : items[current].Rigth;
        }
        int index;
        if (freeCount > 0) {
            index = freeSpaces[freeHead];
            freeHead = (freeHead + 1) % freeSpaces.size();
            --freeCount;
        } else {
            index = static_cast<int>(items.size());
            items.emplace_back();
        }
        Node& node = items[index];
        node.Item = std::move(item);
        node.Left = node.Rigth = NIL;
        node.Parent = parent;
        node.Live = true;
        if (parent == NIL)
            root = index;
        else if (goLeft)
            items[parent].Left = index;
        else
            items[parent].Rigth = index;
        return index;
    }

    // False, with a logged error and the tree unchanged, when the pointer names no live node.
    bool Remove(int pointer) {
        if (!IsLive(pointer)) {
            Engine::Log::Error("[Effects] BinaryTree.Remove: указатель " + std::to_string(pointer) +
                               " не указывает на живой узел");
            return false;
        }
        const int z = pointer;
        Node& zn = items[z];
        if (zn.Left == NIL) {
            Transplant(z, zn.Rigth);
        } else if (zn.Rigth == NIL) {
            Transplant(z, zn.Left);
        } else {
            int y = Leftmost(zn.Rigth);
            if (items[y].Parent != z) {
                Transplant(y, items[y].Rigth);
                items[y].Rigth = zn.Rigth;
                items[items[y].Rigth].Parent = y;
            }
            Transplant(z, y);
            items[y].Left = zn.Left;
            items[items[y].Left].Parent = y;
        }
        zn.Live = false;
        zn.Left = zn.Rigth = zn.Parent = NIL;
        // The item goes now rather than at reuse, so a removed item holds nothing alive.
        if constexpr (std::is_default_constructible_v<T>) zn.Item = T{};
        PushFree(z);
        return true;
    }

    // The smallest or largest item; std::out_of_range("tree is empty") on an empty tree.
    const T& Min() const {
        if (root == NIL) throw std::out_of_range("tree is empty");
        return items[Leftmost(root)].Item;
    }
    const T& Max() const {
        if (root == NIL) throw std::out_of_range("tree is empty");
        return items[Rightmost(root)].Item;
    }
    std::optional<T> MaxOrDefault() const {
        if (root == NIL) return std::nullopt;
        return items[Rightmost(root)].Item;
    }

    int Count() const { return static_cast<int>(items.size() - freeCount); }
    void Clear() {
        items.clear();
        freeHead = freeCount = 0;
        root = NIL;
    }

    bool IsLive(int pointer) const {
        return pointer >= 0 && static_cast<std::size_t>(pointer) < items.size() && items[pointer].Live;
    }
    int Root() const { return root; }
    const Node& NodeAt(int pointer) const { return items.at(static_cast<std::size_t>(pointer)); }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator(const std::vector<Node>* nodes, std::size_t index) : nodes(nodes), index(index) { Skip(); }
        reference operator*() const { return (*nodes)[index].Item; }
        pointer operator->() const { return &(*nodes)[index].Item; }
        Iterator& operator++() {
            ++index;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        void Skip() {
            while (index < nodes->size() && !(*nodes)[index].Live) ++index;
        }
        const std::vector<Node>* nodes;
        std::size_t index;
    };
    Iterator begin() const { return Iterator(&items, 0); }
    Iterator end() const { return Iterator(&items, items.size()); }

private:
    static Comparer DefaultComparer() {
        return [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    }
    int Leftmost(int i) const {
        while (items[i].Left != NIL) i = items[i].Left;
        return i;
    }
    int Rightmost(int i) const {
        while (items[i].Rigth != NIL) i = items[i].Rigth;
        return i;
    }
    // Puts v (possibly NIL) in u's place under u's parent, or as the root.
    void Transplant(int u, int v) {
        const int parent = items[u].Parent;
        if (parent == NIL)
            root = v;
        else if (items[parent].Left == u)
            items[parent].Left = v;
        else
            items[parent].Rigth = v;
        if (v != NIL) items[v].Parent = parent;
    }
    // A first-in-first-out ring over a vector, so pre-sizing covers it too.
    void PushFree(int index) {
        if (freeCount == freeSpaces.size()) {
            std::vector<int> grown;
            grown.reserve(freeSpaces.empty() ? 4 : freeSpaces.size() * 2);
            for (std::size_t i = 0; i < freeCount; ++i)
                grown.push_back(freeSpaces[(freeHead + i) % freeSpaces.size()]);
            grown.resize(grown.capacity());
            freeSpaces = std::move(grown);
            freeHead = 0;
        }
        freeSpaces[(freeHead + freeCount) % freeSpaces.size()] = index;
        ++freeCount;
    }

    Comparer comparer;
    std::vector<int> freeSpaces;
    std::size_t freeHead = 0;
    std::size_t freeCount = 0;
    std::vector<Node> items;
    int root = NIL;
};

}  // namespace Quornix::Effects::Core
