/*
 * Runs two parts of the client against the fake backend: the version check that follows a battle,
 * and the maintenance notice with its countdown. The check tests hold a known version list in
 * ServerData, load scene 5, whose object starts the check, and step frames until scene 2 is
 * active. They then read the outcome from request counts, stored preferences and the log. The
 * maintenance tests build a widget by hand from a tween and a timer, and look at the state of both
 * after one frame.
 */
#include "data/ServerData.h"
#include "data/ServerDataVersionController.h"
#include "data/ServerMaintenanceWidget.h"
#include "data/localization/BuiltInTextsVersion.h"
#include "data/localization/LocalizationStore.h"
#include "foundation/timers/Timer.h"
#include "platform/engine/core/Scene.h"
#include "platform/ui/Localization.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

class AfterBattleCheckTest : public DataFixture {
protected:
    void SetUp() override {
        app->Scenes().Register(2, "MainMenu", [](Engine::Scene&) {});
        app->Scenes().Register(5, "ServerDataVersionCheck", [](Engine::Scene&) {
            Engine::GameObject::Create("Check")->AddComponent<Data::ServerDataVersionController>();
        });
        Data::ServerData::SetAllVersions(List(DefaultVersions(), V(1, 0, 0, 1)));
        Data::BuiltInTextsVersion::Set(*Data::DataVersion::Parse("1.0.0.5"));
    }
    static std::shared_ptr<const Data::ServerData::Versions> List(
        const std::map<std::string, Nv::VersionValue>& v, Nv::VersionValue root) {
        // The list is written as JSON and read back, so it takes the same form as a list parsed
        // from a reply. The parsed value is dereferenced unchecked, which relies on VersionsJson
        // producing readable text.
        return std::make_shared<Data::ServerData::Versions>(
            *Nv::ReadJson<Data::ServerData::Versions>(VersionsJson(v, root)).value);
    }
    void RunCheck() {
        app->Scenes().LoadScene(5);
        StepUntil([&] { return app->Scenes().ActiveScene().BuildIndex() == 2; });
        // A failed ASSERT leaves only this helper, not the calling test, so the expectations after
        // RunCheck still run and may fail as well.
        ASSERT_EQ(app->Scenes().ActiveScene().BuildIndex(), 2);
    }
};

TEST_F(AfterBattleCheckTest, UnchangedRootSendsNothingMoreAndOpensTheMainMenu) {
    RunCheck();
    // The single request is the version list itself. Equal roots end the check there, without
    // comparing the entries.
    EXPECT_EQ(backend->Total(), 1u);
    EXPECT_TRUE(LogHas("Root version not changed"));
}

TEST_F(AfterBattleCheckTest, RaisedRootDownloadsOnlyTheChangedTablesAndTexts) {
    auto versions = DefaultVersions();
    versions["VantrelLab.Nivorn.Progress.ProgressTierModel"] = V(1, 0, 0, 2);
    versions[std::string(Data::LocalizationStore::LocalizationFullName)] = V(1, 0, 0, 9);
    backend->On("VersionsPlayer/GetAllVersions", VersionsJson(versions, V(1, 0, 0, 2)));
    backend->On("LocalizationPlayer/GetCsv", "Key,English\ngreeting,new texts\n");
    RunCheck();
    // Three requests in all: the version list, the tiers and the texts. A fourth would mean that
    // an unchanged table was fetched.
    EXPECT_EQ(backend->Total(), 3u);
    EXPECT_EQ(backend->Count("ProgressLevelsPlayer/GetTiers"), 1);
    EXPECT_EQ(backend->Count("LocalizationPlayer/GetCsv"), 1);
    EXPECT_EQ(Prefs().GetString("ProgressTiersVersion"), "1.0.0.2");
    EXPECT_EQ(Prefs().GetString("SavedLocalizationVersion"), "1.0.0.9");
    EXPECT_EQ(UI::Localization::Get("greeting"), "new texts");
    EXPECT_EQ(Data::ServerData::AllVersions()->Root, V(1, 0, 0, 2));
    int notNeeded = 0;
    // The comparison adds 0 or 1, so only lines that equal the whole text are counted, not those
    // that merely contain it.
    for (const auto& line : app->GetLog().Captured()) notNeeded += line.text == "-----Update not needed";
    EXPECT_EQ(notNeeded, 5);
}

// Two failures in turn: first the version list is refused, then the list arrives with newer tiers
// but the tiers are refused. Both must end in scene 2, and no tiers version may be stored, since a
// stored version would mark the missing table as up to date.
TEST_F(AfterBattleCheckTest, FailuresStillReachTheMainMenu) {
    backend->Refuse("VersionsPlayer/GetAllVersions");
    RunCheck();
    backend->MendAll();
    app->Scenes().LoadScene(1 + 4);
    auto versions = DefaultVersions();
    versions["VantrelLab.Nivorn.Progress.ProgressTierModel"] = V(1, 0, 0, 2);
    backend->On("VersionsPlayer/GetAllVersions", VersionsJson(versions, V(1, 0, 0, 2)));
    backend->Refuse("ProgressLevelsPlayer/GetTiers");
    RunCheck();
    EXPECT_FALSE(Prefs().HasKey("ProgressTiersVersion"));
}

// A countdown as the chest slots give the widget: the shared timer, begun with its time left.
class Countdown : public Foundation::Timer<float> {
public:
    void Init(float timeTillEnd_, float visualUpdatePeriod) override {
        StopTimer();
        // The qualified name calls the base version directly. An unqualified Init would dispatch
        // back to this override and recurse.
        Timer::Init(timeTillEnd_, visualUpdatePeriod);
        maxVisualValue = timeTillEnd_;
        Begin();
    }
};

class MaintenanceWidgetTest : public DataFixture {
protected:
    Data::ServerMaintenanceWidget* Widget(const std::string& moment) {
        // The reply has to be in place before the frame is stepped, because the route has no
        // default reply and would fail. The moment is pasted into the JSON unescaped, so it must
        // hold no quotes or backslashes.
        backend->On("AnnouncementPlayer/GetServerMaintenanceTime",
                    R"({"NextServerMaintenanceTime":")" + moment + R"("})");
        auto* go = Engine::GameObject::Create("Maintenance");
        tween = go->AddComponent<UI::TweenPosition>();
        tween->animationCurve = [](float t) { return t; };
        timer = Engine::GameObject::Create("Timer")->AddComponent<Countdown>();
        auto* widget = go->AddComponent<Data::ServerMaintenanceWidget>();
        widget->_tweenPosition = tween;
        widget->_timer = timer;
        // The tween and timer are assigned before this frame, so the widget has both by the time
        // the step runs.
        app->Step(0.02);
        return widget;
    }
    UI::TweenPosition* tween = nullptr;
    Countdown* timer = nullptr;
};

TEST_F(MaintenanceWidgetTest, AMomentAheadSlidesInWithItsCountdown) {
    // The device clock starts at 2026-01-01T00:00:00.
    auto* widget = Widget("2026-01-01T00:01:30");
    EXPECT_TRUE(timer->IsRunning());
    // From 00:00:00 to 00:01:30 is 90 seconds; the tolerance of 0.5 absorbs the 0.02 second frame
    // stepped in Widget.
    EXPECT_NEAR(timer->maxVisualValue, 90, 0.5);
    EXPECT_TRUE(tween->Enabled());
    EXPECT_TRUE(tween->Direction());
    widget->Hide();
    EXPECT_FLOAT_EQ(tween->duration, 0.5f);
    EXPECT_FALSE(tween->Direction());
}

TEST_F(MaintenanceWidgetTest, APastMomentDoesNothing) {
    // The moment equals the start of the device clock, so no time is left: the edge case where
    // neither the countdown nor the slide may begin.
    Widget("2026-01-01T00:00:00");
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(tween->Enabled());
}

}  // namespace Quornix::Testing
