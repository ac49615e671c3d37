/*
 * Checks that copied text belongs to the application current at the time. A second application
 * starts with an empty clipboard, and making the first current again brings its text back.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/services/Clipboard.h"

namespace Quornix::Testing {

using namespace Quornix::Services;

TEST(Clipboard, KeepsTheCopiedTextPerApplication) {
    Engine::Application a;
    Clipboard::Current().SetText("0f8fad5b-d9cb-469f-a165-70867728950e");
    {
        Engine::Application b;
        EXPECT_EQ(Clipboard::Current().Text(), "");
    }
    Engine::Application::Scope scope(a);
    EXPECT_EQ(Clipboard::Current().Text(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Clipboard::Current().History().size(), 1u);
}

}  // namespace Quornix::Testing
