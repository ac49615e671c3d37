/*
 * Takes the game through the loader scene into a battle, with an overlay on screen meanwhile.
 * LoadLevel and SetLevelForLoad run their coroutines on the CoroutineTicker host, so a load does
 * not depend on an overlay; LoadBattleScene reports to whichever overlay exists at that moment.
 * The overlay survives the scene change, turns from the player count to advice once a scene other
 * than the loader scene has loaded, and removes itself after OnStartGame. FailLoadInternal stops
 * the stored routines and loads the main menu instead.
 */
#include "foundation/scenes/LevelLoader.h"

#include <cmath>

#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/scenes/BattleJoinInfo.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/Network.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"

namespace Quornix::Foundation {

namespace {
// What the loader keeps for the application: the battle scene's name and its own routines on the host.
struct LevelLoaderState {
    std::string levelForLoad;
    std::vector<Engine::RoutineHandle> routines;
};

LevelLoaderState& State() {
    return Engine::AppStatic<LevelLoaderState>::Get();
}

void StartOnHost(Engine::Routine routine) {
    auto& routines = State().routines;
    // Handles of finished routines are dropped at each start, so the list does not grow over many
    // battles.
    std::erase_if(routines, [](const Engine::RoutineHandle& h) { return !h.Running(); });
    Engine::RoutineHandle handle = CoroutineTicker::Ensure().StartCoroutine(std::move(routine));
    // A routine can be over already, as LoadBattleScene is when it gets no load operation; there
    // is then nothing to stop later.
    if (handle.Running()) routines.push_back(handle);
}

Engine::SceneManager& Scenes() {
    return Engine::Application::Require().Scenes();
}
}  // namespace

LevelLoader* LevelLoader::Instance() {
    return GetInstance<LevelLoader>();
}

void LevelLoader::LoadLevel() {
    StartOnHost(LoadLoaderScene());
}

Engine::Routine LevelLoader::LoadLoaderScene() {
    co_await Scenes().UnloadUnusedAssets();
    Engine::Log::Info("[Loader] Loading the loader scene");
    co_await Scenes().LoadSceneAsync(kLoaderScene);
    co_await Scenes().UnloadUnusedAssets();
}

const std::string& LevelLoader::LevelForLoad() {
    return State().levelForLoad;
}

void LevelLoader::SetLevelForLoad(std::string levelName) {
    // Copied here before the next line moves the string into the coroutine.
    State().levelForLoad = levelName;
    StartOnHost(LoadBattleScene(std::move(levelName)));
}

// The name is taken by value so that it lives in the coroutine's frame; a reference could dangle
// after the first wait.
Engine::Routine LevelLoader::LoadBattleScene(std::string levelName) {
    Engine::Log::Info("[Loader] Loading the battle scene " + levelName);
    auto operation = Scenes().LoadSceneAsync(levelName);
    // Leaves before calls are held, since nothing further down would release them.
    if (!operation) co_return;
    // Calls for the battle scene's views may come before the scene has made them.
    Net::NetworkClient& client = Net::Network::Client();
    client.HoldCallsForMissingViews(true);
    while (true) {
        if (operation->IsDone()) {
            // The scene's objects exist now: what waited for them goes, the rest is dropped.
            client.HoldCallsForMissingViews(false);
            if (LevelLoader* overlay = Instance()) overlay->OnUpdateProgress(1);
            co_return;
        }
        // Each pass waits two frames and reports between them, so the label is written every other
        // frame. The overlay is looked up anew each time because it may appear or go during a
        // wait.
        co_await Engine::NextFrame{};
        if (LevelLoader* overlay = Instance()) overlay->OnUpdateProgress(operation->Progress());
        co_await Engine::NextFrame{};
    }
}

void LevelLoader::FailLoadInternal() {
    // Only the loader's own routines: timers, data loads and input blocks on the host go on.
    for (const Engine::RoutineHandle& handle : State().routines) handle.Stop();
    State().routines.clear();
    Engine::Log::Info("[Loader] The battle load is abandoned; back to the main menu");
    Scenes().LoadSceneAsync(kMainMenuScene);
}

bool LevelLoader::IsBattleTutorial() {
    const BattleJoinInfo* battle = BattleJoinInfo::Current();
    // With no battle being joined the answer is false.
    return battle && battle->IsBattleTutorial();
}

void LevelLoader::Awake() {
    SetInstance(this);
    if (UI::Label* label = loadingMessage.Get()) label->text.clear();
    if (LoadingVisualProgress* progress = loadingVisualProgress.Get()) progress->ShowBulletsProgressBar();
    // A tutorial shows no player count: the label is hidden, though still written to, until
    // SetLoadingAdvice turns it on again.
    if (IsBattleTutorial())
        if (UI::Label* label = loadingMessage.Get()) label->gameObject()->SetActive(false);
}

void LevelLoader::Start() {
    // Without this the overlay would go with the loader scene when the battle scene replaces it.
    Engine::Object::DontDestroyOnLoad(gameObject());
    const BattleJoinInfo* battle = BattleJoinInfo::Current();
    // Set before the first OnUpdateProgress, which multiplies by it and prints it as the total.
    _maxPlayersInGame = battle ? battle->MaxPlayersInGame() : BattleJoinInfo::kDefaultMaxPlayers;
    OnUpdateProgress(0);
    // The callbacks hold a Ref and not `this`, because the overlay may be destroyed before they
    // run; Get then gives null and they do nothing.
    Engine::Ref<LevelLoader> self(this);
    sceneLoaded = Scenes().SceneLoaded().Connect([self](Engine::Scene& scene, Engine::LoadSceneMode) {
        LevelLoader* overlay = self.Get();
        // The loader scene's own load event may still reach this handler and must not start the
        // advice.
        if (!overlay || scene.BuildIndex() == kLoaderScene) return;
        // One battle scene is enough: later loads do not restart the advice, the figures or the
        // sound.
        overlay->Unsubscribe();
        Engine::Log::Info("[Loader] The battle scene " + scene.Name() + " has loaded");
        overlay->Invoke(
            [self] {
                if (LevelLoader* o = self.Get()) o->SetLoadingAdvice();
            },
            kAdviceDelay);
        if (LoadingVisualProgress* progress = overlay->loadingVisualProgress.Get())
            progress->ShowPrepareVisualProgress();
        if (Engine::AudioSource* audio = overlay->audioSource.Get()) audio->Play();
    });
}

void LevelLoader::OnDestroy() {
    Unsubscribe();
    ClearInstance(this);
}

void LevelLoader::Unsubscribe() {
    sceneLoaded.Disconnect();
}

// Shows the given fraction of the room size as players found: 0.3 of 4 is 1.2 and reads 1.
// LoadBattleScene passes the scene load's progress, so there the count follows loading and not the
// players who have joined.
void LevelLoader::OnUpdateProgress(float progress) {
    // Halves round to even: 1.5 of 6 reads 2, 4.5 reads 4.
    const auto found = static_cast<long>(std::nearbyint(static_cast<double>(progress) * _maxPlayersInGame));
    if (UI::Label* label = loadingMessage.Get())
        label->text = UI::Localization::Format(FIND_PLAYERS_KEY,
                                               {std::to_string(found), std::to_string(_maxPlayersInGame)});
}

void LevelLoader::SetLoadingAdvice() {
    UI::Label* label = loadingMessage.Get();
    if (!label) return;
    // Needed after a tutorial, where Awake switched the label off.
    label->gameObject()->SetActive(true);
    const std::vector<std::string> keys = UI::Localization::KeysWithPrefix(LOADING_ADVICE_MESSAGE);
    // Without advice texts the label keeps the last player count.
    if (keys.empty()) return;
    // The upper end is excluded: 3 keys give a pick from 0 to 2.
    const int pick = Engine::Random::RangeInt(0, static_cast<int>(keys.size()));
    label->text = UI::Localization::Get(keys[static_cast<std::size_t>(pick)]);
    Engine::Log::Info("[Loader] Advice: " + label->text);
}

void LevelLoader::OnStartGame() {
    if (LoadingVisualProgress* progress = loadingVisualProgress.Get()) progress->StopVisualProgress(false);
    Engine::Ref<LevelLoader> self(this);
    // The overlay stays up for kRemoveDelay seconds after the start; the Ref covers its being
    // destroyed sooner.
    Invoke(
        [self] {
            if (LevelLoader* o = self.Get()) o->DestroySelf();
        },
        kRemoveDelay);
}

void LevelLoader::DestroySelf() {
    Engine::Log::Info("[Loader] The overlay is removed");
    Engine::Object::Destroy(gameObject());
    // Every other root object of the active scene gets the message by its name, so a handler
    // renamed without this string would no longer be called.
    for (Engine::GameObject* root : Scenes().ActiveScene().RootObjects())
        if (root != gameObject()) root->BroadcastMessage("ResetAnchors");
}

}  // namespace Quornix::Foundation
