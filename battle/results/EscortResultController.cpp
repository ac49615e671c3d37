/*
 * Drives the screen after an escort battle: result and statistics first, then the report to the
 * backend and the chest with its reward icons. Start reads the battle record and fixes _win, on
 * which the later steps rely. The first HideWindow swaps the team panel for the chest panel and
 * starts AfterBattleReward, which branches into the chest refresh and the rating change; the next
 * one leaves for the following scene. The continue button is off while the reward runs, and the
 * branches lead back to EnableContinue. The icons animate themselves once IconSequence has
 * triggered them.
 */
#include "battle/results/EscortResultController.h"

#include <algorithm>

#include "backend/client/CallResult.h"
#include "backend/client/ReportCall.h"
#include "backend/client/ServerAPI.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/net/MultiplayerManager.h"
#include "data/CurrencyType.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "data/inventory/BaseDataController.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/ui/Localization.h"

namespace Quornix::Battle {

namespace N = VantrelLab::Nivorn;
namespace Client = VantrelLab::Nivorn::Client;

namespace {

// Reached through AppStatic and not kept as a member, so the event is not tied to one result
// screen.
struct ResultEvents {
    Engine::Event<> chestGetted;
};

using ChestSlots = Data::BaseDataController<N::Chests::ChestProfileRelation>;

// Gives the first record found in the slot, or null when the slot is empty; null entries in the
// list are passed over.
std::shared_ptr<N::Chests::ChestProfileRelation> InSlot(
    const N::RecordList<N::Chests::ChestProfileRelation>& records, int slot) {
    for (const auto& record : records)
        if (record && record->Slot == slot) return record;
    return nullptr;
}

}  // namespace

// ---- the reward icon ----

int EscortResultIcon::Value() const {
    const UI::Label* label = _value.Get();
    if (!label) return 0;
    try {
        // stoi stops at the first character that is not part of a number, so the used length is
        // compared with the whole text: "12" gives 12, "12x" gives 0. Empty or overflowing text
        // throws and gives 0 as well. IconSequence skips an icon whose value is 0.
        std::size_t used = 0;
        const int value = std::stoi(label->text, &used);
        return used == label->text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void EscortResultIcon::SetValue(int value) {
    if (UI::Label* label = _value.Get()) label->text = std::to_string(value);
}

void EscortResultIcon::ShowUp() {
    if (UI::TweenScale* scale = _scaleUp.Get()) scale->PlayForward();
}

void EscortResultIcon::ShowDown(std::function<void()> finishEvent) {
    // The icon leaves in two stages: the mover runs first, and its end starts the shrink in Move.
    // Arrival is not reported by a tween; Update notices it when the scale falls below _minScale.
    if (UI::Tweener* mover = _iconMover.Get()) {
        // The reference is tested again when the mover ends, because the icon may be gone by then.
        Engine::Ref<EscortResultIcon> self(this);
        mover->onFinished.Add([self] {
            if (self) self->Move();
        });
        mover->PlayForward();
    }
    // An empty finishEvent leaves a handler set earlier in place.
    if (finishEvent) arrived = std::move(finishEvent);
    _showDown = true;
}

void EscortResultIcon::Move() {
    if (UI::TweenScale* scale = _scaleUp.Get()) scale->PlayReverse();
}

void EscortResultIcon::Start() {
    Engine::GameObject* star = _star.Get();
    if (!star) return;
    // Tweens that are already set are kept; the others are looked for under the star.
    if (!_strarRotate) _strarRotate.Reset(star->GetComponentInChildren<UI::TweenRotation>(true));
    if (!_strarScale) _strarScale.Reset(star->GetComponentInChildren<UI::TweenScale>(true));
}

void EscortResultIcon::Update() {
    // An icon that has not been shown yet may be small too, so _showDown tells a finished shrink
    // from one that has not begun.
    if (!_showDown || transform()->LocalScale().x >= _minScale) return;
    // The tween is stopped before ShowStar sets the scale to _newScale, as a running tween would
    // overwrite it.
    if (UI::TweenScale* scale = _scaleUp.Get()) scale->SetEnabled(false);
    if (Engine::GameObject* icon = _icon.Get()) icon->SetActive(false);
    // The handler is taken out before it is called, so one departure runs it once.
    if (auto finish = std::exchange(arrived, nullptr)) finish();
    ShowStar();
    _showDown = false;
}

void EscortResultIcon::ShowStar() {
    transform()->SetLocalScale({_newScale, _newScale, _newScale});
    if (Engine::GameObject* star = _star.Get()) star->SetActive(true);
    if (chest) chest();
    if (UI::TweenRotation* rotate = _strarRotate.Get()) rotate->PlayForward();
    if (UI::TweenScale* scale = _strarScale.Get()) scale->PlayForward();
}

// ---- the scene ----

Engine::Event<>& EscortResultController::ChestGetted() {
    return Engine::AppStatic<ResultEvents>::Get().chestGetted;
}

void EscortResultController::OnGetChest() {
    ChestGetted().Invoke();
}

int EscortResultController::AverageEnemyRating(const std::vector<HeroNameTeamRatingData>& nameTeamsRating,
                                               int myTeam) {
    // Gives the whole-number mean of the enemy players' ratings, or 0 when there are none. Ids
    // outside 1 to kMaxPlayerShortId and teams other than 1 and 2 are left out. For a player of
    // team 1 facing ratings of 1000 and 1101, the result is 2101 / 2 = 1050. The sum is a long
    // long so that adding many ratings does not overflow an int.
    long long sum = 0;
    int count = 0;
    for (const HeroNameTeamRatingData& entry : nameTeamsRating) {
        const bool player = entry.PlayerID > 0 && entry.PlayerID <= kMaxPlayerShortId;
        const bool enemy = (entry.Team == 1 || entry.Team == 2) && entry.Team != myTeam;
        if (!player || !enemy) continue;
        sum += entry.Rating;
        ++count;
    }
    return count == 0 ? 0 : static_cast<int>(sum / count);
}

void EscortResultController::Start() {
    // The room is left first; the rest of the screen reads the stored battle record and needs no
    // room.
    if (MultiplayerManager* manager = MultiplayerManager::Instance()) manager->LeaveRoom();
    const EscortBattleController& record = EscortBattleController::Current();
    // A record no round has filled names no winner: that is no victory.
    _win = record.EscortLastBattleWinTeam != 0 &&
           record.EscortLastBattleWinTeam == record.EscortLastBattleMyTeam;
    if (Engine::GameObject* logo = (_win ? winLogo : defeatLogo).Get()) logo->SetActive(true);
    if (UI::UITexture* background = backgroundTexture.Get())
        background->mainTexture = std::string(_win ? WIN_BACKGROUND_NAME : DEFEAT_BACKGROUND_NAME);
    Engine::Log::Info(std::string("[Result] ") + (_win ? "Victory" : "Defeat") + ": team " +
                      std::to_string(record.EscortLastBattleWinTeam) + " won, this player (" +
                      std::to_string(record.EscortLastBattlePlayerID) + ") fought for team " +
                      std::to_string(record.EscortLastBattleMyTeam));
    EscortStatisticPanelController* panel = _statisticPanelController.Get();
    if (panel && record.escortHeroes && record.NameTeamsRating) {
        // The battle's numbers are final by now, so the panel is filled once and has no reason to
        // refresh each frame.
        panel->updateEveryFrame = false;
        panel->FirstInit(*record.escortHeroes, *record.NameTeamsRating, record.EscortLastBattleMyTeam,
                         record.EscortLastBattlePlayerID);
        Engine::Log::Info("[Result] statistics " + panel->Describe());
    } else if (!record.escortHeroes || !record.NameTeamsRating) {
        Engine::Log::Warning("[Result] the battle's statistics did not reach this client");
    }
    if (Engine::GameObject* chestPanel = _chestPanel.Get()) chestPanel->SetActive(false);
    // The order is drawn once for the scene, and IconSequence uses it both to show the icons and
    // to send them away.
    GenerateRandomIndexes();
}

void EscortResultController::GenerateRandomIndexes() {
    randomIndexs.clear();
    const int count = static_cast<int>(icons.size());
    // Draws until each index has come up once and throws repeats away, so the result is a shuffled
    // order such as 2, 0, 3, 1 for four icons. This ends only because RangeInt leaves out count
    // itself and can return each index below it. With no icons the loop does not run.
    while (static_cast<int>(randomIndexs.size()) < count) {
        const int index = Engine::Random::RangeInt(0, count);
        if (std::find(randomIndexs.begin(), randomIndexs.end(), index) == randomIndexs.end())
            randomIndexs.push_back(index);
    }
}

void EscortResultController::SetStateButton(UI::Button* button, bool state) {
    if (!button) return;
    button->SetIsEnabled(state);
    button->SetState(state ? UI::Button::State::Normal : UI::Button::State::Disabled, true);
}

void EscortResultController::HideWindow() {
    Engine::GameObject* chestPanel = _chestPanel.Get();
    // Set once the advert step has been taken, so a further press goes straight on without asking
    // for another advert.
    if (leaving) {
        GoToMainScreen();
        return;
    }
    // One button serves two steps, told apart by the chest panel. While it is inactive the press
    // opens the reward step; once it is active the press falls through to leaving.
    if (chestPanel && !chestPanel->ActiveSelf()) {
        // Switched off before the report starts, so that the player cannot leave in the middle of
        // it.
        SetStateButton(_continueButton.Get(), false);
        if (Engine::GameObject* first = _teamResultPanel.Get()) first->SetActive(false);
        chestPanel->SetActive(true);
        StartCoroutine(AfterBattleReward());
        return;
    }
    ShowSkipAdvertising([this] { GoToMainScreen(); });
}

void EscortResultController::ScaleChest() {
    if (hooks.scaleChest) hooks.scaleChest({});
}

Engine::Routine EscortResultController::AfterBattleReward() {
    const auto& battle = Data::ServerData::Consts().Battle;
    // Copied to a local so that the send lambda below holds a plain bool and no pointer to this
    // controller.
    const bool win = _win;
    const bool chestFlag = win ? battle.IsAddChestVictory : battle.IsAddChestDefeat;
    // A report refused for a lost session (a backend restart mid-battle) goes once more after the new
    // sign-in, so the battle still counts.
    const auto reply =
        co_await Client::SendAgainAfterSignIn({"[Result] ", win ? "Victory" : "Defeat"}, [win] {
            return win ? Client::ServerAPI::Battles().VictoryAsync()
                       : Client::ServerAPI::Battles().DefeatAsync();
        });
    if (!reply.Ok()) {
        // Nothing was counted or granted: the player may go on, the rating is still reported.
        Engine::Log::Error("[Result] the battle report failed: " + reply.FailureText());
        EnableContinue();
        // The rating change runs as a coroutine of its own, so the continue button does not wait
        // for its answer.
        StartCoroutine(ChangeEloRating());
        ScaleChest();
        co_return;
    }
    // The counters follow what the backend counted.
    ++Data::UserData::BattleCountInOneGame();
    if (win) {
        Data::UserData::SetVictoryCountInOneGame(Data::UserData::VictoryCountInOneGame() + 1);
        Data::ProfileController* profiles = Data::UserData::profileController();
        const auto& profile = profiles ? profiles->CurrentProfile() : nullptr;
        const auto now = N::DateTime::FromTimePoint(Data::ServerData::CorrectedTime());
        // The backend counts a victory towards the win-streak chest once its replenish moment has passed
        // (or when there is none), up to the goal.
        const bool open = profile && (!profile->SpecialChestReplenishedDate ||
                                      (now && *profile->SpecialChestReplenishedDate < *now));
        const int goal = battle.VictoryForSpecialRewardCount;
        // A goal of 0 or less sets no limit. With a goal of 5, a count of 4 becomes 5 and the next
        // victory leaves it there. The local profile is advanced by hand, as the battle reply is
        // not read for this counter.
        if (open && (goal <= 0 || profile->SpecialChestVictoriesCount < goal)) {
            ++profile->SpecialChestVictoriesCount;
            Data::UserData::isWinCountIncrease() = true;
        }
    }
    std::shared_ptr<ChestItem> chest;
    // Any level of the reply may be missing, in which case the chest stays null. ShowNewChest
    // takes null to mean that no chest was granted.
    if (reply.Data() && *reply.Data() && (*reply.Data())->ChestRelation)
        chest = (*reply.Data())->ChestRelation->Chest;
    SetStateButton(_continueButton.Get(), false);
    // The constants decide for victory and defeat separately whether a chest step follows; without
    // one the player may go on at once.
    if (chestFlag)
        StartCoroutine(UpdateChestsInSlots(chest));
    else
        EnableContinue();
    StartCoroutine(ChangeEloRating());
    ScaleChest();
}

Engine::Routine EscortResultController::UpdateChestsInSlots(std::shared_ptr<ChestItem> responseInfo) {
    if (responseInfo) {
        const auto& chests = Data::ServerData::Chests();
        const auto set = [](const Engine::Ref<UI::Label>& label, int value) {
            if (UI::Label* l = label.Get()) l->text = std::to_string(value);
        };
        set(_greenCardReward, chests.GetCardCount(responseInfo->Id, N::RarityLevel::Simple));
        set(_blueCardReward, chests.GetCardCount(responseInfo->Id, N::RarityLevel::Middle));
        set(_currencyReward, chests.GetCurrency(responseInfo->Id, Data::CurrencyType::Gold));
        set(_levelReward, chests.GetExp(responseInfo->Id));
    }
    ChestSlots* slots = Data::UserData::FindController<ChestSlots>();
    // Taken before SetData replaces the list, because the loop below finds new chests by comparing
    // the slots before and after.
    const N::RecordList<N::Chests::ChestProfileRelation> old = slots ? slots->GetData() : decltype(old){};
    const auto reply = co_await Client::SendAndWait({"[Result] ", "ChestsPlayer/GetProperties"}, [] {
        return Client::ServerAPI::Chests().GetPropertiesAsync();
    });
    if (reply.Ok() && reply.Data()) {
        if (slots) slots->SetData(*reply.Data());
        ShowNewChest(responseInfo);
    } else {
        // The chest animation is skipped on this path, so the button has to be given back here;
        // otherwise the player would be stuck on the screen.
        Engine::Log::Error("[Result] the chest slots were not refreshed: " + reply.FailureText());
        EnableContinue();
    }
    // The controller's list comes first, then the reply itself when there is no controller. After
    // a failed refresh nothing here has replaced the old list, so the loop finds no difference to
    // mark.
    const N::RecordList<N::Chests::ChestProfileRelation> current =
        slots ? slots->GetData() : (reply.Ok() && reply.Data() ? *reply.Data() : old);
    Engine::Preferences& prefs = Engine::Preferences::Current();
    for (int i = 0; i < kMarkedSlots; ++i) {
        const auto now = InSlot(current, i);
        const auto before = InSlot(old, i);
        // A slot is marked when it was empty before or held a different chest: id 7 giving way to
        // 9 is marked, 7 staying 7 is not. A slot that is empty now is left alone.
        if (now && (!before || before->ChestId != now->ChestId))
            prefs.SetInt(Foundation::PlayerPrefsController::NewChestInSlotKey(i), 1);
    }
    prefs.Save();
    // Raised after the marks are saved, so listeners can already read them.
    OnGetChest();
}

void EscortResultController::ShowNewChest(const std::shared_ptr<ChestItem>& battleInfo) {
    // With a granted chest the continue button comes back at the end of the icon sequence. Without
    // one it comes back from the fake chest's callback, or at once when no such hook is set, and
    // the message about busy slots is shown.
    if (battleInfo) {
        if (Engine::GameObject* star = chestStar.Get()) star->SetActive(true);
        if (hooks.showNewChest) hooks.showNewChest(battleInfo->Rarity);
        ShowIcons();
        return;
    }
    // The hook may call back after the scene has gone, so the callback tests this reference before
    // using the controller.
    Engine::Ref<EscortResultController> self(this);
    if (hooks.showFakeChest)
        hooks.showFakeChest([self] {
            if (self) self->EnableContinue();
        });
    else
        EnableContinue();
    if (hooks.showSlotsBusy) hooks.showSlotsBusy(UI::Localization::Get(SlotsBusyKey));
}

void EscortResultController::ShowIcons() {
    Engine::Ref<EscortResultController> self(this);
    StartCoroutine(IconSequence([self] {
        if (self) self->EnableContinue();
    }));
}

Engine::Routine EscortResultController::IconSequence(std::function<void()> callback) {
    const int count = static_cast<int>(icons.size());
    const auto iconAt = [this](int k) -> EscortResultIcon* {
        // Each entry of randomIndexs is a position in icons. A step past its end gets null and is
        // no more than a pause.
        if (k >= static_cast<int>(randomIndexs.size())) return nullptr;
        return icons[static_cast<std::size_t>(randomIndexs[static_cast<std::size_t>(k)])].Get();
    };
    // Icons appear in the drawn order and leave in reverse: for 2, 0, 1 they show as 2, 0, 1 and
    // go as 1, 0, 2. An icon with no value is skipped in both loops, though its delay still
    // passes.
    for (int k = 0; k < count; ++k) {
        co_await Engine::WaitForSeconds{_delayDisplayIcons};
        if (EscortResultIcon* icon = iconAt(k); icon && icon->Value() > 0) icon->ShowUp();
    }
    co_await Engine::WaitForSeconds{_delayHideIcons};
    for (int k = count - 1; k >= 0; --k) {
        co_await Engine::WaitForSeconds{_delayDisplayIcons};
        if (EscortResultIcon* icon = iconAt(k); icon && icon->Value() > 0) icon->ShowDown(hooks.bumpChest);
    }
    // Runs right after the last icon has been told to leave; it does not wait for that icon to
    // arrive.
    if (callback) callback();
}

Engine::Routine EscortResultController::ChangeEloRating() {
    const EscortBattleController& record = EscortBattleController::Current();
    // When the record holds no ratings the list is empty, and an average of 0 is sent.
    const int average =
        AverageEnemyRating(record.NameTeamsRating.value_or(std::vector<HeroNameTeamRatingData>{}),
                           record.EscortLastBattleMyTeam);
    const auto reply = co_await Client::SendAgainAfterSignIn(
        {"[Result] ", "EloPlayer/RatingCalculate"},
        [average] { return Client::ServerAPI::Elo().RatingCalculateAsync(average); });
    // The call must succeed, carry data and hold a record that is not null; otherwise the profile
    // keeps its old rating.
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) {
        Engine::Log::Error("[Result] the rating was not changed: " + reply.FailureText());
        co_return;
    }
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (const auto& profile = profiles ? profiles->CurrentProfile() : nullptr) {
        profile->EloRating = (*reply.Data())->EloRating;
        Engine::Log::Info("[Result] rating against " + std::to_string(average) + ": " +
                          std::to_string(profile->EloRating));
    }
}

void EscortResultController::ShowSkipAdvertising(const std::function<void()>& callback) {
    leaving = true;
    const int victories = Data::UserData::VictoryCountInOneGame();
    // Without both hooks there is no advert. The choice is left to wantsAdvert, which gets the
    // result and the number of victories in this run of the game.
    if (hooks.wantsAdvert && hooks.showSkipping && hooks.wantsAdvert(_win, victories))
        hooks.showSkipping([] { Engine::Log::Info("Skip advertising show success"); },
                           [] { Engine::Log::Info("Skip advertising show error"); });
    // Does not wait for the advert: its two handlers only log, so the way out is the same whether
    // showing it succeeds or fails.
    if (callback) callback();
}

void EscortResultController::GoToMainScreen() {
    Engine::Log::Info("[Result] back through the data-version check");
    Engine::Application::Require().Scenes().LoadScene(NextScene);
}

}  // namespace Quornix::Battle
