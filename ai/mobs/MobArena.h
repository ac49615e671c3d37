#pragma once
#include <map>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::AI {

// What the creatures need of the arena mode, which sits above them and fills this: the players' average
// powers that scale creature health and damage, the killer's score, and the targets.
class MobArena {
public:
    virtual ~MobArena() = default;
    virtual int AverageWeaponPower() const = 0;
    virtual int AverageCharPower() const = 0;
    virtual void AddScore(int score) = 0;
    // Heroes, rescued characters and announced creatures by id; an entry's transform may be gone.
    virtual std::map<int, Engine::Ref<Engine::Transform>>& GetPlayersAndRescued() = 0;
    virtual std::vector<Engine::Transform*> GetOnlyPlayers() const = 0;
    virtual Engine::Transform* GetRandomPlayer() const = 0;

    // The current level mode when it is the arena; none (and the caller stops) otherwise.
    static MobArena* Current();
};

}  // namespace Quornix::AI
