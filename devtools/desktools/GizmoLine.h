#pragma once
#include "platform/engine/core/Math.h"

namespace Quornix::DevTools {

// One line a tool draws in the editor's scene view (or as a debug line): kept, not drawn.
struct GizmoLine {
    Engine::Vector3 from{0};
    Engine::Vector3 to{0};
    Engine::Color color{1, 1, 1, 1};
};

}  // namespace Quornix::DevTools
