/*
 * Maps named actions of a hero onto parameters of its animator. Each action goes through Float,
 * Bool or Trigger, which look the parameter's text up by its enum value and do nothing without an
 * animator. Flags such as run or stun last until they are set again, while triggers are single
 * requests. Besides the animator, the class keeps only the combo step, its time and whether the
 * weapon is a melee one.
 */
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "heroes/AbstractAnimationController.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Heroes {

// The values are indexes into ParameterNames, from 0 for forwardAxis to 23 for dance. A new
// parameter needs its name at the same place in that array, or every later one drives the wrong
// animator parameter.
enum class AnimatorParameter {
    forwardAxis = 0,
    sideAxis,
    weaponType,
    meleeAttackType,
    run,
    fear,
    death,
    deathType,
    attackStart,
    victory,
    defeat,
    swim,
    catapultStart,
    catapultStop,
    catapultType,
    menuAction,
    stun,
    startUlta,
    ultaType,
    attackSpeed,
    helloCharacter,
    helloWeapon,
    helloCharacterType,
    dance
};

// The hero skins' animation driver: sets the state machine's parameters by name.
class CharacterAnimatorController : public AbstractAnimationController {
public:
    // In seconds, and exclusive: ComboEvent continues a combo only when the gap is below this.
    static constexpr int MAX_COMBO_DELAY = 3;
    static constexpr int MAX_COMBO_COUNT = 2;
    // The size is fixed at 24. A missing name would still compile and leave an empty text at the
    // end, so the size, the names and the enum have to change together.
    static constexpr std::array<std::string_view, 24> ParameterNames = {"forwardAxis",
                                                                        "sideAxis",
                                                                        "weaponType",
                                                                        "meleeAttackType",
                                                                        "run",
                                                                        "fear",
                                                                        "death",
                                                                        "deathType",
                                                                        "attackStart",
                                                                        "victory",
                                                                        "defeat",
                                                                        "swim",
                                                                        "catapultStart",
                                                                        "catapultStop",
                                                                        "catapultType",
                                                                        "menuAction",
                                                                        "stun",
                                                                        "startUlta",
                                                                        "ultaType",
                                                                        "attackSpeed",
                                                                        "helloCharacter",
                                                                        "helloWeapon",
                                                                        "helloCharacterType",
                                                                        "dance"};
    // There is no range check; a number cast to the enum from outside 0 to 23 would read past the
    // array.
    static std::string_view Name(AnimatorParameter p) { return ParameterNames[static_cast<std::size_t>(p)]; }
    // The greeting of a character with a skin; -1 for one without.
    static int HelloIdOf(int characterId);
    // Which ulta animation a character plays: the ultas' assignment table, set where the ultas are wired;
    // 0 without it.
    static void SetUltaAnimationSource(std::function<float(int)> source);
    static float UltaAnimationOf(int characterId);
    // max(1, 0.5 / rate of fire); a rate of 0 or less counts as 1 s.
    static float AttackSpeedFor(float fireRate);

    // Raised by StartUltaEvent, after startUlta is cleared. InstantStopUlta does not raise it, so
    // a listener waiting for the end hears nothing after an instant stop.
    Engine::Event<> OnUltaStartAnimationEnd;

    void Init(int characterId, int weaponId) override;
    // Sets grip, attack speed and the melee flag together from the weapon's row, so that
    // StartAttack treats the combo step in line with the weapon shown.
    void SetWeapon(int weaponId);
    // The x part drives forwardAxis and the y part sideAxis; a zero vector clears both and ends
    // the run.
    void SetRun(const Engine::Vector2& direction) override;
    // False only withdraws a pending attack trigger.
    void StartAttack(bool started) override;
    void ComboEvent(int nextIndex);
    void StartFlight() override;
    // The trigger may stay pending if the state machine does not take it, which is why StartFlight
    // resets it.
    void EndFlight() override { Trigger(AnimatorParameter::catapultStop); }
    void Swim() override { Trigger(AnimatorParameter::swim); }
    void Death(float deathType) override;
    void SetFear(bool value) override { Bool(AnimatorParameter::fear, value); }
    void SetEndRound(bool victory) override {
        Trigger(victory ? AnimatorParameter::victory : AnimatorParameter::defeat);
    }
    // The skin's ulta start clip, when it has one, ends with "StartUltaEvent".
    static constexpr const char* UltaStartState = "UltaStart";
    // A skin without the state only gets the flag, which then stays set until StartUltaEvent or
    // InstantStopUlta clears it.
    void OnStartUlta() override {
        Bool(AnimatorParameter::startUlta, true);
        if (animator && animator->HasState(UltaStartState)) animator->Play(UltaStartState);
    }
    void StartUltaEvent();
    void InstantStopUlta() { Bool(AnimatorParameter::startUlta, false); }
    void SetStun(bool value) { Bool(AnimatorParameter::stun, value); }
    void SetDance(bool value) { Bool(AnimatorParameter::dance, value); }
    // Overwrites the greeting number that Init stored, so it can play the greeting of another
    // character than the hero's own.
    void CharacterSayHello(int characterId);
    // Also switches to the given weapon's settings through SetWeapon, and they remain after the
    // greeting.
    void WeaponHello(int weaponId);
    void MakeMenuAction() { Trigger(AnimatorParameter::menuAction); }
    // Handles the combo and ulta messages here and passes other names to the base class, which
    // knows "StartAttackEvent".
    bool OnMessage(std::string_view name, const std::any& argument) override;

    int CurrentComboIndex() const { return comboIndex; }

private:
    // A value sent while there is no animator is lost, not stored for later, so Init has to come
    // after the animator is set.
    void Float(AnimatorParameter p, float v) {
        if (animator) animator->SetFloat(Name(p), v);
    }
    void Bool(AnimatorParameter p, bool v) {
        if (animator) animator->SetBool(Name(p), v);
    }
    void Trigger(AnimatorParameter p) {
        if (animator) animator->SetTrigger(Name(p));
    }

    // Stays -1 until the first ComboEvent, and a melee attack before that passes -1 on as its
    // type.
    int comboIndex = -1;
    std::int64_t lastComboTime = 0;
    bool meleeLogic = false;
};

}  // namespace Quornix::Heroes
