#pragma once
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/CurrencyWidgetSettings.h"
#include "foundation/windows/WindowShowSettings.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Foundation {

// Shows and hides the windows of a scene as a stack: the last shown is on top and draws above the others.
// Every window is made once, inactive, when the manager is created; the back key hides the top window.
class WindowManager : public Engine::Component {
public:
    static constexpr int BaseDepth = 100;

    static WindowManager* Instance();

    // Resource paths of the window templates; set before the manager is created (scene content).
    std::vector<std::string> windowTemplates;
    // Raised with the window that is now on top.
    Engine::Event<BaseWindow*> OnSomeWindowVisible;

    BaseWindow* ShowWindow(std::type_index windowType, const WindowShowSettings* settings = nullptr);
    template <class T>
    T* ShowWindow(const WindowShowSettings* settings = nullptr) {
        return static_cast<T*>(ShowWindow(std::type_index(typeid(T)), settings));
    }
    void HideWindow(BaseWindow* window);
    void HideWindow(std::type_index windowType);
    BaseWindow* GetWindowByType(std::type_index windowType) const;
    template <class T>
    T* GetWindowByType() const {
        return static_cast<T*>(GetWindowByType(std::type_index(typeid(T))));
    }
    BaseWindow* TopWindow() const;
    bool IsHaveTopWindow() const { return !shownWindows.empty(); }
    std::optional<CurrencyWidgetSettings> GetCurrencyWidgetSettings(std::type_index windowType) const;
    // The stack, bottom first.
    std::vector<BaseWindow*> ShownWindows() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Register(BaseWindow* window);
    void UpdateZOrder();
    BaseWindow* FindRegistered(std::type_index windowType) const;

    std::unordered_map<std::type_index, Engine::Ref<BaseWindow>> typeToWindow;
    std::vector<Engine::Ref<BaseWindow>> shownWindows;
};

}  // namespace Quornix::Foundation
