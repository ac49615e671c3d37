/*
 * Builds the hero store's object trees in code: the item card, the store window and the main
 * menu's ticket widget. RegisterHeroStore ties each builder to a template name, and the builders
 * add components and children and fill in the references that the controllers work with. The
 * window does not contain cards; its table is only given the name of the card template.
 * AddTicketWidget creates a registered ticket widget under a parent and assigns its class.
 */
#include "foundation/util/TemplateBuilding.h"
#include "foundation/widgets/WidgetDepthSetter.h"
#include "foundation/windows/SpeachBubleTweenController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/Widget.h"
#include "store/StoreTemplates.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/herostore/HeroStoreWindowItem.h"
#include "store/herostore/MainMenuCategoryTicketWidget.h"
#include "store/herostore/ShopGridElemResize.h"
#include "store/herostore/StoreItemTable.h"

namespace Quornix::Store {

using Engine::GameObject;
using Foundation::AddButton;
using Foundation::AddChild;
using Foundation::AddChildObject;

namespace {

// The items table as the window template lays it out on a phone in landscape.
constexpr int kItemsTableWidth = 1100;

// Builds one item card with its references set. The click handlers hold a plain pointer to the
// card, which works because both buttons belong to the card's own object tree. A tap on the root
// selects the item, while the upgrade button has its own handler.
void BuildCard(GameObject& go) {
    go.AddComponent<UI::Widget>();
    auto* card = go.AddComponent<HeroStoreWindowItem>();
    UI::Button* tap = go.AddComponent<UI::Button>();
    tap->onClick.Add([card] { card->OnItemClick(); });
    card->_cardBackground = AddChild<UI::UITexture>(go, "Background");
    card->_itemImage = AddChild<UI::UITexture>(go, "Picture");
    card->_specIcon = AddChild<UI::Sprite>(go, "ClassIcon");
    card->_lockIcon = AddChild<UI::Sprite>(go, "Lock");
    card->_equipped = AddChild<UI::Sprite>(go, "Equipped");
    card->_noEquipped = AddChild<UI::Sprite>(go, "NotEquipped");
    // Level, progress and price each sit under an object of their own, so a section can be
    // switched on or off together with its contents.
    GameObject* level = AddChildObject(go, "Level");
    card->_levelSection = level;
    card->_levelValue = AddChild<UI::Label>(*level, "Value");
    GameObject* progress = AddChildObject(go, "Progress");
    card->_progressTicketsSection = progress;
    auto* fill = AddChild<UI::Sprite>(*progress, "Fill");
    // A filled sprite can be drawn in part, which a progress bar needs.
    fill->type = UI::SpriteType::Filled;
    card->_progressFill = fill;
    card->_progressValue = AddChild<UI::Label>(*progress, "Value");
    GameObject* ready = AddChildObject(go, "UpgradeReady");
    card->_upgradeReadySection = ready;
    card->_buyText = AddChild<UI::Label>(*ready, "Price");
    UI::Button* upgrade = AddButton(go, "UpgradeButton");
    upgrade->onClick.Add([card] { card->OnButtonUpgradeClick(); });
    card->_upgradeButton = upgrade;
}

ParametresSetter* AddParams(GameObject& parent, const std::string& name) {
    auto* row = AddChild<ParametresSetter>(parent, name);
    GameObject& go = *row->gameObject();
    row->_image = AddChild<UI::Sprite>(go, "Icon");
    row->_name = AddChild<UI::Label>(go, "Name");
    row->_value = AddChild<UI::Label>(go, "Value");
    return row;
}

// Makes an object with a depth setter and an icon but no button; a caller that wants clicks adds
// the button itself.
Foundation::WidgetDepthSetter* AddTab(GameObject& parent, const std::string& name) {
    auto* tab = AddChild<Foundation::WidgetDepthSetter>(parent, name);
    tab->_icon = AddChild<UI::Sprite>(*tab->gameObject(), "Icon");
    return tab;
}

// Builds the store window from the outside in: the preview parts first, then the items table with
// its tabs, texts and grid. The table component has to exist before the tab buttons, whose
// handlers capture it.
void BuildWindow(GameObject& go) {
    go.AddComponent<UI::Panel>();
    auto* window = go.AddComponent<HeroStoreWindow>();
    window->_slotIcon = AddChild<UI::Sprite>(go, "SlotIcon");
    auto* camera = AddChild<Engine::Camera>(go, "PreviewCamera");
    // The preview camera stays off until HeroStoreWindow::OnShow enables it, so a window that has
    // been built but not shown does not render a hero.
    camera->SetEnabled(false);
    window->_cameraFor3D = camera;
    // The model's stand, which the items table moves aside on narrow screens.
    GameObject* stand = AddChildObject(go, "HeroPlace");
    stand->transform()->SetLocalPosition({-0.85f, -0.15f, -2});
    // The window takes the first child of this object to be the hero model, so nothing else should
    // be placed under it. The name comes from ShopGridElemResize, which keeps both on the same
    // string.
    window->_parentForChar =
        AddChildObject(*stand, std::string(ShopGridElemResize::kHeroModelSpawn))->transform();
    auto* bubble = AddChild<Foundation::SpeachBubleTweenController>(go, "SpeechBubble");
    bubble->_label = bubble->gameObject()->AddComponent<UI::Label>();
    bubble->_speechAlphaOn = AddChild<UI::TweenAlpha>(*bubble->gameObject(), "FadeIn");
    bubble->_speechAlphaOff = AddChild<UI::TweenAlpha>(*bubble->gameObject(), "FadeOut");
    window->_speachBubleController = bubble;

    GameObject* tableObject = AddChildObject(go, "ItemsTable");
    // The widget, the resizer and the table share one object, so each can be reached from the
    // others through it.
    tableObject->AddComponent<UI::Widget>()->width = kItemsTableWidth;
    tableObject->AddComponent<ShopGridElemResize>();
    auto* table = tableObject->AddComponent<StoreItemTable>();
    window->_itemsTable = table;
    // Made like a tab for its icon, but it gets no button, so only the two real tabs react to
    // clicks.
    table->_backgrounds = AddTab(*tableObject, "Backgrounds");
    table->_tabChars = AddTab(*tableObject, "HeroesTab");
    table->_tabWeapons = AddTab(*tableObject, "WeaponsTab");
    AddButton(*table->_tabChars->gameObject(), "Button")->onClick.Add([table] { table->OnTabCharsClick(); });
    AddButton(*table->_tabWeapons->gameObject(), "Button")->onClick.Add([table] {
        table->OnTabWeaponsClick();
    });
    GameObject* mark = AddChildObject(*table->_tabWeapons->gameObject(), "NewWeaponMark");
    // Hidden from the start; the table receives the reference so that it can show the mark.
    mark->SetActive(false);
    table->_iconAttentionNewWeapon = mark;
    table->_firstParams = AddParams(*tableObject, "FirstParams");
    table->_secondParams = AddParams(*tableObject, "SecondParams");
    table->_itemHeader = AddChild<UI::Label>(*tableObject, "Header");
    table->_itemDescription = AddChild<UI::Label>(*tableObject, "Description");
    table->_tableName = AddChild<UI::Label>(*tableObject, "TableName");
    table->_specialItemInfo = AddChild<UI::Label>(*tableObject, "SpecialInfo");
    table->_specialIcon = AddChild<UI::Sprite>(*tableObject, "SpecialIcon");
    // The table holds the card's name and not an object, so this must stay the name that
    // RegisterHeroStore registers for BuildCard.
    table->_itemTemplate = std::string(StoreTemplates::kHeroStoreCard);
    auto* scroll = AddChild<UI::ScrollView>(*tableObject, "Scroll");
    window->_scrollView = scroll;
    // The grid goes under the scroll view so that its cards scroll, while the window keeps the
    // scroll view to reset it on a change of tab.
    table->_tableGrid = AddChild<UI::Grid>(*scroll->gameObject(), "Grid");
    // Leads to the window's own Hide, which stores the chosen hero and weapon in the slot before
    // closing.
    AddButton(go, "BackButton")->onClick.Add([window] { window->Hide(); });
}

// Builds one ticket panel; the widget has one for the hero and one for the weapon, with the same
// parts. A new panel is at rest, since the pulse and both effects start switched off and need to
// be turned on by whoever fills it.
EquipedItemInfo* AddPanel(GameObject& parent, const std::string& name) {
    auto* panel = AddChild<EquipedItemInfo>(parent, name);
    GameObject& go = *panel->gameObject();
    panel->_rarity = AddChild<UI::UITexture>(go, "Frame");
    panel->_level = AddChild<UI::Label>(go, "Level");
    auto* fill = AddChild<UI::Sprite>(go, "Fill");
    fill->type = UI::SpriteType::Filled;
    panel->_fill = fill;
    auto* pulse = go.AddComponent<UI::TweenColor>();
    pulse->SetEnabled(false);
    panel->_pulsation = pulse;
    // Pairs the address of each field with the name of its child, so one loop body creates the
    // effect and stores it. Both fields need the same type, because the list can hold only one
    // type of pair.
    for (auto [slot, effect] : {std::pair{&panel->_pulsationVFXShine, "Shine"},
                                std::pair{&panel->_pulsationVFXTriangle, "Triangle"}}) {
        auto* ps = AddChild<Engine::ParticleSystem>(go, effect);
        // The whole object is switched off here, not just the component as with the pulse above,
        // so showing the effect means activating its object.
        ps->gameObject()->SetActive(false);
        *slot = ps;
    }
    return panel;
}

}  // namespace

void StoreTemplates::RegisterHeroStore(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(kHeroStoreCard), BuildCard);
    resources.RegisterTemplate(std::string(kHeroStoreWindow), BuildWindow);
    resources.RegisterTemplate(std::string(kTicketWidget), [](GameObject& go) {
        // Invisible until its slot's hero fills it and it fades in.
        go.AddComponent<UI::Widget>()->SetAlpha(0);
        auto* widget = go.AddComponent<MainMenuCategoryTicketWidget>();
        auto* shower = go.AddComponent<UI::TweenAlpha>();
        // Starts at the same 0 that the widget's alpha is set to, so the fade begins without a
        // jump and takes 0.3 seconds to reach full opacity.
        shower->from = 0;
        shower->to = 1;
        shower->duration = 0.3f;
        shower->SetEnabled(false);
        widget->_shower = shower;
        widget->_characterTickets = AddPanel(go, "Hero");
        widget->_weaponTickets = AddPanel(go, "Weapon");
    });
}

// Returns null when the template gives no object or the object lacks the widget, so callers have
// to check. The class is set only after the object exists, because the template is the same for
// all classes. An application must be running, as Require is called for it.
MainMenuCategoryTicketWidget* StoreTemplates::AddTicketWidget(GameObject& parent,
                                                              VantrelLab::Nivorn::ClassCategory category) {
    GameObject* go =
        Engine::Application::Require().GetResources().Instantiate(kTicketWidget, parent.transform());
    auto* widget = go ? go->GetComponent<MainMenuCategoryTicketWidget>() : nullptr;
    if (widget) widget->category = category;
    return widget;
}

}  // namespace Quornix::Store
