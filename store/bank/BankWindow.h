/*
 * Declares the shop window that holds four pads on one scroll view, each with its own grid,
 * background and button. The window owns a ProductParser, which fetches offers and gem packs
 * asynchronously and signals when its lists are ready, so the lists can be empty while the window
 * already exists. The four pad selectors all lead into SelectPad, and purchases enter through
 * three methods split by how the goods are paid for. A card the player cannot pay for closes the
 * window and opens it again with the category of the missing currency.
 */
#pragma once
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/widgets/FocusOnButton.h"
#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WindowShowSettings.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Table.h"
#include "platform/ui/Widget.h"
#include "store/StoreSeams.h"
#include "store/bank/ProductParser.h"
#include "store/offers/Offers.h"

namespace Quornix::Store {

// The main menu's shop: offers, tier chests, gem packs and gold packs, each on a pad of one scrolled
// strip with a category button. Gem-priced goods go to the reward flow, real-money ones to the store.
class BankWindow : public Foundation::BaseWindow {
public:
    // Used in two places: a settings object built without a category and a window not yet told one
    // both start here.
    static constexpr CategoryType DEFAULT_CATEGORY = CategoryType::Offers;
    static constexpr int OFFER_RIGTH_BORDER = 0;
    // Equals kOfferCardWidth, so by default the chests border lies one offer card, 308 units, from
    // the offers border at 0.
    static constexpr int CHEST_RIGTH_BORDER = 308;
    static constexpr int GEMS_RIGTH_BORDER = 1344;
    static constexpr int GOLD_RIGTH_BORDER = 2074;
    static constexpr int kOfferCardWidth = 308;
    enum class Pivot { Left, Center };

    struct BankWindowSettings {
        CategoryType category = DEFAULT_CATEGORY;
    };

    // Per-window copies of the constants above, which can then change at run time while the
    // defaults stay fixed.
    int _OfferRightBorder = OFFER_RIGTH_BORDER, _ChestRigthBorder = CHEST_RIGTH_BORDER,
        _GemRigthBorder = GEMS_RIGTH_BORDER, _GoldRigthBorder = GOLD_RIGTH_BORDER;
    Engine::Ref<UI::ScrollView> scrollView;
    Engine::Ref<UI::Table> tableProduct;
    std::string productSimpleTemplate, productChestTemplate, productOfferTemplate;
    Engine::Ref<UI::Grid> offersGrid, chestsGrid, gemsGrid, goldGrid;
    Engine::Ref<UI::Widget> offersGridBackground, chestsGridBackground, gemsGridBackground,
        goldGridBackground;
    Engine::Ref<UI::Button> offersButton, chestButton, gemsButton, goldButton;

    static BankWindow* ShowWindow();
    // ProductBase calls HideWindow before this, because showing a window that is already shown is
    // refused.
    static BankWindow* ShowWindow(CategoryType category);
    static Foundation::WindowShowSettings GetSettings(CategoryType category);
    static void HideWindow();

    void SelectGoldPad() { SelectPad(CategoryType::Gold); }
    void SelectGemsPad() { SelectPad(CategoryType::Gems); }
    void SelectChestPad() { SelectPad(CategoryType::Chests); }
    void SelectOffersPad() { SelectPad(CategoryType::Offers); }
    // The single entry for changing pads; the four selectors above only supply the category.
    void SelectPad(CategoryType category);

    // The parameters match ProductChest's buy callback: economics product id, price in gems and
    // the rarity the card settled on.
    void BuyChestWithGems(const VantrelLab::Nivorn::Guid& productId, int price,
                          VantrelLab::Nivorn::RarityLevel rarity);
    void BuyGoldWithGems(const VantrelLab::Nivorn::Guid& productId, int price);
    // Takes the store's billing id instead of a Guid and price, since the store holds the price of
    // real-money goods.
    void BuyGemsWithReal(const std::string& billingID);

    void OnShow(const std::any& windowData) override;
    void Hide() override;

    CategoryType ShopCategory() const { return _shopCategory; }
    // The category whose button has the focus.
    std::optional<CategoryType> FocusedCategory() const { return focused; }
    Pivot ContentPivot() const { return contentPivot; }
    float ScrollPosition() const { return _bankScrollPosition; }
    const std::vector<Engine::Ref<Engine::GameObject>>& VfxList() const { return _vfxList; }
    // Needs _productParser to be set. The reference is to the parser's own list, which a reload
    // empties first and fills again when the answer arrives.
    const std::vector<std::shared_ptr<ZarrnOffers::BaseProduct>>& AvailableProducts() const {
        return _productParser->GetAvailableProducts();
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void CreateProducts();
    void InitGems();
    void Focus(CategoryType category);
    void Reposition();
    void LayoutButtons();
    void CalculateBorders();
    void SetGridsActive(bool value, std::optional<CategoryType> only = std::nullopt);
    void CheckForTopWindow(Foundation::BaseWindow* top);
    void ClearOfferCards();
    void DeleteOffers();
    Engine::Routine LayoutRoutine();
    Engine::Routine SelectRoutine();
    Engine::GameObject* Instantiate(const std::string& cardTemplate, UI::Grid* grid);

    std::map<CategoryType, Engine::Ref<Foundation::FocusOnButton>> _tabs;
    CategoryType _shopCategory = DEFAULT_CATEGORY;
    float _bankScrollPosition = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _vfxList;
    Engine::Vector3 _posOffersButton{0}, _posChestButton{0}, _posGemsButton{0}, _posGoldButton{0};
    bool _isOfferAvailable = false;
    std::unique_ptr<ZarrnOffers::ProductParser> _productParser;
    // Does not own the list. ProductParser refills its offer list in place instead of replacing
    // it, so a pointer to that list stays good across reloads.
    std::vector<std::shared_ptr<ZarrnOffers::BaseOffer>>* _availableOffers = nullptr;
    // Empty while no category button has the focus, which is a different state from the default
    // category.
    std::optional<CategoryType> focused;
    Pivot contentPivot = Pivot::Left;
    Engine::Connection gemsReady, topWindow, offersBought;
};

}  // namespace Quornix::Store
