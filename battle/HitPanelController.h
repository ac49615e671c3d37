#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/HealthBarController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace Quornix::Engine {
class Camera;
}

namespace Quornix::Battle {

// One hero's overhead panel: nickname, health bar and effect icons. It shrinks and fades with the map
// camera's distance and stays hidden once the bar has reached zero.
class HudHelper : public Engine::Component {
public:
    static constexpr float SCALE_TO = 0.25f;
    static constexpr float ALPHA_TO = 0.5f;
    // Metres, squared at the first frame.
    static constexpr float MinDistance = 8;
    static constexpr float MaxDistance = 30;
    static constexpr float CameraOffset = 5;

    bool isDead = false;
    Engine::Ref<UI::Label> _nickLabel;
    Engine::Ref<HealthBarController> _healthBarController;
    Engine::Ref<UI::Widget> _uiWidget;
    Engine::Ref<UI::Grid> _temporaryIconHolder;
    Engine::Ref<Engine::Transform> _cameraTransform;

    UI::Label* NickLabel() const { return _nickLabel.Get(); }
    HealthBarController* GetHealthBarController() const { return _healthBarController.Get(); }
    UI::Grid* GetTemporaryIconHolder() const { return _temporaryIconHolder.Get(); }
    Engine::Transform* PlayerTransform() const { return _playerTransform.Get(); }
    void SetPlayerTransformInstance(Engine::Transform* player) { _playerTransform.Reset(player); }
    // The look for a squared distance less the camera offset; a distance exactly at a bound changes nothing.
    void ApplyDistance(float d);
    float Opacity() const;

    // The panel's parts, built by code: the template's content.
    static void Build(Engine::GameObject& panel);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Transform> _playerTransform;
    float _minDistance = MinDistance * MinDistance;
    float _maxDistance = MaxDistance * MaxDistance;
    float _cameraOffset = CameraOffset * CameraOffset;
    float _distance = 0;
    Engine::Connection deathConnection;
};

// One flying damage number: drifts sideways, rises and falls, and fades out.
class HitLableController : public Engine::Component {
public:
    Engine::Ref<UI::Label> Label;
    float xAmount = 2;
    float yAmount = 4;
    float ySpeed = 0.25f;
    float alphaSpeed = 1.0f / 60;

    void Show(const Engine::Vector3& worldPosition);
    Engine::Vector3 ScreenPoint() const { return screenPoint; }
    static void Build(Engine::GameObject& label);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine Fly();
    Engine::Vector3 screenPoint{0};
    int _flyingDirection = 1;
};

// The battle HUD's hit panel: the heroes' overhead panels by network view id and the flying damage
// numbers, placed over the world through the map camera and the interface camera.
class HitPanelController : public Engine::Component {
public:
    static constexpr Engine::Color HEALTH_BAR_SELF{0.51f, 0.82f, 0.41f, 1};
    static constexpr Engine::Color HEALTH_BAR_ENEMY{0.84f, 0.31f, 0.31f, 1};
    static constexpr Engine::Color HEALTH_BAR_TEAMMATE{0.55f, 0.93f, 0.98f, 1};
    static constexpr const char* HudPanelTemplatePath = "UI/HudPanel";
    static constexpr const char* HitLabelTemplatePath = "UI/HitLabel";
    // At most this many numbers fly at once: a flood of hits drops the oldest.
    static constexpr std::size_t MaxDamageLabels = 64;
    // Where a panel waits until its first placement.
    static constexpr float OffScreen = 10000;

    Engine::Vector3 HudPanelOffset{0, 1.5f, 0};

    // Creates the hero's panel; an id that has one keeps it (logged).
    HudHelper* RegisterNick(std::int32_t id, const std::string& nick, Engine::Transform* player,
                            bool isTeammate, bool isEnemy);
    HudHelper* GetHudPanelById(std::int32_t id) const;
    void DeleteNick(std::int32_t id);
    std::size_t PanelCount() const { return _hudPanels.size(); }
    // A number "-{damage}" one unit above the position, when that point is on the map camera's screen.
    void ShowDamage(const Engine::Vector3& position, float damage);
    // The numbers in flight, oldest first.
    std::vector<HitLableController*> Shown() const;

    // The map camera's viewport point of a world point; none without a map camera.
    static std::optional<Engine::Vector3> ViewportPoint(const Engine::Vector3& world);
    // The interface layer's point of a viewport point (z = 0).
    static Engine::Vector3 InterfacePoint(const Engine::Vector3& viewport);
    static bool OnScreen(const Engine::Vector3& viewport) {
        return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1 && viewport.z > 0;
    }

protected:
    void Update() override;

private:
    struct Entry {
        Engine::Ref<HudHelper> panel;
        Engine::Ref<Engine::Transform> hero;
    };
    std::map<std::int32_t, Entry> _hudPanels;
    std::vector<Engine::Ref<HitLableController>> flying;
    bool floodLogged = false;
};

}  // namespace Quornix::Battle
