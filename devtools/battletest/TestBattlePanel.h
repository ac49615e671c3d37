#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "battle/ui/TestPanelBase.h"
#include "devtools/battletest/BattleTestTypes.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class InputField;
}

namespace Quornix::DevTools {

// The sandbox's test panel in the battle interface: spawns test bots for the chosen side and sends the
// test commands every hero's receiver on the master client listens to. Hides itself outside the battle
// test.
class TestBattlePanel : public Battle::TestPanelBase {
public:
    Engine::Event<> HittedClick;
    Engine::Event<> SuicidedClick;
    Engine::Event<> UltaClicked;
    Engine::Event<int> ChangeWeaponClicked;
    Engine::Event<int> ChangeBotWeaponClicked;

    Engine::Ref<UI::InputField> _inputWeaponID;
    // Not read: the factory keeps the next bots' values.
    float _hitValue = 0;
    float _speedValue = 0;

    // The scene's panel, when the interface holds one of this kind.
    static TestBattlePanel* Find();
    // Builds the panel's fields and buttons on its object (the interface's cheat panel).
    static TestBattlePanel* AddTo(Engine::GameObject& cheatPanel);

    int CurrentTeamTab() const { return _currentTeamTab; }

    void OnSpawnStayBotClick(int index);
    void OnSpawnRunBotClick(int index);
    void OnSpecialBotClick();
    void OnGroupFirstClick();
    void OnGroupSecondClick();
    void OnTeamTabClick() { SwitchTeam(); }
    void SwitchTeam() { _currentTeamTab = _currentTeamTab == 1 ? 2 : 1; }
    void OnHitMeClick() { HitMe(); }
    void HitMe() { Raise(HittedClick); }
    void OnSuicideClick() { Suicide(); }
    void Suicide() { Raise(SuicidedClick); }
    void OnButtonUltaBotClick() { StartUltaForAll(); }
    void StartUltaForAll() { Raise(UltaClicked); }
    void OnChangeWeaponClick();
    void OnChangeBotWeaponClick();
    void OnHPSubmit(const std::string& text) { ChangeNextBotParameter(TestBattle::BotParams::HP, text); }
    void OnSpeedSubmit(const std::string& text) {
        ChangeNextBotParameter(TestBattle::BotParams::Speed, text);
    }
    void ChangeNextBotParameter(TestBattle::BotParams parameter, const std::string& text);
    // The weapon-id field as a number; none (logged) when it holds none.
    std::optional<int> GetWeaponID() const;

protected:
    void Awake() override;

private:
    static void Raise(Engine::Event<>& event) {
        if (event.HasListeners()) event.Invoke();
    }
    static void Raise(Engine::Event<int>& event, int value) {
        if (event.HasListeners()) event.Invoke(value);
    }

    int _currentTeamTab = 1;
};

// A bot item of the panel; nothing reads its index.
class TestBattlePanelBotItem : public Engine::Component {
public:
    int botIndex = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::DevTools
