/*
 * Runs a tutorial's steps in order and keeps its progress, so that a later run can resume.
 * StartTutor picks the first step or the save point from the stored index, and StartTutorFromStep
 * then awaits each step and records it. Completion is kept apart from that index, as a flag in the
 * player's profile.
 */
#include "menu/tutorial/MetaTutorial.h"

#include <algorithm>

#include "data/UserData.h"
#include "menu/TutorUiBlockHelper.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Education::Tutorial {

namespace {
Engine::Preferences& Prefs() {
    return Engine::Preferences::Current();
}
}  // namespace

// _tutorKeyStep is built from the _tutorKey member, which is declared earlier and so already holds
// the moved key.
MetaTutorial::MetaTutorial(StepPtr saveStep, StepPtr endStep, TutorialVariants variant, std::string key,
                           std::vector<StepPtr> steps)
    : _steps(std::move(steps)),
      _tutorialServerName(variant),
      _tutorKey(std::move(key)),
      _tutorKeyStep(_tutorKey + " Step"),
      _savePointStep(std::move(saveStep)),
      _endStep(std::move(endStep)) {}

// The steps are copied, not moved, into the delegated call, because its other arguments read the
// same vector.
MetaTutorial::MetaTutorial(TutorialVariants variant, std::string key, std::vector<StepPtr> steps)
    : MetaTutorial(steps.empty() ? nullptr : steps.front(), steps.empty() ? nullptr : steps.back(), variant,
                   std::move(key), steps) {}

MetaTutorial::MetaTutorial(StepPtr saveStep, TutorialVariants variant, std::string key,
                           std::vector<StepPtr> steps)
    : MetaTutorial(std::move(saveStep), steps.empty() ? nullptr : steps.back(), variant, std::move(key),
                   steps) {}

Engine::Routine MetaTutorial::StartTutor() {
    return StartTutorFromStep(SavePointReached() ? _savePointStep : FirstStep());
}

Engine::Routine MetaTutorial::StartTutorFromStep(StepPtr start) {
    Menu::TutorUiBlockHelper::TryBlock();
    co_await Engine::NextFrame{};
    // This copy keeps the steps alive across the suspensions below.
    const std::vector<StepPtr> steps = _steps;
    // A start that is not among the steps gives the end position, so no step runs and input is
    // simply unblocked.
    auto it = std::find(steps.begin(), steps.end(), start);
    for (; it != steps.end(); ++it) {
        const StepPtr step = *it;
        // Input is open only while a step runs; it is blocked again for the bookkeeping between
        // steps.
        Menu::TutorUiBlockHelper::TryUnlock();
        co_await step->Step();
        Menu::TutorUiBlockHelper::TryBlock();
        if (step == _endStep) SetComplete(true);
        // Stored past the end step too, so the steps after it also keep their progress.
        SetLastCompletedStep(step.get());
    }
    Menu::TutorUiBlockHelper::TryUnlock();
}

int MetaTutorial::StepsisPosition(const IStepable* step) const {
    for (std::size_t i = 0; i < _steps.size(); ++i)
        if (_steps[i].get() == step) return static_cast<int>(i);
    return -1;
}

StepPtr MetaTutorial::LastCompletedStep() const {
    if (!Prefs().HasKey(_tutorKeyStep)) return nullptr;
    const int index = Prefs().GetInt(_tutorKeyStep, -1);
    if (index < 0 || index >= static_cast<int>(_steps.size())) return nullptr;
    return _steps[static_cast<std::size_t>(index)];
}

void MetaTutorial::SetLastCompletedStep(const IStepable* step) {
    const int index = StepsisPosition(step);
    // A foreign step leaves the stored progress unchanged.
    if (index < 0) return;
    Prefs().SetInt(_tutorKeyStep, index);
    Prefs().Save();
}

bool MetaTutorial::SavePointReached() const {
    const StepPtr last = LastCompletedStep();
    // With the save point at index 2, a last completed step 1 is enough (1 + 1 >= 2), while step 0
    // still restarts from the beginning.
    return last && StepsisPosition(last.get()) + 1 >= StepsisPosition(_savePointStep.get());
}

bool MetaTutorial::InProgress() const {
    const StepPtr last = LastCompletedStep();
    // With the end step at index 3, a stored 2 counts as in progress and a stored 3 does not.
    return last && StepsisPosition(last.get()) < StepsisPosition(_endStep.get());
}

bool MetaTutorial::IsCompleted() const {
    const Data::ProfileController* profiles = Data::UserData::profileController();
    return profiles && profiles->IsTutorialComplete(_tutorialServerName);
}

void MetaTutorial::SetComplete(bool value) {
    // IsCompleted reads the profile's flag, not this preference.
    Prefs().SetInt(_tutorKey, value ? TUTOR_FLAG : TUTOR_ZERO);
    Prefs().Save();
    if (Data::ProfileController* profiles = Data::UserData::profileController())
        profiles->SetTutorialComplete(_tutorialServerName, value);
}

void MetaTutorial::UnsafeCompleteTutor() {
    SetComplete(true);
    SetLastCompletedStep(_endStep.get());
}

void MetaTutorial::UnsafeResetTutor() {
    if (Data::ProfileController* profiles = Data::UserData::profileController())
        profiles->SetTutorialComplete(_tutorialServerName, false);
    // Without the step key LastCompletedStep gives none, so the next StartTutor begins at the
    // first step.
    Prefs().DeleteKey(_tutorKey);
    Prefs().DeleteKey(_tutorKeyStep);
    Prefs().Save();
}

}  // namespace Quornix::Education::Tutorial
