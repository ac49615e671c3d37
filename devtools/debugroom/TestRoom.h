#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Guid.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class Button;
class InputField;
class Label;
}  // namespace Quornix::UI

namespace Quornix::DevTools {

// The developers' panel of the main menu: changes the signed-in test profile at once through the debug
// backend's test routes and some ordinary ones. Built only into debug builds.
class TestRoom : public Engine::Component {
public:
    // The catalogue keys the cache wipe deletes, each with its "Version" key.
    static constexpr const char* kCachedCatalogues[] = {
        "AllWeapons",     "AllCharacters", "AllTicketsPrices", "BoosterRewards", "AllAdvertisingList",
        "ProgressLevels", "ProgressTiers", "ChestsSettings",   "BattleSettings", "SlotsSettings",
        "AllProducts",    "ShopInfo",      "AllChests"};
    // The general slots whose new chests the main menu marks.
    static constexpr int kFlaggedSlots = 3;

    Engine::Ref<UI::Label> currentTime;
    Engine::Ref<UI::Label> correctedTime;
    Engine::Ref<UI::Label> timeDifference;
    Engine::Ref<UI::Label> googleName;
    Engine::Ref<UI::Label> googleID;
    Engine::Ref<UI::Label> rating;
    Engine::Ref<UI::Label> level;
    Engine::Ref<UI::InputField> idInputField;
    Engine::Ref<UI::Button> _backButton;
    // The backend the account switch moves to for the rest of the run; empty: the client's own backend
    // address of the start-up settings.
    std::string serverURL;
    // The sign-in waits of the account switch.
    static constexpr float kSignInWaitMs = 10000;

    // Builds the panel under the main-menu window, hidden; `opener` shows it and its back button hides it.
    static TestRoom* AddTo(Engine::GameObject& menuWindow, UI::Button& opener);

    // Bound to the panel's buttons; each runs one routine with the back button disabled meanwhile.
    void AddChest();
    void DeleteAllChests();
    void OpenChest();
    void AddTickets();
    void AddCurrencies();
    void LvlUp();
    void InstaWin();
    void InstaLose();
    void Reload();
    void LoginAs();
    void DeleteAccount();
    void DeleteLoadedLocalization();
    void DeleteCacheData();
    void OnStartBattletestClick();
    void ResetTutorial();

    // Routines still running.
    int RunningRequests() const { return running; }

protected:
    void Start() override;
    void Update() override;

private:
    struct SlotChest {
        std::int32_t slot = 0;
        VantrelLab::Nivorn::Guid chestId;
    };

    void Run(Engine::Routine routine);
    Engine::Routine Guarded(Engine::Routine routine);
    void FillLabels();
    void FillRating();
    static std::vector<SlotChest> RememberChests();
    static void ReloadChests();

    Engine::Routine AddChestRoutine();
    Engine::Routine DeleteAllChestsRoutine();
    Engine::Routine OpenChestRoutine();
    Engine::Routine AddTicketsRoutine();
    Engine::Routine AddCurrenciesRoutine();
    Engine::Routine AddExperience(int amount);
    Engine::Routine InstaWinRoutine();
    Engine::Routine InstaLoseRoutine();
    // The chests after a battle result: new-chest flags when such results give chests, else a reload.
    static Engine::Routine ChestsAfterResult(bool resultGivesChests, std::vector<SlotChest> before);
    Engine::Routine ReloadRoutine();
    Engine::Routine LoginAsRoutine(std::string id);
    static Engine::Routine LoadPlayerData();
    Engine::Routine DeleteAccountRoutine();
    // Loads the chests and marks the slots 0 to 2 that hold a chest they did not hold before.
    static Engine::Routine FlagNewChests(std::vector<SlotChest> before);
    static void DeleteLocalizationCache();

    int running = 0;
};

}  // namespace Quornix::DevTools
