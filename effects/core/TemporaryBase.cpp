/*
 * Times an effect from its latest activation and decides which timed effects count as the same.
 */
#include "effects/core/TemporaryBase.h"

#include "effects/core/Text.h"

namespace Quornix::Effects::Core {

std::shared_ptr<ITemporary> TemporaryBase::CloneTemporary() const {
    // The elapsed time is left out, so a clone starts at 0.
    auto copy = std::make_shared<TemporaryBase>(id);
    copy->name = name;
    copy->lifetime = lifetime;
    return copy;
}

void TemporaryBase::Activate(GameObject*, GameObject*, float) {
    passedTime = 0;
}

bool TemporaryBase::SameEffect(const ITemporary& otherInnermost) const {
    const auto* other = dynamic_cast<const TemporaryBase*>(&otherInnermost);
    if (!other) return false;
    // An effect with an id never equals one without, even under the same name.
    if (id.has_value() != other->id.has_value()) return false;
    return id ? *id == *other->id : name == other->name;
}

std::size_t TemporaryBase::Hash() const {
    // Effects without an id all hash to 0, names ignored; equal effects still hash equally, but
    // these collide in a table.
    return id ? id->Hash() : 0;
}

std::string TemporaryBase::ToString() const {
    return "TemporaryBase - name: " + name + " lifetime: " + Text::Fixed(lifetime, 1, 2) +
           " passedTime: " + Text::Fixed(passedTime, 1, 2);
}

}  // namespace Quornix::Effects::Core
