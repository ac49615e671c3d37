/*
 * Holds the player's data in one State object and loads it through controllers. Init starts
 * InitPlayerData, which waits for the profile and then creates the other controllers; their
 * reports arrive in OnDataLoaded, and isReady turns true once ControllerCount of them are in. When
 * the profile is set again later, UpdateAllUserData starts the count over, has the controllers
 * reload and raises onUpdateData at the end. The remaining functions read from the controllers or
 * change their local data, and they allow for a controller that does not exist yet.
 */
#include "data/UserData.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Data {

// Get gives a reference to this object, Find a pointer that may be null, so a reader that uses
// Find needs a fallback value.
struct UserData::State {
    Engine::Event<> onUpdateData;
    std::unique_ptr<ProfileController> profile;
    std::unique_ptr<SlotsController> slots;
    std::unique_ptr<CharactersController> characters;
    std::unique_ptr<WeaponsController> weapons;
    std::unique_ptr<CharacterTickets> characterTickets;
    std::unique_ptr<WeaponTickets> weaponTickets;
    std::unique_ptr<BoostersController> boosters;
    // The factories stay here after use, because ControllerCount adds their number to the
    // threshold; `added` holds only the controllers they really made.
    std::vector<ControllerFactory> factories;
    std::vector<std::unique_ptr<InventoryController>> added;
    DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> playerAdvertisingInfo;
    LoginProvider logedWith = LoginProvider::Google;
    bool isReady = false;
    // The component that runs the routines. The reference can turn out null, so it is resolved
    // again before each use.
    Engine::Ref<Engine::Component> scriptForInit;
    int dataControllerWasLoadedCount = 0;
    int victoryCountInOneGame = 0;
    int battleCountInOneGame = 0;
    bool winCountIncrease = false;
    int availableCharacter = 0;
    bool initStarted = false;

    State() {
        onUpdateData.Add([] {});
    }
};

UserData::State& UserData::Get() {
    return Engine::AppStatic<State>::Get();
}

UserData::State* UserData::Find() {
    return Engine::AppStatic<State>::Find();
}

Engine::Event<>& UserData::OnUpdateData() {
    return Get().onUpdateData;
}

// Each accessor gives a borrowed pointer whose object State owns. It is null before State exists
// and until InitPlayerData has made that controller, so callers have to test it.
#define QUORNIX_USERDATA_GETTER(Type, name, field)   \
    Type* UserData::name() {                         \
        State* state = Find();                       \
        return state ? state->field.get() : nullptr; \
    }
QUORNIX_USERDATA_GETTER(ProfileController, profileController, profile)
QUORNIX_USERDATA_GETTER(SlotsController, slotsController, slots)
QUORNIX_USERDATA_GETTER(CharactersController, charactersController, characters)
QUORNIX_USERDATA_GETTER(WeaponsController, weaponsController, weapons)
QUORNIX_USERDATA_GETTER(CharacterTickets, characterTickets, characterTickets)
QUORNIX_USERDATA_GETTER(WeaponTickets, weaponTickets, weaponTickets)
QUORNIX_USERDATA_GETTER(BoostersController, boostersController, boosters)
#undef QUORNIX_USERDATA_GETTER

void UserData::Init(Engine::Component& host) {
    State& state = Get();
    // Reset ahead of the guard, so a repeated Init clears the victory count even though it starts
    // no load.
    state.victoryCountInOneGame = 0;
    if (state.initStarted) {
        Engine::Log::Info("[UserData] The player data load is already under way");
        return;
    }
    // Set before the routine starts, so a further Init cannot begin a second load. The host must
    // also be stored first, because StartRoutine reads it.
    state.initStarted = true;
    state.scriptForInit.Reset(&host);
    StartRoutine(InitPlayerData());
}

Engine::RoutineHandle UserData::StartRoutine(Engine::Routine routine) {
    Engine::Component* host = Get().scriptForInit.Get();
    // Without a host the routine is dropped and the caller gets an empty handle.
    if (!host) {
        Engine::Log::Error("[UserData] No routine host: the routine does not run");
        return {};
    }
    return host->StartCoroutine(std::move(routine));
}

bool UserData::IsReady() {
    State* state = Find();
    return state && state->isReady;
}

int UserData::LoadReportCount() {
    State* state = Find();
    return state ? state->dataControllerWasLoadedCount : 0;
}

template <class Controller>
Controller* UserData::MakeController(std::unique_ptr<Controller>& slot) {
    slot = std::make_unique<Controller>();
    // Listening first: a load that cannot be sent reports at once.
    slot->OnDataLoaded.Add([] { OnDataLoaded(); });
    if (Engine::Component* host = Get().scriptForInit.Get()) slot->Init(*host);
    return slot.get();
}

Engine::Routine UserData::InitPlayerData() {
    State& state = Get();
    state.profile = std::make_unique<ProfileController>();
    if (Engine::Component* host = state.scriptForInit.Get()) state.profile->Init(*host);
    while (!state.profile->IsReady()) co_await Engine::NextFrame{};
    // Added only after the first profile is ready, so a profile set during the wait above does not
    // start a reload of controllers that are not made yet.
    state.profile->OnSetCurrentProfile.Add([] { UpdateAllUserData(); });
    MakeController(state.slots);
    MakeController(state.characters);
    MakeController(state.weapons);
    MakeController(state.characterTickets);
    MakeController(state.weaponTickets);
    MakeController(state.boosters);
    for (const ControllerFactory& make : state.factories) {
        std::unique_ptr<InventoryController> controller = make ? make() : nullptr;
        if (!controller) {
            // Counted all the same, so one bad factory cannot hold the player data back for good.
            Engine::Log::Error("[UserData] An added inventory controller could not be made");
            OnDataLoaded();
            continue;
        }
        controller->OnDataLoaded.Add([] { OnDataLoaded(); });
        if (Engine::Component* host = state.scriptForInit.Get()) controller->Init(*host);
        state.added.push_back(std::move(controller));
    }
}

// Call this before Init. A factory added after InitPlayerData has walked the list is not run, yet
// it raises ControllerCount, so isReady would wait for a report that does not come.
void UserData::AddInventoryController(ControllerFactory factory) {
    Get().factories.push_back(std::move(factory));
}

// The pointers are borrowed from State. The list can be shorter than the number of factories,
// since one that gave no controller adds nothing.
std::vector<InventoryController*> UserData::AddedControllers() {
    std::vector<InventoryController*> list;
    if (State* state = Find())
        for (const auto& c : state->added) list.push_back(c.get());
    return list;
}

int UserData::ControllerCount() {
    State* state = Find();
    // Two registered factories, for example, raise the threshold to kOwnControllerCount + 2.
    return kOwnControllerCount + static_cast<int>(state ? state->factories.size() : 0);
}

// The profile controller does not report here: InitPlayerData polls its IsReady instead and
// attaches no OnDataLoaded listener to it.
void UserData::OnDataLoaded() {
    State& state = Get();
    ++state.dataControllerWasLoadedCount;
    if (state.dataControllerWasLoadedCount >= ControllerCount()) state.isReady = true;
}

void UserData::UpdateAllUserData() {
    StartRoutine(UpdateAllUserDataWithDelay());
}

Engine::Routine UserData::UpdateAllUserDataWithDelay() {
    State& state = Get();
    // Both values are reset before the first UpdateData starts; otherwise a controller that
    // reports at once would have its report wiped out.
    state.isReady = false;
    state.dataControllerWasLoadedCount = 0;
    if (state.slots) StartRoutine(state.slots->UpdateData());
    if (state.characters) StartRoutine(state.characters->UpdateData());
    if (state.weapons) StartRoutine(state.weapons->UpdateData());
    if (state.characterTickets) StartRoutine(state.characterTickets->UpdateData());
    if (state.weaponTickets) StartRoutine(state.weaponTickets->UpdateData());
    if (state.boosters) StartRoutine(state.boosters->UpdateData());
    for (const auto& controller : state.added) StartRoutine(controller->UpdateData());
    while (!state.isReady) co_await Engine::NextFrame{};
    // Raised only after isReady is true again, so listeners do not run in the middle of a reload.
    state.onUpdateData.Invoke();
}

namespace {
const VantrelLab::Nivorn::Profile* CurrentProfileOf(ProfileController* controller) {
    // Null both without a controller and without a current profile. The getters below turn that
    // into 0, so a 0 from them can mean that no profile is loaded.
    return controller && controller->CurrentProfile() ? controller->CurrentProfile().get() : nullptr;
}
}  // namespace

int UserData::CurrentLevel() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->Level : 0;
}
int UserData::CurrentRank() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->Rank : 0;
}
int UserData::CurrentExp() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->Exp : 0;
}
int UserData::CurrentGold() {
    const auto* p = CurrentProfileOf(profileController());
    // Gold is the profile's soft currency and gems, below, are its hard currency.
    return p ? p->SoftCurrencyCount : 0;
}
int UserData::CurrentGems() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->HardCurrencyCount : 0;
}

LoginProvider UserData::LogedWith() {
    State* state = Find();
    // The fallback equals State's initial value, so the answer is the same whether or not State
    // exists yet.
    return state ? state->logedWith : LoginProvider::Google;
}
void UserData::SetLogedWith(LoginProvider provider) {
    Get().logedWith = provider;
}
DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> UserData::PlayerAdvertisingInfo() {
    return Get().playerAdvertisingInfo;
}
void UserData::SetPlayerAdvertisingInfo(
    DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> v) {
    Get().playerAdvertisingInfo = std::move(v);
}
int UserData::VictoryCountInOneGame() {
    return Get().victoryCountInOneGame;
}
void UserData::SetVictoryCountInOneGame(int value) {
    Get().victoryCountInOneGame = value;
}
int& UserData::BattleCountInOneGame() {
    // The reference lets callers change the stored value in place, as in ++BattleCountInOneGame();
    // no setter runs and no event is raised.
    return Get().battleCountInOneGame;
}
bool& UserData::isWinCountIncrease() {
    return Get().winCountIncrease;
}
int& UserData::currentAvailableCharacter() {
    return Get().availableCharacter;
}

// ---- lookups by kind: heroes for Char, weapons for every other kind ----

std::optional<UserData::Guid> UserData::GetItemGuid(int itemID, ItemType type) {
    // The kind picks the controller in which itemID is looked up, so an ID has a meaning only
    // together with its type. While that controller is not made, the lookups give nullopt, 0 or
    // false.
    if (type == ItemType::Char)
        return charactersController() ? charactersController()->GetItemGuid(itemID) : std::nullopt;
    return weaponsController() ? weaponsController()->GetItemGuid(itemID) : std::nullopt;
}

int UserData::GetItemLevelByID(int itemID, ItemType type) {
    if (type == ItemType::Char)
        return charactersController() ? charactersController()->GetItemLevelByID(itemID) : 0;
    return weaponsController() ? weaponsController()->GetItemLevelByID(itemID) : 0;
}

int UserData::GetCurrentTicketsCount(int itemID, ItemType type) {
    if (type == ItemType::Char)
        return characterTickets() ? characterTickets()->GetSpecificTicketsCount(itemID) : 0;
    return weaponTickets() ? weaponTickets()->GetSpecificTickets(itemID) : 0;
}

bool UserData::IsHaveItem(int itemID, ItemType type) {
    if (type == ItemType::Char) return charactersController() && charactersController()->IsHaveItem(itemID);
    return weaponsController() && weaponsController()->IsHaveItem(itemID);
}

bool UserData::IsHaveWeapon(const Guid& id) {
    return weaponsController() && weaponsController()->IsHaveItem(id);
}

bool UserData::IsHaveCharacter(const Guid& id) {
    return charactersController() && charactersController()->IsHaveItem(id);
}

// ---- local updates after rewards and upgrades ----

void UserData::UpdateLocalCharacterData(const Reward& reward) {
    // All three controllers are tested before the first change, so a reward is not applied to the
    // tickets alone.
    if (!characterTickets() || !charactersController() || !slotsController()) {
        Engine::Log::Error("[UserData] Hero reward before the player data were loaded");
        return;
    }
    characterTickets()->AddItemLocal(reward);
    // The slots learn of a hero only when AddItemLocal returns one; an empty result leaves them
    // untouched.
    if (const auto hero = charactersController()->AddItemLocal(reward))
        slotsController()->AddNewCharacterLocal(*hero);
}

void UserData::UpdateLocalWeaponData(const Reward& reward) {
    if (!weaponTickets() || !weaponsController()) {
        Engine::Log::Error("[UserData] Weapon reward before the player data were loaded");
        return;
    }
    weaponTickets()->AddItemLocal(reward);
    weaponsController()->AddItemById(reward.ItemId);
}

// Takes the costs from the snapshot as given, so the caller must pass one that matches the item's
// present level. With ticketsToUpgrade 20 and goldToUpgrade 500, 20 tickets of that ID are
// removed, the item goes through LevelUpItem and 500 gold are removed. A controller that is not
// made is skipped and the other steps still run.
void UserData::BuyItemUpgrade(const StoreItemData& item, ItemType type) {
    if (type == ItemType::Char) {
        if (characterTickets()) characterTickets()->RemoveTickets(item.ID, item.ticketsToUpgrade);
        if (charactersController()) charactersController()->LevelUpItem(item.ID);
    } else {
        if (weaponTickets()) weaponTickets()->RemoveTickets(item.ID, item.ticketsToUpgrade);
        if (weaponsController()) weaponsController()->LevelUpItem(item.ID);
    }
    // Gold is taken for both kinds, hence outside the branches.
    if (profileController()) profileController()->RemoveGold(item.goldToUpgrade);
}

int UserData::GetHardPurchaseCount() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->ShopHardCurrencyPurchases : 0;
}

int UserData::GetRealPurchaseCount() {
    const auto* p = CurrentProfileOf(profileController());
    return p ? p->ShopRealCurrencyPurchases : 0;
}

void UserData::BuyHardPurchase() {
    // Raises the counter in the loaded profile itself, so GetHardPurchaseCount goes from 3 to 4 at
    // once. Without a current profile nothing is counted.
    if (ProfileController* c = profileController(); c && c->CurrentProfile())
        ++c->CurrentProfile()->ShopHardCurrencyPurchases;
}

void UserData::BuyRealPurchase() {
    if (ProfileController* c = profileController(); c && c->CurrentProfile())
        ++c->CurrentProfile()->ShopRealCurrencyPurchases;
}

}  // namespace Quornix::Data
