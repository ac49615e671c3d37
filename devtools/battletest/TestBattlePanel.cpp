/*
 * Builds the battle test's control panel in code and turns its presses into bot spawns, next-bot
 * values and test events. AddTo creates the fields and buttons and wires them to the panel's
 * members. Spawn presses go to TestBotFactory with the chosen team tab, and the HP and speed texts
 * go to the same factory, which parses and keeps them. The hit, suicide, ulta and weapon presses
 * only raise the panel's events, so they do nothing unless something has subscribed.
 */
#include "devtools/battletest/TestBattlePanel.h"

#include <charconv>

#include "battle/UIRootGame.h"
#include "battle/net/MultiplayerManager.h"
#include "devtools/battletest/TestBotFactory.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace Quornix::DevTools {

using TestBattle::BotParams;
using TestBattle::TestBotType;

namespace {
// Looked up on each use instead of kept, so without a factory a press ends in one logged error.
TestBotFactory* Factory() {
    TestBotFactory* factory = TestBotFactory::Instance();
    if (!factory) Engine::Log::Error("[BattleTest] The scene has no test bot factory");
    return factory;
}
}  // namespace

// Null both when there is no battle interface and when its test panel is of another kind; the cast
// covers the second case.
TestBattlePanel* TestBattlePanel::Find() {
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    return ui ? dynamic_cast<TestBattlePanel*>(ui->GetTestPanel()) : nullptr;
}

TestBattlePanel* TestBattlePanel::AddTo(Engine::GameObject& cheatPanel) {
    auto* panel = cheatPanel.AddComponent<TestBattlePanel>();
    panel->_inputWeaponID = Foundation::AddChild<UI::InputField>(cheatPanel, "WeaponIdField");
    auto* hp = Foundation::AddChild<UI::InputField>(cheatPanel, "HPField");
    // The handler keeps raw pointers to the panel and the field, so both must live as long as the
    // field can still submit.
    hp->onSubmit.Add([panel, hp] { panel->OnHPSubmit(hp->Value()); });
    auto* speed = Foundation::AddChild<UI::InputField>(cheatPanel, "SpeedField");
    speed->onSubmit.Add([panel, speed] { panel->OnSpeedSubmit(speed->Value()); });
    for (int index = 1; index <= TestBotFactory::Places; ++index) {
        // The index is captured by value, so each button keeps its own place number, 1 to 5, after
        // the loop has moved on.
        Foundation::AddButton(cheatPanel, "StayBot" + std::to_string(index))->onClick.Add([panel, index] {
            panel->OnSpawnStayBotClick(index);
        });
        Foundation::AddButton(cheatPanel, "RunBot" + std::to_string(index))->onClick.Add([panel, index] {
            panel->OnSpawnRunBotClick(index);
        });
    }
    const std::pair<const char*, void (TestBattlePanel::*)()> buttons[] = {
        {"SpecialBot", &TestBattlePanel::OnSpecialBotClick},
        {"GroupFirst", &TestBattlePanel::OnGroupFirstClick},
        {"GroupSecond", &TestBattlePanel::OnGroupSecondClick},
        {"TeamTab", &TestBattlePanel::OnTeamTabClick},
        {"HitMe", &TestBattlePanel::OnHitMeClick},
        {"Suicide", &TestBattlePanel::OnSuicideClick},
        {"UltaBot", &TestBattlePanel::OnButtonUltaBotClick},
        {"ChangeWeapon", &TestBattlePanel::OnChangeWeaponClick},
        {"ChangeBotWeapon", &TestBattlePanel::OnChangeBotWeaponClick},
    };
    for (const auto& [name, action] : buttons)
        Foundation::AddButton(cheatPanel, name)->onClick.Add([panel, action] { (panel->*action)(); });
    return panel;
}

void TestBattlePanel::Awake() {
    const Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
    // A missing manager counts as not being in a battle test, so the panel is hidden then too.
    if (!manager || manager->GetCurrentGameMode() != Battle::GameModeType::BattleTest)
        gameObject()->SetActive(false);
}

void TestBattlePanel::OnSpawnStayBotClick(int index) {
    if (TestBotFactory* factory = Factory()) factory->SpawnBot(TestBotType::Stay, _currentTeamTab, index);
}

void TestBattlePanel::OnSpawnRunBotClick(int index) {
    if (TestBotFactory* factory = Factory()) factory->SpawnBot(TestBotType::Run, _currentTeamTab, index);
}

void TestBattlePanel::OnSpecialBotClick() {
    // The 0 is a filler: the factory ignores the index for this bot type.
    if (TestBotFactory* factory = Factory()) factory->SpawnBot(TestBotType::Suicide, _currentTeamTab, 0);
}

void TestBattlePanel::OnGroupFirstClick() {
    if (TestBotFactory* factory = Factory()) factory->SpawnFirstGroup(_currentTeamTab);
}

void TestBattlePanel::OnGroupSecondClick() {
    if (TestBotFactory* factory = Factory()) factory->SpawnSecondGroup(_currentTeamTab);
}

std::optional<int> TestBattlePanel::GetWeaponID() const {
    const UI::InputField* field = _inputWeaponID.Get();
    const std::string text = field ? field->Value() : std::string();
    int id = 0;
    // The whole text must be one int: 12 gives 12, while 12a stops at the a, short of the end, and
    // is refused. An empty text, a missing field and a value too large for int end in the same
    // logged error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Engine::Log::Error("[BattleTest] The weapon id '" + text + "' is not a number");
        return std::nullopt;
    }
    return id;
}

void TestBattlePanel::OnChangeWeaponClick() {
    if (const auto id = GetWeaponID()) Raise(ChangeWeaponClicked, *id);
}

void TestBattlePanel::OnChangeBotWeaponClick() {
    if (const auto id = GetWeaponID()) Raise(ChangeBotWeaponClicked, *id);
}

void TestBattlePanel::ChangeNextBotParameter(BotParams parameter, const std::string& text) {
    if (TestBotFactory* factory = Factory()) factory->ChangeNextBotParameter(parameter, text);
}

}  // namespace Quornix::DevTools
