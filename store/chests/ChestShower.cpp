/*
 * Switches between chest models so that at most one is shown, and plays the timed break-up of a
 * random chest. ShowChest hides all models before activating one, and both break-up routines share
 * BreakApart and differ only in what they leave behind.
 */
#include "store/chests/ChestShower.h"

#include "platform/engine/core/Random.h"

namespace Quornix::Store {

// The map is filled here, so ShowChest and HideAllChest have no models to switch before Awake has
// run.
void ChestShower::Awake() {
    _chestsType = {{ChestType::Empty, _emptyChest},
                   {ChestType::Wood, _woodChest},
                   {ChestType::Blue, _blueChest},
                   {ChestType::Pink, _pinkChest}};
}

// A rarity other than these three leaves the models as they are.
void ChestShower::ShowNewChest(VantrelLab::Nivorn::RarityLevel rarity) {
    using VantrelLab::Nivorn::RarityLevel;
    if (rarity == RarityLevel::Simple) ShowChest(ChestType::Wood);
    if (rarity == RarityLevel::Middle) ShowChest(ChestType::Blue);
    if (rarity == RarityLevel::Epic) ShowChest(ChestType::Pink);
}

void ChestShower::ShowChest(ChestType type) {
    HideAllChest();
    const auto found = _chestsType.find(type);
    if (found != _chestsType.end())
        if (Engine::GameObject* model = found->second.Get()) model->SetActive(true);
}

void ChestShower::HideAllChest() {
    for (auto& [type, model] : _chestsType)
        if (Engine::GameObject* m = model.Get()) m->SetActive(false);
}

ChestShower::ChestType ChestShower::ChooseRandomChest() {
    // With a chance of 30, a draw of 29 gives the blue chest and a draw of 30 the wooden one.
    return Engine::Random::RangeInt(0, 100) < kBlueChance ? ChestType::Blue : ChestType::Wood;
}

Engine::Routine ChestShower::BreakApart() {
    const ChestType type = ChooseRandomChest();
    ShowChest(type);
    co_await Engine::WaitForSeconds{kBreakDelay};
    // ChooseRandomChest returns only Wood or Blue, so what is not Wood is Blue.
    Engine::GameObject* effect = type == ChestType::Wood ? woodDestroyingVFX.Get() : blueDestroyingVFX.Get();
    if (effect) effect->SetActive(true);
}

Engine::Routine ChestShower::FakeChest(std::function<void()> callback) {
    co_await BreakApart();
    ShowChest(ChestType::Empty);
    if (callback) callback();
}

Engine::Routine ChestShower::ExplodedChest() {
    co_await BreakApart();
    HideAllChest();
}

void ChestShower::ShowFakeChest(std::function<void()> callback) {
    StartCoroutine(FakeChest(std::move(callback)));
}

void ChestShower::ShowExplodedChest() {
    StartCoroutine(ExplodedChest());
}

}  // namespace Quornix::Store
