/*
 * Gives arena players extra lives through a character they can pick up. The master draws at
 * growing odds until it creates one, which is thrown out of a respawn point. A client whose hero
 * touches it asks the master, which checks the distance and announces the winner to all clients.
 * The winner's client queues its present hero as an extra life and switches to a random arena
 * slot. When a hero dies, the spawner brings back the oldest queued life, or ends the mode if
 * there is none.
 */
#include "arena/RescuedCharacters.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "arena/ArenaModeController.h"
#include "arena/ArenaUIController.h"
#include "backend/records/SlotRecords.h"
#include "battle/UIRootGame.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "data/decorators/ItemId.h"
#include "data/inventory/CharactersController.h"
#include "data/inventory/SlotsController.h"
#include "data/inventory/WeaponsController.h"
#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "platform/net/TransformStreamView.h"

namespace Quornix::Arena {

namespace {
bool IsMaster() {
    return Net::Network::Client().IsMasterClient();
}
// 0 to count - 2: the last point is never drawn; with one point, that point.
int RandomIndexButLast(std::size_t count) {
    // An empty list gives -1, which GetRespawnPointByIndex turns into a null point. With four
    // points the call below is RangeInt(0, 3) and yields 0, 1 or 2.
    if (count == 0) return -1;
    if (count == 1) return 0;
    return Engine::Random::RangeInt(0, static_cast<int>(count) - 1);
}
}  // namespace

// ---- spawner ----

void ArenaPlayerSpawner::Start() {
    Battle::UIRootGame* root = Battle::UIRootGame::Instance();
    Battle::RespawnPlayerTimer* timer = root ? root->forceSpawnTimer.Get() : nullptr;
    if (!timer) {
        Engine::Log::Error("[Arena] no forced-spawn timer in the battle interface: no forced hero");
        return;
    }
    // The callback captures this, so the connection is kept for OnDestroy to cut; otherwise the
    // timer could call into a destroyed spawner.
    forceSpawnConnection = timer->OnEndTimer.Connect([this] { ForceCreatePlayer(); });
}

void ArenaPlayerSpawner::OnDestroy() {
    forceSpawnConnection.Disconnect();
    PlayerSpawner::OnDestroy();
}

void ArenaPlayerSpawner::SwitchToSelectScreen(Net::NetworkView* view) {
    RescuedCharactersController* rescued = RescuedCharactersController::Instance();
    // Decided before DoDestroyPlayer, while the view of the dying hero can still be asked for its
    // id.
    const bool extraLife = rescued && rescued->HaveRescuedCharacters(view ? view->ViewId() : 0);
    DoDestroyPlayer(view);
    StartCoroutine(extraLife ? ReturnAsExtraLife() : EndForPlayer());
}

Engine::Routine ArenaPlayerSpawner::ReturnAsExtraLife() {
    co_await Engine::WaitForSeconds{_delayBeforeRespawn};
    RescuedCharactersController* rescued = RescuedCharactersController::Instance();
    // The controller and its queue may have changed during the wait, so both are checked again
    // instead of relying on the answer from SwitchToSelectScreen.
    if (!rescued || !rescued->HaveRescuedCharacters(0)) co_return;
    const auto life = rescued->GetNextCharacter(0);
    // The new hero has a new view id. Recording the life under it lets a later takeover find out
    // which skin and weapon this hero carries.
    if (Engine::GameObject* hero = CreatePlayer(life.skinId, life.skinLvl, life.weaponId, life.weaponLvl))
        if (auto* view = hero->GetComponent<Net::NetworkView>())
            rescued->currentCharacters[view->ViewId()] = life;
}

Engine::Routine ArenaPlayerSpawner::EndForPlayer() {
    // The mode ends at once; the music and the statistics follow after the delay, and they do so
    // even if no arena mode was found.
    if (ArenaModeController* mode = ArenaModeController::ArenaInstance()) mode->EndMode();
    co_await Engine::WaitForSeconds{_delayBeforeShowing};
    if (auto* audio = AudioSystem::AudioController::Instance()) {
        audio->StopBackgroundMusic();
        audio->PlayArenaEndMusic();
    }
    if (Battle::UIRootGame* ui = Battle::UIRootGame::Instance()) ui->ShowStatistic(true, true, false, false);
}

// ---- respawn points ----

void ArenaRespawnSystem::Awake() {
    RespawnSystem::Awake();
    // Points assigned beforehand take precedence. The map is searched when there are none.
    if (!_respawnPoints.empty()) return;
    std::vector<Engine::MapPoint*> points = Engine::GameObject::FindObjectsOfType<Engine::MapPoint>(true);
    // Sorting by index makes a point's place in the list independent of the order in which the
    // search finds it. It also settles which point comes last, the one the random draw leaves out
    // when there are several.
    std::stable_sort(points.begin(), points.end(), [](const Engine::MapPoint* a, const Engine::MapPoint* b) {
        return a->index < b->index;
    });
    for (Engine::MapPoint* point : points) {
        // Points of teams 1 and 2 are pooled into one list, because the arena ignores the team
        // when it picks a point.
        if (point->team != 1 && point->team != 2) continue;
        Battle::RespawnPoint* respawn = point->GetComponent<Battle::RespawnPoint>();
        if (!respawn) respawn = point->gameObject()->AddComponent<Battle::RespawnPoint>();
        _respawnPoints.emplace_back(respawn);
    }
}

Battle::RespawnPoint* ArenaRespawnSystem::GetRandomRespawnPoint(int /*teamNumber*/) {
    return GetRespawnPointByIndex(GetRandomPointIndex());
}

Battle::RespawnPoint* ArenaRespawnSystem::GetRespawnPointByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_respawnPoints.size())) return nullptr;
    return _respawnPoints[static_cast<std::size_t>(index)].Get();
}

// The error does not stop the call: an empty arena still returns -1, and callers have to cope with
// it.
int ArenaRespawnSystem::GetRandomPointIndex() {
    if (_respawnPoints.empty()) Engine::Log::Error("[Arena] the arena has no respawn points");
    return RandomIndexButLast(_respawnPoints.size());
}

// ---- rescued characters ----

RescuedCharactersController* RescuedCharactersController::Instance() {
    return Foundation::GetInstance<RescuedCharactersController>();
}

void RescuedCharactersController::Awake() {
    _currentProbability = _startProbability;
    // The first living controller stays. A later one destroys its own object and returns before
    // registering, so the queue and slots of the first remain in use.
    if (RescuedCharactersController* living = Instance(); living && living != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Foundation::SetInstance<RescuedCharactersController>(this);
}

void RescuedCharactersController::OnDestroy() {
    Foundation::ClearInstance<RescuedCharactersController>(this);
}

void RescuedCharactersController::Start() {
    CreateArenaSlots();
}

namespace {
// The level of the first owned item whose catalogue entry matches; 0 when none does.
template <class Controller, class Match>
int OwnedLevel(const Controller* owned, Match match) {
    if (!owned) return 0;
    // The search ends at the first match, so a matching item without a level gives 0 even if
    // another match follows.
    for (const auto& relation : owned->GetData())
        if (relation && relation->Item && match(*relation->Item))
            return relation->Level ? relation->Level->LevelNumber : 0;
    return 0;
}
// Weapons are known to the arena by their script number less 1000.
constexpr int WeaponScriptBase = 1000;
}  // namespace

// Builds the list SetNextCharacter draws from. The player's own hero slots come first, then basic
// heroes fill it up to three: one usable slot leads to two basic heroes, while three or more lead
// to none.
void RescuedCharactersController::CreateArenaSlots() {
    _arenaSlots.clear();
    if (const Data::SlotsController* slots = Data::UserData::slotsController()) {
        const auto* weapons = Data::UserData::weaponsController();
        const auto* heroes = Data::UserData::charactersController();
        for (const auto& slot : slots->GetData()) {
            if (!slot || !slot->CharacterId) continue;
            if (!slot->WeaponId) {
                Engine::Log::Error(
                    "[Arena] a hero slot names a hero without a weapon: it gives no arena slot");
                continue;
            }
            ArenaSlot entry;
            // -1 stands for both a weapon that isn't owned and a script id that isn't a number;
            // either way the slot is dropped below.
            int script = -1;
            if (weapons)
                for (const auto& owned : weapons->GetData())
                    if (owned && owned->Item && owned->ItemId == *slot->WeaponId) {
                        script = Data::ItemId::ToNumber(owned->Item->ClientScriptId).value_or(-1);
                        break;
                    }
            if (script < 0) {
                Engine::Log::Error("[Arena] a hero slot's weapon is not owned: it gives no arena slot");
                continue;
            }
            // Script number 1012 becomes arena weapon 12.
            entry.weaponID = script - WeaponScriptBase;
            // The level is looked up by script number, not by item id, so it comes from the first
            // owned weapon with that script.
            entry.weaponLvl = OwnedLevel(weapons, [script](const auto& item) {
                return Data::ItemId::ToNumber(item.ClientScriptId) == script;
            });
            entry.characterId = Data::ServerData::GetItemID(Data::ItemType::Char, slot->CharacterId);
            entry.chatacterLvl =
                OwnedLevel(heroes, [&](const auto& item) { return item.Id == *slot->CharacterId; });
            _arenaSlots.push_back(entry);
        }
    }
    const auto listed = [this](int hero) {
        return std::any_of(_arenaSlots.begin(), _arenaSlots.end(),
                           [hero](const ArenaSlot& s) { return s.characterId == hero; });
    };
    const int count = static_cast<int>(_basicCharacters.size());
    // Starts at a random basic hero and walks forward, wrapping round, until it meets one not yet
    // listed. With five heroes and a start at 4, a listed hero leads on to 0, then 1. After count
    // steps all of them have been tried.
    while (_arenaSlots.size() < 3) {
        int index = Engine::Random::RangeInt(0, count);
        int step = 0;
        while (listed(_basicCharacters[static_cast<std::size_t>(index)]) && step < count) {
            index = (index + 1) % count;
            ++step;
        }
        // Every basic hero already listed: nothing more to add.
        if (step == count) break;
        // The weapon is read with the hero's index, so the two basic lists must stay in matching
        // order. Both levels are 0.
        _arenaSlots.push_back({_basicCharacters[static_cast<std::size_t>(index)], 0,
                               _basicWeapons[static_cast<std::size_t>(index)], 0});
    }
}

void RescuedCharactersController::StartCreate() {
    // Callers may run this on any client; the check leaves the draw to the master, so that clients
    // don't each create a character.
    if (IsMaster()) StartCoroutine(Sending());
}

// Each miss raises the odds for the next draw. If the start were 0.2 and the step 0.1, the draws
// would use 0.2, 0.3, 0.4 and so on. A hit restores the starting value for the next character and
// ends the routine.
Engine::Routine RescuedCharactersController::Sending() {
    co_await Engine::WaitForSeconds{FirstDrawDelay};
    for (;;) {
        if (Engine::Random::Value01() < _currentProbability) {
            _currentProbability = _startProbability;
            SendRescued();
            co_return;
        }
        _currentProbability += _stepProbability;
        co_await Engine::WaitForSeconds{_timePause};
    }
}

void RescuedCharactersController::SendRescued() {
    // Sending may have waited through many pauses, and this client may no longer be the master by
    // then.
    if (!IsMaster()) return;
    Battle::RespawnSystem* respawns = Battle::RespawnSystem::Instance();
    const int index = respawns ? respawns->GetRandomPointIndex() : -1;
    // Picks a sign and a size from 0.5 to 1 separately, which keeps values near zero out. The
    // sideways push is thus never close to nothing: its length lies between about 0.71 and 1.41
    // before Placement multiplies it by 10.
    const auto component = [] {
        const float sign = Engine::Random::Value01() < 0.5f ? -1.0f : 1.0f;
        return sign * Engine::Random::RangeFloat(0.5f, 1.0f);
    };
    const float dx = component(), dy = component();
    // Created at the origin; Placement reads the point index and the push from the payload and
    // moves it. Write and the read in Placement must agree on the order index, dx, dy.
    Engine::GameObject* object = Net::Network::Get().InstantiateSceneObject(
        std::string(_rescueCharacter), {0, 0, 0}, Engine::Quat::Identity(), 0,
        RescuedCharacter::Payload.Write(index, dx, dy));
    if (!object) {
        Engine::Log::Error("[Arena] the rescued character could not be made");
        return;
    }
    // Connects the death handler on the client that made the object. The index passed here is
    // ignored, as Placement takes its own from the payload.
    if (auto* rescued = object->GetComponent<RescuedCharacter>()) rescued->Init(index);
    Engine::Log::Info("[Arena] a rescued character comes out of point " + std::to_string(index));
}

// Overwrites the entry for this view id, so a caller that needs the hero's former skin and weapon
// must read them first. The draw covers all arena slots and may pick the same hero again.
void RescuedCharactersController::SetNextCharacter(Heroes::PlayerLogicRoot* player) {
    if (!player || _arenaSlots.empty()) return;
    const ArenaSlot& slot = _arenaSlots[static_cast<std::size_t>(
        Engine::Random::RangeInt(0, static_cast<int>(_arenaSlots.size())))];
    player->RPC_ReInitializeSkinAndWeapon(slot.characterId, slot.chatacterLvl, slot.weaponID, slot.weaponLvl);
    if (auto* view = player->GetComponent<Net::NetworkView>())
        currentCharacters[view->ViewId()] = {slot.characterId, slot.chatacterLvl, slot.weaponID,
                                             slot.weaponLvl};
    StartCreate();
}

// Takes the weapon first and the skin second, the reverse of their order in the stored record.
// Levels are looked up in the player's inventory by origin id, and an item that isn't owned gets
// level 0.
void RescuedCharactersController::SavePrevCharacter(int prevWeaponId, int prevSkinId) {
    const auto origin = [](int id) {
        return [text = std::to_string(id)](const auto& item) { return item.OriginId == text; };
    };
    _rescuedInfo.push_back(
        {prevSkinId, OwnedLevel(Data::UserData::charactersController(), origin(prevSkinId)), prevWeaponId,
         OwnedLevel(Data::UserData::weaponsController(), origin(prevWeaponId))});
    if (ArenaUIController* hud = ArenaUIController::Instance())
        hud->SetExtraLifeNumber(static_cast<int>(_rescuedInfo.size()));
}

RescuedCharactersController::SkinWeaponData RescuedCharactersController::GetNextCharacter(int /*viewID*/) {
    if (_rescuedInfo.empty()) return {};
    // The HUD is told the count left after this life is taken: with two queued it shows 1. The
    // oldest life is then returned, and an empty queue gives a default record.
    if (ArenaUIController* hud = ArenaUIController::Instance())
        hud->SetExtraLifeNumber(static_cast<int>(_rescuedInfo.size()) - 1);
    SkinWeaponData next = _rescuedInfo.front();
    _rescuedInfo.pop_front();
    return next;
}

// ---- the rescued character ----

void RescuedCharacterHealth::Damage(float /*damage*/, int /*weaponID*/,
                                    const Engine::Vector3& /*applyPosition*/,
                                    const Heroes::HeroGlobalData& source) {
    // Health is counted on the master alone. The weapon's damage is ignored: each hit costs the
    // same fixed amount, so the number of hits decides.
    if (!IsMaster()) return;
    healthCurrent -= _damageForOneTime;
    if (healthCurrent <= 0 && !isDead) RPC_Death(source);
}

void RescuedCharacterHealth::Death(const Heroes::HeroGlobalData& source) {
    if (isDead) return;
    if (IsMaster()) {
        // Runs the handler connected in Init, which has the master remove the object. Clearing the
        // callbacks afterwards keeps them from running a second time.
        OnDeath.Invoke();
        ClearDeathCallbacks();
    }
    Foundation::LocalObjectPool::GetObjectFromPool("ParticleSystems/DeathExplosion_Red",
                                                   transform()->Position(), transform()->Rotation(), 0);
    // Reached on each client that handles the death; StartCreate itself narrows this to the
    // master, which begins the draw for the next character.
    if (RescuedCharactersController* rescued = RescuedCharactersController::Instance())
        rescued->StartCreate();
    if (ArenaModeController* mode = ArenaModeController::ArenaInstance()) {
        const auto* view = View();
        mode->OnSomebodyDead(source.PlayerID, static_cast<std::int16_t>(view ? view->ViewId() : 0));
    }
    isDead = true;
    OnDied.Invoke(source);
}

void RescuedCharacter::Awake() {
    AbstractMob::Awake();
    if (auto* view = _networkView.Get()) {
        // The asking actor is taken from the message's sender, not from an argument, so a client
        // can't ask in another's name.
        view->On(this, ReturnToPoolCall,
                 [this](const Net::MessageInfo& info) { AskedToTakeOver(info.senderActor); });
        view->On(this, TakeOverCall, [this](std::int32_t actor) { ApplyTakeOver(actor); });
    }
    if (auto* identity = _heroGlobalDataComponent.Get()) {
        const std::int32_t id = _networkView ? _networkView->ViewId() : 0;
        identity->SetData(static_cast<std::int16_t>(id), Heroes::Team::Mob, id, 0);
    }
    // The master alone places the character and simulates its flight. On the others a body under
    // local physics would work against the streamed position.
    if (IsMaster()) {
        Placement();
    } else if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // The master's flight arrives through the stream.
        body->SetIsKinematic(true);
    }
}

void RescuedCharacter::Start() {
    if (ArenaModeController* mode = ArenaModeController::ArenaInstance()) {
        // The view id is the key under which the mode knows this character. Death and
        // ApplyTakeOver report its end with the same id.
        const std::int32_t id = _networkView ? _networkView->ViewId() : 0;
        mode->OnSomebodyAwake(static_cast<std::int16_t>(id), transform(), Heroes::Team::Standalone);
    }
}

void RescuedCharacter::Placement() {
    const auto* view = _networkView.Get();
    const auto data = view ? view->Payload(Payload) : std::nullopt;
    transform()->SetRotation(Engine::Quat::Euler({0, Engine::Random::RangeFloat(-180, 180), 0}));
    // Without its data (the view says why) it stays where it was made.
    if (view && !data) return;
    // Without a view the index falls back to -1 and no point is looked up, so the character stays
    // where it is and the error below is logged.
    const auto [index, dx, dy] = data.value_or(std::tuple(-1, 0.0f, 0.0f));
    Battle::RespawnSystem* respawns = Battle::RespawnSystem::Instance();
    Battle::RespawnPoint* point = respawns && data ? respawns->GetRespawnPointByIndex(index) : nullptr;
    if (!point) {
        Engine::Log::Error("[Arena] the rescued character has no respawn point to leave from");
        return;
    }
    transform()->SetPosition(point->Position());
    point->RPC_Activate();
    // The rotation set above is a pure turn about the vertical, so Up still points straight up.
    // With dx 0.5 and dy -1 the impulse is 5 along x, 40 upwards and -10 along z; dy is a ground
    // direction, not a height.
    if (auto* body = GetComponent<Engine::Rigidbody>())
        body->AddForce(transform()->Up() * 40.0f + Engine::Vector3(dx, 0, dy) * 10.0f,
                       Engine::ForceMode::Impulse);
}

void RescuedCharacter::Init(int /*index*/) {
    AI::MobHealthLogic* health = _mobHealthLogic.Get();
    if (!health) return;
    health->Init();
    // The connection is kept so that ReturnToPool can cut it before the object is destroyed.
    deathHandler = health->ConnectDeath([this] { ReturnToPool(); });
}

void RescuedCharacter::Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                              const Heroes::HeroGlobalData& sourceDamage) {
    if (AI::MobHealthLogic* health = _mobHealthLogic.Get())
        health->RPC_Damage(damageWeapon, weaponID, applyPosition, sourceDamage);
}

// Each client that sees a player touch the character shows the puff. The request goes out just
// from the client that owns the hero, and not for bots, so one touch doesn't produce a request
// from every client.
void RescuedCharacter::OnTriggerEnter(Engine::Collider* other) {
    if (takenOver || !other || !other->gameObject()->CompareTag("Player")) return;
    Engine::Transform* toucher = other->transform();
    Engine::GameObject* puff = Foundation::LocalObjectPool::GetObjectFromPool(
        "PlayerHealthChange/Puff_change_hero",
        toucher->Position() + toucher->Forward() * 0.25f + Engine::Vector3(0, 1, 0), toucher->Rotation(), 0);
    if (puff)
        if (auto* sound = puff->GetComponent<Engine::AudioSource>()) sound->Play();
    auto* hero = other->GetComponentInParent<Heroes::PlayerLogicRoot>();
    auto* heroView = hero ? hero->GetComponent<Net::NetworkView>() : nullptr;
    if (!hero || !heroView || !heroView->IsMine() || hero->IsBotLogic() || asked) return;
    // Two players may touch it within one latency: the master hands it to the first that asks.
    asked = true;
    RPC_ReturnToPool();
}

namespace {
// The asker's own hero, a player's and not a bot's, as this client sees it.
Heroes::PlayerLogicRoot* HeroOf(std::int32_t actor) {
    for (auto* hero : Engine::GameObject::FindObjectsOfType<Heroes::PlayerLogicRoot>()) {
        const auto* view = hero->GetComponent<Net::NetworkView>();
        if (view && view->OwnerActorNumber() == actor && !hero->IsBotLogic() && !view->IsRoomObject())
            return hero;
    }
    return nullptr;
}
}  // namespace

void RescuedCharacter::AskedToTakeOver(std::int32_t actor) {
    if (!IsMaster() || takenOver) return;
    // Stored with unscaled time, so a slowed or paused game doesn't stretch the patience granted
    // in Judge.
    asks.push_back({actor, Engine::Time::UnscaledSinceStart()});
    Judge();
}

void RescuedCharacter::Update() {
    // An ask that had to wait is judged again each frame, since the hero's position on the master
    // may have caught up.
    if (!asks.empty()) Judge();
}

void RescuedCharacter::Refuse(std::int32_t actor) {
    Net::Network::Client().LogPeerRefusal(std::string(ReturnToPoolCall.name), actor,
                                          "[Arena] ignored ReturnToPool from actor " + std::to_string(actor) +
                                              ": no hero of its own touches the rescued character");
}

// Works through the asks in order of arrival. If the first hero is within reach it wins and the
// rest are dropped. If it is too far away, it holds up the queue until AskPatience has passed and
// is then refused. An actor without a hero is refused at once. So when A is still out of reach and
// B already stands close, B has to wait for A to arrive or run out of time.
void RescuedCharacter::Judge() {
    if (!IsMaster() || takenOver) {
        asks.clear();
        return;
    }
    while (!asks.empty()) {
        // A copy, because the queue is cleared or popped before the actor number is used for the
        // last time.
        const Ask ask = asks.front();
        Heroes::PlayerLogicRoot* hero = HeroOf(ask.actor);
        if (hero && glm::length(hero->transform()->Position() - transform()->Position()) <= TakeOverReach) {
            asks.clear();
            if (Net::NetworkView* view = _networkView.Get())
                view->Send(TakeOverCall, Net::RpcTarget::All, ask.actor);
            // Comes after the send, since the announcement travels through this object's own view.
            ReturnToPool();
            return;
        }
        // Its hero may be on its way yet: the ones behind it wait.
        if (hero && Engine::Time::UnscaledSinceStart() - ask.at <= AskPatience) return;
        asks.pop_front();
        Refuse(ask.actor);
    }
}

// Runs on every client the announcement reaches. All of them retire the character; the winner's
// client goes on to exchange its hero.
void RescuedCharacter::ApplyTakeOver(std::int32_t actor) {
    if (takenOver) return;
    takenOver = true;
    takenOverBy = actor;
    Engine::Log::Info("[Arena] actor " + std::to_string(actor) + " takes the rescued character over");
    // Stops further touches and hits in the time before the master's destroy arrives.
    for (auto* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true))
        collider->SetEnabled(false);
    // A takeover doesn't pass through Death, so the mode is told here that the character is gone,
    // with -1 in place of a killer's id.
    if (ArenaModeController* mode = ArenaModeController::ArenaInstance())
        mode->OnSomebodyDead(-1, static_cast<std::int16_t>(_networkView ? _networkView->ViewId() : 0));
    const auto local = Net::Network::Client().LocalPlayer();
    if (!local || local->actorNumber != actor) return;
    Heroes::PlayerLogicRoot* hero = HeroOf(actor);
    auto* heroView = hero ? hero->GetComponent<Net::NetworkView>() : nullptr;
    RescuedCharactersController* rescued = RescuedCharactersController::Instance();
    if (!heroView || !rescued) return;
    // The character the hero was becomes an extra life.
    RescuedCharactersController::SkinWeaponData was;
    // The recorded entry reflects earlier exchanges, so it comes before the data the hero was
    // created with. That data serves a hero with no entry yet.
    if (auto it = rescued->currentCharacters.find(heroView->ViewId()); it != rescued->currentCharacters.end())
        was = it->second;
    else if (auto parsed = Heroes::PlayerInstantData::Of(*heroView))
        was = {parsed->CharacterID, 0, parsed->WeaponID, 0};
    // The former hero is read into a copy before SetNextCharacter replaces its entry; in the
    // reverse order the new hero would be queued as the extra life. Levels in the copy aren't
    // passed on, as SavePrevCharacter looks them up itself.
    rescued->SavePrevCharacter(was.weaponId, was.skinId);
    rescued->SetNextCharacter(hero);
}

// Sends a request and removes nothing itself. The master receives it in AskedToTakeOver and calls
// ReturnToPool once it has accepted an ask.
void RescuedCharacter::RPC_ReturnToPool() {
    if (auto* view = _networkView.Get()) view->Send(ReturnToPoolCall, Net::RpcTarget::MasterClient);
}

void RescuedCharacter::ReturnToPool() {
    if (!IsMaster()) return;
    // Cut before the destroy, so a death signalled during removal can't lead back into this
    // method.
    deathHandler.Disconnect();
    Net::Network::Get().Destroy(gameObject());
}

void RescuedCharacter::RegisterTemplate(Engine::Resources& resources) {
    // A second registration under the same name is skipped, so this may be called repeatedly.
    if (resources.HasTemplate(RescuedCharactersController::_rescueCharacter)) return;
    resources.RegisterTemplate(std::string(RescuedCharactersController::_rescueCharacter),
                               [](Engine::GameObject& go) {
                                   go.SetTag("Mob");
                                   go.SetLayer(Engine::LayerMask::NameToLayer("Mob"));
                                   go.AddComponent<Net::NetworkView>();
                                   go.AddComponent<Heroes::HeroGlobalDataComponent>();
                                   // The solid body, as opposed to the wider trigger below. Frozen
                                   // rotation keeps it upright while the impulse carries it.
                                   auto* body = go.AddComponent<Engine::CapsuleCollider>();
                                   body->SetRadius(0.4f);
                                   body->SetHeight(1.6f);
                                   auto* rigid = go.AddComponent<Engine::Rigidbody>();
                                   rigid->SetFreezeRotation(true);
                                   // The catch zone: a player touching it takes the character over.
                                   auto* trigger = go.AddComponent<Engine::SphereCollider>();
                                   trigger->SetRadius(1);
                                   trigger->SetIsTrigger(true);
                                   go.AddComponent<Net::TransformStreamView>();
                                   go.AddComponent<RescuedCharacterHealth>()->healthMaximal = 3;
                                   // Added after the view, identity, rigidbody and health, which
                                   // its Awake and Init rely on.
                                   go.AddComponent<RescuedCharacter>();
                               });
}

}  // namespace Quornix::Arena
