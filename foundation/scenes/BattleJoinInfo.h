#pragma once
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// What the loader overlay needs to know of the battle being joined; the multiplayer manager answers.
class BattleJoinInfo : public Engine::Component {
public:
    // The room size the loader counts towards when no battle is being joined.
    static constexpr int kDefaultMaxPlayers = 2;

    static BattleJoinInfo* Current() { return GetInstance<BattleJoinInfo>(); }

    virtual bool IsBattleTutorial() const = 0;
    virtual int MaxPlayersInGame() const = 0;

protected:
    void Awake() override { SetInstance<BattleJoinInfo>(this); }
    void OnDestroy() override { ClearInstance<BattleJoinInfo>(this); }
};

}  // namespace Quornix::Foundation
