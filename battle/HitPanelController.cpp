/*
 * Draws the panels over heroes and the flying damage numbers. RegisterNick makes one panel per
 * hero id and stores it in a map; Update then projects each hero through the map camera to a
 * viewport point and puts the panel on the interface plane, while the panel itself sets its scale
 * and opacity from the camera distance. A death event from the health bar marks the panel as dead,
 * and Update then hides it. ShowDamage adds labels to a list of limited length; each label flies
 * by a coroutine and destroys itself once faded.
 */
#include "battle/HitPanelController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/UIRootGame.h"
#include "effects/visuals/LookAtCamera.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Battle {

namespace {
// Null while there is no interface root, no map camera object or no camera on it; callers must
// allow for that.
Engine::Camera* MapCamera() {
    UIRootGame* root = UIRootGame::Instance();
    Engine::GameObject* object = root ? root->MapCameraTPS.Get() : nullptr;
    return object ? object->GetComponent<Engine::Camera>() : nullptr;
}

std::optional<Engine::Camera::Projector> ProjectorOf(Engine::Camera* camera) {
    return camera ? std::optional(camera->MakeProjector()) : std::nullopt;
}

std::optional<Engine::Camera::Projector> InterfaceProjector() {
    UIRootGame* root = UIRootGame::Instance();
    return ProjectorOf(root ? root->UICamera.Get() : nullptr);
}

// A viewport point on the interface's plane, through the interface camera when there is one.
Engine::Vector3 OnInterface(const std::optional<Engine::Camera::Projector>& ui,
                            const Engine::Vector3& viewport) {
    Engine::Vector3 point = ui ? ui->ViewportToWorldPoint(viewport) : viewport;
    // Panels and labels share the plane z = 0, whatever depth the viewport point had.
    point.z = 0;
    return point;
}

// The template when the application has one, else the same parts built by code.
Engine::GameObject* MakeFrom(const char* path, void (*build)(Engine::GameObject&),
                             Engine::Transform* parent) {
    auto* app = Engine::Application::Current();
    if (app && app->GetResources().HasTemplate(path)) return app->GetResources().Instantiate(path, parent);
    // The object is named after the last part of the path, so UI/Panel gives Panel; without a
    // slash, rfind returns npos, npos + 1 wraps to 0 and the whole path is used.
    return Engine::GameObject::Build(std::string(path).substr(std::string(path).rfind('/') + 1), build,
                                     parent);
}
}  // namespace

// ---- HudHelper

void HudHelper::Build(Engine::GameObject& panel) {
    // The helper is created first, so that the nested builders below can store their widgets in
    // it.
    auto* helper = panel.AddComponent<HudHelper>();
    helper->_uiWidget.Reset(panel.AddComponent<UI::Widget>());
    Engine::GameObject::Build(
        "Nick", [&](Engine::GameObject& g) { helper->_nickLabel.Reset(g.AddComponent<UI::Label>()); },
        panel.transform());
    Engine::GameObject::Build(
        "HealthBar",
        [&](Engine::GameObject& g) {
            auto* bar = g.AddComponent<HealthBarController>();
            auto* sprite = g.AddComponent<UI::Sprite>();
            sprite->type = UI::SpriteType::Filled;
            bar->_healthBarSprite.Reset(sprite);
            helper->_healthBarController.Reset(bar);
        },
        panel.transform());
    Engine::GameObject::Build(
        "Icons",
        [&](Engine::GameObject& g) { helper->_temporaryIconHolder.Reset(g.AddComponent<UI::Grid>()); },
        panel.transform());
    // The panel turns with the camera over its hero until the round is decided.
    panel.AddComponent<Effects::LookAtCamera>();
}

void HudHelper::Start() {
    if (!_cameraTransform) {
        UIRootGame* root = UIRootGame::Instance();
        if (root && root->MapCameraTPS) _cameraTransform.Reset(root->MapCameraTPS->transform());
    }
    if (auto* bar = _healthBarController.Get()) {
        bar->SetHealthFactor(1);
        deathConnection = bar->OnDeath.Connect([this] { isDead = true; });
    }
}

void HudHelper::OnDestroy() {
    // The handler captures this, so it must be cut before the helper is gone.
    deathConnection.Disconnect();
}

void HudHelper::LateUpdate() {
    // Runs on even frames only; on the others the panel keeps its last scale and opacity.
    if (Engine::Time::FrameCount() % 2 != 0) return;
    Engine::Transform* camera = _cameraTransform.Get();
    Engine::Transform* player = _playerTransform.Get();
    if (!camera || !player) return;
    const Engine::Vector3 between = camera->Position() - player->Position();
    // The length is left squared, so the offset and the limits are in squared units: 10 units away
    // gives 100 less the offset.
    ApplyDistance(glm::dot(between, between) - _cameraOffset);
}

void HudHelper::ApplyDistance(float d) {
    _distance = d;
    // Runs from 0 at the near limit to 1 at the far one. Between them scale and opacity go in a
    // straight line from 1 towards SCALE_TO and ALPHA_TO; at the midpoint norm is 0.5, and an
    // ALPHA_TO of 0.4 would give 0.7. Past the far limit only the opacity changes, to 0.
    const float norm = std::clamp((d - _minDistance) / (_maxDistance - _minDistance), 0.0f, 1.0f);
    UI::Widget* widget = _uiWidget.Get();
    if (d < _minDistance) {
        transform()->SetLocalScale(Engine::Vector3(1));
        if (widget) widget->SetAlpha(1);
    } else if (d > _minDistance && d < _maxDistance) {
        const float scale = 1 + (SCALE_TO - 1) * norm;
        transform()->SetLocalScale(Engine::Vector3(scale));
        if (widget) widget->SetAlpha(1 + (ALPHA_TO - 1) * norm);
    } else if (d > _maxDistance) {
        if (widget) widget->SetAlpha(0);
    }
}

float HudHelper::Opacity() const {
    const UI::Widget* widget = _uiWidget.Get();
    return widget ? widget->Alpha() : 1;
}

// ---- HitLableController

void HitLableController::Build(Engine::GameObject& label) {
    auto* hit = label.AddComponent<HitLableController>();
    hit->Label.Reset(label.AddComponent<UI::Label>());
}

void HitLableController::Show(const Engine::Vector3& worldPosition) {
    const auto viewport = HitPanelController::ViewportPoint(worldPosition);
    screenPoint = HitPanelController::InterfacePoint(viewport.value_or(Engine::Vector3(0)));
    _flyingDirection = Engine::Random::Value01() < 0.5f ? 1 : -1;
    // A random sign sends the label left or right with equal chance.
    xAmount = static_cast<float>(_flyingDirection) * xAmount;
    StartCoroutine(Fly());
}

Engine::Routine HitLableController::Fly() {
    co_await Engine::NextFrame{};
    UI::Label* label = Label.Get();
    if (!label) co_return;
    Engine::Vector3 at = screenPoint;
    at.z = 0;
    transform()->SetPosition(at);
    label->SetAlpha(1);
    while (true) {
        // Fetched again after each wait, since the label may have been destroyed in the meantime.
        label = Label.Get();
        if (!label || label->Alpha() <= 0) {
            Engine::Object::Destroy(gameObject());
            co_return;
        }
        at.x += xAmount;
        at.y += yAmount;
        transform()->SetPosition(at);
        // Changing the vertical step each frame bends the path into an arc. Movement and fading go
        // by frames, not seconds, so a higher frame rate shortens the flight.
        yAmount -= ySpeed;
        label->SetAlpha(label->Alpha() - alphaSpeed);
        co_await Engine::NextFrame{};
    }
}

// ---- HitPanelController

std::optional<Engine::Vector3> HitPanelController::ViewportPoint(const Engine::Vector3& world) {
    Engine::Camera* camera = MapCamera();
    if (!camera) return std::nullopt;
    return camera->WorldToViewportPoint(world);
}

Engine::Vector3 HitPanelController::InterfacePoint(const Engine::Vector3& viewport) {
    return OnInterface(InterfaceProjector(), viewport);
}

HudHelper* HitPanelController::RegisterNick(std::int32_t id, const std::string& nick,
                                            Engine::Transform* player, bool isTeammate, bool isEnemy) {
    // Looks at the id, not the nick. A live panel is returned unchanged, with its old nick, hero
    // and colour; an entry whose panel is destroyed is passed over and replaced below.
    if (auto it = _hudPanels.find(id); it != _hudPanels.end() && it->second.panel) {
        Engine::Log::Error("появнеие героя с таким же ником");
        return it->second.panel.Get();
    }
    Engine::GameObject* object = MakeFrom(HudPanelTemplatePath, &HudHelper::Build, transform());
    HudHelper* panel = object ? object->GetComponent<HudHelper>() : nullptr;
    if (!panel) {
        Engine::Log::Error("[HUD] The panel template has no panel; hero " + std::to_string(id) +
                           " gets none");
        if (object) Engine::Object::Destroy(object);
        return nullptr;
    }
    // Kept out of view until the next Update finds its place.
    object->transform()->SetPosition(Engine::Vector3(OffScreen));
    object->SetName("HUD " + nick);
    if (auto* label = panel->NickLabel()) label->text = nick;
    panel->SetPlayerTransformInstance(player);
    if (auto* bar = panel->GetHealthBarController())
        bar->SetHealthBarColor(isTeammate ? HEALTH_BAR_TEAMMATE
                               : isEnemy  ? HEALTH_BAR_ENEMY
                                          : HEALTH_BAR_SELF);
    _hudPanels[id] = {Engine::Ref<HudHelper>(panel), Engine::Ref<Engine::Transform>(player)};
    return panel;
}

HudHelper* HitPanelController::GetHudPanelById(std::int32_t id) const {
    // Null both for an unknown id and for a panel that has been destroyed.
    auto it = _hudPanels.find(id);
    return it == _hudPanels.end() ? nullptr : it->second.panel.Get();
}

void HitPanelController::DeleteNick(std::int32_t id) {
    auto it = _hudPanels.find(id);
    if (it == _hudPanels.end()) return;
    if (HudHelper* panel = it->second.panel.Get()) Engine::Object::Destroy(panel->gameObject());
    _hudPanels.erase(it);
}

void HitPanelController::Update() {
    // The cameras' matrices are worked out once for all panels; showing or hiding a panel runs its
    // components, so they are worked out again after that.
    std::optional<std::optional<Engine::Camera::Projector>> map, ui;
    // The outer optional is empty until the projector is first needed, the inner one when there is
    // no such camera. A missing map camera hides the panels, while a missing interface camera
    // leaves viewport coordinates in use.
    for (auto& [id, entry] : _hudPanels) {
        HudHelper* panel = entry.panel.Get();
        if (!panel) continue;
        // A panel made before its hero was known follows the hero it learns later.
        Engine::Transform* hero = entry.hero ? entry.hero.Get() : panel->PlayerTransform();
        bool visible = false;
        if (hero && !panel->isDead) {
            if (!map) map = ProjectorOf(MapCamera());
            if (*map) {
                const Engine::Vector3 v = (*map)->WorldToViewportPoint(hero->Position() + HudPanelOffset);
                if (OnScreen(v)) {
                    visible = true;
                    if (!ui) ui = InterfaceProjector();
                    panel->transform()->SetPosition(OnInterface(*ui, v));
                }
            }
        }
        // Switched only on a change. The position was set before, so a panel that appears is
        // already in its place.
        if (panel->gameObject()->ActiveSelf() != visible) {
            panel->gameObject()->SetActive(visible);
            map.reset();
            ui.reset();
        }
    }
    // A label destroys itself when its flight ends and leaves an empty reference behind.
    std::erase_if(flying, [](const Engine::Ref<HitLableController>& label) { return !label; });
}

void HitPanelController::ShowDamage(const Engine::Vector3& position, float damage) {
    // Without this a NaN would pass through std::clamp and reach the integer conversion.
    if (!std::isfinite(damage)) return;
    const auto viewport = ViewportPoint(position + Engine::Vec::Up());
    if (!viewport || !OnScreen(*viewport)) return;
    std::erase_if(flying, [](const Engine::Ref<HitLableController>& label) { return !label; });
    // Labels are appended, so the front is the oldest. Dead references were removed just before,
    // so only live labels count towards the limit, and one is dropped to make room.
    if (flying.size() >= MaxDamageLabels) {
        if (!floodLogged)
            Engine::Log::Warning("[HUD] more than " + std::to_string(MaxDamageLabels) +
                                 " damage numbers at once; the oldest are dropped");
        floodLogged = true;
        if (HitLableController* oldest = flying.front().Get())
            Engine::Object::DestroyImmediate(oldest->gameObject());
        flying.erase(flying.begin());
    }
    Engine::GameObject* object = MakeFrom(HitLabelTemplatePath, &HitLableController::Build, transform());
    HitLableController* label = object ? object->GetComponent<HitLableController>() : nullptr;
    if (!label) {
        if (object) Engine::Object::Destroy(object);
        return;
    }
    object->transform()->SetPosition(Engine::Vector3(0));
    // Clamped first: a float beyond the integer's range has no defined conversion.
    const auto whole = static_cast<long long>(std::clamp(static_cast<double>(damage), -1e15, 1e15));
    // The cast cuts the fraction: 12.7 is shown as -12.
    if (auto* text = label->Label.Get()) {
        std::string shown = "-";
        shown += std::to_string(whole);
        text->text = std::move(shown);
    }
    label->Show(position);
    flying.emplace_back(label);
}

// Plain pointers, valid only as long as the labels live, so callers should not keep them over
// frames.
std::vector<HitLableController*> HitPanelController::Shown() const {
    std::vector<HitLableController*> out;
    for (const auto& label : flying)
        if (label) out.push_back(label.Get());
    return out;
}

}  // namespace Quornix::Battle
