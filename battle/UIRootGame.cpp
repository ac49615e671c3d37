#include "battle/UIRootGame.h"

#include <algorithm>
#include <cmath>

#include "foundation/util/SceneInstance.h"
#include "heroes/CameraTPS.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Battle {

UIRootGame* UIRootGame::Instance() {
    return Foundation::GetInstance<UIRootGame>();
}

void UIRootGame::Awake() {
    BattleHud::Awake();
    Foundation::SetInstance<UIRootGame>(this);
}

void UIRootGame::OnDestroy() {
    Foundation::ClearInstance<UIRootGame>(this);
    BattleHud::OnDestroy();
}

void UIRootGame::ShowDamage(const Engine::Vector3& position, float damage) {
    if (HitPanelController* hits = HitControl.Get()) hits->ShowDamage(position, damage);
}

Heroes::HealthBar* UIRootGame::HealthBarOf(std::int32_t viewId, const std::string& nickname) {
    HitPanelController* hits = HitControl.Get();
    if (!hits) return nullptr;
    // The HUD makes the panels as heroes join; a hero that comes first makes its own.
    HudPanel* panel = hits->GetHudPanelById(viewId);
    if (!panel) panel = &hits->RegisterHudPanel(viewId, nickname);
    return panel->healthBarController.Get();
}

UI::Grid* UIRootGame::EffectIconsOf(std::int32_t viewId) {
    HitPanelController* hits = HitControl.Get();
    HudPanel* panel = hits ? hits->GetHudPanelById(viewId) : nullptr;
    return panel ? panel->GetTemporaryIconHolder() : nullptr;
}

void UIRootGame::SetUltaButtonEnable(bool value) {
    if (auto* button = ultaButtonController.Get()) button->SetEnable(value);
}

HudPanel* HitPanelController::GetHudPanelById(std::int32_t viewId) {
    auto it = panels.find(viewId);
    return it == panels.end() ? nullptr : &it->second;
}

HudPanel& HitPanelController::RegisterHudPanel(std::int32_t viewId, const std::string& nickname) {
    HudPanel& panel = panels[viewId];
    panel.nickname = nickname;
    if (!panel.healthBarController) {
        auto* bar = Engine::GameObject::Create("HealthBar_" + std::to_string(viewId));
        bar->transform()->SetParent(transform(), false);
        panel.healthBarController.Reset(bar->AddComponent<HealthBarController>());
    }
    if (!panel.temporaryIconHolder) {
        auto* icons = Engine::GameObject::Create("EffectIcons_" + std::to_string(viewId));
        icons->transform()->SetParent(transform(), false);
        panel.temporaryIconHolder.Reset(icons->AddComponent<UI::Grid>());
    }
    return panel;
}

void HitPanelController::ShowDamage(const Engine::Vector3& position, float damage) {
    auto* root = UIRootGame::Instance();
    if (!root || !root->MapCameraTPS) return;
    auto* camera = root->MapCameraTPS->GetComponent<Engine::Camera>();
    if (!camera || !std::isfinite(damage)) return;
    const Engine::Vector3 point = position + Engine::Vec::Up();
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(point);
    if (!(viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1 && viewport.z > 0)) return;
    if (shown.size() >= MaxDamageLabels) {
        if (!floodLogged)
            Engine::Log::Warning("[HUD] more than " + std::to_string(MaxDamageLabels) +
                                 " damage numbers at once; the oldest are dropped");
        floodLogged = true;
        shown.pop_front();
    }
    // Clamped first: a float beyond the integer's range has no defined conversion.
    const auto whole = static_cast<long long>(std::clamp(static_cast<double>(damage), -1e15, 1e15));
    shown.push_back({"-" + std::to_string(whole), point, Engine::Time::Realtime() + DamageLabelLifetime});
}

void HitPanelController::Update() {
    const double now = Engine::Time::Realtime();
    while (!shown.empty() && shown.front().fadesAt <= now) shown.pop_front();
}

}  // namespace Quornix::Battle
