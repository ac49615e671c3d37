#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class AudioSource;
}
namespace Quornix::UI {
class Label;
}

namespace Quornix::Foundation {

class LoadingVisualProgress;

// The loader overlay: loads the loader scene over the main menu, stays across the battle-scene load with
// a count of players found, then shows loading advice, and goes 0.5 s after the battle has started.
class LevelLoader : public Engine::Component {
public:
    static constexpr std::string_view LOADING_ADVICE_MESSAGE = "ui.levelloader.advice";
    static constexpr std::string_view FIND_PLAYERS_KEY = "ui.levelloader.findplayers";
    static constexpr int kLoaderScene = 1;
    static constexpr int kMainMenuScene = 2;
    static constexpr double kAdviceDelay = 2;
    static constexpr double kRemoveDelay = 0.5;

    static LevelLoader* Instance();

    // Replaces the current scene by the loader scene, releasing unused resources before and after.
    static void LoadLevel();
    static const std::string& LevelForLoad();
    // Stores the battle scene's name and starts loading it.
    static void SetLevelForLoad(std::string levelName);
    // Abandons the load (the loader's own routines only) and goes back to the main menu.
    static void FailLoadInternal();
    static void FailLoad() { FailLoadInternal(); }

    // Scene content.
    Engine::Ref<LoadingVisualProgress> loadingVisualProgress;
    Engine::Ref<UI::Label> loadingMessage;
    Engine::Ref<Engine::AudioSource> audioSource;

    void OnStartGame();
    static bool IsBattleTutorial();
    int MaxPlayersInGame() const { return _maxPlayersInGame; }
    void OnUpdateProgress(float progress);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine LoadLoaderScene();
    static Engine::Routine LoadBattleScene(std::string levelName);
    void SetLoadingAdvice();
    void DestroySelf();
    void Unsubscribe();

    int _maxPlayersInGame = 0;
    Engine::Connection sceneLoaded;
};

}  // namespace Quornix::Foundation
