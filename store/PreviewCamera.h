#pragma once
#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Store {

// A window's model camera renders only while that window, or the waiting window over it, is on top.
inline void RenderWhileOnTop(Engine::Camera* camera, const Foundation::BaseWindow* window,
                             Foundation::BaseWindow* topWindow) {
    const bool onTop =
        topWindow && (topWindow == window || dynamic_cast<Foundation::WaitingWindow*>(topWindow) != nullptr);
    if (camera) camera->SetEnabled(onTop);
}

}  // namespace Quornix::Store
