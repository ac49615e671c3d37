/*
 * Turns game events into writes to the skin's animation state machine. Init sets the weapon, ulta
 * and greeting values; later calls set flags and fire triggers. Clips answer through OnMessage,
 * which advances the melee combo or ends the ulta start, and the combo step kept there feeds the
 * next StartAttack.
 */
#include "heroes/CharacterAnimatorController.h"

#include <algorithm>

#include "heroes/HeroDataSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Heroes {

bool AbstractAnimationController::OnMessage(std::string_view name, const std::any& argument) {
    if (name == "StartAttackEvent") {
        StartAttackEvent();
        return true;
    }
    return Component::OnMessage(name, argument);
}

int CharacterAnimatorController::HelloIdOf(int characterId) {
    // Cop, Vader, Mario, Batman, Cat, Dator, Kin, Nator, Mouse, Dadpul, Fin, Cthulhu, Iron: the characters
    // with skins, in greeting order.
    constexpr std::array<int, 13> characters = {0, 1, 3, 5, 6, 7, 9, 10, 11, 12, 15, 17, 4};
    // The position in the list is the greeting number: 15 gives 10, 4 gives 12, and 2 gives -1.
    // Inserting an entry would shift the numbers after it.
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i] == characterId) return static_cast<int>(i);
    return -1;
}

float CharacterAnimatorController::AttackSpeedFor(float fireRate) {
    // Written as a negation so that NaN is caught as well.
    if (!(fireRate > 0)) return 1;
    // A rate of 0.25 gives 2; from 0.5 upwards the result stays 1.
    return std::max(1.0f, 0.5f / fireRate);
}

namespace {
struct UltaAnimationSlot {
    std::function<float(int)> source;
};
}  // namespace

void CharacterAnimatorController::SetUltaAnimationSource(std::function<float(int)> source) {
    Engine::AppStatic<UltaAnimationSlot>::Get().source = std::move(source);
}

float CharacterAnimatorController::UltaAnimationOf(int characterId) {
    const auto& source = Engine::AppStatic<UltaAnimationSlot>::Get().source;
    return source ? source(characterId) : 0;
}

void CharacterAnimatorController::Init(int characterId, int weaponId) {
    SetWeapon(weaponId);
    Float(AnimatorParameter::ultaType, UltaAnimationOf(characterId));
    // A character without a greeting falls back to number 0, since -1 is raised to it.
    Float(AnimatorParameter::helloCharacterType, static_cast<float>(std::max(0, HelloIdOf(characterId))));
}

void CharacterAnimatorController::SetWeapon(int weaponId) {
    const auto row = HeroDataSource::Get().Weapon(weaponId);
    Float(AnimatorParameter::weaponType, static_cast<float>(row.grip));
    meleeLogic = row.meleeAttackLogic;
    Float(AnimatorParameter::attackSpeed, AttackSpeedFor(row.fireRate));
}

void CharacterAnimatorController::SetRun(const Engine::Vector2& direction) {
    const bool moving = direction.x != 0 || direction.y != 0;
    Float(AnimatorParameter::forwardAxis, moving ? direction.x : 0);
    Float(AnimatorParameter::sideAxis, moving ? direction.y : 0);
    Bool(AnimatorParameter::run, moving);
}

void CharacterAnimatorController::StartAttack(bool started) {
    if (!started) {
        // Clears a trigger the state machine has not used yet; otherwise an attack could still
        // begin after the stop.
        if (animator) animator->ResetTrigger(Name(AnimatorParameter::attackStart));
        return;
    }
    Trigger(AnimatorParameter::attackStart);
    if (meleeLogic) Float(AnimatorParameter::meleeAttackType, static_cast<float>(comboIndex));
}

void CharacterAnimatorController::ComboEvent(int nextIndex) {
    const std::int64_t now = Engine::Application::Require().GetClock().UnixMilliseconds() / 1000;
    // Times are whole seconds: events stamped 100 and 102 continue the combo, 100 and 103 restart
    // it at 0. The very first event also gives 0, because lastComboTime starts at 0.
    comboIndex = now - lastComboTime < MAX_COMBO_DELAY ? nextIndex : 0;
    lastComboTime = now;
}

void CharacterAnimatorController::StartFlight() {
    // A stop trigger left over from an earlier landing could end the new flight at once.
    if (animator) animator->ResetTrigger(Name(AnimatorParameter::catapultStop));
    Float(AnimatorParameter::catapultType, static_cast<float>(Engine::Random::RangeInt(0, 2)));
    Trigger(AnimatorParameter::catapultStart);
}

void CharacterAnimatorController::Death(float deathType) {
    // The type goes in before the flag, so the death transition finds it already set.
    Float(AnimatorParameter::deathType, deathType);
    Bool(AnimatorParameter::death, true);
}

void CharacterAnimatorController::StartUltaEvent() {
    // The flag is cleared before the listeners run, so one that starts another ulta does not have
    // it undone.
    Bool(AnimatorParameter::startUlta, false);
    OnUltaStartAnimationEnd.Invoke();
}

void CharacterAnimatorController::CharacterSayHello(int characterId) {
    Float(AnimatorParameter::helloCharacterType, static_cast<float>(std::max(0, HelloIdOf(characterId))));
    Trigger(AnimatorParameter::helloCharacter);
}

void CharacterAnimatorController::WeaponHello(int weaponId) {
    SetWeapon(weaponId);
    Trigger(AnimatorParameter::helloWeapon);
}

bool CharacterAnimatorController::OnMessage(std::string_view name, const std::any& argument) {
    if (name == "ComboEvent") {
        // The pointer form of any_cast gives null instead of throwing, so an argument that is not
        // an int changes nothing, yet the message still counts as handled.
        if (const int* index = std::any_cast<int>(&argument)) ComboEvent(*index);
        return true;
    }
    if (name == "StartUltaEvent") {
        StartUltaEvent();
        return true;
    }
    return AbstractAnimationController::OnMessage(name, argument);
}

}  // namespace Quornix::Heroes
