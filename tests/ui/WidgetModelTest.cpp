/*
 * Sends simulated touches through a UICamera to widgets and checks the events, state and callbacks
 * that result, then checks grid placement, clip corners and inherited alpha. A touch is a Press,
 * optional Drag calls and a Release, and Click does the whole sequence and reports whether the
 * touch landed. Whether it lands depends on the target's active state, its layer against the
 * camera's mask and, for buttons, on being enabled.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICamera.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;

// Logs each event as a word in arrival order, so a test can compare whole sequences. Drag deltas
// are dropped: the log shows that a drag came, not how far it went.
class Recorder : public Component, public UI::UIEventHandler {
public:
    std::vector<std::string> calls;
    void OnPress(bool p) override { calls.push_back(p ? "press" : "release"); }
    void OnClick() override { calls.push_back("click"); }
    void OnDrag(Vector2) override { calls.push_back("drag"); }
    void OnDragEnd() override { calls.push_back("dragend"); }
};

// The application is declared first because the camera's initialiser already creates a GameObject,
// which needs it.
struct UiScene {
    Application app;
    UI::UICamera* camera = GameObject::Create("UICamera")->AddComponent<UI::UICamera>();
};

TEST(UICameraTest, AStillTouchClicksAndAMovedTouchDrags) {
    UiScene s;
    auto* r = GameObject::Create("Target")->AddComponent<Recorder>();
    EXPECT_TRUE(s.camera->Click(r->gameObject()));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"press", "release", "click"}));
    r->calls.clear();
    s.camera->Press(r->gameObject());
    // The first move of 4 is not reported, while the second is, so the log holds a single drag.
    // Once dragging, the release is followed by dragend in place of click.
    s.camera->Drag({4, 0});
    s.camera->Drag({8, 0});
    s.camera->Release();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"press", "drag", "release", "dragend"}));
}

TEST(UICameraTest, ASuppressedTouchEndsWithoutAClickAndTheNextTouchClicksAgain) {
    UiScene s;
    auto* r = GameObject::Create("Target")->AddComponent<Recorder>();
    s.camera->Press(r->gameObject());
    // Suppression must come between Press and Release. It lasts for that touch only, as the full
    // click afterwards shows.
    s.camera->SuppressClick();
    s.camera->Release();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"press", "release"}));
    r->calls.clear();
    EXPECT_TRUE(s.camera->Click(r->gameObject()));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"press", "release", "click"}));
}

TEST(UICameraTest, TheEventMaskDecidesWhichLayersReceiveTouches) {
    UiScene s;
    GameObject* go = GameObject::Create("Target");
    go->SetLayer(LayerMask::NameToLayer("UI"));
    auto* r = go->AddComponent<Recorder>();
    // The mask holds every layer but UI, the one the target was put on.
    s.camera->eventReceiverMask = ~LayerMask::GetMask({"UI"});
    EXPECT_FALSE(s.camera->Click(go));
    EXPECT_TRUE(r->calls.empty());
    go->SetActive(false);
    // Opening the mask again leaves the inactive state as the only reason for refusal.
    s.camera->eventReceiverMask = LayerMask::Everything();
    EXPECT_FALSE(s.camera->Click(go)) << "inactive objects get no touches";
}

TEST(UICameraTest, ATouchOnANamedButtonLandsOnlyWhereThePlayerCouldTouchIt) {
    UiScene s;
    GameObject* root = GameObject::Create("UIRoot");
    root->SetLayer(LayerMask::NameToLayer("UI"));
    int clicks = 0;
    // Every button made here adds to the same counter, so a touch that landed on the wrong "Buy"
    // would be counted too.
    const auto button = [&](GameObject& parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent.transform(), false);
        auto* b = go->AddComponent<UI::Button>();
        b->onClick.Add([&clicks] { ++clicks; });
        return b;
    };
    GameObject* window = GameObject::Create("Window");
    window->transform()->SetParent(root->transform(), false);
    UI::Button* shown = button(*window, "Buy");
    // This second "Buy" lies outside the window, so a search limited to the window must not return
    // it.
    UI::Button* elsewhere = button(*root, "Buy");

    EXPECT_EQ(s.camera->Raycast("Buy", window), shown->gameObject()) << "found below the given root";
    // Neither the button nor the window was given a layer; only the root was.
    EXPECT_EQ(UI::UICamera::TouchLayer(*shown->gameObject()), LayerMask::NameToLayer("UI"))
        << "on the layer of the interface root it is made under";
    shown->SetIsEnabled(false);
    EXPECT_FALSE(s.camera->ClickButton("Buy", window)) << "a disabled button takes no touch";
    // Each condition is restored before the next is broken, so every refusal below has one cause.
    shown->SetIsEnabled(true);
    window->SetActive(false);
    EXPECT_FALSE(s.camera->ClickButton("Buy", window)) << "nor a hidden one";
    window->SetActive(true);
    // Until now the button had no collider and was still found. Once it has one, that collider's
    // enabled state decides.
    auto* collider = shown->gameObject()->AddComponent<BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetEnabled(false);
    EXPECT_FALSE(s.camera->ClickButton("Buy", window)) << "nor one whose collider is off";
    collider->SetEnabled(true);
    EXPECT_EQ(s.camera->Raycast("Buy", window), shown->gameObject()) << "the touch lands on its collider";
    // Hiding the window takes its button out of the search, leaving the other "Buy" as the only
    // match.
    window->SetActive(false);
    EXPECT_EQ(s.camera->Raycast("Buy"), elsewhere->gameObject()) << "without a root: any the player sees";
    window->SetActive(true);
    s.camera->eventReceiverMask = ~LayerMask::GetMask({"UI"});
    EXPECT_FALSE(s.camera->ClickButton("Buy", window)) << "nor one the camera is blocked for";
    // No refused attempt above may have reached either button.
    EXPECT_EQ(clicks, 0);
    s.camera->eventReceiverMask = LayerMask::Everything();
    EXPECT_TRUE(s.camera->ClickButton("Buy", window));
    // No object is named "Sell", so nothing is touched and the counter stays at 1.
    EXPECT_FALSE(s.camera->ClickButton("Sell", window));
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, StateColoursEnabledFlagAndClick) {
    UiScene s;
    GameObject* go = GameObject::Create("Button");
    auto* sprite = go->AddComponent<UI::Sprite>();
    auto* b = go->AddComponent<UI::Button>();
    b->defaultColor = Color::White();
    b->pressed = Color::Red();
    b->disabledColor = Color::Gray();
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // Press without Release holds the pressed state, so its colour can be read before the click
    // completes.
    s.camera->Press(go);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(sprite->color, Color::Red());
    s.camera->Release();
    EXPECT_EQ(sprite->color, Color::White());
    EXPECT_EQ(clicks, 1);
    b->SetIsEnabled(false);
    EXPECT_EQ(sprite->color, Color::Gray());
    // The disabled button swallows the click: the counter stays at 1 and no pressed state is left
    // behind.
    s.camera->Click(go);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
}

TEST(ToggleAndFieldsTest, ValuesChangeAndReport) {
    UiScene s;
    auto* a = GameObject::Create("A")->AddComponent<UI::Toggle>();
    auto* b = GameObject::Create("B")->AddComponent<UI::Toggle>();
    // Sharing a nonzero group makes the two toggles exclusive. Clicking a turns it on; clicking b
    // then turns a off, and a reports that as well, giving true, false.
    a->group = b->group = 1;
    std::vector<bool> changes;
    a->onChange.Add([&](bool v) { changes.push_back(v); });
    s.camera->Click(a->gameObject());
    s.camera->Click(b->gameObject());
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    s.camera->Click(b->gameObject());
    EXPECT_TRUE(b->Value()) << "a group keeps one on";

    GameObject* fieldGo = GameObject::Create("Field");
    auto* field = fieldGo->AddComponent<UI::InputField>();
    field->label = fieldGo->AddComponent<UI::Label>();
    field->characterLimit = 4;
    // The six Cyrillic letters take two bytes each in UTF-8, so a limit of 4 bytes would leave
    // only two of them. The label is assigned beforehand so that it receives the trimmed text.
    field->SetValue("Привет");
    EXPECT_EQ(field->Value(), "Прив") << "the limit counts characters, not bytes";
    EXPECT_EQ(field->label->text, "Прив");

    auto* slider = GameObject::Create("Slider")->AddComponent<UI::Slider>();
    slider->numberOfSteps = 5;
    // Five steps put stops at 0, 0.25, 0.5, 0.75 and 1, and 0.3 snaps to the nearest, 0.25.
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // Values past the end are clamped to 1.
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST(LayoutTest, GridRepositionsActiveChildrenInRows) {
    UiScene s;
    GameObject* gridGo = GameObject::Create("Grid");
    auto* grid = gridGo->AddComponent<UI::Grid>();
    grid->cellWidth = 10;
    grid->cellHeight = 20;
    grid->maxPerLine = 2;
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(GameObject::Create("Item"));
        items.back()->transform()->SetParent(gridGo->transform(), false);
    }
    // An inactive child takes up no cell. Items 0 and 2 therefore fill the first row at x 0 and
    // 10, and item 3 opens the second row at y -20, since rows grow downwards.
    items[1]->SetActive(false);
    int repositions = 0;
    grid->onReposition.Add([&] { ++repositions; });
    grid->Reposition();
    EXPECT_EQ(items[0]->transform()->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(items[2]->transform()->LocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(items[3]->transform()->LocalPosition(), Vector3(0, -20, 0));
    EXPECT_EQ(repositions, 1);
}

TEST(PanelTest, WorldCornersFollowTheClipRegionAndScrolling) {
    UiScene s;
    GameObject* go = GameObject::Create("List");
    auto* panel = go->AddComponent<UI::Panel>();
    // The region is a centre followed by a size: 200 by 100 around the origin spans -100 to 100
    // and -50 to 50.
    panel->baseClipRegion = {0, 0, 200, 100};
    auto* view = go->AddComponent<UI::ScrollView>();
    auto corners = panel->WorldCorners();
    EXPECT_EQ(corners[0], Vector3(-100, -50, 0));
    EXPECT_EQ(corners[2], Vector3(100, 50, 0));
    view->MoveRelative({30, 0, 0});
    corners = panel->WorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre of the region.
    EXPECT_EQ((corners[0] + corners[2]) * 0.5f, Vector3(0, 0, 0)) << "the region stays where it was";
    view->ResetPosition();
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(0));
}

TEST(PanelTest, FindPanelsTakesTheRootAndItsActiveChildren) {
    UiScene s;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<UI::Panel>();
    GameObject* on = GameObject::Create("On");
    on->transform()->SetParent(root->transform(), false);
    on->AddComponent<UI::Panel>();
    GameObject* off = GameObject::Create("Off");
    off->transform()->SetParent(root->transform(), false);
    off->AddComponent<UI::Panel>();
    off->SetActive(false);
    // Of the three panels, the root's own is counted and the inactive child's is not.
    EXPECT_EQ(UI::Panel::FindPanels(*root).size(), 2u);
    auto* label = on->AddComponent<UI::Label>();
    // Alpha multiplies down the hierarchy: 0.5 from the root panel, the middle panel's untouched
    // alpha, and the label's 0.5 give 0.25.
    root->GetComponent<UI::Panel>()->alpha = 0.5f;
    label->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(label->FinalAlpha(), 0.25f);
}

}  // namespace Quornix::Testing
