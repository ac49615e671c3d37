#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ai/mobs/AbstractMob.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnSystem.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class Resources;
}
namespace Quornix::Heroes {
class PlayerLogicRoot;
}

namespace Quornix::Arena {

// The arena's hero spawner: a dead hero comes back after a short delay as the oldest extra life, or, with
// none left, the arena ends for its player.
class ArenaPlayerSpawner : public Battle::PlayerSpawner {
public:
    float _delayBeforeShowing = 1.5f;
    float _delayBeforeRespawn = 3;

    void SwitchToSelectScreen(Net::NetworkView* view) override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine ReturnAsExtraLife();
    Engine::Routine EndForPlayer();
    Engine::Connection forceSpawnConnection;
};

// One set of points for everybody, drawn at random; the last point is never drawn.
class ArenaRespawnSystem : public Battle::RespawnSystem {
public:
    // Scene data; read from the map's spawn points in their index order when the scene leaves it empty.
    std::vector<Engine::Ref<Battle::RespawnPoint>> _respawnPoints;

    Battle::RespawnPoint* GetRespawnPoint(int teamNumber) override {
        return GetRandomRespawnPoint(teamNumber);
    }
    Battle::RespawnPoint* GetRandomRespawnPoint(int teamNumber) override;
    Battle::RespawnPoint* GetRespawnPointByIndex(int index) override;
    int GetRandomPointIndex() override;

protected:
    void Awake() override;
};

// Sends rescued characters into the arena now and then and keeps the local player's extra lives.
class RescuedCharactersController : public Engine::Component {
public:
    struct ArenaSlot {
        int characterId = 0;
        int chatacterLvl = 0;
        int weaponID = 0;
        int weaponLvl = 0;
        bool operator==(const ArenaSlot&) const = default;
    };
    struct SkinWeaponData {
        int skinId = 0;
        int skinLvl = 0;
        int weaponId = 0;
        int weaponLvl = 0;
        bool operator==(const SkinWeaponData&) const = default;
    };

    static constexpr std::array<int, 4> _basicCharacters{0, 6, 9, 15};
    static constexpr std::array<int, 4> _basicWeapons{5, 1, 4, 4};
    static constexpr std::string_view _rescueCharacter = "Character/Rescued";
    static constexpr float FirstDrawDelay = 15;
    static RescuedCharactersController* Instance();

    float _startProbability = 0.2f;
    float _stepProbability = 0.1f;
    float _timePause = 15;

    void StartCreate();
    void SetNextCharacter(Heroes::PlayerLogicRoot* player);
    void SavePrevCharacter(int prevWeaponId, int prevSkinId);
    bool HaveRescuedCharacters(int /*viewID*/) const { return !_rescuedInfo.empty(); }
    SkinWeaponData GetNextCharacter(int viewID);
    void RescuedDisappeared() {}
    void CreateArenaSlots();
    // Master: sends one rescued character now.
    void SendRescued();

    const std::vector<ArenaSlot>& ArenaSlots() const { return _arenaSlots; }
    std::size_t ExtraLives() const { return _rescuedInfo.size(); }
    float CurrentProbability() const { return _currentProbability; }
    // The character the local hero now is (its view id to skin and weapon), as the take-over saves it.
    std::map<int, SkinWeaponData> currentCharacters;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine Sending();

    std::vector<ArenaSlot> _arenaSlots;
    std::deque<SkinWeaponData> _rescuedInfo;
    float _currentProbability = 0.2f;
};

// A rescued character's health: one hit, of any damage, takes `_damageForOneTime`.
class RescuedCharacterHealth : public AI::MobHealthLogic {
public:
    float _damageForOneTime = 1;

    void RPC_ClientInit() override {}
    void Damage(float damage, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& source) override;
    void Death(const Heroes::HeroGlobalData& source) override;
};

// A rescued character: it flies out of a respawn point, the creatures may attack it, and a player who
// touches it turns into one of the arena's characters.
class RescuedCharacter : public AI::AbstractMob {
public:
    static constexpr Net::RpcDecl ReturnToPoolCall{"ReturnToPool", Net::RpcSender::Anyone};

    void Init(int index);
    bool IsRescuedCharacter() const override { return true; }
    void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& sourceDamage) override;
    void RPC_ReturnToPool();
    void ReturnToPool();
    bool TakenOver() const { return takenOver; }

    static void RegisterTemplate(Engine::Resources& resources);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    bool WantsFrameCalls() const override { return true; }

private:
    void Placement();
    Engine::Connection deathHandler;
    bool takenOver = false;
};

}  // namespace Quornix::Arena
