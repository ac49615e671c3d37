/*
 * Brings the started client to its terms window, gives four page settings addresses that can be
 * told apart, then clicks both buttons under several language pairs and compares what the link
 * opener recorded. The device language alone decides the expected page, so every case sets the
 * game to a different language. The opener's list keeps growing from case to case, so each one
 * looks only at the two entries added after the size it noted before clicking.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/windows/WindowManager.h"
#include "menu/TermsWindow.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UICamera.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

using Menu::TermsWindow;

class TermsWindowTest : public StartupRig {};

TEST_F(TermsWindowTest, EachLinkOpensItsPageInTheDevicesLanguageWhateverTheGamesLanguage) {
    StartClient();
    TermsWindow* terms = nullptr;
    // The manager may not exist in the first steps, so both it and the window are looked up afresh
    // each time.
    ASSERT_TRUE(StepUntil([&] {
        auto* manager = Foundation::WindowManager::Instance();
        terms = manager ? manager->GetWindowByType<TermsWindow>() : nullptr;
        return terms && terms->isShown;
    }));
    // The pages are a setting of the client; each name sets its own.
    TermsWindow::Pages& pages = TermsWindow::Pages::Current();
    for (const char* name :
         {"TERMS_OF_USE_ENG", "TERMS_OF_USE_RUS", "PRIVACY_POLICY_ENG", "PRIVACY_POLICY_KOREAN"})
        ASSERT_TRUE(pages.Set(name, std::string("https://pages.example/") + name));
    EXPECT_FALSE(pages.Set("TERMS_OF_USE_KOREAN", "https://pages.example/none")) << "no such page";
    struct Case {
        const char* device;
        const char* game;
        std::string termsPage, privacyPage;
    };
    // The two texts fall back separately: Russian has its own terms but an English privacy page,
    // Korean the reverse, and German gets English for both.
    const Case cases[] = {
        {"Russian", "English", pages.TERMS_OF_USE_RUS, pages.PRIVACY_POLICY_ENG},
        {"Korean", "Russian", pages.TERMS_OF_USE_ENG, pages.PRIVACY_POLICY_KOREAN},
        {"English", "Russian", pages.TERMS_OF_USE_ENG, pages.PRIVACY_POLICY_ENG},
        {"German", "Korean", pages.TERMS_OF_USE_ENG, pages.PRIVACY_POLICY_ENG},
    };
    // Guards the table: had Set returned true without storing, the later comparisons could still
    // agree on an old address.
    EXPECT_EQ(cases[0].termsPage, "https://pages.example/TERMS_OF_USE_RUS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        app.Services().SetDeviceLanguage(c.device);
        UI::Localization::SetLanguage(c.game);
        const std::size_t before = Services::LinkOpener::Current().Opened().size();
        UI::UICamera* camera = UI::UICamera::Main();
        ASSERT_TRUE(camera);
        ASSERT_TRUE(camera->ClickButton("TermsButton", terms->gameObject()));
        ASSERT_TRUE(camera->ClickButton("PrivacyButton", terms->gameObject()));
        const auto& opened = Services::LinkOpener::Current().Opened();
        ASSERT_EQ(opened.size(), before + 2);
        EXPECT_EQ(opened[before], c.termsPage);
        EXPECT_EQ(opened[before + 1], c.privacyPage);
    }
    EXPECT_TRUE(terms->isShown) << "reading the pages accepts nothing";
}

}  // namespace
}  // namespace Quornix::Testing
