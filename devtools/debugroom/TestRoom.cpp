/*
 * A debug panel for the menu that sends test requests to the backend and carries their results
 * into the client's data, preferences and labels. AddTo builds the panel and binds each button to
 * a method; most of these start a coroutine through Run, which keeps the back button disabled
 * while at least one is under way. The routines send a request, wait for the reply and then update
 * the shared profile and chest data or start the controllers' reloads. Because that shared data
 * can be replaced during a wait, several routines fetch the profile controller again afterwards.
 */
#include "devtools/debugroom/TestRoom.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "battle/net/MultiplayerManager.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "data/localization/LocalizationStore.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "store/chests/ChestsController.h"

namespace Quornix::DevTools {

namespace N = VantrelLab::Nivorn;
using N::Client::SendAndWait;
using N::Client::ServerAPI;

namespace {
constexpr N::Client::CallLabel kLabel{"[TestRoom] "};

// Formats in UTC whatever the device's time zone is; both clock labels go through here, so they
// can be compared directly.
std::string FormatUtc(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// "-hh:mm:ss.fff" or "hh:mm:ss.fff".
std::string FormatSpan(std::chrono::system_clock::duration span) {
    // The sign is taken off first and printed once, so the parts never come out negative. For
    // -3723004 ms the parts are 1 hour, 2 minutes, 3 seconds and 4 ms, giving -01:02:03.004. Hours
    // are not wrapped into days: 30 hours print as 30.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    const long long whole = ms < 0 ? -ms : ms;
    char text[40];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld.%03lld", ms < 0 ? "-" : "", whole / 3600000,
                  whole / 60000 % 60, whole / 1000 % 60, whole % 1000);
    return text;
}

Engine::Preferences& Prefs() {
    return Engine::Preferences::Current();
}

// Replaces the shared profile and then tells the currency listeners, in that order, so that they
// read the new counts. A null profile is ignored and the current one stays.
void SetCurrentProfile(std::shared_ptr<N::Profile> profile) {
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profile) return;
    profiles->SetCurrentProfile(std::move(profile));
    Data::ProfileController::OnCurrencyChanged().Invoke();
}

// Starts a controller's reload without waiting for it.
template <class Controller>
void ReloadController(Controller* controller) {
    // The reload runs as a routine of UserData and not of this panel, so Run does not count it and
    // the back button may be enabled before it ends.
    if (controller) Data::UserData::StartRoutine(controller->UpdateData());
}
}  // namespace

TestRoom* TestRoom::AddTo(Engine::GameObject& menuWindow, UI::Button& opener) {
    auto* room = Foundation::AddChild<TestRoom>(menuWindow, "TestRoom");
    Engine::GameObject& panel = *room->gameObject();
    // Each pair joins a label member with the name of the child made for it; a new label needs an
    // entry here and a line that fills it.
    for (auto [label, name] :
         {std::pair{&room->currentTime, "CurrentTime"}, std::pair{&room->correctedTime, "CorrectedTime"},
          std::pair{&room->timeDifference, "TimeDifference"}, std::pair{&room->googleName, "GoogleName"},
          std::pair{&room->googleID, "GoogleID"}, std::pair{&room->rating, "Rating"},
          std::pair{&room->level, "Level"}})
        *label = Foundation::AddChild<UI::Label>(panel, name);
    room->idInputField = Foundation::AddChild<UI::InputField>(panel, "IdInputField");
    const std::pair<const char*, void (TestRoom::*)()> buttons[] = {
        {"AddChest", &TestRoom::AddChest},
        {"DeleteAllChests", &TestRoom::DeleteAllChests},
        {"OpenChest", &TestRoom::OpenChest},
        {"AddTickets", &TestRoom::AddTickets},
        {"AddCurrencies", &TestRoom::AddCurrencies},
        {"LvlUp", &TestRoom::LvlUp},
        {"InstaWin", &TestRoom::InstaWin},
        {"InstaLose", &TestRoom::InstaLose},
        {"Reload", &TestRoom::Reload},
        {"LoginAs", &TestRoom::LoginAs},
        {"DeleteAccount", &TestRoom::DeleteAccount},
        {"DeleteLoadedLocalization", &TestRoom::DeleteLoadedLocalization},
        {"DeleteCacheData", &TestRoom::DeleteCacheData},
        {"StartBattletest", &TestRoom::OnStartBattletestClick},
        {"ResetTutorial", &TestRoom::ResetTutorial},
    };
    // The member pointer is copied into the handler because the table ends with this function. The
    // room is held as a raw pointer and has to outlive its buttons.
    for (const auto& [name, action] : buttons)
        Foundation::AddButton(panel, std::string(name) + "Button")->onClick.Add([room, action] {
            (room->*action)();
        });
    UI::Button* back = Foundation::AddButton(panel, "BackButton");
    // Capturing the reference binds to the panel object itself, not to the local name, so the
    // handler stays valid after AddTo returns for as long as the panel exists.
    back->onClick.Add([&panel] { panel.SetActive(false); });
    room->_backButton = back;
    opener.onClick.Add([&panel] { panel.SetActive(true); });
    // Hidden until the opener is pressed; the opener's handler is what shows it.
    panel.SetActive(false);
    return room;
}

void TestRoom::Start() {
    FillLabels();
}

void TestRoom::Update() {
    // Both clocks are redrawn on each update, while the other labels change only when FillLabels
    // or FillRating runs.
    const auto now = Engine::Application::Require().GetClock().UtcNow();
    if (UI::Label* l = currentTime.Get()) l->text = "Current Time: " + FormatUtc(now);
    if (UI::Label* l = correctedTime.Get())
        l->text = "Corrected Time: " + FormatUtc(Data::ServerData::CorrectedTime());
}

// Runs at the start and again after a data reload or an account switch, since both can change the
// profile and the time difference. Labels that are missing are skipped one by one.
void TestRoom::FillLabels() {
    auto& services = Services::GameServices::Current();
    const bool signedIn = services.IsAuthenticated();
    if (UI::Label* l = googleName.Get())
        l->text = "Google Name: " + (signedIn ? services.UserName() : std::string("User sign in failed!"));
    if (UI::Label* l = googleID.Get())
        l->text = "Google ID: " + (signedIn ? services.UserId() : std::string("User sign in failed!"));
    if (UI::Label* l = timeDifference.Get()) {
        l->text =
            "Time difference (serverTime - myTime): \n" + FormatSpan(Data::ServerData::TimeDifference());
    }
    FillRating();
    const Data::ProfileController* profiles = Data::UserData::profileController();
    // The profile counts levels from 0 and the label from 1, so a stored 4 is shown as 5.
    if (UI::Label* l = level.Get(); l && profiles && profiles->CurrentProfile())
        l->text = "Level: " + std::to_string(profiles->CurrentProfile()->Level + 1);
}

// Kept apart from FillLabels so that a battle result can refresh the rating alone.
void TestRoom::FillRating() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    UI::Label* l = rating.Get();
    if (!l || !profiles || !profiles->CurrentProfile()) return;
    const N::Profile& profile = *profiles->CurrentProfile();
    l->text = "Rating: " + std::to_string(profile.EloRating) +
              " iscalibrated: " + (profile.IsEloCalibrated ? "True" : "False");
}

// ---- running ----

void TestRoom::Run(Engine::Routine routine) {
    // The way in for the panel's request routines: starting one without it would leave the back
    // button usable while the request is open.
    StartCoroutine(Guarded(std::move(routine)));
}

// A count is used instead of a flag because presses can overlap. With two routines the count goes
// to 2; the first to end brings it to 1 and the button stays disabled, the second brings it to 0
// and enables it.
Engine::Routine TestRoom::Guarded(Engine::Routine routine) {
    ++running;
    if (UI::Button* b = _backButton.Get()) b->SetIsEnabled(false);
    co_await std::move(routine);
    if (--running == 0)
        if (UI::Button* b = _backButton.Get()) b->SetIsEnabled(true);
}

void TestRoom::AddChest() {
    Run(AddChestRoutine());
}
void TestRoom::DeleteAllChests() {
    Run(DeleteAllChestsRoutine());
}
void TestRoom::OpenChest() {
    Run(OpenChestRoutine());
}
void TestRoom::AddTickets() {
    Run(AddTicketsRoutine());
}
void TestRoom::AddCurrencies() {
    Run(AddCurrenciesRoutine());
}
void TestRoom::Reload() {
    Run(ReloadRoutine());
}
void TestRoom::DeleteAccount() {
    Run(DeleteAccountRoutine());
}
void TestRoom::InstaWin() {
    Run(InstaWinRoutine());
}
void TestRoom::InstaLose() {
    Run(InstaLoseRoutine());
}
void TestRoom::LoginAs() {
    const UI::InputField* field = idInputField.Get();
    // LoginAsRoutine reads the first character of the id, so an empty one must be stopped here.
    if (!field || field->Value().empty()) return;
    Run(LoginAsRoutine(field->Value()));
}

void TestRoom::ResetTutorial() {
    // Nothing of the tutorials is reset here; the panel only shows it was pressed.
    if (UI::Button* b = _backButton.Get()) b->SetIsEnabled(false);
    // While a request is still open the button is left disabled, and Guarded enables it when the
    // last one ends.
    if (UI::Button* b = _backButton.Get(); b && running == 0) b->SetIsEnabled(true);
}

void TestRoom::OnStartBattletestClick() {
    if (Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance())
        manager->JoinToMapByMode(Battle::GameModeType::BattleTest);
}

// ---- chests ----

std::vector<TestRoom::SlotChest> TestRoom::RememberChests() {
    // Copies slot and id out of the controller's data, so the list stays as it was when that data
    // is replaced later. Empty entries are left out; without a controller the list is empty.
    std::vector<SlotChest> chests;
    if (Store::ChestsController* controller = Store::ChestsController::Current())
        for (const auto& chest : controller->GetData())
            if (chest) chests.push_back({chest->Slot, chest->ChestId});
    return chests;
}

void TestRoom::ReloadChests() {
    ReloadController(Store::ChestsController::Current());
}

// Fetches the chest list, hands it to the controller and marks the slots whose chest differs from
// the remembered list. The caller must take that list before the request that may add a chest,
// otherwise the new chest looks old and gets no mark.
Engine::Routine TestRoom::FlagNewChests(std::vector<SlotChest> before) {
    const auto reply = co_await SendAndWait(kLabel, [] { return ServerAPI::Chests().GetPropertiesAsync(); });
    if (!reply.Data()) {
        Engine::Log::Error("[TestRoom] The chests could not be loaded: " + reply.FailureText());
        co_return;
    }
    Store::ChestsController* controller = Store::ChestsController::Current();
    if (controller) controller->SetData(*reply.Data());
    // Finds the id of the chest in a slot, or none. The two lists hold different entry types, so
    // the caller passes in how an entry is matched and read.
    const auto chestIn = [](const auto& list, std::int32_t slot, auto idOf) -> std::optional<N::Guid> {
        for (const auto& entry : list)
            if (auto id = idOf(entry, slot)) return id;
        return std::nullopt;
    };
    for (int slot = 0; slot < kFlaggedSlots; ++slot) {
        const auto now = chestIn(*reply.Data(), slot, [](const auto& chest, std::int32_t s) {
            return chest && chest->Slot == s ? std::optional<N::Guid>(chest->ChestId) : std::nullopt;
        });
        const auto was = chestIn(before, slot, [](const SlotChest& chest, std::int32_t s) {
            return chest.slot == s ? std::optional<N::Guid>(chest.chestId) : std::nullopt;
        });
        // A slot is marked when it holds a chest now and was empty or held another id before.
        // Going from nothing to A or from A to B marks it; A staying A, or a slot that became
        // empty, does not. Existing marks are never cleared here.
        if (now && (!was || *was != *now))
            Prefs().SetInt(Foundation::PlayerPrefsController::NewChestInSlotKey(slot), 1);
    }
    // One save after the loop covers all the slots.
    Prefs().Save();
}

Engine::Routine TestRoom::AddChestRoutine() {
    // Taken before the request, as FlagNewChests needs the state from before the new chest.
    std::vector<SlotChest> before = RememberChests();
    // What the test route answers is not looked at: the chest list is.
    co_await SendAndWait(kLabel, [] { return ServerAPI::Chests().AddChestAsync(); });
    co_await FlagNewChests(std::move(before));
}

Engine::Routine TestRoom::DeleteAllChestsRoutine() {
    co_await SendAndWait(kLabel, [] { return ServerAPI::Chests().ClearChests(); });
    // Done whatever the backend answered: the reload shows what is really left.
    ReloadChests();
}

Engine::Routine TestRoom::OpenChestRoutine() {
    std::optional<std::int32_t> slot;
    // Takes the first chest in the controller's order, which need not be the lowest slot. Slots
    // from WINSTREAK_SLOT_NUMBER upwards are passed over.
    for (const SlotChest& chest : RememberChests())
        if (chest.slot < Store::ChestsController::WINSTREAK_SLOT_NUMBER) {
            slot = chest.slot;
            break;
        }
    if (!slot) {
        Engine::Log::Warning("[TestRoom] No chest in a slot to open");
        co_return;
    }
    // A plain copy for the sender to capture, so it does not depend on the optional.
    const std::int32_t open = *slot;
    co_await SendAndWait(kLabel, [open] { return ServerAPI::Chests().OpenChestAsync(open); });
    ReloadChests();
}

// ---- cards, currency, experience ----

Engine::Routine TestRoom::AddTicketsRoutine() {
    const auto cards = co_await SendAndWait(kLabel, [] { return ServerAPI::Tickets().AddTestCardsAsync(); });
    if (!cards.Ok()) {
        Engine::Log::Error("[TestRoom] No test cards: " + cards.FailureText());
        co_return;
    }
    // These four reloads are only started, not waited for, and run alongside the profile request
    // below. A profile that cannot be fetched leaves the current one in place without a message.
    ReloadController(Data::UserData::weaponsController());
    ReloadController(Data::UserData::charactersController());
    ReloadController(Data::UserData::weaponTickets());
    ReloadController(Data::UserData::characterTickets());
    const auto profile =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    if (profile.Data()) SetCurrentProfile(*profile.Data());
}

Engine::Routine TestRoom::AddCurrenciesRoutine() {
    // If the backend refuses, the routine ends before the profile is fetched, and the shown
    // currency stays as it was.
    const auto added =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().AddTestCurrencyAsync(); });
    if (!added.Ok()) {
        Engine::Log::Error("[TestRoom] No test currency: " + added.FailureText());
        co_return;
    }
    // The backend's own counts, not a guess at what it credited.
    const auto profile =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    if (profile.Data())
        SetCurrentProfile(*profile.Data());
    else
        Engine::Log::Error("[TestRoom] The profile could not be reloaded: " + profile.FailureText());
}

// Adds just enough experience to reach the next rank, not the next level, despite the name.
// Nothing is sent when the profile or the rank table is not loaded.
void TestRoom::LvlUp() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!profiles || !profiles->CurrentProfile() || !ranks) return;
    const int next = Data::UserData::CurrentRank() + 1;
    const auto rank =
        std::find_if(ranks->begin(), ranks->end(), [&](const auto& r) { return r && r->Number == next; });
    if (rank == ranks->end()) {
        Engine::Log::Warning("[TestRoom] The highest rank is reached: no experience added");
        return;
    }
    // Sends the gap and not the total: with the next rank at 500 and the profile at 420, the
    // amount is 80.
    Run(AddExperience((*rank)->Scores - profiles->CurrentProfile()->Exp));
}

// Has the backend add the experience first, then repeats the change on the local profile and works
// out level and tier from the loaded tables, without fetching the profile again.
Engine::Routine TestRoom::AddExperience(int amount) {
    Engine::Log::Info("Added " + std::to_string(amount) + " Exp");
    const auto added =
        co_await SendAndWait(kLabel, [amount] { return ServerAPI::Progress().AddTestScores(amount); });
    // Looked up only after the wait, because the profile may have been replaced during it.
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!added.Ok() || !profiles || !profiles->CurrentProfile()) co_return;
    N::Profile& profile = *profiles->CurrentProfile();
    const int levelBefore = Data::UserData::CurrentLevel();
    profile.Exp += amount;
    if (const auto levels = Data::ServerData::ProgressLevels()) {
        // The shared table is not to be changed, so a copy is sorted. The loop below relies on
        // ascending scores, as the last matching row wins.
        auto sorted = *levels;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a && b && a->Scores < b->Scores; });
        // With levels 0, 1 and 2 at scores 0, 100 and 250, an experience of 180 matches the first
        // two rows and gives level 1. If no row matches, the level is 0.
        int reached = 0;
        for (const auto& row : sorted)
            if (row && row->Scores <= profile.Exp) reached = row->Number;
        profile.Level = reached;
    }
    // The level preference is written only on a rise, which is why the level was noted before the
    // profile was changed.
    if (Data::UserData::CurrentLevel() > levelBefore) {
        Foundation::PlayerPrefsController::SetLevel(profile.Level);
        Prefs().Save();
    }
    if (const auto tiers = Data::ServerData::ProgressTiers()) {
        const int current = Data::UserData::CurrentLevel();
        // Both bounds belong to the tier, so level 9 fits a tier from 5 to 9. The first fitting
        // tier is taken; if none fits, the old one stays.
        for (const auto& tier : *tiers)
            if (tier && tier->LowLevel <= current && current <= tier->TopLevel) {
                profile.Tier = tier->Number;
                break;
            }
    }
}

// ---- battle results ----

Engine::Routine TestRoom::ChestsAfterResult(bool resultGivesChests, std::vector<SlotChest> before) {
    // When the result can give a chest, the list is fetched, waited for and compared so that new
    // chests get marked. Otherwise a reload in the background is enough.
    if (resultGivesChests)
        co_await FlagNewChests(std::move(before));
    else
        ReloadChests();
}

Engine::Routine TestRoom::InstaWinRoutine() {
    // Remembered before the victory is reported, since the report itself may fill a slot.
    std::vector<SlotChest> before = RememberChests();
    const auto victory = co_await SendAndWait(kLabel, [] { return ServerAPI::Battles().VictoryAsync(); });
    if (!victory.Ok()) {
        Engine::Log::Error("[TestRoom] The victory was refused: " + victory.FailureText());
        co_return;
    }
    co_await ChestsAfterResult(Data::ServerData::Consts().Battle.IsAddChestVictory, std::move(before));
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->CurrentProfile()) co_return;
    {
        N::Profile& profile = *profiles->CurrentProfile();
        // No replenish date means none is pending: the streak counts on.
        const bool replenished =
            !profile.SpecialChestReplenishedDate ||
            profile.SpecialChestReplenishedDate->ToTimePoint() - Data::ServerData::CorrectedTime() <
                std::chrono::system_clock::duration::zero();
        // A replenish date still ahead gives a positive difference and the win does not count
        // towards the streak; a date in the past gives a negative one and it does. The corrected
        // time is used so that a wrong device clock does not decide this.
        if (replenished) {
            ++profile.SpecialChestVictoriesCount;
            Data::UserData::isWinCountIncrease() = true;
        }
    }
    // Read after the chest step, so the rating sent is the one the profile holds at this moment.
    const std::int32_t own = profiles->CurrentProfile()->EloRating;
    const auto rated =
        co_await SendAndWait(kLabel, [own] { return ServerAPI::Elo().RatingCalculateAsync(own); });
    profiles = Data::UserData::profileController();
    // The reply can be present and still carry a null profile, so both are checked. Only the
    // rating is copied over, which keeps the victory count raised above; taking the whole profile
    // would overwrite it.
    if (rated.Data() && *rated.Data() && profiles && profiles->CurrentProfile()) {
        profiles->CurrentProfile()->EloRating = (*rated.Data())->EloRating;
        FillRating();
    }
}

// Reports a defeat, updates the chests, then reloads the profile and asks for a new rating. Unlike
// the win, it changes no counts locally and takes whole profiles from the backend.
Engine::Routine TestRoom::InstaLoseRoutine() {
    std::vector<SlotChest> before = RememberChests();
    const auto defeat = co_await SendAndWait(kLabel, [] { return ServerAPI::Battles().DefeatAsync(); });
    if (!defeat.Ok()) {
        Engine::Log::Error("[TestRoom] The defeat was refused: " + defeat.FailureText());
        co_return;
    }
    co_await ChestsAfterResult(Data::ServerData::Consts().Battle.IsAddChestDefeat, std::move(before));
    const auto profile =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    if (profile.Data()) SetCurrentProfile(*profile.Data());
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->CurrentProfile()) co_return;
    // Looks at the streak count after the defeat was reported and the profile fetched again. If
    // that fetch failed, the count comes from the profile held before.
    if (profiles->CurrentProfile()->SpecialChestVictoriesCount > 0) {
        Prefs().SetInt(Foundation::PlayerPrefsController::WINSTREAK_ADD_ONE, 1);
        Prefs().Save();
    }
    const std::int32_t own = profiles->CurrentProfile()->EloRating;
    const auto rated =
        co_await SendAndWait(kLabel, [own] { return ServerAPI::Elo().RatingCalculateAsync(own); });
    if (rated.Data() && *rated.Data()) {
        // The whole profile is replaced here, so the currency listeners are told as well, and the
        // label is filled afterwards from the new one.
        SetCurrentProfile(*rated.Data());
        FillRating();
    }
}

// ---- game data ----

Engine::Routine TestRoom::ReloadRoutine() {
    Engine::Log::Info("======================/nServerDataReload: Start");
    // Each request is waited for; a failed one leaves its data as it was and the rest still run.
    const auto step = [](auto send, auto apply, const char* failure) -> Engine::Routine {
        // The sender, the handler and the message are taken by value, so they live in this step's
        // own frame while it waits.
        const auto reply = co_await SendAndWait(kLabel, send);
        if (reply.Data())
            apply(*reply.Data());
        else
            Engine::Log::Error(failure);
    };
    // Makes a handler for replies that are lists: it takes its own copy, moves it into a shared
    // read-only object and passes that to the setter. Code still holding the former table keeps it
    // unchanged.
    const auto table = [](auto set) {
        return [set](auto list) {
            set(std::make_shared<const std::remove_cvref_t<decltype(list)>>(std::move(list)));
        };
    };
    // The steps run strictly one after another, so a slow request holds up all those behind it.
    co_await step([] { return ServerAPI::Advertising().GetAllAdsAsync(); },
                  table([](auto t) { Data::ServerData::SetAllAdvertisingList(std::move(t)); }),
                  "var r005 = ServerAPI.Advertising.GetAllAdsAsync(); Error");
    co_await step([] { return ServerAPI::Progress().GetLevels(); },
                  table([](auto t) { Data::ServerData::SetProgressLevels(std::move(t)); }),
                  "var r006 = ServerAPI.Progress.GetLevels(); Error");
    co_await step([] { return ServerAPI::Progress().GetTiers(); },
                  table([](auto t) { Data::ServerData::SetProgressTiers(std::move(t)); }),
                  "var r007 = ServerAPI.Progress.GetTiers(); Error");
    co_await step([] { return ServerAPI::Economics().GetProductsAsync(); },
                  table([](auto t) { Data::ServerData::SetAllProducts(std::move(t)); }),
                  "var r011 = ServerAPI.Economics.GetProductsAsync(); Error");
    co_await step([] { return ServerAPI::Offers().GetOffersAsync(); },
                  table([](auto t) { Data::ServerData::SetAllProductsForReal(std::move(t)); }),
                  "var r011 = ServerAPI.Economics.GetOffersAsync(); Error");
    co_await step([] { return ServerAPI::Time().GetServerTime(); },
                  [](const auto& time) {
                      const auto now = Engine::Application::Require().GetClock().UtcNow();
                      // Server time minus device time: a server 5 seconds ahead gives +5 seconds,
                      // the same sign as in the label's text.
                      Data::ServerData::SetTimeDifference(time.Value.ToTimePoint() - now);
                  },
                  "var r013 = ServerAPI.Time.GetServerTime(); Error");
    co_await step([] { return ServerAPI::Profiles().GetCurrentProfile(); },
                  [](auto profile) { SetCurrentProfile(std::move(profile)); },
                  "var r101 = ServerAPI.Profiles.GetCurrentProfile(); Error");
    co_await step([] { return ServerAPI::Advertising().GetAllViewsAsync(); },
                  table([](auto t) { Data::UserData::SetPlayerAdvertisingInfo(std::move(t)); }),
                  "var r108 = ServerAPI.Advertising.GetAllViewsAsync(); Error");
    Engine::Log::Info("======================/nServerDataReload: End");
    // Last, because the steps above may have changed the time difference and the profile that the
    // labels show.
    FillLabels();
}

// ---- account switch ----

Engine::Routine TestRoom::LoginAsRoutine(std::string id) {
    // Read before anything changes, because the session must be closed with the provider it was
    // opened with. The logoff is sent before the address is switched, so it goes to the backend in
    // use until now.
    const bool wasGoogle = Data::UserData::LogedWith() == Data::LoginProvider::Google;
    co_await SendAndWait(kLabel, [wasGoogle] {
        return wasGoogle ? ServerAPI::Auth::Google().Logoff() : ServerAPI::Auth::Native().Logoff();
    });
    // The room's own address wins over the one from the startup settings. One that cannot be
    // parsed is logged and the sign-in goes on with the current address.
    const std::string address =
        serverURL.empty() ? Foundation::StartupSettings::Current().backendAddress : serverURL;
    if (auto url = N::Client::Transport::AbsoluteUri::Parse(address))
        N::Client::ServerSettings::SetServerURL(*url);
    else
        Engine::Log::Error(
            "[TestRoom] The debug backend address is not an absolute address; the address stays");
    // The first letter of the id picks the provider, and the id is sent whole, with that letter.
    // It must not be empty, which LoginAs makes sure of.
    const bool google = id.front() == 'g';
    // The senders hold the id by address (it lives in this routine's frame): a string held by a
    // temporary of a suspension is freed wrongly by the compiler this code is built with.
    const std::string* login = &id;
    const auto exists = co_await SendAndWait(
        kLabel,
        [google, login] {
            return google ? ServerAPI::Auth::Google().CheckAccountAsync(*login)
                          : ServerAPI::Auth::Native().CheckAccountAsync(*login);
        },
        kSignInWaitMs);
    // A missing reply and a reply saying there is no such account are treated alike, and no login
    // is tried.
    if (!exists.Data() || !exists.Data()->Value) {
        Engine::Log::Error("[TestRoom] No account " + id + " to sign in as");
        co_return;
    }
    Engine::Log::Info("Acc Change");
    co_await SendAndWait(
        kLabel,
        [google, login] {
            return google ? ServerAPI::Auth::Google().LoginAsync(*login)
                          : ServerAPI::Auth::Native().LoginAsync(*login);
        },
        kSignInWaitMs);
    Data::UserData::SetLogedWith(google ? Data::LoginProvider::Google : Data::LoginProvider::Native);
    const auto profile =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    // Set before the player data is loaded, so the reloads that follow find the new account's
    // profile in place.
    if (profile.Data() && *profile.Data()) SetCurrentProfile(*profile.Data());
    Engine::Log::Info("Load Player Data: Start");
    // The log line after this marks the end of the requests waited for; the controllers' reloads
    // started inside may still be running.
    co_await LoadPlayerData();
    Engine::Log::Info("Load Player Data: Finish");
    FillLabels();
}

// Refreshes what belongs to the signed-in player: profile, controllers, advertising views and
// chests. Only the profile and the views are waited for, and a failure of either is logged without
// stopping the rest.
Engine::Routine TestRoom::LoadPlayerData() {
    const auto profile =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    if (profile.Data())
        SetCurrentProfile(*profile.Data());
    else
        Engine::Log::Error("var r101 = ServerAPI.Profiles.GetCurrentProfile(); Error");
    ReloadController(Data::UserData::weaponsController());
    ReloadController(Data::UserData::charactersController());
    ReloadController(Data::UserData::weaponTickets());
    ReloadController(Data::UserData::characterTickets());
    ReloadController(Data::UserData::boostersController());
    const auto views =
        co_await SendAndWait(kLabel, [] { return ServerAPI::Advertising().GetAllViewsAsync(); });
    // The reply is read-only here, so the list is copied into the shared object.
    if (views.Data())
        Data::UserData::SetPlayerAdvertisingInfo(
            std::make_shared<const std::remove_cvref_t<decltype(*views.Data())>>(*views.Data()));
    else
        Engine::Log::Error("var r108 = ServerAPI.Advertising.GetAllViewsAsync(); Error");
    ReloadController(Data::UserData::slotsController());
    ReloadChests();
}

// ---- profile and caches ----

Engine::Routine TestRoom::DeleteAccountRoutine() {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    if (!profiles || !profiles->CurrentProfile()) co_return;
    // The id is copied out, so the request does not depend on the profile staying loaded while it
    // waits.
    const N::Guid id = profiles->CurrentProfile()->Id;
    const auto deleted =
        co_await SendAndWait(kLabel, [id] { return ServerAPI::Profiles().DeleteProfileAsync(id); });
    // A refused deletion keeps the profile, so the preferences that go with it stay too.
    if (!deleted.Ok()) {
        Engine::Log::Error("[TestRoom] The profile is not deleted; the preferences are kept: " +
                           deleted.FailureText());
        co_return;
    }
    Engine::AppServices::Current().Quit();
    Prefs().DeleteAll();
    Prefs().Save();
}

// Removes the stored version key and the file, each checked on its own, so one that is already
// gone does not keep the other.
void TestRoom::DeleteLocalizationCache() {
    if (Prefs().HasKey(Data::LocalizationStore::VersionKey)) {
        Prefs().DeleteKey(Data::LocalizationStore::VersionKey);
        Prefs().Save();
    }
    Engine::FileStore& files = Engine::FileStore::Current();
    if (files.Exists(Data::LocalizationStore::FileName)) files.Delete(Data::LocalizationStore::FileName);
}

void TestRoom::DeleteLoadedLocalization() {
    DeleteLocalizationCache();
}

void TestRoom::DeleteCacheData() {
    DeleteLocalizationCache();
    // Each catalogue has two preferences, its data and its version: for a key named X these are X
    // and XVersion. Both go together, so no version is left behind without its data.
    for (const char* key : kCachedCatalogues) {
        Prefs().DeleteKey(key);
        Prefs().DeleteKey(std::string(key) + "Version");
    }
    // Saved before quitting, so the removals are stored by the time the application closes.
    Prefs().Save();
    Engine::AppServices::Current().Quit();
}

}  // namespace Quornix::DevTools
