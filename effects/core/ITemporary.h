#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "effects/core/IProperty.h"

namespace Quornix::Effects::Core {

// A running effect (a whole chain or its innermost effect). Chains are always held by std::shared_ptr:
// the top link registers itself with the target's handler, so the caller and the handler share it.
class ITemporary : public IProperty, public std::enable_shared_from_this<ITemporary> {
public:
    virtual bool IsFinished() const = 0;
    virtual void Update(float deltaTime) = 0;
    virtual std::shared_ptr<ITemporary> CloneTemporary() const = 0;
    std::shared_ptr<IProperty> Clone() const final { return CloneTemporary(); }

    // Equality of chains is equality of their innermost effects, whatever links wrap them.
    bool Equals(const ITemporary* other) const { return other && Innermost().SameEffect(other->Innermost()); }
    // The innermost effect of this chain (itself for an innermost kind).
    virtual const ITemporary& Innermost() const { return *this; }
    // Compares this innermost effect with another innermost effect.
    virtual bool SameEffect(const ITemporary& otherInnermost) const = 0;
    // Equal chains give equal hashes.
    virtual std::size_t Hash() const = 0;
};

inline bool operator==(const ITemporary& a, const ITemporary& b) {
    return a.Equals(&b);
}

// Hash-table helpers for chains used as keys (stack kinds keyed by an effect, counting copies).
struct TemporaryHash {
    std::size_t operator()(const std::shared_ptr<ITemporary>& t) const { return t ? t->Hash() : 0; }
};
struct TemporaryEqual {
    bool operator()(const std::shared_ptr<ITemporary>& a, const std::shared_ptr<ITemporary>& b) const {
        return a && a->Equals(b.get());
    }
};

}  // namespace Quornix::Effects::Core
