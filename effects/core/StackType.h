#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "effects/core/ITemporary.h"

namespace Quornix::Effects::Core {

template <class T = void>
class StackType;

// The kind of a stack, usable as a hash-table key. StackType<> is the abstract kind; StackType<T> a kind
// identified by a value of T.
template <>
class StackType<void> {
public:
    virtual ~StackType() = default;
    virtual bool Equlas(const StackType* stack) const = 0;
    virtual std::size_t Hash() const = 0;

    // A missing left side is never equal, not even to a missing right side.
    static bool Equal(const StackType* left, const StackType* right) { return left && left->Equlas(right); }
};

inline bool operator==(const StackType<>& a, const StackType<>& b) {
    return a.Equlas(&b);
}

// How a key type compares and hashes; chains compare by effect equality.
template <class T>
struct StackKeyTraits {
    static bool Equal(const T& a, const T& b) { return a == b; }
    static std::size_t Hash(const T& id) { return std::hash<T>{}(id); }
};
template <>
struct StackKeyTraits<std::shared_ptr<ITemporary>> {
    static bool Equal(const std::shared_ptr<ITemporary>& a, const std::shared_ptr<ITemporary>& b) {
        return TemporaryEqual{}(a, b);
    }
    static std::size_t Hash(const std::shared_ptr<ITemporary>& id) { return TemporaryHash{}(id); }
};

// A stack kind identified by a value: equal only to a StackType<T> of the same T with an equal id.
template <class T>
class StackType final : public StackType<> {
public:
    explicit StackType(T id) : id(std::move(id)) {}
    const T& Id() const { return id; }

    bool Equlas(const StackType<>* stack) const override {
        const auto* other = dynamic_cast<const StackType*>(stack);
        return other && StackKeyTraits<T>::Equal(other->id, id);
    }
    std::size_t Hash() const override { return StackKeyTraits<T>::Hash(id); }

private:
    T id;
};

// Keys of hash tables of stack kinds held by shared_ptr.
struct StackTypeHash {
    std::size_t operator()(const std::shared_ptr<const StackType<>>& s) const { return s ? s->Hash() : 0; }
};
struct StackTypeEqual {
    bool operator()(const std::shared_ptr<const StackType<>>& a,
                    const std::shared_ptr<const StackType<>>& b) const {
        return StackType<>::Equal(a.get(), b.get());
    }
};

}  // namespace Quornix::Effects::Core
