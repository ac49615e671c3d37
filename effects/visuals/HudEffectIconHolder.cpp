/*
 * Shows a hero's effect icons in its overhead panel's grid, on every client. AddIcon sends the
 * request through the network view, the handler registered in Awake receives it, and the sprite
 * name found in the pack goes to a fresh copy of the template. Start finds the grid; until then,
 * or without a panel, requests show nothing.
 */
#include "effects/visuals/HudEffectIconHolder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "heroes/BattleHud.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Effects {

void HudEffectIconHolder::Awake() {
    EffectIconHolder::Awake();
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    view->On(this, AddIconCall,
             [this](std::int32_t id, float time) { AddIconRPC(static_cast<TemporaryEffectIcon>(id), time); });
}

void HudEffectIconHolder::Start() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    auto* hud = Heroes::BattleHud::Current();
    auto* view = _networkView.Get();
    if (!hud || !view) return;
    if (UI::Grid* icons = hud->EffectIconsOf(view->ViewId())) _parentForIcons.Reset(icons);
}

void HudEffectIconHolder::AddIcon(TemporaryEffectIcon id, float destroyTime) {
    // The cached view is set only in Start, so a request arriving earlier looks the component up
    // directly. With no view at all, the icon is shown on this client alone.
    auto* view = _networkView ? _networkView.Get() : GetComponent<Net::NetworkView>();
    if (!view) return AddIconRPC(id, destroyTime);
    view->Send(AddIconCall, Net::RpcTarget::All, static_cast<std::int32_t>(id), destroyTime);
}

void HudEffectIconHolder::AddIconRPC(TemporaryEffectIcon id, float destroyTime) {
    AddIconToHud(iconPack.IdToSpriteName(id), destroyTime);
}

void HudEffectIconHolder::AddIconToHud(const std::string& icon, float destroyTime) {
    UI::Grid* grid = _parentForIcons.Get();
    if (!grid) return;
    auto* copy = Engine::Application::Require().GetResources().Instantiate(imageTemplate, grid->transform());
    if (!copy) {
        Engine::Log::Error("[Effects] Нет шаблона иконки эффекта " + imageTemplate);
        return;
    }
    if (auto* sprite = copy->GetComponent<UI::Sprite>()) sprite->spriteName = icon;
    RepositionIcons();
    // A negative time becomes 0, so both the destruction and the delayed layout step get a valid
    // delay.
    const double lifetime = std::max(0.0f, destroyTime);
    Engine::Object::Destroy(copy, lifetime);
    // The icon leaves the layout when its time is up, so the grid closes up at once.
    Engine::Ref<Engine::GameObject> shown(copy);
    Invoke(
        [this, shown] {
            // RemoveAllIcon may have destroyed the icon before its time was up, hence the check
            // through the reference.
            if (auto* icon = shown.Get()) icon->SetActive(false);
            RepositionIcons();
        },
        lifetime);
}

void HudEffectIconHolder::RepositionIcons() {
    if (auto* grid = _parentForIcons.Get()) grid->Reposition();
}

void HudEffectIconHolder::RemoveAllIcon() {
    auto* grid = _parentForIcons.Get();
    if (!grid) return;
    const auto& children = grid->transform()->Children();
    // Works on a copy of the child list, so the walk does not depend on the live list while icons
    // are being destroyed.
    const std::vector<Engine::Transform*> icons(children.begin(), children.end());
    for (Engine::Transform* child : icons) {
        child->gameObject()->SetActive(false);
        Engine::Object::Destroy(child->gameObject());
    }
}

}  // namespace Quornix::Effects
