#pragma once
#include <functional>
#include <string>
#include <vector>

#include "education/EscortEducationStage.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Effects::Ulta {
class UltaButtonController;
class UltaController;
}  // namespace Quornix::Effects::Ulta

namespace Quornix::Education {

class EscortEducationController;

// One step of a scripted tutorial: started once, then asked each frame whether it is complete and, while
// it is not, updated.
class BaseEducationStage : public Engine::Component {
public:
    virtual void StartStage() {}
    virtual bool ConditionsExecuted() { return true; }
    // Nothing in the tutorial calls it.
    virtual void ForciblyComplete() {}
    virtual void UpdateStage() {}

protected:
    // For the first frame, where a stage reads its texts.
    bool WantsFrameCalls() const override { return true; }
};

// A stage of the battle tutorial: it finds the tutorial's mode after its creation and, when it waits for
// the player (IsCheckLastPlayer), starts only on the first update that finds a player hero chosen.
class BaseEscortEducationStage : public BaseEducationStage {
public:
    EscortEducationStage stageName = EscortEducationStage::SelectHero;
    bool IsCheckLastPlayer = false;
    // The bots the running bot stage spawns; one count for the whole run, as every bot stage sets it.
    static int BotsInStage();
    static void SetBotsInStage(int count);

    void StartStage() override;
    void UpdateStage() override;
    bool IsStartComplete() const { return _isStartComplete; }
    bool IsStartLater() const { return _isStartLater; }

protected:
    void Awake() override;
    virtual void StartStageInternal() {}
    virtual void UpdateStageInternal() {}
    // Makes one tutorial bot.
    static void GenerateBot();
    EscortEducationController* Education() const;
    // The texts of these keys in the language in force now.
    static std::vector<std::string> Texts(const std::vector<std::string>& keys);
    // The guide speaks; the action runs once it has gone.
    void Speak(const std::vector<std::string>& texts, std::function<void()> after = {});
    bool GuideGone() const;

    Engine::Ref<EscortEducationController> _education;

private:
    static Engine::Routine FindEducation(Engine::Ref<BaseEscortEducationStage> self);
    void BeginNow();

    bool _isStartLater = false;
    bool _isStartComplete = false;
};

// Choosing a hero: the guide speaks, then the hero choice opens; done once the guide has gone.
class Stage0_0_SelectHero : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messages{"WarHorse_Battle_Msg001"};
    float TimeOffsetStart = 0.01f;

    bool ConditionsExecuted() override { return _isActivateHorse && _isInactiveBefore; }
    void ForciblyComplete() override;

protected:
    void Start() override;
    void StartStageInternal() override;
    void UpdateStageInternal() override;

private:
    bool _isActivateHorse = false;
    bool _isInactiveBefore = false;
};

// Moving: two seconds of dragging the left joystick.
class Stage0_JoystickMove : public BaseEscortEducationStage {
public:
    float _timerToNextStage = 2;
    std::vector<std::string> _messages{"WarHorse_Battle_Msg002"};

    bool ConditionsExecuted() override { return _timerToNextStage <= 0; }

protected:
    void Start() override;
    void StartStageInternal() override;
    void UpdateStageInternal() override;

private:
    bool _isHorseInactive = false;
};

// Turning: the turning input must pass 10 both ways; the thumb hint shows after half a second without.
class Stage1_JoystickRotate : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messages{"WarHorse_Battle_Msg003"};
    float _touchMax = 10;
    float _timeShowThumb = 0.5f;

    bool ConditionsExecuted() override;
    float TouchPositive() const { return _touchPositive; }
    float TouchNegative() const { return _touchNegative; }

protected:
    void Start() override;
    void StartStageInternal() override;
    void UpdateStageInternal() override;

private:
    bool _isHorseInactive = false;
    float _touchPositive = 0;
    float _touchNegative = 0;
    float _timerShow = 0;
    bool _hidden = false;
};

// Killing a bot.
class Stage2_BotsMassacre : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messages{"WarHorse_Battle_Msg004"};

    bool ConditionsExecuted() override;

protected:
    void Start() override;
    void StartStageInternal() override;
};

// Using the ulta on a second bot.
class Stage3_UltaPlay : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messages{"WarHorse_Battle_Msg005", "WarHorse_Battle_Msg006"};

    bool ConditionsExecuted() override;
    void ForciblyComplete() override;
    bool IsUltaUsed() const { return _isUltaUsed; }

protected:
    void Start() override;
    void OnDestroy() override;
    void StartStageInternal() override;
    void UpdateStageInternal() override;

private:
    Engine::Ref<Effects::Ulta::UltaButtonController> _ultaButtonController;
    Engine::Ref<Effects::Ulta::UltaController> _playerUlta;
    bool _isUltaUsed = false;
    Engine::Connection playerChosen;
};

// Pushing the crab forward.
class Stage4_KrabForward : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messages{"WarHorse_Battle_Msg007"};

    bool ConditionsExecuted() override;

protected:
    void Start() override;
    void StartStageInternal() override;
};

// Storming the castle while one more bot defends it.
class Stage5_StormCastle : public BaseEscortEducationStage {
public:
    std::vector<std::string> _messagesCrab{"WarHorse_Battle_Msg008"};

    bool ConditionsExecuted() override;

protected:
    void StartStageInternal() override;
    void UpdateStageInternal() override;

private:
    std::vector<std::string> _texts;
    bool _isBotSpawned = false;
};

}  // namespace Quornix::Education
