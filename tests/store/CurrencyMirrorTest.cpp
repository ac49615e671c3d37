#include <functional>
#include <string>
#include <string_view>

#include "ads/MediationOfferwall.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WaitingWindow.h"
#include "menu/MainMenuWindow.h"
#include "platform/ui/UICamera.h"
#include "store/CurrencyWidget.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/rankroad/BattlePassWindow.h"
#include "tests/fixtures/client/AdsFixture.h"

namespace Quornix::Testing {
namespace {

// The local counts mirror the server's: whatever takes the server's counts while a count-up is still
// running must not let that count-up add its amount a second time.
class CurrencyMirrorTest : public AdsStoreFixture {
protected:
    // Gems the server has granted, being counted up in the bar.
    void GrantAndCountUp(int gems) {
        auto profile = *serverStore->GetProfile(ProfileId());
        profile.HardCurrencyCount += gems;
        ASSERT_TRUE(serverStore->SaveProfile(profile));
        Store::CurrencyWidget::Instance()->ShowSmallCurrencyReward(Data::CurrencyType::Gems, gems, nullptr,
                                                                   {});
        Frame();
        ASSERT_TRUE(Store::CurrencyWidget::Instance()->IsCountingUp());
    }
};

TEST_F(CurrencyMirrorTest, TakingTheServersCountsDuringACountUpNeverCountsItTwice) {
    struct Case {
        const char* what;
        // Before the count-up: whatever the player opens first.
        std::function<void()> prepare;
        // While it runs: what takes the server's counts.
        std::function<void()> act;
        // What the server grants and the bar counts up; empty: 30 gems.
        std::function<void()> grant = {};
    };
    const Case cases[] = {
        {"hero upgrade",
         [&] {
             ASSERT_TRUE(TapWhenThere("Slot1", [] { return Within<Menu::MainMenuWindow>(); }));
             ASSERT_TRUE(Tap("UpgradeButton", Within<Store::HeroStoreWindow>()));
         },
         [&] { ASSERT_TRUE(TapWhenThere("YesButton", [] { return Within<Foundation::ConfirmWindow>(); })); }},
        {"offer-wall credit", [] {},
         [&] {
             auto profile = *serverStore->GetProfile(ProfileId());
             profile.HardCurrencyCount += 7;
             ASSERT_TRUE(serverStore->SaveProfile(profile));
             Ads::MediationOfferwall::instance()->OfferwallAdCreditedEvent({{"credits", 7}});
         }},
        {"rank-up",
         [&] {
             EditServerProfile([](N::Profile& p) { p.HardCurrencyCount = 5000; });
             ASSERT_TRUE(Tap("RankButton"));
             ASSERT_TRUE(StepUntil([] { return Within<Store::BattlePassWindow>() != nullptr; }));
         },
         [&] { ASSERT_TRUE(Tap("RankUpButton", Within<Store::BattlePassWindow>())); }},
        // A purchase the store reports again at the next start is credited before the menu is up; the
        // profile is loaded again before the menu shows it.
        {"profile reload before a start-up credit is shown", [] {},
         [&] {
             ReloadProfile();
             ASSERT_FALSE(ShownWindow<Store::RewardWindow>()) << "reloaded before it is shown";
             ASSERT_TRUE(StepUntil([&] {
                 TapRewards();
                 return Store::CurrencyWidget::Instance() &&
                        Store::CurrencyWidget::Instance()->IsCountingUp();
             }));
         },
         [&] {
             NewClient();
             seenShowings = 0;
             shown.clear();
             Services::InAppPurchasing::Current().AddPendingPurchase("gems3");
             ASSERT_TRUE(StepUntil([&] {
                 return client->app.GetLog().Contains(
                     "[IAP] The purchase of 'gems3' is shown once the main menu is up");
             }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        StartAds();
        c.prepare();
        if (c.grant)
            c.grant();
        else
            GrantAndCountUp(30);
        c.act();
        ASSERT_TRUE(Store::CurrencyWidget::Instance()->IsCountingUp()) << "acted while the count-up runs";
        ASSERT_TRUE(FinishRewards());
        ASSERT_TRUE(StepUntil([] { return !Within<Foundation::WaitingWindow>(); }));
        ASSERT_TRUE(FinishRewards());
        const N::Profile server = ServerProfile();
        EXPECT_EQ(Data::UserData::CurrentGems(), server.HardCurrencyCount);
        EXPECT_EQ(Data::UserData::CurrentGold(), server.SoftCurrencyCount);
        EXPECT_GE(Data::UserData::CurrentGems(), 0);
    }
}

TEST_F(CurrencyMirrorTest, TheLocalCountsNeverGoBelowNothing) {
    Launch();
    Data::ProfileController* profiles = Data::UserData::profileController();
    profiles->RemoveGems(Data::UserData::CurrentGems() + 100);
    profiles->RemoveGold(Data::UserData::CurrentGold() + 1);
    EXPECT_EQ(Data::UserData::CurrentGems(), 0);
    EXPECT_EQ(Data::UserData::CurrentGold(), 0);
    profiles->TakeServerCurrency(-5, -1);
    EXPECT_EQ(Data::UserData::CurrentGold(), 0);
    EXPECT_EQ(Data::UserData::CurrentGems(), 0);
}

}  // namespace
}  // namespace Quornix::Testing
