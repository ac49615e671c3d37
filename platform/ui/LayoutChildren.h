#pragma once
#include <vector>

#include "platform/engine/core/GameObject.h"

namespace Quornix::UI {

// The children a grid or table lays out, in sibling order.
inline std::vector<Engine::Transform*> LayoutChildren(const Engine::Transform& parent, bool hideInactive) {
    std::vector<Engine::Transform*> list;
    for (Engine::Transform* child : parent.Children())
        if (!hideInactive || child->gameObject()->ActiveSelf()) list.push_back(child);
    return list;
}

}  // namespace Quornix::UI
