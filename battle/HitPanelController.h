#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "battle/HealthBarController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/ui/Grid.h"

namespace Quornix::Battle {

// A hero's HUD panel: nickname label, health bar and the grid of its effect icons.
struct HudPanel {
    std::string nickname;
    Engine::Ref<HealthBarController> healthBarController;
    Engine::Ref<UI::Grid> temporaryIconHolder;
    UI::Grid* GetTemporaryIconHolder() const { return temporaryIconHolder.Get(); }
};

// The battle HUD's hit panel: the heroes' panels by view id and the floating damage numbers.
class HitPanelController : public Engine::Component {
public:
    struct ShownDamage {
        std::string text;
        Engine::Vector3 position{0};
        // Real time when the number has faded out.
        double fadesAt = 0;
    };
    // A number's flight, in real seconds; and at most this many at once (a flood of hits drops the oldest).
    static constexpr double DamageLabelLifetime = 1.0;
    static constexpr std::size_t MaxDamageLabels = 64;

    HudPanel* GetHudPanelById(std::int32_t viewId);
    // Makes (or returns) the panel of a view id; its bar lives on this object.
    HudPanel& RegisterHudPanel(std::int32_t viewId, const std::string& nickname);
    void RemoveHudPanel(std::int32_t viewId) { panels.erase(viewId); }
    // Shows "-{0}" one unit above the position, only when that point is in the battle camera's view.
    void ShowDamage(const Engine::Vector3& position, float damage);
    // The numbers in flight, oldest first.
    const std::deque<ShownDamage>& Shown() const { return shown; }

protected:
    void Update() override;

private:
    std::map<std::int32_t, HudPanel> panels;
    std::deque<ShownDamage> shown;
    bool floodLogged = false;
};

}  // namespace Quornix::Battle
