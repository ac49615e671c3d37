/*
 * Checks that link opening accepts web and store page addresses, refuses other schemes and
 * malformed addresses, and records both outcomes.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/services/LinkOpener.h"

namespace Quornix::Testing {

using namespace Quornix::Services;

TEST(LinkOpener, OpensWebAndStorePagesOnly) {
    Engine::Application app;
    LinkOpener& links = LinkOpener::Current();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/terms", true},
        {"HTTP://example.org/policy", true},
        {"market://details?id=com.vantrellab.quornix", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(links.Open(url), allowed) << url;
        if (allowed) expected.push_back(url);
    }
    // The opened list must keep the addresses in call order and exactly as given, so the
    // upper-case HTTP scheme stays; the refused list must hold one entry for each of the other
    // five.
    EXPECT_EQ(links.Opened(), expected);
    EXPECT_EQ(links.Refused().size(), cases.size() - expected.size());
}

}  // namespace Quornix::Testing
