/*
 * Chains enter through AddToEffects, wait in toAdd and join myEffects at the start of the next
 * Pass, which updates them all and then ends the finished ones. A running chain is ended through
 * EndAt, which empties its slot instead of erasing it, so indices hold while deactivating
 * properties call back in. Busy counts the nested operations, and the outermost one compacts the
 * list as it leaves.
 */
#include "effects/core/TemporaryEffectHandler.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects::Core {

TemporaryEffectHandler::TemporaryEffectHandler() {
    myEffects.reserve(InitialCapacity);
    toAdd.reserve(InitialCapacity);
}

bool TemporaryEffectHandler::AddToEffects(std::shared_ptr<ITemporary> temporary) {
    // A null chain is turned away as well, so toAdd holds no empty entries when Pass merges it.
    if (resisteAllEffects || isDead || !temporary) return false;
    toAdd.push_back(std::move(temporary));
    return true;
}

void TemporaryEffectHandler::Handle(const std::shared_ptr<ITemporary>& effect) {
    if (effect) effect->Activate(gameObject(), gameObject(), 1);
}

void TemporaryEffectHandler::Handle(GameObject* source, const std::shared_ptr<ITemporary>& effect) {
    if (effect) effect->Activate(source, gameObject(), 1);
}

int TemporaryEffectHandler::ActiveEffectsCount() const {
    return static_cast<int>(
        std::count_if(myEffects.begin(), myEffects.end(), [](const auto& e) { return e != nullptr; }));
}

bool TemporaryEffectHandler::ContainsInEffects(const ITemporary& temporary) const {
    auto equal = [&](const std::shared_ptr<ITemporary>& e) { return e && e->Equals(&temporary); };
    return std::any_of(myEffects.begin(), myEffects.end(), equal) ||
           std::any_of(toAdd.begin(), toAdd.end(), equal);
}

int TemporaryEffectHandler::CountInEffects(const ITemporary& temporary) const {
    return static_cast<int>(std::count_if(myEffects.begin(), myEffects.end(),
                                          [&](const auto& e) { return e && e->Equals(&temporary); }));
}

void TemporaryEffectHandler::Remove(const ITemporary& temporary) {
    Busy guard(*this);
    auto equal = [&](const std::shared_ptr<ITemporary>& e) { return e && e->Equals(&temporary); };
    auto running = std::find_if(myEffects.begin(), myEffects.end(), equal);
    if (running != myEffects.end()) EndAt(static_cast<std::size_t>(running - myEffects.begin()));
    auto queued = std::find_if(toAdd.begin(), toAdd.end(), equal);
    if (queued != toAdd.end()) {
        // The chain leaves the queue before it deactivates, because a callback may queue or remove
        // chains and so invalidate the iterator.
        std::shared_ptr<ITemporary> chain = std::move(*queued);
        toAdd.erase(queued);
        chain->Deactivate();
    }
}

void TemporaryEffectHandler::Cleans() {
    Busy guard(*this);
    // Deactivating one chain may end others through a nested call, so each slot is tested only
    // when its turn comes.
    for (std::size_t i = 0; i < myEffects.size(); ++i)
        if (myEffects[i]) EndAt(i);
}

void TemporaryEffectHandler::EndAt(std::size_t index) {
    // Taken out before it deactivates, so a property that re-enters the handler never meets it again.
    std::shared_ptr<ITemporary> chain = std::move(myEffects[index]);
    chain->Deactivate();
    if (inPass) retired.push_back(std::move(chain));
}

void TemporaryEffectHandler::Pass(float deltaTime) {
    // A pass requested from inside another pass, Remove or Cleans does nothing: merging toAdd here
    // could reallocate the list being walked.
    if (busy > 0) return;
    if (!toAdd.empty()) {
        myEffects.insert(myEffects.end(), std::make_move_iterator(toAdd.begin()),
                         std::make_move_iterator(toAdd.end()));
        toAdd.clear();
    }
    {
        Busy guard(*this);
        inPass = true;
        // The running list never grows during a pass (new chains wait in toAdd); ended ones leave empty
        // slots.
        const std::size_t count = myEffects.size();
        // With chains A, B, C where A's update removes B, slot 1 becomes null, C still updates at
        // index 2, and the list shrinks to A, C when the guard leaves.
        for (std::size_t i = 0; i < count; ++i)
            if (ITemporary* chain = myEffects[i].get()) chain->Update(deltaTime);
        // Chains end only after all have updated, so what one fires on ending cannot cost a later
        // chain this frame's update.
        for (std::size_t i = 0; i < count; ++i)
            if (myEffects[i] && myEffects[i]->IsFinished()) EndAt(i);
        inPass = false;
    }
    // The guard's scope has closed, so a chain destroyed here meets a list that is already
    // compacted.
    retired.clear();
}

void TemporaryEffectHandler::Update() {
    Pass(static_cast<float>(Engine::Time::DeltaTime()));
}

void TemporaryEffectHandler::OnDestroy() {
    Cleans();
}

}  // namespace Quornix::Effects::Core
