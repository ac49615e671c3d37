/*
 * Steps a hero's control actions: Add filters newcomers by priority, Resolve asks the current
 * action to yield and replaces it once finished, and a round end clears through ClearAllActions.
 */
#include "effects/actions/BlackBox.h"

#include "effects/actions/DeathAction.h"

namespace Quornix::Effects {

using ActionResolver::ConflictableAction;

// Starting from the null action means that currently can be used without a null check.
BlackBox::BlackBox()
    : toAdd([](const Action& a, const Action& b) { return a->CompareTo(*b); }, 2),
      currently(ConflictableAction::NULL_ACTION()) {}

bool BlackBox::Add(Action action) {
    // Equal priority is refused too: with a current priority of 5, a newcomer needs at least 6.
    if (!action || action->Priority() <= currently->Priority()) return false;
    toAdd.Add(std::move(action));
    return true;
}

BlackBox::Action BlackBox::GetHigthPriorityAction() const {
    return toAdd.MaxOrDefault().value_or(nullptr);
}

void BlackBox::ClearAllActions() {
    // Held here: stopping may re-enter the resolver.
    Action current = currently;
    current->Disable();
    ClearOtherActions();
}

void BlackBox::Resolve() {
    Action current = currently;
    // Disable is only a request, repeated at each step while newcomers wait, until the action
    // reports that it is finished.
    if (HaveNewActions()) current->Disable();
    current->Update();
    if (!current->IsFinished()) return;
    Action next = HaveNewActions() ? toAdd.Max() : ConflictableAction::NULL_ACTION();
    // Stored before Enable, so actions offered during the start are compared with the new action.
    currently = next;
    // The action may offer further actions or destroy the object while it starts.
    next->Enable(*gameObject());
    ClearOtherActions();
}

void BlackBox::OnEnable() {
    if (auto* mode = Heroes::BattleRoster::Current())
        roundEnd.Subscribe(*mode, &Heroes::BattleRoster::OnEndRound,
                           [this] { ClearAllActions(); });
}

void BlackBox::OnDisable() {
    roundEnd.Unsubscribe();
}

void BlackBox::ResolveDeath(const Heroes::HeroGlobalData& source, int weaponId) {
    Add(std::make_shared<ActionResolver::DeathAction>(source, weaponId));
}

}  // namespace Quornix::Effects
