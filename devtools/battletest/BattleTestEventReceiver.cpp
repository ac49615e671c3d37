/*
 * Links one hero to the buttons of the test panel. Init stores the hero's parts, the panel and
 * whether the hero is a bot; Start then connects one handler to each panel event, and OnDestroy
 * disconnects them. Every receiver hears every command, so each handler first checks the bot flag
 * and drops commands meant for the other kind. Parts are held as references and looked up again at
 * each use, so a command for a missing part does nothing.
 */
#include "devtools/battletest/BattleTestEventReceiver.h"

#include "devtools/battletest/TestBattlePanel.h"
#include "effects/ultas/UltaController.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/ImmediateGui.h"

namespace Quornix::DevTools {

void BattleTestEventReceiver::Init(bool isBotLogic) {
    _isBotLogic = isBotLogic;
    _damageHandler.Reset(GetComponent<Heroes::PlayerDamageHandler>());
    // The ulta controller and the weapon system are searched for among the children too, unlike
    // the damage handler, which is taken from the hero's own object.
    _ultaController.Reset(GetComponentInChildren<Effects::Ulta::UltaController>(true));
    _weaponSystem.Reset(GetComponentInChildren<Heroes::WeaponSystem>(true));
    _testPanel.Reset(TestBattlePanel::Find());
}

void BattleTestEventReceiver::Start() {
    TestBattlePanel* panel = _testPanel.Get();
    if (!panel) {
        Engine::Log::Error("[BattleTest] The battle interface has no test panel: the hero hears no commands");
        return;
    }
    hit = panel->HittedClick.Connect([this] { HitMe(); });
    kill = panel->SuicidedClick.Connect([this] { KillMe(); });
    ulta = panel->UltaClicked.Connect([this] { StartUlta(); });
    weapon = panel->ChangeWeaponClicked.Connect([this](int id) { ChangeWeapon(id); });
    botWeapon = panel->ChangeBotWeaponClicked.Connect([this](int id) { ChangeBotWeapon(id); });
}

void BattleTestEventReceiver::OnDestroy() {
    // The handlers capture this, so a connection left open would let a later press call into a
    // destroyed receiver.
    for (Engine::Connection* c : {&hit, &kill, &ulta, &weapon, &botWeapon}) c->Disconnect();
}

void BattleTestEventReceiver::Update() {
    UI::ImmediateGui& gui = UI::ImmediateGui::Current();
    const float w = static_cast<float>(gui.screenWidth);
    const float h = static_cast<float>(gui.screenHeight);
    // The area's corner at the right edge, a fifth down; the button fills its top.
    const Engine::Rect area{w - w * 0.125f, h / 5, w * 0.125f, h / 6};
    // On a 1600 by 800 screen the area starts at x 1400, y 160 and is 200 wide and about 133 high;
    // the button takes the top 100 of it.
    const Engine::Rect button{area.x, area.y, w * 0.125f, h * 0.125f};
    if (gui.Button(button, UltaButtonLabel))
        if (TestBattlePanel* panel = _testPanel.Get()) panel->StartUltaForAll();
}

// Goes through the normal damage call with an empty attacker, so no hero is named as the source of
// the hit.
void BattleTestEventReceiver::HitMe() {
    if (_isBotLogic) return;
    if (Heroes::PlayerDamageHandler* health = _damageHandler.Get())
        health->Damage(HIT_ME_DAMAGE, TestWeaponId, Heroes::HeroGlobalData::Empty());
}

void BattleTestEventReceiver::KillMe() {
    if (_isBotLogic) return;
    Heroes::PlayerDamageHandler* health = _damageHandler.Get();
    if (!health) return;
    // Only a hero's owner decides its death, and its death call is its own: another player's hero gets a
    // hit no health survives, on which its owner dies by the same weapon with no attacker.
    const auto* view = GetComponent<Net::NetworkView>();
    // A hero without a network view is treated as owned here and dies directly.
    if (!view || view->IsMine())
        health->SafeDeath(TestWeaponId, Heroes::HeroGlobalData::Empty());
    else
        health->Damage(LethalDamage, TestWeaponId, Heroes::HeroGlobalData::Empty());
}

// Bots only, the reverse of the filter in HitMe and KillMe.
void BattleTestEventReceiver::StartUlta() {
    if (!_isBotLogic) return;
    if (Effects::Ulta::UltaController* controller = _ultaController.Get()) controller->StartUltaAnimation();
}

void BattleTestEventReceiver::ChangeWeapon(int weaponId) {
    if (_isBotLogic) return;
    if (Heroes::WeaponSystem* weapons = _weaponSystem.Get()) weapons->ChangeWeapon(weaponId, 0);
}

// Does the same as ChangeWeapon with the filter reversed, which lets the panel arm bots and
// players separately.
void BattleTestEventReceiver::ChangeBotWeapon(int weaponId) {
    if (!_isBotLogic) return;
    if (Heroes::WeaponSystem* weapons = _weaponSystem.Get()) weapons->ChangeWeapon(weaponId, 0);
}

}  // namespace Quornix::DevTools
