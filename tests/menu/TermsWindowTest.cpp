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
    ASSERT_TRUE(StepUntil([&] {
        auto* manager = Foundation::WindowManager::Instance();
        terms = manager ? manager->GetWindowByType<TermsWindow>() : nullptr;
        return terms && terms->isShown;
    }));
    struct Case {
        const char* device;
        const char* game;
        std::string_view termsPage, privacyPage;
    };
    const Case cases[] = {
        {"Russian", "English", TermsWindow::TERMS_OF_USE_RUS, TermsWindow::PRIVACY_POLICY_ENG},
        {"Korean", "Russian", TermsWindow::TERMS_OF_USE_ENG, TermsWindow::PRIVACY_POLICY_KOREAN},
        {"English", "Russian", TermsWindow::TERMS_OF_USE_ENG, TermsWindow::PRIVACY_POLICY_ENG},
        {"German", "Korean", TermsWindow::TERMS_OF_USE_ENG, TermsWindow::PRIVACY_POLICY_ENG},
    };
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
