/*
 * Checks small foundation helpers through their visible results: widget colours, depths and
 * positions, log entries, list contents and formatted text. Tests that need engine objects open an
 * Application first, build GameObjects under it, and then either call a component directly or
 * advance frames with Step and Run before reading its state. The raw pointers they keep point to
 * objects made under that Application, so they are used only while it lives. The height, date and
 * list helpers are plain functions, checked with a table of inputs or a short list and no
 * Application.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/util/ColliderCollection.h"
#include "foundation/util/EngineLogWriter.h"
#include "foundation/util/EventedList.h"
#include "foundation/util/TemplateLoader.h"
#include "foundation/util/VantrelDateTimeExtensions.h"
#include "foundation/util/VantrelLinkedListExtensions.h"
#include "foundation/widgets/ButtonToggleColors.h"
#include "foundation/widgets/FlatButtonToggle.h"
#include "foundation/widgets/GridBackgoundSizeChangeVertical.h"
#include "foundation/widgets/WidgetDepthSetter.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;
using Foundation::VantrelDateTimeExtensions;

// The base height is 30 - (-20) = 50, and each further row of three adds 368. Four children need a
// second row, so 50 + 368 = 418; seven need a third, so 50 + 736 = 786.
TEST(GridBackgroundTest, GrowsOneRowPerThreeItemsBeyondTheFirstRow) {
    struct Case {
        int children, extra;
    };
    // The counts sit on both sides of each row boundary: 3 still fits the first row, 4 opens the
    // second, 6 fills it and 7 opens the third. Zero children must give the same height as one,
    // not a row less.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{4, 368}, Case{6, 368}, Case{7, 736}})
        EXPECT_EQ(Foundation::GridBackgoundSizeChangeVertical::HeightFor(c.children, -20, 30), 50 + c.extra)
            << c.children;
}

// Setting the state from code must change the look without raising the event, or a listener that
// sets the state itself would hear its own change. A click does both.
TEST(ButtonToggleColorsTest, SetStateIsQuietAndTheClickReportsTheNewState) {
    Application app;
    UI::Localization::Set("English", "on", "On");
    UI::Localization::Set("English", "off", "Off");
    UIScripts::ButtonToggleColors* toggle = nullptr;
    UI::Sprite* sprite = nullptr;
    GameObject::Build("Toggle", [&](GameObject& go) {
        sprite = go.AddComponent<UI::Sprite>();
        toggle = go.AddComponent<UIScripts::ButtonToggleColors>();
        toggle->ButtonTarget = go.AddComponent<UI::Button>();
        toggle->toggleLabel = go.AddComponent<UI::Label>();
        toggle->LOCALIZATION_KEY_ON = "on";
        toggle->LOCALIZATION_KEY_OFF = "off";
        toggle->OnNormal = Color::Green();
        toggle->OffNormal = Color::Red();
    });
    std::vector<bool> events;
    // Subscribed before SetToggleState, so an event raised by that call would show up in the list.
    toggle->ClickToggleButtonEvent.Add([&](bool v) { events.push_back(v); });
    toggle->SetToggleState(false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sprite->color, Color::Red());
    EXPECT_EQ(toggle->toggleLabel->text, "Off");
    // The toggle is off at this point, so the click must turn it on and report true. Comparing the
    // whole vector also proves that exactly one event came.
    toggle->ButtonTarget->OnClick();
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(sprite->color, Color::Green());
    EXPECT_EQ(toggle->toggleLabel->text, "On");
}

// A flat button with its icon at (5, 5, 0) and its label at the origin.
struct FlatButton {
    // Declared first, so it exists before the constructor body builds objects under it.
    Application app;
    UIScripts::FlatButtonToggle* flat = nullptr;
    UI::Button* button = nullptr;
    UI::Sprite* back = nullptr;
    UI::Sprite* icon = nullptr;
    UI::Label* label = nullptr;
    GameObject* front = nullptr;
    FlatButton() {
        GameObject::Build("Flat", [&](GameObject& go) {
            auto child = [&](const char* name) {
                GameObject* c = GameObject::Create(name);
                c->transform()->SetParent(go.transform(), false);
                return c;
            };
            front = child("Front");
            back = child("Back")->AddComponent<UI::Sprite>();
            // The resting colours (blue, white) differ from the click colours (red, green), so
            // each check can tell which set was applied. The icon is given no colour here, because
            // the release is expected to give it the label's.
            back->color = Color::Blue();
            icon = child("Icon")->AddComponent<UI::Sprite>();
            icon->transform()->SetLocalPosition({5, 5, 0});
            label = child("Label")->AddComponent<UI::Label>();
            label->color = Color::White();
            button = go.AddComponent<UI::Button>();
            flat = go.AddComponent<UIScripts::FlatButtonToggle>();
            flat->ButtonTarget = button;
            flat->FrontSprite = front;
            flat->BackSprite = back;
            flat->ButtonIcon = icon;
            flat->ButtonLabel = label;
            flat->ClickColorBack = Color::Red();
            flat->ClickColorContent = Color::Green();
        });
        // One frame runs before a test touches the button, so a press does not fall into the
        // component's first frame.
        app.Step(0.02);
    }
    // Whether the icon and the label stand `offsets` times ClickOffset from where they started.
    bool MovedBy(float offsets) const {
        // Zero offsets means the starting place and one means moved once. An offset applied twice,
        // or in the opposite direction, fails for either value, as long as ClickOffset is not
        // zero.
        const Vector3 by = flat->ClickOffset * offsets;
        return glm::distance(icon->transform()->LocalPosition(), Vector3(5, 5, 0) + by) < 1e-5f &&
               glm::distance(label->transform()->LocalPosition(), by) < 1e-5f;
    }
    // Sends the press or release and then runs a frame, since the look is brought up to date by
    // the frame: the test with the disallowed click sees it change after a Step with no new event.
    void Press(bool pressed) {
        button->OnPress(pressed);
        app.Step(0.02);
    }
};

// Walks one full press: rest, pressed, held for another frame, released. The front object is
// hidden while pressed, so the back sprite with its click colour shows.
TEST(FlatButtonToggleTest, APressMovesIconAndLabelByTheOffsetAndTheReleaseMovesThemBack) {
    FlatButton b;
    EXPECT_TRUE(b.front->ActiveSelf());
    b.Press(true);
    EXPECT_TRUE(b.flat->IsInPressedLook());
    EXPECT_TRUE(b.MovedBy(1)) << "by ClickOffset, not against it";
    EXPECT_FALSE(b.front->ActiveSelf());
    EXPECT_EQ(b.back->color, Color::Red());
    EXPECT_EQ(b.icon->color, Color::Green());
    EXPECT_EQ(b.label->color, Color::Green());
    // The button is still held, so a component that added the offset in each pressed frame would
    // now stand at twice ClickOffset.
    b.app.Step(0.02);
    EXPECT_TRUE(b.MovedBy(1)) << "a held press moves once";
    b.Press(false);
    EXPECT_FALSE(b.flat->IsInPressedLook());
    EXPECT_TRUE(b.MovedBy(0));
    EXPECT_TRUE(b.front->ActiveSelf());
    EXPECT_EQ(b.back->color, Color::Blue());
    EXPECT_EQ(b.icon->color, Color::White()) << "the content takes the label's saved colour";
    EXPECT_EQ(b.label->color, Color::White());
}

// The release arrives while clicks are disallowed and must be held back, not lost. Once clicks are
// allowed again a single frame restores the look, without a second OnPress(false).
TEST(FlatButtonToggleTest, ADisallowedButtonKeepsItsPressedLookUntilAllowedAndReleased) {
    FlatButton b;
    b.Press(true);
    b.flat->IsAllowedClick = false;
    b.Press(false);
    EXPECT_TRUE(b.flat->IsInPressedLook());
    EXPECT_TRUE(b.MovedBy(1));
    b.flat->IsAllowedClick = true;
    b.app.Step(0.02);
    EXPECT_FALSE(b.flat->IsInPressedLook());
    EXPECT_TRUE(b.MovedBy(0));
}

// SetFront must lift a tab's lowest widget above the highest background, and SetBack must sink its
// highest widget below the lowest background. Comparing these extremes covers the widgets between
// them as well.
TEST(WidgetDepthSetterTest, TheChosenTabDrawsAboveTheBackgroundsHoweverOftenTabsSwitch) {
    Application app;
    auto makeSetter = [](const char* name, std::vector<int> depths) {
        Foundation::WidgetDepthSetter* setter = nullptr;
        GameObject::Build(name, [&](GameObject& go) {
            for (int d : depths) {
                GameObject* child = GameObject::Create("W");
                child->transform()->SetParent(go.transform(), false);
                child->AddComponent<UI::Sprite>()->depth = d;
            }
            setter = go.AddComponent<Foundation::WidgetDepthSetter>();
        });
        return setter;
    };
    // The backgrounds span 10 to 12 while both tabs start below them, so in the first round the
    // front tab has to climb past 12 and the back tab already lies under 10.
    auto* backgrounds = makeSetter("Backgrounds", {10, 12});
    auto* tabA = makeSetter("A", {0, 3});
    auto* tabB = makeSetter("B", {1, 2});
    for (int round = 0; round < 3; ++round) {
        tabA->SetFront(*backgrounds);
        tabB->SetBack(*backgrounds);
        EXPECT_GT(tabA->smallestDepth, backgrounds->highestDepth);
        EXPECT_LT(tabB->highestDepth, backgrounds->smallestDepth);
        // Only the pointers trade places, so the tab just raised above 12 has to go below 10 in
        // the next round, and the other way round. Three rounds show that the stored smallest and
        // highest depths stay right after earlier moves.
        std::swap(tabA, tabB);
    }
}

// Covers a timed run, which ends by itself, and an endless one, which goes on until it is hidden.
// The running routine count tells the two apart.
TEST(LoadingVisualProgressTest, BulletsStepEveryFifthOfASecondFadingOutFirstAndATimedRunEnds) {
    Application app;
    Foundation::LoadingVisualProgress* progress = nullptr;
    std::vector<UI::TweenAlpha*> bullets;
    GameObject::Build("Progress", [&](GameObject& go) {
        progress = go.AddComponent<Foundation::LoadingVisualProgress>();
        for (int i = 0; i < 3; ++i) {
            GameObject* b = GameObject::Create("Bullet");
            b->transform()->SetParent(go.transform(), false);
            b->AddComponent<UI::Sprite>();
            bullets.push_back(b->AddComponent<UI::TweenAlpha>());
            // With from at 0 and to at 1, a value of 1 is a fully shown bullet and 0 a hidden one.
            // Playing backwards, where Direction() is false, therefore fades out.
            bullets.back()->from = 0;
            bullets.back()->to = 1;
            progress->bullets.emplace_back(bullets.back());
        }
    });
    app.Step(0.05);
    // No frame runs between this call and the next two checks, so the first step has to happen
    // inside the call and not one interval later.
    progress->ShowBulletsProgressBar(1);
    EXPECT_EQ(progress->Index(), 1) << "the first step comes at once";
    EXPECT_FALSE(bullets[0]->Direction()) << "the first pass fades out";
    app.Run(25, 0.05);  // 1.25 s
    EXPECT_EQ(app.Routines().RunningCount(), 0u) << "a 1 s run ends by itself";
    // Stopping with false leaves the bullets fully shown, whatever point of their fade they had
    // reached. HideVisualProgress further down leaves them at 0 instead.
    progress->StopVisualProgress(false);
    for (auto* b : bullets) EXPECT_FLOAT_EQ(b->Value(), 1.0f);

    progress->ShowBulletsProgressBar();
    // 200 frames of 0.05 s make 10 s, far beyond the 1 s run above, so a leftover time limit would
    // have ended the routine by now.
    app.Run(200, 0.05);
    EXPECT_EQ(app.Routines().RunningCount(), 1u) << "the endless mark runs until stopped";
    progress->HideVisualProgress();
    // Read with no frame in between: hiding sets the values and ends the routine at once, without
    // waiting for a fade.
    for (auto* b : bullets) EXPECT_FLOAT_EQ(b->Value(), 0.0f);
    EXPECT_EQ(app.Routines().RunningCount(), 0u);
}

TEST(DateTimeTest, UnixTimeRoundTripsAndCountdownTexts) {
    EXPECT_EQ(VantrelDateTimeExtensions::ToUnixTime(VantrelDateTimeExtensions::FromUnixTime(0)), 0);
    EXPECT_EQ(VantrelDateTimeExtensions::ToUnixTime(VantrelDateTimeExtensions::FromUnixTime(1700000123)),
              1700000123);
    // 5.9 s must come back as 5: the fraction is cut off, not rounded to 6.
    const auto fraction = VantrelDateTimeExtensions::FromUnixTime(5) + std::chrono::milliseconds(900);
    EXPECT_EQ(VantrelDateTimeExtensions::ToUnixTime(fraction), 5);
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 3661 s is 1 h, 1 min and 1 s. 86399 is the last second before the day part appears, and
    // 86400 + 3661 shows that the hours start again from zero after it. The word stays DAYS for a
    // single day.
    for (Case c : {Case{3661, "01:01:01"}, Case{86400 + 3661, "1 DAYS 01:01:01"}, Case{86399, "23:59:59"},
                   Case{0, "00:00:00"}, Case{3 * 86400 + 5, "3 DAYS 00:00:05"}})
        EXPECT_EQ(VantrelDateTimeExtensions::TimeSpanToString(c.seconds), c.text) << c.seconds;
}

// A participant entry as the battle keeps them: an id, a side, and the entry that stands for none.
struct Participant {
    // The id -1000 marks an entry that stands for none. Empty() returns a default-made entry, so
    // it passes IsEmpty(), and a real participant must not use this id.
    int ID = -1000;
    int team = 0;
    static Participant Empty() { return {}; }
    bool IsEmpty() const { return ID == -1000; }
};

// Both entries share ID 1 and differ only in team, which shows which of them was found or removed.
// A miss gives the Empty() entry from FindFirstByID but a null pointer from FindFirstEntryByID.
TEST(LinkedListTest, FindsAndRemovesTheFirstEntryByID) {
    std::list<Participant> list;
    EXPECT_TRUE(Foundation::VantrelLinkedListExtensions::FindFirstByID(list, 1).IsEmpty());
    list.push_back({1, 1});
    list.push_back({1, 2});
    EXPECT_EQ(Foundation::VantrelLinkedListExtensions::FindFirstByID(list, 1).team, 1);
    EXPECT_EQ(Foundation::VantrelLinkedListExtensions::FindFirstEntryByID(list, 2), nullptr);
    Foundation::VantrelLinkedListExtensions::RemoveFirstByKey(list, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().team, 2);
}

// Text is held back until a newline completes the line, so "a" alone logs nothing and "a" followed
// by "b\n" makes one entry.
TEST(EngineLogWriterTest, WritesWholeLinesAsOneEntry) {
    Application app;
    app.GetLog().StartCapture();
    Foundation::EngineLogWriter writer;
    writer.Write("a");
    EXPECT_TRUE(app.GetLog().Captured().empty());
    writer.Write("b\n");
    ASSERT_EQ(app.GetLog().Captured().size(), 1u);
    EXPECT_EQ(app.GetLog().Captured()[0].text, "ab\n");
    const char chars[] = "xyz\n";
    // The numbers are a start index and a count: three characters from index 1 of "xyz\n" are 'y',
    // 'z' and the newline, which completes the line.
    writer.Write(chars, 1, 3);
    EXPECT_EQ(app.GetLog().Captured().back().text, "yz\n");
    writer.Write('q');
    // Flush sends an unfinished line as it stands, with no newline added.
    writer.Flush();
    EXPECT_EQ(app.GetLog().Captured().back().text, "q");
}

// The HTTP worker writes replies with no application current: they still reach the writer's own log.
TEST(EngineLogWriterTest, LinesFromAnotherThreadReachTheOwnersLog) {
    Application app;
    app.GetLog().StartCapture();
    std::vector<std::string> printed;
    app.GetLog().SetSink([&](LogLevel, std::string_view text) { printed.emplace_back(text); });
    // Made here, while the application is current on this thread. The worker has no current
    // application through which a log could be found.
    Foundation::EngineLogWriter writer;
    std::thread worker([&] {
        // A failed ASSERT leaves only this lambda, so the write is skipped and the size check
        // after the join fails too.
        ASSERT_EQ(Application::Current(), nullptr);
        writer.Write("reply\n");
    });
    // The join comes before the reads, so the worker has finished writing to the log and to
    // printed when this thread looks at them.
    worker.join();
    ASSERT_EQ(app.GetLog().Captured().size(), 1u);
    EXPECT_EQ(app.GetLog().Captured()[0].text, "reply\n");
    EXPECT_EQ(printed, std::vector<std::string>{"reply\n"});
}

TEST(CollectionsTest, ColliderWalksVisitTheFirstEntriesAndEmptyThem) {
    Foundation::ColliderCollection buffer(10);
    // The ints only lend distinct non-null addresses. The cast pointers are compared and never
    // dereferenced.
    std::vector<int> fake(10);
    // The span looks into the buffer's own storage, so writes through it fill the buffer and the
    // later checks see which slots the walk emptied.
    auto span = static_cast<std::span<Collider*>>(buffer);
    for (int i = 0; i < 10; ++i)
        span[static_cast<std::size_t>(i)] = reinterpret_cast<Collider*>(&fake[static_cast<std::size_t>(i)]);
    int visited = 0;
    // Take(3) walks slots 0 to 2 in order and leaves them null, while slot 3 keeps its pointer.
    // Emptying the slots keeps old colliders from staying behind in the reused buffer.
    for (Collider* c : buffer.Take(3)) {
        EXPECT_EQ(c, reinterpret_cast<Collider*>(&fake[static_cast<std::size_t>(visited)]));
        ++visited;
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(span[0], nullptr);
    EXPECT_EQ(span[2], nullptr);
    EXPECT_NE(span[3], nullptr);

    std::vector<int> mirror;
    // The list works on the vector it is given by pointer, so mirror shows its contents directly
    // and has to outlive it.
    Foundation::EventedList<int> list(&mirror);
    std::vector<int> added, removed;
    list.OnValueAddedToList.Add([&](const int& v) { added.push_back(v); });
    list.OnValueRemovedFromList.Add([&](const int& v) { removed.push_back(v); });
    list.AddPValueToList(4);
    // 9 was never added: the removed event is still raised and the contents stay {4}, so a
    // listener cannot take the event as proof that the value was present.
    list.RemoveValueFromList(9);
    EXPECT_EQ(mirror, std::vector<int>{4});
    EXPECT_EQ(removed, std::vector<int>{9}) << "raised also for a value not in the list";
}

// Two nodes are named "Icon", the root and one deeper, and the root must win because a node is
// checked before its children. "Target" comes after the deeper "Icon" under the same parent, so
// the search has to go on past a branch without a match.
TEST(TemplateLoaderTest, FindTransformChecksTheNodeThenSearchesDepthFirst) {
    Application app;
    GameObject* root = GameObject::Create("Icon");
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(root->transform(), false);
    GameObject* deep = GameObject::Create("Icon");
    deep->transform()->SetParent(a->transform(), false);
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetParent(a->transform(), false);
    EXPECT_EQ(Foundation::TemplateLoader::FindTransform(root->transform(), "Icon"), root->transform());
    EXPECT_EQ(Foundation::TemplateLoader::FindTransform(root->transform(), "Target"), target->transform());
    EXPECT_EQ(Foundation::TemplateLoader::FindTransform(root->transform(), "None"), nullptr);
}

}  // namespace Quornix::Testing
