#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Store {

// Checks, when the main menu starts, for a reached level stored under "LevelUp" above the player's level
// on entry, reports it and shows the level-up window.
class LevelUpController : public Engine::Component {
public:
    static LevelUpController* Instance();
    int CurrentLevel() const { return _currentLevel; }

    Engine::Routine CheckLevelUpReward();
    // Checks once the reward windows have left the top; nothing starts it.
    void StartListener();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitAndCheck();
    Engine::Routine Listener();
    int _currentLevel = 0;
};

}  // namespace Quornix::Store
