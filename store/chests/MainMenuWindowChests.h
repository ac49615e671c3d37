#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Table.h"
#include "store/chests/ChestInSlot.h"

namespace Quornix::Foundation {
class BaseWindow;
class WindowManager;
}  // namespace Quornix::Foundation

namespace Quornix::Store {

// The main menu's strip of chest slots: view i shows the chest of slot i. It refills whenever the main
// menu's window comes to the top and when the app comes back from the background.
class MainMenuWindowChests : public Engine::Component {
public:
    Engine::Ref<UI::Table> _chestTable;
    std::vector<Engine::Ref<ChestInSlot>> _chests;

    ChestInSlot* FirstChest() const { return _chests.empty() ? nullptr : _chests.front().Get(); }
    void ShowChests();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void OnSomeWindowVisible(Foundation::BaseWindow* window);
    void Reposition();
    Engine::Ref<Foundation::WindowManager> manager;
    Engine::Connection windowHandler;
    Engine::Event<bool>::Connection pauseConnection;
};

}  // namespace Quornix::Store
