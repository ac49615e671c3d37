/*
 * Implements the tutorial's steps on a common base that handles delayed starts, finding the
 * controller and the guide's speeches. StartStage either begins a stage or defers it; UpdateStage
 * then drives it, and ConditionsExecuted tells whether its goal is met. Speeches take a callback,
 * which is how several stages unlock controls or spawn bots only after the guide has spoken. The
 * number of bots per stage is kept outside the stage objects, so a value set by one stage is read
 * by another.
 */
#include "education/EducationStages.h"

#include "ads/AnalyticsEvents.h"
#include "battle/UIRootGame.h"
#include "battle/escort/KrabController.h"
#include "education/EscortEducationController.h"
#include "education/EscortEducationFabric.h"
#include "education/WarHorseGuide.h"
#include "effects/ultas/UltaButtonController.h"
#include "effects/ultas/UltaController.h"
#include "heroes/InputController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/Localization.h"

namespace Quornix::Education {

namespace {
struct BotsInStageSlot {
    int count = 0;
};

float FrameTime() {
    return static_cast<float>(Engine::Time::DeltaTime());
}

Heroes::InputController* Input() {
    return Heroes::InputController::Instance();
}
}  // namespace

// ---- the base ----

int BaseEscortEducationStage::BotsInStage() {
    return Engine::AppStatic<BotsInStageSlot>::Get().count;
}

void BaseEscortEducationStage::SetBotsInStage(int count) {
    Engine::AppStatic<BotsInStageSlot>::Get().count = count;
}

// Falls back to the global instance until the cached reference is filled, so it can return null
// early on and callers check for that.
EscortEducationController* BaseEscortEducationStage::Education() const {
    return _education ? _education.Get() : EscortEducationController::EducationInstance();
}

void BaseEscortEducationStage::Awake() {
    StartCoroutine(FindEducation(Engine::Ref<BaseEscortEducationStage>(this)));
}

// The coroutine works through a reference to the stage, checked after each frame, so it ends
// quietly if the stage is destroyed while waiting.
Engine::Routine BaseEscortEducationStage::FindEducation(Engine::Ref<BaseEscortEducationStage> self) {
    while (self && !EscortEducationController::EducationInstance()) co_await Engine::NextFrame{};
    if (self) self->_education.Reset(EscortEducationController::EducationInstance());
}

// With IsCheckLastPlayer set, nothing begins here: the stage is only marked and UpdateStage starts
// it once a player has been chosen.
void BaseEscortEducationStage::StartStage() {
    if (!_education) _education.Reset(EscortEducationController::EducationInstance());
    if (IsCheckLastPlayer) {
        _isStartLater = true;
        _isStartComplete = false;
        return;
    }
    BeginNow();
}

void BaseEscortEducationStage::BeginNow() {
    _isStartLater = false;
    _isStartComplete = true;
    StartStageInternal();
}

void BaseEscortEducationStage::UpdateStage() {
    if (_isStartLater) {
        const EscortEducationController* education = Education();
        // The call that begins a deferred stage returns straight after, so its own update first
        // runs on the next call.
        if (education && education->PlayerWasChoosen()) BeginNow();
        return;
    }
    UpdateStageInternal();
}

void BaseEscortEducationStage::GenerateBot() {
    EscortEducationFabric::GenerateBot();
}

// Keeps the order and number of the keys. Stages that store the result over their keys must do so
// only once, or translated text would be looked up as a key.
std::vector<std::string> BaseEscortEducationStage::Texts(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const std::string& key : keys) texts.push_back(UI::Localization::Get(key));
    return texts;
}

void BaseEscortEducationStage::Speak(const std::vector<std::string>& texts, std::function<void()> after) {
    EscortEducationController* education = Education();
    WarHorseParentController* horse = education ? education->HorseControl.Get() : nullptr;
    if (!horse) {
        Engine::Log::Error("[Education] no guide in the scene: the stage goes on without its speech");
        // The continuation runs even without a guide, and then synchronously, before Speak
        // returns. Stages put unlocking and spawning in it, so skipping it would leave the
        // tutorial stuck.
        if (after) after();
        return;
    }
    horse->StartAppear(texts, std::move(after));
}

bool BaseEscortEducationStage::GuideGone() const {
    const EscortEducationController* education = Education();
    const WarHorseParentController* horse = education ? education->HorseControl.Get() : nullptr;
    // A missing guide counts as gone, so stages that wait for it to leave can proceed.
    return !horse || horse->IsInactive();
}

// ---- choosing a hero ----

void Stage0_0_SelectHero::Start() {
    _messages = Texts(_messages);
}

void Stage0_0_SelectHero::StartStageInternal() {
    Ads::AnalyticsEvents::TutorialFirstBattleStart();
}

void Stage0_0_SelectHero::UpdateStageInternal() {
    // The call that uses up the delay still returns. With 0.03 s left and 0.02 s frames, two calls
    // count down and the third speaks.
    if (TimeOffsetStart > 0) {
        TimeOffsetStart -= FrameTime();
        return;
    }
    if (!_isActivateHorse) {
        _isActivateHorse = true;
        if (EscortEducationController* education = Education()) education->DisableHeroUICamera();
        // The hero slots appear only after the speech.
        Speak(_messages, [] {
            if (Battle::UIRootGame* root = Battle::UIRootGame::Instance())
                root->VisualizeHeroSlots(true, true);
        });
        return;
    }
    if (GuideGone()) _isInactiveBefore = true;
}

void Stage0_0_SelectHero::ForciblyComplete() {
    // Shows the slots that the speech callback would have shown, for a stage cut short before it.
    if (Battle::UIRootGame* root = Battle::UIRootGame::Instance()) root->VisualizeHeroSlots(true, true);
    Engine::Log::Info("----------------------------------- ForciblyComplete");
}

// ---- moving ----

void Stage0_JoystickMove::Start() {
    _messages = Texts(_messages);
}

void Stage0_JoystickMove::StartStageInternal() {
    Speak(_messages, [this] {
        if (Heroes::InputController* input = Input()) {
            input->SetControl(true);
            input->RotateJoystick(true);
        }
        // Set in the callback so that dragging during the speech does not count.
        _isHorseInactive = true;
    });
}

void Stage0_JoystickMove::UpdateStageInternal() {
    Heroes::InputController* input = Input();
    // The timer falls only in frames with a drag, so it measures time spent moving the stick, not
    // time passed.
    if (!_isHorseInactive || !input || !input->IsDrag()) return;
    input->RotateJoystick(false);
    _timerToNextStage -= FrameTime();
}

// ---- turning ----

void Stage1_JoystickRotate::Start() {
    _messages = Texts(_messages);
}

void Stage1_JoystickRotate::StartStageInternal() {
    Ads::AnalyticsEvents::TutorialBattleStep1();
    Speak(_messages);
}

void Stage1_JoystickRotate::UpdateStageInternal() {
    EscortEducationController* education = Education();
    EducationRightThumbController* thumb = education ? education->RightThumbControl.Get() : nullptr;
    if (!_isHorseInactive) {
        // Turning is not counted until the guide has left; this block then runs once and shows the
        // thumb hint.
        if (!GuideGone()) return;
        _isHorseInactive = true;
        if (thumb) thumb->ShowRightThumb();
    }
    Heroes::InputController* input = Input();
    const float turn = input ? input->RotateX() : 0;
    // Left and right are summed apart, so turning back does not cancel earlier progress.
    if (turn < 0)
        _touchNegative += turn;
    else
        _touchPositive += turn;
    // Turns within 0.01 of zero count as idle. After more than _timeShowThumb seconds of that the
    // hint returns, and any larger turn resets the timer and hides it.
    if (turn > -0.01f && turn < 0.01f) {
        _timerShow += FrameTime();
        if (_timerShow > _timeShowThumb && thumb) thumb->SetThumbActive(true);
    } else {
        _timerShow = 0;
        if (thumb) thumb->SetThumbActive(false);
    }
}

bool Stage1_JoystickRotate::ConditionsExecuted() {
    // Both directions must strictly pass the limit: with a _touchMax of 5, sums of -6 and 5 are
    // not enough, -6 and 5.5 are.
    if (!(_touchNegative < -_touchMax && _touchPositive > _touchMax)) return false;
    // This query has a side effect, hiding the thumb, and the flag limits it to the first success.
    if (!_hidden) {
        _hidden = true;
        EscortEducationController* education = Education();
        if (EducationRightThumbController* thumb = education ? education->RightThumbControl.Get() : nullptr)
            thumb->HideRightThumb();
    }
    return true;
}

// ---- the first bot ----

void Stage2_BotsMassacre::Start() {
    SetBotsInStage(1);
    _messages = Texts(_messages);
}

void Stage2_BotsMassacre::StartStageInternal() {
    Ads::AnalyticsEvents::TutorialBattleStep2();
    Speak(_messages, [] {
        // The count is read when the speech ends, not when the stage starts.
        for (int i = 0; i < BotsInStage(); ++i) GenerateBot();
    });
}

bool Stage2_BotsMassacre::ConditionsExecuted() {
    const EscortEducationController* education = Education();
    return education && education->GetBotDeathCount() >= BotsInStage();
}

// ---- the ulta ----

void Stage3_UltaPlay::Start() {
    _messages = Texts(_messages);
}

void Stage3_UltaPlay::OnDestroy() {
    playerChosen.Disconnect();
}

void Stage3_UltaPlay::StartStageInternal() {
    Ads::AnalyticsEvents::TutorialBattleStep3();
    EscortEducationController* education = Education();
    if (!education) return;
    _ultaButtonController.Reset(education->GetUltaButtonController());
    _playerUlta.Reset(education->GetPlayerUlta());
    Speak(_messages, [this] {
        // The callback adds the pulsation and the bot; the button itself is already enabled below,
        // while the guide is still speaking.
        if (Effects::Ulta::UltaButtonController* button = _ultaButtonController.Get()) {
            button->StartPulsation();
            button->SetUltaButtonActive(true);
        }
        GenerateBot();
    });
    if (Effects::Ulta::UltaButtonController* button = _ultaButtonController.Get())
        button->SetUltaButtonActive(true);
    // Another choice of player can bring a different ulta object, so the reference is fetched
    // again. Otherwise the update would go on watching the old one.
    playerChosen = education->OnPlayerWasChoosen.Connect([this] {
        if (EscortEducationController* e = Education()) _playerUlta.Reset(e->GetPlayerUlta());
    });
}

void Stage3_UltaPlay::UpdateStageInternal() {
    const Effects::Ulta::UltaController* ulta = _playerUlta.Get();
    // Use is noticed by polling and latched, because the ulta may be over by the time the
    // conditions are checked.
    if (_isUltaUsed || !ulta || !ulta->IsUsingNow()) return;
    if (Effects::Ulta::UltaButtonController* button = _ultaButtonController.Get()) button->StopPulsation();
    _isUltaUsed = true;
}

bool Stage3_UltaPlay::ConditionsExecuted() {
    const EscortEducationController* education = Education();
    // The death count is compared with one more than the shared bot count: with a count of 1 it
    // must reach 2, so the first bot's death alone does not suffice.
    if (!education || education->GetBotDeathCount() < BotsInStage() + 1 || !_isUltaUsed) return false;
    const Effects::Ulta::UltaController* ulta = _playerUlta.Get();
    // A running ulta holds the stage until it ends.
    if (ulta && ulta->IsUsingNow()) return false;
    playerChosen.Disconnect();
    return true;
}

void Stage3_UltaPlay::ForciblyComplete() {
    if (Effects::Ulta::UltaButtonController* button = _ultaButtonController.Get())
        button->SetUltaButtonActive(true);
    if (Battle::KrabController* crab = Battle::KrabController::Instance()) crab->ShowKrab();
}

// ---- the crab ----

void Stage4_KrabForward::Start() {
    _messages = Texts(_messages);
}

void Stage4_KrabForward::StartStageInternal() {
    Ads::AnalyticsEvents::TutorialBattleStep4();
    Speak(_messages);
    EscortEducationController* education = Education();
    Battle::KrabController* crab = education ? education->KrabControl.Get() : nullptr;
    // A crab already starting to move is left alone. Otherwise it is shown first and then
    // permitted to start; the stage completes once it actually moves.
    if (crab && !crab->IsMoveStarting()) {
        crab->ShowKrab();
        crab->IsPermissionStart = true;
    }
}

bool Stage4_KrabForward::ConditionsExecuted() {
    const EscortEducationController* education = Education();
    const Battle::KrabController* crab = education ? education->KrabControl.Get() : nullptr;
    return crab && crab->IsMove();
}

// ---- the castle ----

void Stage5_StormCastle::StartStageInternal() {
    SetBotsInStage(1);
    // The keys stay untouched and the translations go to a separate field, so starting again looks
    // them up correctly.
    _texts = Texts(_messagesCrab);
    Speak(_texts);
}

void Stage5_StormCastle::UpdateStageInternal() {
    if (_isBotSpawned || !GuideGone()) return;
    // The flag is set before spawning, so the bots come once, in the first update after the guide
    // is gone.
    _isBotSpawned = true;
    for (int i = 0; i < BotsInStage(); ++i) GenerateBot();
}

bool Stage5_StormCastle::ConditionsExecuted() {
    const EscortEducationController* education = Education();
    const Battle::KrabController* crab = education ? education->KrabControl.Get() : nullptr;
    // The stage ends when the crab is no longer active. A missing crab also counts as done, unlike
    // in the previous stage, where it blocks completion.
    return !crab || !crab->IsActiveAndEnabled();
}

}  // namespace Quornix::Education
