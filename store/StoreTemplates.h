#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Repository.h"

namespace Quornix::Engine {
class GameObject;
class Resources;
}  // namespace Quornix::Engine
namespace Quornix::UI {
class Button;
}  // namespace Quornix::UI

namespace Quornix::Store {

class MainMenuWindowChests;
class MainMenuCategoryTicketWidget;

// The store's scene content as code: the templates of its windows, reward cards, chest slots, flying
// icons and the currency bar, and what the main-menu scene holds of the store. The composition root
// registers the templates and adds the parts to its scenes.
struct StoreTemplates {
    static constexpr std::string_view kRewardWindow = "UI/Windows/RewardWindow";
    static constexpr std::string_view kLevelUpWindow = "UI/Windows/LevelUpWindow";
    static constexpr std::string_view kChestWindow = "UI/Windows/ChestWindow";
    // How long the level-up shield takes to come in before it can be tapped.
    static constexpr float kShieldAppearLength = 0.3f;
    static constexpr std::string_view kBattlePassWindow = "UI/Windows/BattlePassWindow";
    static constexpr std::string_view kRankRewardItem = "UI/RankRoad/RewardItem";
    static constexpr std::string_view kRankMilestoneItem = "UI/RankRoad/RankItem";
    // The bar of a road item, as wide as the template lays it out.
    static constexpr int kRankBarWidth = 200;
    static constexpr std::string_view kBankWindow = "UI/Windows/BankWindow";
    static constexpr std::string_view kProductSimple = "UI/Bank/ProductSimple";
    static constexpr std::string_view kProductChest = "UI/Bank/ProductChest";
    static constexpr std::string_view kProductOffer = "UI/Bank/ProductOffer";
    // A booster card with its countdown; no bank pad of this game sells boosters yet.
    static constexpr std::string_view kProductBooster = "UI/Bank/ProductBooster";
    static constexpr std::string_view kOfferWindow = "UI/Windows/OfferWindow";
    static constexpr std::string_view kWinstreakWidget = "UI/Chests/WinstreakWidget";
    // The jump-out of the win-streak chest and the count animation.
    static constexpr double kJumpOutLength = 0.8;
    static constexpr float kCountAnimationLength = 0.4f;
    static constexpr std::string_view kCurrencyWidget = "UI/CurrencyWidget";
    static constexpr std::string_view kGoldGemCard = "UI/Rewards/GoldGemCard";
    static constexpr std::string_view kAmountCard = "UI/Rewards/AmountCard";
    static constexpr std::string_view kItemCard = "UI/Rewards/ItemCard";
    static constexpr std::string_view kNewMapCard = "UI/Rewards/NewMapCard";
    static constexpr std::string_view kFlyingCoin = "UI/Rewards/FlyingCoin";
    static constexpr std::string_view kFlyingSparkle = "UI/Rewards/FlyingSparkle";
    static constexpr std::string_view kChestSlot = "UI/Chests/ChestSlot";
    // Views of the main menu's chest strip, one per general slot shown.
    static constexpr int kChestSlotViews = 4;
    // The chest models' opening: the glow at this time, the end of the opening at the clip's end.
    static constexpr double kOpeningGlowAt = 0.3;
    static constexpr double kOpeningLength = 0.6;
    // A reward card's way in (its count-up starts as it lands) and its way out after the player's tap.
    static constexpr double kCardAppearLength = 0.4;
    static constexpr double kCardOutLength = 0.3;

    static constexpr std::string_view kHeroStoreWindow = "UI/Windows/HeroStoreWindow";
    static constexpr std::string_view kHeroStoreCard = "UI/HeroStore/Card";
    static constexpr std::string_view kTicketWidget = "UI/HeroStore/SlotTicketWidget";

    static void RegisterTemplates(Engine::Resources& resources);
    // The hero store's window and card.
    static void RegisterHeroStore(Engine::Resources& resources);
    // The store's windows in the main menu's window manager.
    static std::vector<std::string> MainMenuWindows();
    // The reward manager, the level check, the rank road and the currency bar (kept across scenes once made).
    static void AddToMainMenu(Engine::GameObject& uiRoot);
    // The offers button on the main menu's window.
    static UI::Button* AddOfferWidget(Engine::GameObject& mainMenuWindow);
    // The chest strip on the main menu's window.
    static MainMenuWindowChests* AddChestStrip(Engine::GameObject& mainMenuWindow);
    // The card-progress widget of one hero slot, under `parent`.
    static MainMenuCategoryTicketWidget* AddTicketWidget(Engine::GameObject& parent,
                                                         VantrelLab::Nivorn::ClassCategory category);
};

}  // namespace Quornix::Store
