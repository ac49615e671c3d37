/*
 * Runs a hero's ulta from charging to its end. A request goes through the action resolver to
 * UnsafeStartUlta, which starts the clip on every copy; the clip's end calls StartUltaLogicEvent,
 * and from then on Update hands each frame to the ulta logic. startPending marks the clip phase
 * and usingNow the working phase, and the end paths branch on these two. Whatever the phase, an
 * end passes through OccurredEndUlta, which reports it and reverts the settings. The score charges
 * while the logic is not working and returns to zero with each start.
 */
#include "effects/ultas/UltaController.h"

#include <algorithm>
#include <variant>

#include "effects/actions/BlackBox.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "effects/ultas/UltaAction.h"
#include "effects/ultas/UltaAssigner.h"
#include "effects/ultas/UltaButtonController.h"
#include "effects/ultas/UltaMethodsAbstract.h"
#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "heroes/BattleHud.h"
#include "heroes/BattleRoster.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Effects::Ulta {

using AudioSystem::AudioClipTypeEnum;

// Defined here and not in the header, because the unique_ptr to the logic needs the complete
// UltaMethodsAbstract, which the header only declares.
UltaController::UltaController() = default;
UltaController::~UltaController() = default;

// False until Start has stored the view, and for a hero without one.
bool UltaController::IsMine() const {
    auto* view = _networkView.Get();
    return view && view->IsMine();
}

Heroes::SkinController* UltaController::SkinController() const {
    return GetComponent<Heroes::SkinController>();
}

Heroes::HeroGlobalDataComponent* UltaController::HeroTeamData() const {
    return GetComponent<Heroes::HeroGlobalDataComponent>();
}

Heroes::AbstractAnimationController* UltaController::GetAnimationController() const {
    auto* skin = SkinController();
    return skin ? skin->AnimationController() : nullptr;
}

float UltaController::GetDuration() const {
    return _ultaLogic ? _ultaLogic->currentParameters.duration : 0;
}

// The component references come first because Init and InitializeUlta use them. The remote calls
// can be registered before the logic exists, since both handlers return without it.
void UltaController::Start() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    _damageHandler.Reset(GetComponent<Heroes::PlayerDamageHandler>());
    _weaponSystem.Reset(GetComponent<Heroes::WeaponSystem>());
    if (auto* view = _networkView.Get()) {
        view->On(this, StartCall, [this] { StartUltaAnimationRPC(); });
        view->On(this, InstantEndCall, [this] { InstantEndUltaRPC(); });
    }
    Init();
}

void UltaController::Init() {
    auto* view = _networkView.Get();
    if (!view) return;
    // Without a hero's data (the view says why) there is no ulta.
    const auto data = Heroes::PlayerInstantData::Of(*view);
    if (!data) return;
    _characterID = data->CharacterID;
    _characterLevel = data->CharacterLevel;
    _isBot = data->IsBot();
    plr.Reset(GetComponent<Heroes::PlayerLogicRoot>());
    // Must follow the assignment of _isBot, which IsOwnPlayerHero reads. The button is connected
    // before InitializeUlta so that it receives the first score raised there.
    if (IsOwnPlayerHero()) {
        if (auto* hud = Heroes::BattleHud::Current()) {
            if (auto* object = hud->UltaButtonObject())
                if (auto* button = object->GetComponent<UltaButtonController>())
                    button->Init(FULL_ULTA_SCORES, OnUpdateUltaScores);
            hud->SetUltaButtonEnable(true);
            buttonClick = hud->OnUltaStartButtonClick.Connect([this] { StartUltaAnimation(); });
        }
    }
    InitializeUlta();
    initialised = true;
}

// Without a backend record the parameters are defaults, yet the id, level and weapon are still
// filled in, so a hero with a table row gets its logic in any case.
UltaParameters UltaController::GetUltaParametres(int characterID, int characterLevel) {
    auto parameters = UltaAssigner::GetUltaParametres(characterID, characterLevel).value_or(UltaParameters{});
    parameters.characterID = characterID;
    parameters.weaponLevel = characterLevel;
    parameters.weaponID = UltaAssigner::GetUltaWeaponByType(characterID);
    return parameters;
}

void UltaController::InitializeUlta() {
    const auto factory = UltaAssigner::GetUltaByCharID(_characterID);
    if (!factory) return;
    auto parameters = GetUltaParametres(_characterID, _characterLevel);
    // Reads the two score rates before the parameters are moved into the logic on the next line.
    InitializeUltaScoresSettings(parameters.scorePerSecond, parameters.scoreMurder);
    _ultaLogic = factory(*this, std::move(parameters));
    // Brings back the score that DeathHandler saved in the HUD and raises it, which also refreshes
    // the button.
    if (IsOwnPlayerHero())
        if (auto* hud = Heroes::BattleHud::Current()) SetUltaScores(hud->GetUltaScore());
    _ultaAudioClips = UltaAssigner::GetAudioForUlta(_characterID).value_or(AudioSystem::AudioClipNames{});
    // The cast gives null for another kind of animation controller, and then no clip end is
    // connected here.
    _animatorController.Reset(dynamic_cast<Heroes::CharacterAnimatorController*>(GetAnimationController()));
    if (auto* animation = _animatorController.Get())
        animationEnd = animation->OnUltaStartAnimationEnd.Connect([this] { StartUltaLogicEvent(); });
    if (auto* roster = Heroes::BattleRoster::Current())
        roundEnd = roster->OnEndRound.Connect([this] { EndUltaOnEndRound(); });
    // Both arguments are ignored: each kill the weapon system reports is worth the same score.
    if (auto* weapons = _weaponSystem.Get())
        killed = weapons->Killed.Connect(
            [this](const Heroes::HeroGlobalData&, int) { IncreaseUltaScoreByMurder(); });
    if (auto* handler = _damageHandler.Get())
        death = handler->OnDeath.Connect([this](const Heroes::HeroGlobalData&) { DeathHandler(); });
}

// A dead hero neither charges nor advances its logic, which is why EndWithOwnEnd has to finish the
// ulta itself. During the start clip usingNow is still false, so charging already goes on from
// zero.
void UltaController::Update() {
    if (!_ultaLogic) return;
    if (auto* handler = _damageHandler.Get(); handler && handler->IsDead()) return;
    if (usingNow)
        _ultaLogic->UpdateUltaState();
    else
        PlusUltaScore();
}

// Unlike Update, this runs whether or not the ulta is working and also for a dead hero, so the
// logic has to check its own state.
void UltaController::FixedUpdate() {
    if (_ultaLogic) _ultaLogic->FixedUpdateUltaState();
}

// The handlers capture this controller, so they are cut before the logic they reach is destroyed.
void UltaController::OnDestroy() {
    buttonClick.Disconnect();
    animationEnd.Disconnect();
    roundEnd.Disconnect();
    killed.Disconnect();
    death.Disconnect();
    _ultaLogic.reset();
}

// ---- Requests and remote calls

void UltaController::StartUltaAnimation() {
    if (auto* resolver = GetComponent<BlackBox>())
        resolver->Add(std::make_shared<ActionResolver::UltaAction>(ultaPriority));
}

// Called by UltaAction when it is enabled; false makes that action finish at once, as no end event
// would come. The call goes to the others only, and this copy then starts directly, without
// waiting for the network.
bool UltaController::UnsafeStartUlta() {
    if (!_ultaLogic) return false;
    if (auto* root = plr.Get(); root && root->IsFear()) return false;
    if (auto* view = _networkView.Get()) view->Send(StartCall, Net::RpcTarget::Others);
    StartUltaAnimationRPC();
    return true;
}

// Runs on each copy of the hero. It only opens the clip phase; the logic starts when the clip
// ends.
void UltaController::StartUltaAnimationRPC() {
    if (!_ultaLogic) return;
    startPending = true;
    // A forced end played "Idle" over the last start clip, whose end event so never came: this start's
    // clip is the one whose end now counts.
    _isForceEnding = false;
    ActivateUltaPrepareLogic();
    // The score is spent at the start and not at the end, so an ulta broken off during its clip is
    // not refunded.
    SetUltaScores(0);
    if (auto* animation = GetAnimationController()) animation->OnStartUlta();
}

void UltaController::InstantEndUlta() {
    // The owner ends the ulta on every copy; the others wait for its call.
    if (!IsMine()) return;
    // The target includes the sender, so the owner's copy ends through InstantEndUltaRPC like the
    // others.
    if (auto* view = _networkView.Get()) view->Send(InstantEndCall, Net::RpcTarget::All);
}

void UltaController::InstantEndUltaRPC() {
    if (!_ultaLogic) return;
    if (!usingNow) {
        // Only an ulta whose start animation plays can be started to be ended: its logic starts now (with
        // its effects on the targets) and is ended below, in the same call.
        if (!startPending) return;
        // Gets past the check of _isForceEnding, because the start call cleared that flag and it
        // is set again only below, when startPending is already false.
        StartUltaLogicEvent();
        // Must come after the call above: set earlier, the flag would make StartUltaLogicEvent
        // return without starting the logic. From here it swallows one late clip end.
        _isForceEnding = true;
        if (auto* animation = _animatorController.Get()) {
            animation->InstantStopUlta();
            if (animation->animator) animation->animator->Play("Idle");
        }
    }
    _ultaLogic->InstantUltaEnd();
}

// ---- Phases

void UltaController::ActivateUltaPrepareLogic() {
    // Takes the weapon and the running away for the length of the clip. ApplyUltaLogicSettings
    // gives the running back when the logic starts; EndUltaOnEndRound gives both back when the
    // round ends first.
    PlayAudioUltaStart();
    if (auto* weapons = _weaponSystem.Get()) weapons->HideWeapon();
    if (auto* root = plr.Get()) {
        root->SetIsCanRun(false);
        root->alwaysRun = false;
    }
    ShowSpecialObject();
}

// Heroes whose row names no object leave here. The object comes from the pool and must go back
// through ReturnSpecialObject.
void UltaController::ShowSpecialObject() {
    const auto special = UltaAssigner::GetPrepareUltaObject(_characterID);
    if (special.IsEmpty()) return;
    _isHaveSpecialObject = true;
    auto* object = Foundation::LocalObjectPool::GetObjectFromPool(special.objectName);
    _specialObject.Reset(object);
    if (!object) return;
    auto* skin = SkinController();
    auto* points = skin ? skin->FixedBodyPoints() : nullptr;
    Engine::Transform* place = nullptr;
    if (points)
        place = special.instancePlace == UltaAssigner::PlayerPart::rightHand ? points->rightHandBone.Get()
                                                                             : points->head.Get();
    // Without a skin or the wanted bone, the object hangs on the hero itself.
    if (!place) place = transform();
    object->transform()->SetParent(place, false);
    object->transform()->SetLocalPosition({0, 0, 0});
    object->transform()->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
}

// Reached from the clip's end and from a forced end. It passes only once for each start, since
// startPending is cleared on the way.
void UltaController::StartUltaLogicEvent() {
    if (_isForceEnding) {
        _isForceEnding = false;
        return;
    }
    // An animation end with no start waiting (the ulta was ended by death or round end) starts nothing.
    if (!_ultaLogic || !startPending) return;
    startPending = false;
    PlayAudioUltaDuration();
    if (usingNow) return;
    // Set before the logic starts: if the logic ends within that very call, StopUsingUlta finds
    // usingNow true and reverts the settings.
    usingNow = true;
    ApplyUltaLogicSettings();
    _ultaLogic->StartUltaTransition();
}

// Applies the settings the logic listed. The weapon is still hidden from the clip, so it reappears
// only if one of them shows or changes it. A skin needs a string value and a weapon an int; a
// value of another type is passed over.
void UltaController::ApplyUltaLogicSettings() {
    if (auto* root = plr.Get()) root->SetIsCanRun(true);
    auto* weapons = _weaponSystem.Get();
    auto* skin = SkinController();
    for (const auto& [key, value] : _ultaLogic->specificUltaSettings) {
        switch (key) {
            case UltaSettingsType::IsAlwaysRun:
                if (auto* root = plr.Get()) root->alwaysRun = true;
                break;
            case UltaSettingsType::IsHideWeaponDuringUlta:
                if (weapons) weapons->HideWeapon();
                break;
            case UltaSettingsType::IsReplaceSkin:
                if (skin && std::holds_alternative<std::string>(value))
                    skin->ReplaceSkin(std::get<std::string>(value));
                break;
            case UltaSettingsType::IsDefaultWeapon:
                if (weapons) weapons->ShowWeapon();
                break;
            case UltaSettingsType::IsChangeWeapon:
                // The value is the weapon's id; the weapon gets the hero's level.
                if (weapons && std::holds_alternative<int>(value))
                    weapons->ChangeWeapon(std::get<int>(value), _characterLevel);
                break;
        }
    }
}

// Mirrors ApplyUltaLogicSettings case by case, so a new setting needs an entry in both. It reads
// the logic unchecked, which holds because usingNow is set only when a logic exists.
void UltaController::RevertUltaLogicSettings() {
    auto* weapons = _weaponSystem.Get();
    auto* skin = SkinController();
    for (const auto& [key, value] : _ultaLogic->specificUltaSettings) {
        switch (key) {
            case UltaSettingsType::IsAlwaysRun:
                if (auto* root = plr.Get()) root->alwaysRun = false;
                break;
            case UltaSettingsType::IsHideWeaponDuringUlta:
                if (weapons) weapons->ShowWeapon();
                break;
            case UltaSettingsType::IsReplaceSkin:
                if (skin) skin->ReturnDefaultSkin();
                break;
            // Needs no undoing: the weapon it showed is the hero's own.
            case UltaSettingsType::IsDefaultWeapon:
                break;
            case UltaSettingsType::IsChangeWeapon:
                if (weapons) weapons->ReturnDefaultWeapon();
                break;
        }
    }
    // Shown whatever the settings were, as the start clip hid the weapon even for an ulta without
    // weapon settings.
    if (weapons) weapons->ShowWeapon();
}

// Called for an ulta in either phase, and also when none is running; the event is raised in all
// these cases.
void UltaController::OccurredEndUlta() {
    // A start still waiting for its animation does not begin after the ulta's end (death, round end).
    if (startPending && !usingNow) {
        startPending = false;
        ReturnSpecialObject();
    }
    // Raised while usingNow may still be true. UltaAction only notes the end here and counts as
    // finished once StopUsingUlta has cleared the flag.
    OnUltaWork.Invoke(false);
    StopUsingUlta();
}

// The check makes repeated ends harmless: settings are reverted once for each working phase.
void UltaController::StopUsingUlta() {
    if (!usingNow) return;
    RevertUltaLogicSettings();
    usingNow = false;
    if (auto* source = _audioUltaDuration.Get()) source->Stop();
    _audioUltaDuration.Reset();
    ReturnSpecialObject();
}

// The cleared reference keeps a second call from giving the same object back to the pool twice.
void UltaController::ReturnSpecialObject() {
    if (!_isHaveSpecialObject) return;
    if (auto* object = _specialObject.Get()) Foundation::LocalObjectPool::PushBackObject(object);
    _specialObject.Reset();
}

// Saves the score for the hero's next life, then cuts the button and the kills so that a dead hero
// can neither request an ulta nor gain score.
void UltaController::DeathHandler() {
    if (IsOwnPlayerHero()) {
        if (auto* hud = Heroes::BattleHud::Current()) {
            hud->SaveUltaScores(_currentUltaScores);
            hud->SetUltaButtonEnable(false);
        }
        buttonClick.Disconnect();
    }
    killed.Disconnect();
    EndWithOwnEnd();
}

void UltaController::EndUltaOnEndRound() {
    // The hero lives on: what a start still in its clip took away comes back, as the clip's end will not
    // start the logic that would give it back.
    if (startPending && !usingNow) {
        // Has to happen before EndWithOwnEnd, because OccurredEndUlta clears the startPending that
        // this branch depends on.
        if (auto* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
        if (auto* root = plr.Get()) root->SetIsCanRun(true);
        if (auto* animation = _animatorController.Get()) animation->InstantStopUlta();
    }
    EndWithOwnEnd();
}

void UltaController::EndWithOwnEnd() {
    // The logic's own end takes back what it changed on the hero (speed, cloak, invulnerability); the
    // frame that would finish it does not come for a dead hero, so it is finished here.
    if (usingNow && _ultaLogic) {
        _ultaLogic->InstantUltaEnd();
        // InstantUltaEnd can leave the logic in its completed state with the end not yet reported;
        // one more update lets it do so.
        if (usingNow && _ultaLogic->CurrentUltaState == UltaAbstract::UltaState::us5_StatesComplete)
            _ultaLogic->UpdateUltaState();
        // The logic has already reported its end, so a second OccurredEndUlta would only raise the
        // event again.
        if (!usingNow) return;
    }
    OccurredEndUlta();
}

// ---- Score

void UltaController::SetUltaScores(float value) {
    // The score stays within 0 and 100: a kill worth 10 at a score of 95 gives 100. The event is
    // raised even when the value has not changed.
    _currentUltaScores = std::clamp(value, 0.0f, FULL_ULTA_SCORES);
    OnUpdateUltaScores.Invoke(_currentUltaScores);
}

// With a rate of 2 per second, a frame of 0.02 seconds adds 0.04. At a full score nothing is set,
// so the event is not raised each frame.
void UltaController::PlusUltaScore() {
    if (_currentUltaScores < FULL_ULTA_SCORES)
        SetUltaScores(_currentUltaScores + _speedUlta * static_cast<float>(Engine::Time::DeltaTime()));
}

// Kills also count while the ulta works, when the charging over time rests.
void UltaController::IncreaseUltaScoreByMurder() {
    if (_ultaLogic) SetUltaScores(_currentUltaScores + _murderUltaScores);
}

// ---- Sound and protection

bool UltaController::PlayAudioUlta(AudioClipTypeEnum kind, Engine::AudioSource*& source) {
    // Cleared first, so a caller gets null and not an old source when nothing can be played.
    source = nullptr;
    auto* audio = AudioSystem::AudioController::Instance();
    auto* root = plr.Get();
    if (!audio || !root || !_ultaAudioClips.GetAudioClip(kind)) return false;
    return audio->PlayAudioClipNamesInRandom(false, kind, _ultaAudioClips, root->PlayerAudioSource,
                                             _ultaAudioParams, source);
}

// The source is dropped, so the end of the ulta does not stop this clip.
void UltaController::PlayAudioUltaStart() {
    Engine::AudioSource* source = nullptr;
    PlayAudioUlta(AudioClipTypeEnum::UltaStart, source);
}

void UltaController::StartUltaAudio() {
    PlayAudioUltaStart();
    PlayAudioUltaDuration();
}

void UltaController::PlayAudioUltaDuration() {
    Engine::AudioSource* source = nullptr;
    if (PlayAudioUlta(AudioClipTypeEnum::UltaDuration, source) && source) {
        // The clip repeats until StopUsingUlta stops it, which is what the stored reference is
        // for.
        source->loop = true;
        _audioUltaDuration.Reset(source);
    }
}

// Checks once per frame and has no time limit: if the logic never starts, the routine keeps
// waiting.
Engine::Routine UltaController::WaitInitAndStop() {
    while (!usingNow) co_await Engine::NextFrame{};
    if (_ultaLogic) _ultaLogic->InstantUltaEnd();
}

// Covers damage and temporary effects separately, and DisableInvulnerable has to lift both. The
// components are looked up on each call, so neither method depends on Start having run.
void UltaController::EnableInvulnerable() {
    if (auto* handler = GetComponent<Heroes::PlayerDamageHandler>()) handler->EnableInvulnerable();
    if (auto* effects = GetComponent<Core::TemporaryEffectHandler>()) effects->SetResisteAllEffects(true);
}

void UltaController::DisableInvulnerable() {
    if (auto* handler = GetComponent<Heroes::PlayerDamageHandler>()) handler->DisableInvulnerable();
    if (auto* effects = GetComponent<Core::TemporaryEffectHandler>()) effects->SetResisteAllEffects(false);
}

}  // namespace Quornix::Effects::Ulta
