#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Repository.h"
#include "menu/tutorial/IStepable.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Education::ZarnMetaTutorial::Steps {

using Tutorial::IStepable;
using VantrelLab::Nivorn::ClassCategory;

// The guide's speech with its texts, already localized.
class SpeakerWindowStep : public IStepable {
public:
    explicit SpeakerWindowStep(std::vector<std::string> msg) : _msg(std::move(msg)) {}
    Engine::Routine Step() override;
    std::string ToString() const;

private:
    std::vector<std::string> _msg;
};

// Waits until the main menu's window is on top.
class OpenMainMenuWindowStep : public IStepable {
public:
    Engine::Routine Step() override;
};

// Makes the battle button pulse (with only it usable when IsBlockUI) and waits for its click.
class GoBattaleButtonPulseStep : public IStepable {
public:
    explicit GoBattaleButtonPulseStep(bool isBlockUI = true) : IsBlockUI(isBlockUI) {}
    Engine::Routine Step() override;
    bool IsBlockUI;
};

// Waits until the battle's result has put its chest into the slots.
class EducationBattleStep : public IStepable {
public:
    Engine::Routine Step() override;
    std::string ToString() const { return "EducationBattleStep"; }
};

// Waits for the scene of a build index; ends at once when it is the active one.
class SceneLoadStep : public IStepable {
public:
    explicit SceneLoadStep(int sceneId) : _sceneId(sceneId) {}
    Engine::Routine Step() override;

private:
    int _sceneId;
};

// Sets the depth of the battle interface's camera.
class SetUiCameraDepthStep : public IStepable {
public:
    explicit SetUiCameraDepthStep(int depth) : _depth(depth) {}
    Engine::Routine Step() override;

private:
    int _depth;
};

// Shakes the first chest slot, with everything else of the menu disabled, until it is tapped.
class ShakeChestStep : public IStepable {
public:
    Engine::Routine Step() override;
    std::string ToString() const { return "ShakeChestStep"; }
};

// Waits for the tap that starts the chest's opening, with the chest window's way back closed.
class ChestTapStep : public IStepable {
public:
    Engine::Routine Step() override;
    std::string ToString() const { return "ChestTapStep"; }
};

// Waits until a reward window is on top, with the chest window's way back closed.
class WaitRewardWindowStep : public IStepable {
public:
    Engine::Routine Step() override;
};

// Outlines a slot's hero model, with only the slot buttons usable, until that slot's hero store opens.
class PulsateHero : public IStepable {
public:
    explicit PulsateHero(std::function<std::optional<ClassCategory>()> getCategory)
        : _getCategory(std::move(getCategory)) {}
    Engine::Routine Step() override;

private:
    std::function<std::optional<ClassCategory>()> _getCategory;
};

// In the hero store: waits for the weapons tab, then highlights the new weapon's card until it is chosen.
class SelectNewWeapon : public IStepable {
public:
    Engine::Routine Step() override;
};

// In the hero store: highlights the first upgradable card until it has been upgraded.
class UpgradeHero : public IStepable {
public:
    Engine::Routine Step() override;
};

// Waits, in a battle, until the hero-choice window has shown, hidden and shown again within one round.
class HeroDieStep : public IStepable {
public:
    Engine::Routine Step() override;
};

}  // namespace Quornix::Education::ZarnMetaTutorial::Steps
