#pragma once
#include <memory>

#include "effects/ultas/UltaParameters.h"
#include "foundation/audio/AudioClipNames.h"
#include "foundation/audio/AudioClipTypeEnum.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Heroes {
class AbstractAnimationController;
class CharacterAnimatorController;
class HeroGlobalDataComponent;
class PlayerDamageHandler;
class PlayerLogicRoot;
class SkinController;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects::Ulta {

class UltaMethodsAbstract;
enum class UltaSettingsType : std::uint8_t;

// A hero's ulta: the score, the request through the hero's action resolver, the start on every client,
// the settings held while it works, its sounds and special object, the forced end, and the hand-over of
// the per-frame work to the hero's ulta logic. For the local player's own hero it drives the HUD button
// and keeps the score across deaths.
class UltaController : public Engine::Component, public Heroes::HeroUlta {
public:
    static constexpr float FULL_ULTA_SCORES = 100;
    static constexpr int DefaultUltaPriority = 500;
    static constexpr AudioSystem::ACParams _ultaAudioParams{false, 0.5f, 30, 32};
    // The owner starts the ulta on the others, then on itself.
    static constexpr Net::RpcDecl StartCall{"StartUltaAnimationRPC", Net::RpcSender::ViewOwnerOrMaster};
    // The owner's forced end, acted on by every copy of the hero.
    static constexpr Net::RpcDecl InstantEndCall{"InstantEndUltaRPC", Net::RpcSender::ViewOwnerOrMaster};

    UltaController();
    ~UltaController() override;

    Engine::Event<float> OnUpdateUltaScores;

    bool IsUsingNow() const override { return usingNow; }
    bool IsCanUsed() const { return _currentUltaScores >= FULL_ULTA_SCORES; }
    bool IsMine() const;
    bool HasUlta() const { return _ultaLogic != nullptr; }
    int UltaPriority() const { return ultaPriority; }
    void SetUltaPriority(int value) { ultaPriority = value; }
    float UltaScores() const { return _currentUltaScores; }
    Heroes::SkinController* SkinController() const;
    Heroes::HeroGlobalDataComponent* HeroTeamData() const;
    UltaMethodsAbstract* Logic() const { return _ultaLogic.get(); }
    int CharacterID() const { return _characterID; }
    int CharacterLevel() const { return _characterLevel; }

    // Requests the ulta through the hero's resolver; the score is not looked at.
    void StartUltaAnimation();
    // The resolver has admitted the ulta: starts it on every client. False (nothing started) while the
    // hero is afraid.
    bool UnsafeStartUlta();
    // Owner: ends the ulta on every copy of the hero.
    void InstantEndUlta();
    // The end of the start animation.
    void StartUltaLogicEvent();
    void OccurredStartUlta() { OnUltaWork.Invoke(true); }
    void OccurredEndUlta();

    void SetUltaScores(float value);
    void PlusUltaScore();
    void IncreaseUltaScoreByMurder();
    void SetFullUltaForEducation() { SetUltaScores(FULL_ULTA_SCORES); }
    void InitializeUltaScoresSettings(float scorePerSecond, float scoreMurder) {
        _speedUlta = scorePerSecond;
        _murderUltaScores = scoreMurder;
    }

    // Entries of their own for the score, the kill, the physics step and the sounds; the battle reaches
    // the same work through the frame, the weapon system's kill and the start call.
    void UpdateUltaScore() { PlusUltaScore(); }
    void OnKillEnemy() { IncreaseUltaScoreByMurder(); }
    void FixedUpdateUlta() { FixedUpdate(); }
    void PlayAudioUltaStart();
    // The start clip, then the looped duration clip.
    void StartUltaAudio();
    // Gives the special object back to the pool when one was shown.
    void HideSpecialObject() { ReturnSpecialObject(); }
    // Waits until the logic runs, then ends it with its own forced end.
    Engine::Routine WaitInitAndStop();

    float GetDuration() const;
    Heroes::AbstractAnimationController* GetAnimationController() const;
    void EnableInvulnerable();
    void DisableInvulnerable();
    bool IsItBotLogic() const { return _isBot; }
    static UltaParameters GetUltaParametres(int characterID, int characterLevel);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Init();
    void InitializeUlta();
    void StartUltaAnimationRPC();
    void InstantEndUltaRPC();
    void ActivateUltaPrepareLogic();
    void ShowSpecialObject();
    void ApplyUltaLogicSettings();
    void StopUsingUlta();
    void RevertUltaLogicSettings();
    void DeathHandler();
    void EndUltaOnEndRound();
    // Death and round end: the ulta's own end, then the controller's.
    void EndWithOwnEnd();
    void ReturnSpecialObject();
    bool IsOwnPlayerHero() const { return IsMine() && !_isBot; }
    bool PlayAudioUlta(AudioSystem::AudioClipTypeEnum kind, Engine::AudioSource*& source);
    // The duration clip, looped, kept to be stopped at the end.
    void PlayAudioUltaDuration();

    int ultaPriority = DefaultUltaPriority;
    bool usingNow = false;
    bool initialised = false;
    // From the start call until the start animation ends (or the ulta is ended first).
    bool startPending = false;
    Engine::Ref<Heroes::PlayerLogicRoot> plr;
    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::PlayerDamageHandler> _damageHandler;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
    Engine::Ref<Heroes::CharacterAnimatorController> _animatorController;
    int _characterID = 0;
    int _characterLevel = 0;
    bool _isBot = false;
    float _currentUltaScores = 0;
    float _speedUlta = 0;
    float _murderUltaScores = 0;
    Engine::Ref<Engine::GameObject> _specialObject;
    bool _isHaveSpecialObject = false;
    AudioSystem::AudioClipNames _ultaAudioClips;
    std::unique_ptr<UltaMethodsAbstract> _ultaLogic;
    bool _isForceEnding = false;
    Engine::Ref<Engine::AudioSource> _audioUltaDuration;
    Engine::Connection buttonClick, animationEnd, roundEnd, killed, death;
};

}  // namespace Quornix::Effects::Ulta
