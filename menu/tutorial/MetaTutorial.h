#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/records/TutorialRecords.h"
#include "menu/tutorial/IStepable.h"

namespace Quornix::Education::Tutorial {

using TutorialVariants = VantrelLab::Nivorn::Tutorial::TutorialVariants;
using StepPtr = std::shared_ptr<IStepable>;

// A menu tutorial: its steps in order, a save point a resumed tutorial starts from, an end step whose
// completion completes it, the index of the last completed step in the stored preferences and the
// completion flag in the player's server profile. A tutorial is itself a step.
class MetaTutorial : public IStepable {
public:
    static constexpr int TUTOR_FLAG = 1;
    static constexpr int TUTOR_ZERO = 0;

    MetaTutorial(StepPtr saveStep, StepPtr endStep, TutorialVariants variant, std::string key,
                 std::vector<StepPtr> steps);
    // The first step is the save point and the last the end step.
    MetaTutorial(TutorialVariants variant, std::string key, std::vector<StepPtr> steps);
    // The last step is the end step.
    MetaTutorial(StepPtr saveStep, TutorialVariants variant, std::string key, std::vector<StepPtr> steps);

    Engine::Routine Step() override { return StartTutor(); }
    // From the save point once it is reached, else from the first step.
    Engine::Routine StartTutor();
    Engine::Routine StartTutorFromStep(StepPtr start);

    StepPtr FirstStep() const { return _steps.empty() ? nullptr : _steps.front(); }
    // -1 when the step is not one of this tutorial's.
    int StepsisPosition(const IStepable* step) const;
    // None when nothing is stored, or the stored index lies outside the steps.
    StepPtr LastCompletedStep() const;
    void SetLastCompletedStep(const IStepable* step);
    bool SavePointReached() const;
    bool InProgress() const;
    // The flag the server profile holds.
    bool IsCompleted() const;
    void SetComplete(bool value);
    void UnsafeCompleteTutor();
    void UnsafeResetTutor();

    const StepPtr& SavePointStep() const { return _savePointStep; }
    const StepPtr& EndStep() const { return _endStep; }
    const std::vector<StepPtr>& Steps() const { return _steps; }
    TutorialVariants Variant() const { return _tutorialServerName; }
    const std::string& Key() const { return _tutorKey; }
    const std::string& StepKey() const { return _tutorKeyStep; }

private:
    std::vector<StepPtr> _steps;
    TutorialVariants _tutorialServerName;
    std::string _tutorKey;
    std::string _tutorKeyStep;
    StepPtr _savePointStep;
    StepPtr _endStep;
};

}  // namespace Quornix::Education::Tutorial
