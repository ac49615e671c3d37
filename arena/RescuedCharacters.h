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
#include "platform/net/PayloadDecl.h"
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
    // A toucher's ask to take the character over, sent to the master, which alone decides.
    static constexpr Net::RpcDecl ReturnToPoolCall{"ReturnToPool", Net::RpcSender::Anyone};
    // The instantiation data: the respawn point it leaves from and the sideways push it leaves with.
    static constexpr auto Payload =
        Net::PayloadDecl{"rescued character", Net::RpcArg<std::int32_t>{}, Net::RpcArg<float>{}.Finite(),
                         Net::RpcArg<float>{}.Finite()};
    // The master's grant to the first asker, by actor number: every client applies it, and only it.
    static constexpr Net::RpcDecl TakeOverCall{"TakeOverRPC", Net::RpcSender::Master,
                                               Net::RpcArg<std::int32_t>{}.Positive()};
    // How far from the character, on the master's copies, an asker's hero may be: the catch zone and the
    // hero's body, with room for the latency of both positions.
    static constexpr float TakeOverReach = 4;
    // How long the master waits for an asker's hero to reach the character (its position comes later
    // than the ask); the next asker waits behind it, so the first to ask is judged first.
    static constexpr double AskPatience = 1;

    void Init(int index);
    bool IsRescuedCharacter() const override { return true; }
    void Damage(float damageWeapon, int weaponID, const Engine::Vector3& applyPosition,
                const Heroes::HeroGlobalData& sourceDamage) override;
    // Asks the master for the take-over.
    void RPC_ReturnToPool();
    // Master: the object goes for everybody.
    void ReturnToPool();
    bool TakenOver() const { return takenOver; }
    // The actor the master granted the take-over to; 0 while none.
    std::int32_t TakenOverBy() const { return takenOverBy; }

    static void RegisterTemplate(Engine::Resources& resources);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void Update() override;
    bool WantsFrameCalls() const override { return true; }

private:
    struct Ask {
        std::int32_t actor = 0;
        double at = 0;
    };
    void Placement();
    // Master: queues the ask; the asks are judged in their order (Judge).
    void AskedToTakeOver(std::int32_t actor);
    // Master: grants the take-over to the first asker whose hero is at hand, refusing the ones whose hero
    // never came.
    void Judge();
    void Refuse(std::int32_t actor);
    std::deque<Ask> asks;
    void ApplyTakeOver(std::int32_t actor);
    Engine::Connection deathHandler;
    bool takenOver = false;
    bool asked = false;
    std::int32_t takenOverBy = 0;
};

}  // namespace Quornix::Arena
