/*
 * Records the window's panels and their depths in Awake and passes hide requests to the window
 * manager. The show and hide hooks do nothing here.
 */
#include "foundation/windows/BaseWindow.h"

#include <algorithm>

#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Foundation {

void BaseWindow::Awake() {
    panel.Reset(GetComponent<UI::Panel>());
    nestedPanels.clear();
    // zOrder is a copy of the depth at this moment, separate from the panel's live depth.
    for (UI::Panel* p : UI::Panel::FindPanels(*gameObject()))
        nestedPanels.push_back({Engine::Ref<UI::Panel>(p), p->depth});
}

int BaseWindow::HighestZOrder() const {
    // Starting from 0 means that panels with only negative depths also give 0.
    int highest = 0;
    for (const auto& n : nestedPanels) highest = std::max(highest, n.zOrder);
    return highest;
}

void BaseWindow::Hide() {
    if (WindowManager* manager = WindowManager::Instance()) manager->HideWindow(this);
}

void BaseWindow::OnShow(const std::any&) {}

void BaseWindow::OnHide() {}

}  // namespace Quornix::Foundation
