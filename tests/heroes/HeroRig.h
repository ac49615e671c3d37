#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/HeroTemplates.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerInstantData.h"
#include "battle/UIRootGame.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/CameraTPS.h"
#include "heroes/HeroDataSource.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/InputController.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Camera.h"
#include "tests/heroes/WeaponWorld.h"
#include "tests/net/NetRig.h"

namespace Quornix::Heroes::Testing {

// A battle scene on each client: the battle map (pool, mode controller, scene root, ground), the HUD with
// a battle camera looking at the arena from above, the touch controls, the battle templates and the
// identity type.
struct BattleScene {
    Engine::Ref<Battle::LevelModeControllerAbstract> mode;
    Engine::Ref<Battle::UIRootGame> ui;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<InputController> input;

    void Build(Net::NetworkClient& client) {
        Foundation::RuntimeValues::Layers().Init();
        RegisterBattleTemplates(Engine::Application::Require().GetResources());
        HeroGlobalData::RegisterNetworkType(client);
        HeroDataSource::Get().accountLevel = [] { return std::optional<int>(10); };

        mode.Reset(BuildBattleMap());
        auto* root = Engine::GameObject::Create("UIRootGame");
        auto* hits = root->AddComponent<Battle::HitPanelController>();
        auto* ulta = root->AddComponent<Effects::UltaButtonController>();
        auto* cameraObject = Engine::GameObject::Create("BattleCamera");
        cameraObject->transform()->SetPositionAndRotation({0, 40, 0}, Engine::Quat::Euler(90, 0, 0));
        camera.Reset(cameraObject->AddComponent<Engine::Camera>());
        ui.Reset(root->AddComponent<Battle::UIRootGame>());
        ui->HitControl.Reset(hits);
        ui->ultaButtonController.Reset(ulta);
        ui->MapCameraTPS.Reset(cameraObject);
        input.Reset(InputController::Create());
        // The rig sits behind and above the hero, looking past it.
        auto* library =
            Engine::GameObject::Create("CameraPoints")->AddComponent<CameraSpecialPointsLibrary>();
        library->DefaultCameraPoints.InitData({0, 2, 0}, Engine::Quat::LookRotation({0, 0.5f, -1}),
                                              {0.5f, 1.8f, -0.5f}, Engine::Quat::Identity(), 3, 0);
    }
};

// Player hero data: team, nick, id, weapon, character, levels.
inline Net::ValueArray PlayerData(Team team, std::int16_t id, bool bot = false) {
    Battle::PlayerInstantData d;
    d.team = team;
    d.nickname = "hero" + std::to_string(id);
    d.PlayerID = id;
    d.WeaponID = 5;
    if (bot) d.botCommanderIndex = 0;
    return d.ToArray();
}

// Two or three clients in one room, each with its battle scene and its player id property.
class HeroRoom {
public:
    explicit HeroRoom(int clients) : rig(clients), scenes(static_cast<std::size_t>(clients)) {
        rig.Room(clients);
        for (int i = 0; i < clients; ++i)
            rig.On(i, [&] {
                scenes[static_cast<std::size_t>(i)].Build(rig.Client(i));
                rig.Client(i).SetLocalPlayerCustomProperties(
                    {{"ID", Net::Value(static_cast<std::int16_t>(i + 1))}});
            });
        rig.Settle();
    }

    // Client i spawns its hero (player id i + 1) at `position`; returns the view id.
    std::int32_t Spawn(int i, const Engine::Vector3& position, Team team = Team::TeamOne, bool bot = false) {
        return Spawn(i, position, PlayerData(team, static_cast<std::int16_t>(bot ? 100 + i : i + 1), bot));
    }
    // Client i spawns a hero with these instantiation data, turned by `yaw` degrees; returns the view id.
    std::int32_t Spawn(int i, const Engine::Vector3& position, const Net::ValueArray& data, float yaw = 0) {
        return rig.On(i, [&] {
            auto* hero = Net::Network::Of(rig.App(i))
                             .Instantiate(std::string(HeroTemplates::Hero), position,
                                          Engine::Quat::Euler(0, yaw, 0), 0, data);
            return hero ? hero->GetComponent<Net::NetworkView>()->ViewId() : 0;
        });
    }
    // Every client reads the game's hero and weapon catalogues, as after start-up.
    void LoadGameData(const std::function<void(nlohmann::json& weapons)>& tune = {}) {
        for (int i = 0; i < Count(); ++i) ASSERT_TRUE(rig.On(i, [&] { return LoadFixtureGameData(tune); }));
        rig.Settle();
    }
    template <class T>
    T* Find(int i, std::int32_t viewId) {
        return rig.On(i, [&]() -> T* {
            auto* view = Net::Network::Of(rig.App(i)).FindView(viewId);
            return view ? view->GetComponent<T>() : nullptr;
        });
    }
    // Frames of 1/60 s on every client, each one stepped in turn.
    void Step(int frames) { rig.Step(frames); }
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    int Count() const { return static_cast<int>(scenes.size()); }

    Net::Testing::NetRig rig;
    std::vector<BattleScene> scenes;
};

}  // namespace Quornix::Heroes::Testing
