#pragma once
#include <memory>

#include "menu/tutorial/CriteriaToStartEducation.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Education::ZarnMetaTutorial {

using CriteriesToStartEducation::CriteriaToStartEducation;

// Decides which menu tutorial starts when: at every main-menu load and on the inventory's events. Lives
// for the whole app run, as the tutorials run on it through the battle and back. Starts one tutorial at a
// time: none while another still runs.
class TutorialStarter : public Engine::Component {
public:
    static TutorialStarter* Instance();

    void TryStartTutor(CriteriaToStartEducation* criteria);
    void StartTutors();
    void CompleteAllTutorial();
    static bool IsDonateMan();

    // The criteria are there once the start-up waits are over.
    bool Ready() const { return _firstTutor != nullptr; }
    // A menu tutorial is running.
    bool TutorialRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine WaitInitUserData();
    void SetCompletedTutorials();
    void OnMainMenu();
    Engine::Routine UiBlocker();
    void StartOn(CriteriaToStartEducation* criteria);

    std::unique_ptr<CriteriaToStartEducation> _firstTutor;
    std::unique_ptr<CriteriaToStartEducation> _heroUpgradeTutor;
    std::unique_ptr<CriteriaToStartEducation> _secondHeroTutor;
    std::unique_ptr<CriteriaToStartEducation> _seconWeaponTutor;
    Engine::Connection sceneLoaded;
    Engine::Connection realPurchase;
    Engine::Connection weaponsUpdated;
    Engine::Connection ticketsUpdated;
    Engine::Connection heroAdded;
};

}  // namespace Quornix::Education::ZarnMetaTutorial
