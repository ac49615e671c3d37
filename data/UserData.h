#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "backend/records/AdvertisingRecords.h"
#include "backend/records/ChestRecords.h"
#include "data/DataTable.h"
#include "data/ItemType.h"
#include "data/LoginProvider.h"
#include "data/ProfileController.h"
#include "data/StoreItemData.h"
#include "data/inventory/BoostersController.h"
#include "data/inventory/CharacterTickets.h"
#include "data/inventory/CharactersController.h"
#include "data/inventory/InventoryController.h"
#include "data/inventory/SlotsController.h"
#include "data/inventory/WeaponTickets.h"
#include "data/inventory/WeaponsController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// The signed-in player's data for the application's life: the profile controller and the seven
// inventory controllers, ready once all of them have reported a load since the last load or reload began.
// Six are the player data's own; the chest slots belong to the store, which adds its controller through
// AddInventoryController before the sign-in. The controllers are none until the sign-in has entered a
// profile.
class UserData {
public:
    static constexpr int DATA_CONTROLLER_COUNT = 7;
    // All but the chest slots.
    static constexpr int kOwnControllerCount = DATA_CONTROLLER_COUNT - 1;
    using Guid = VantrelLab::Nivorn::Guid;
    using Reward = VantrelLab::Nivorn::Chests::ChestRewardInfo;

    static Engine::Event<>& OnUpdateData();

    static ProfileController* profileController();
    static SlotsController* slotsController();
    static CharactersController* charactersController();
    static WeaponsController* weaponsController();
    static CharacterTickets* characterTickets();
    static WeaponTickets* weaponTickets();
    static BoostersController* boostersController();
    // The controllers the higher subsystems add, made when the player's data load begins.
    using ControllerFactory = std::function<std::unique_ptr<InventoryController>()>;
    static void AddInventoryController(ControllerFactory factory);
    // The first added controller of class T; none before the load or when no such controller was added.
    template <class T>
    static T* FindController() {
        for (InventoryController* c : AddedControllers())
            if (auto* found = dynamic_cast<T*>(c)) return found;
        return nullptr;
    }

    // Starts the load once; a later call (a start-up step started again) leaves the running load alone.
    static void Init(Engine::Component& host);
    static bool IsReady();
    static void UpdateAllUserData();
    // Starts a routine on the holder's host.
    static Engine::RoutineHandle StartRoutine(Engine::Routine routine);

    // Values of the current profile; 0 while none is entered.
    static int CurrentLevel();
    static int CurrentRank();
    static int CurrentExp();
    static int CurrentGold();
    static int CurrentGems();

    static LoginProvider LogedWith();
    static void SetLogedWith(LoginProvider provider);
    static DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> PlayerAdvertisingInfo();
    static void SetPlayerAdvertisingInfo(
        DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> v);
    static int VictoryCountInOneGame();
    static void SetVictoryCountInOneGame(int value);
    static int& BattleCountInOneGame();
    static bool& isWinCountIncrease();
    static int& currentAvailableCharacter();

    static std::optional<Guid> GetItemGuid(int itemID, ItemType type);
    static int GetItemLevelByID(int itemID, ItemType type);
    static int GetCurrentTicketsCount(int itemID, ItemType type);
    static bool IsHaveItem(int itemID, ItemType type);
    static bool IsHaveWeapon(const Guid& id);
    static bool IsHaveCharacter(const Guid& id);

    static void UpdateLocalCharacterData(const Reward& reward);
    static void UpdateLocalWeaponData(const Reward& reward);
    static void BuyItemUpgrade(const StoreItemData& item, ItemType type);

    static int GetHardPurchaseCount();
    static int GetRealPurchaseCount();
    static void BuyHardPurchase();
    static void BuyRealPurchase();

    // Load reports counted since the last load or reload began.
    static int LoadReportCount();

private:
    struct State;
    static State& Get();
    static State* Find();
    static std::vector<InventoryController*> AddedControllers();
    // Controllers whose load reports make the data ready.
    static int ControllerCount();
    static Engine::Routine InitPlayerData();
    static Engine::Routine UpdateAllUserDataWithDelay();
    static void OnDataLoaded();
    template <class Controller>
    static Controller* MakeController(std::unique_ptr<Controller>& slot);
};

}  // namespace Quornix::Data
