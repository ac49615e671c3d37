#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/services/WordFilter.h"

namespace Quornix::UI {
class Button;
class InputField;
class Label;
}  // namespace Quornix::UI

namespace Quornix::UIScripts {
class GameSettingsWindow;
}

namespace Quornix::Menu {

// The Rename tab: the first nickname change is free, later ones cost gems. A name needs four characters,
// not all blank, and no banned word.
class RenameMenuController : public Engine::Component {
public:
    static constexpr int kMinNameLength = 4;
    static constexpr int kRenameWaitMs = 100000;
    static constexpr std::string_view kRenameProduct = "Change Nick";

    Engine::Ref<UI::InputField> _inputField;
    Engine::Ref<UI::Label> _nameLabel;
    Engine::Ref<Engine::GameObject> _freeRename;
    Engine::Ref<Engine::GameObject> _GemRename;
    Engine::Ref<UI::Label> _gemRenameLabel;
    Engine::Ref<UI::Button> _RenameButton;
    Engine::Ref<Engine::GameObject> _invalidName;
    Engine::Ref<UIScripts::GameSettingsWindow> GameSettingsWindow;
    std::vector<std::string> censorList;

    int ChangeNickPrice() const { return _changeNickPrice; }
    // Whether `name` may be sent: long enough, not blank, no banned word.
    bool IsAcceptable(const std::string& name) const;

    void CensoreCheck();
    void ChangeName();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine Rename();

    Services::WordFilter _censor;
    int _changeNickPrice = 0;
    Engine::Connection inputHandler;
    Engine::Connection buttonHandler;
};

}  // namespace Quornix::Menu
