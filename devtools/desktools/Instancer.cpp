#include "devtools/desktools/Instancer.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::DevTools {

void instancer::OnValidate() {
    if (!DOIT) return;
    // A missing path is warned about by the resources and makes nothing.
    lastCopy = Engine::Application::Require().GetResources().Instantiate(templateName, Engine::Vector3(1, 1, 1),
                                                                       Engine::Quat::Identity());
    DOIT = false;
}

}  // namespace Quornix::DevTools
