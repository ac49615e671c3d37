#pragma once
#include <any>
#include <string_view>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

// The notice shown while the connectivity check fails (in battle and on the chest screens); the
// subscribers of MultiplayerManager::OnCheckForPing show it on false and hide it on true.
class InternetProblemWindow : public Foundation::BaseWindow {
public:
    static constexpr std::string_view TemplatePath = "UI/Windows/InternetProblemWindow";

    // The fade of the window's object; a setting of its template.
    Engine::Ref<UI::TweenAlpha> internetProblemShower;

    static void ShowWindow();
    static void HideWindow();
    // Shown by ShowWindow and not hidden since (nor destroyed with its scene).
    static bool WasShown();

    void OnShow(const std::any& windowData) override;
    void OnHide() override;

protected:
    void OnDestroy() override;
};

}  // namespace Quornix::Foundation
