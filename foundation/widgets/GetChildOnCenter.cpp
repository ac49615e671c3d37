/*
 * Picks the active child nearest the panel's centre each frame and raises an event when the pick
 * changes. FindCentered writes mCenteredObject, and Update compares it with LastCenteredObject.
 */
#include "foundation/widgets/GetChildOnCenter.h"

#include <limits>

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"

namespace Quornix::Foundation {

void GetChildOnCenter::FindCentered() {
    // The scroll view is looked up once, starting from the parent; a lookup that finds nothing is
    // not repeated.
    if (!searched) {
        searched = true;
        Engine::Transform* parent = transform()->Parent();
        mScrollView.Reset(parent ? parent->gameObject()->GetComponentInParent<UI::ScrollView>() : nullptr);
    }
    UI::ScrollView* view = mScrollView.Get();
    UI::Panel* panel = view ? view->GetPanel() : nullptr;
    // Returns with mCenteredObject left as it was.
    if (!panel || transform()->ChildCount() == 0) return;
    const auto corners = panel->WorldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Engine::Transform* child : transform()->Children()) {
        if (!child->gameObject()->ActiveInHierarchy()) continue;
        // Squared distances sort in the same order as real ones and need no square root.
        const float d = Engine::Vec::SqrMagnitude(child->Position() - centre);
        // The comparison is strict, so the earlier of two equally near children wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = child;
        }
    }
    // With no active child this stores null, and Update reports that as a change too.
    mCenteredObject.Reset(best);
}

void GetChildOnCenter::Update() {
    FindCentered();
    Engine::Transform* current = mCenteredObject.Get();
    Engine::Transform* previous = LastCenteredObject.Get();
    if (current == previous) return;
    CenteredObjectChanged(previous, current);
    // Stored after the event, so during the event LastCenteredObject still holds the previous
    // child.
    LastCenteredObject.Reset(current);
}

}  // namespace Quornix::Foundation
