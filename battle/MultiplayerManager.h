#pragma once
#include "foundation/scenes/BattleJoinInfo.h"

namespace Quornix::Battle {

enum class GameModeType { Escort = 0, EscortEducation = 1, Arena = 2, BattleTest = 3 };

// The multiplayer manager of the current scene. For now it holds the mode of the battle being joined;
// connecting, matchmaking and the room life cycle come with the battle subsystem.
class MultiplayerManager : public Foundation::BattleJoinInfo {
public:
    static constexpr int ESCORT_MODE_MAX_PLAYER = 6;
    static constexpr int ARENA_MODE_MAX_PLAYER = 3;
    // The loader counts towards the same room size when no battle is being joined.
    static constexpr int SOME_MODE_MAX_PLAYER = Foundation::BattleJoinInfo::kDefaultMaxPlayers;

    static MultiplayerManager* Instance();

    GameModeType currentGameMode = GameModeType::Escort;

    // The room size of a mode.
    static constexpr int MaxPlayers(GameModeType mode) {
        switch (mode) {
            case GameModeType::Escort:
                return ESCORT_MODE_MAX_PLAYER;
            case GameModeType::Arena:
                return ARENA_MODE_MAX_PLAYER;
            default:
                return SOME_MODE_MAX_PLAYER;
        }
    }

    bool IsBattleTutorial() const override { return currentGameMode == GameModeType::EscortEducation; }
    int MaxPlayersInGame() const override { return MaxPlayers(currentGameMode); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
