/*
 * Creates and removes the local player's networked hero. A choice arriving through BattleModeLink,
 * or a forced creation, is turned into hero and weapon ids from the player's slots and ends in the
 * four-argument CreatePlayer, which asks RespawnSystem for a point and instantiates the hero
 * there. Team and ID are read from the room's player properties at each creation, so they must be
 * set before it. Removal goes through the virtual DoDestroyPlayer, which the escort spawner
 * extends with the death view.
 */
#include "battle/PlayerSpawner.h"

#include "battle/RespawnSystem.h"
#include "battle/UIRootGame.h"
#include "battle/ui/BattleModeLink.h"
#include "data/UserData.h"
#include "data/inventory/SlotsController.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

namespace {
constexpr float AbovePoint = 1;

// The local player's "Team" and "ID" as the room holds them.
std::pair<int, std::int16_t> LocalTeamAndId() {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    // Without a local player or a "Team" property the team is 0. The escort respawn system has no
    // point for team 0, so CreatePlayer then makes no hero.
    if (!local) return {0, 0};
    return {local->Get<std::int32_t>("Team").value_or(0), local->Get<std::int16_t>("ID").value_or(0)};
}
}  // namespace

PlayerSpawner* PlayerSpawner::Instance() {
    return Foundation::GetInstance<PlayerSpawner>();
}

void PlayerSpawner::Awake() {
    // A second spawner destroys its own object before it registers anything, so the first one
    // keeps both the instance and the link.
    if (PlayerSpawner* other = Instance(); other && other != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    HeroRespawner::Awake();
    Foundation::SetInstance<PlayerSpawner>(this);
    BattleModeLink& link = BattleModeLink::Current();
    // The link's functions look the spawner up at each call instead of capturing this, so a call
    // made after the spawner has gone does nothing, or answers false.
    link.createPlayer = [](ClassCategory category) {
        if (PlayerSpawner* spawner = Instance()) spawner->CreatePlayer(category);
    };
    link.isForceRespawn = [] {
        const PlayerSpawner* spawner = Instance();
        return spawner && spawner->IsForceRespawn();
    };
}

void PlayerSpawner::OnDestroy() {
    // A duplicate turned away in Awake never ran the base Awake and never became the instance, so
    // it must skip both teardown steps.
    if (Instance() != this) return;
    Foundation::ClearInstance<PlayerSpawner>(this);
    HeroRespawner::OnDestroy();
}

void PlayerSpawner::SwitchToSelectScreen(Net::NetworkView* view) {
    DoDestroyPlayer(view);
}

void PlayerSpawner::DoDestroyPlayer(Net::NetworkView* view) {
    if (!view) return;
    // Listeners are told first, while the hero's object still exists. RemoveRpcs also has to come
    // before Destroy, because it needs the view's id.
    OnPlayerRemoving.Invoke(view->gameObject());
    isForceRespawn = false;
    Net::Network::Client().RemoveRpcs(view->ViewId());
    Net::Network::Get().Destroy(view);
    OnSwitchedToSelectScreen.Invoke();
}

void PlayerSpawner::CreatePlayer(ClassCategory category) {
    const Data::SlotsController* slots = Data::UserData::slotsController();
    if (!slots) {
        Engine::Log::Error("[Spawner] no hero slots: no hero to create");
        return;
    }
    const int weaponId = slots->GetEquipedWeaponID(category);
    const int heroId = slots->GetEquipedCharacterID(category);
    CreatePlayer(heroId, Data::UserData::GetItemLevelByID(heroId, Data::ItemType::Char), weaponId,
                 Data::UserData::GetItemLevelByID(weaponId, Data::ItemType::Weapon));
    isForceRespawn = false;
}

void PlayerSpawner::ForceCreatePlayer() {
    const Data::SlotsController* slots = Data::UserData::slotsController();
    const int count = slots ? static_cast<int>(slots->GetData().size()) : 0;
    // The draw is made only when there are slots, so RangeInt is never given an empty range.
    const std::optional<ClassCategory> category =
        count > 0 ? PickForcedSlot(slots->GetData(), Engine::Random::RangeInt(0, count)) : std::nullopt;
    if (!category) {
        Engine::Log::Error("[Spawner] no hero slot holds a hero: the forced creation makes no hero");
        return;
    }
    if (chooseHero)
        chooseHero(*category);
    else
        CreatePlayer(*category);
    // Set last, because CreatePlayer(category) clears the flag; set any earlier, the forced hero
    // would count as a chosen one.
    isForceRespawn = true;
}

std::optional<PlayerSpawner::ClassCategory> PlayerSpawner::PickForcedSlot(
    const std::vector<std::shared_ptr<VantrelLab::Nivorn::Slots::SlotProfileRelation>>& slots, int start) {
    // One walk round the slots: a player with no hero in any slot gets none, instead of the search
    // running for ever.
    const int count = static_cast<int>(slots.size());
    for (int step = 0; step < count; ++step) {
        // The double modulo keeps the index in range even for a negative start: with 3 slots and
        // start -1, step 0 gives (-1 % 3 + 3) % 3 = 2 and step 1 gives 0.
        const auto& slot = slots[static_cast<std::size_t>(((start + step) % count + count) % count)];
        if (slot && slot->CharacterId) return slot->Category;
    }
    return std::nullopt;
}

Engine::GameObject* PlayerSpawner::CreatePlayer(int heroId, int heroLevel, int weaponId, int weaponLevel) {
    Net::NetworkClient& client = Net::Network::Client();
    const auto [team, id] = LocalTeamAndId();
    RespawnSystem* respawns = RespawnSystem::Instance();
    RespawnPoint* point = respawns ? respawns->GetRespawnPoint(team) : nullptr;
    if (!point) {
        Engine::Log::Error("[Spawner] no respawn point for team " + std::to_string(team) + ": no hero made");
        return nullptr;
    }
    // Construct takes the weapon before the hero, for ids and levels alike, the reverse of this
    // method's own parameters. All four are ints here, so a swap would go unnoticed by the
    // compiler.
    const Net::ValueArray data = Heroes::PlayerInstantData::Construct(
        static_cast<Heroes::Team>(team), client.NickName(), id, weaponId, heroId, weaponLevel, heroLevel,
        Heroes::PlayerInstantData::PlayerCommanderIndex);
    Engine::GameObject* hero = Net::Network::Get().Instantiate(
        playerTemplate, point->Position() + Engine::Vector3(0, AbovePoint, 0), point->Rotation(), 0, data);
    if (!hero) {
        Engine::Log::Error("[Spawner] the hero could not be instantiated");
        return nullptr;
    }
    hero->SetName(client.NickName());
    OnPlayerCreated.Invoke(hero);
    return hero;
}

void PlayerSpawner::MovePlayerToSpawnPoint(Heroes::PlayerLogicRoot* hero) {
    RespawnSystem* respawns = RespawnSystem::Instance();
    // In the escort mode this steps the same round robin that creations use, so a moved hero takes
    // its team's next point.
    RespawnPoint* point = respawns ? respawns->GetRespawnPoint(LocalTeamAndId().first) : nullptr;
    if (!hero || !point) return;
    hero->transform()->SetPosition(point->Position() + Engine::Vector3(0, AbovePoint, 0));
    hero->SetPlayerRotation(point->Rotation());
}

void EscortPlayerSpawner::Start() {
    UIRootGame* root = UIRootGame::Instance();
    RespawnPlayerTimer* timer = root ? root->forceSpawnTimer.Get() : nullptr;
    if (!timer) {
        Engine::Log::Error("[Spawner] no forced-spawn timer in the battle interface: no forced hero");
        return;
    }
    forceSpawnConnection = timer->OnEndTimer.Connect([this] { ForceCreatePlayer(); });
}

void EscortPlayerSpawner::OnDestroy() {
    // The timer's callback holds this spawner, so it is cut before the rest of the teardown; a
    // countdown ending later cannot force a hero from it.
    forceSpawnConnection.Disconnect();
    PlayerSpawner::OnDestroy();
}

void EscortPlayerSpawner::DoDestroyPlayer(Net::NetworkView* view) {
    if (!view) return;
    // The position is copied before the base call destroys the view, since the death view needs it
    // afterwards.
    const Engine::Vector3 position = view->transform()->Position();
    PlayerSpawner::DoDestroyPlayer(view);
    UIRootGame::ShowDeathCounterScreen(position);
}

}  // namespace Quornix::Battle
