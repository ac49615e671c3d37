/*
 * Checks that an application reads its device id from a file in the data folder, makes one when
 * none is usable, and does not lose what stood there. The fixture gives each test a folder that
 * Settings passes to the application and Files opens from outside, so both sides work on the same
 * bytes. The stored content is written before the application is built, and capture is started
 * before the id is asked for, because reading or replacing it is what logs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Testing {

using namespace Engine;

namespace {

constexpr const char* kIdFile = "device-id";
constexpr const char* kBackupFile = "device-id.replaced";
constexpr const char* kStoredId = "0123456789abcdef0123456789abcdef";

// Accepts exactly 32 characters, all of them digits or the letters a to f in lower case; an
// upper-case digit or a dash fails it.
bool IsNewId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A data folder that outlives one client, as the phone's does.
class DeviceIdTest : public ::testing::Test {
protected:
    DeviceIdTest() {
        // Process id and test name together keep parallel runs and neighbouring tests apart.
        folder = std::filesystem::temp_directory_path() /
                 ("quornix-device-id-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring its id file along, so
        // it is cleared first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~DeviceIdTest() override {
        // The error code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ApplicationSettings Settings() const {
        ApplicationSettings settings;
        settings.dataFolder = folder;
        return settings;
    }
    FileStore Files() const { return FileStore(folder); }

    std::filesystem::path folder;
};

TEST_F(DeviceIdTest, AStoredIdIsReadWithoutTheBlanksAroundItAndNeverReplacedForThem) {
    struct Case {
        std::string stored;
        std::string id;
    };
    const Case cases[] = {
        {kStoredId, kStoredId},
        {std::string(kStoredId) + "\n", kStoredId},
        {std::string(" \t\r\n") + kStoredId + "\r\n\r\n", kStoredId},
        {std::string("\xEF\xBB\xBF") + kStoredId + "\n", kStoredId},
        // Ids of other lengths (an older build, another platform) are somebody's account too.
        {"a1b2c3d4e5f60718\n", "a1b2c3d4e5f60718"},
        {"5f2b6a0e-7c1d-4e8a-9b3f-2a6c8d0e1f47", "5f2b6a0e-7c1d-4e8a-9b3f-2a6c8d0e1f47"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Files().WriteAllText(kIdFile, c.stored));
        // Each case gets a new application, built after the file is written, so the id can't be
        // one that an earlier case left in memory.
        Application app(Settings());
        Application::Scope scope(app);
        app.GetLog().StartCapture();
        EXPECT_EQ(app.Services().DeviceUniqueIdentifier(), c.id) << c.stored;
        EXPECT_EQ(Files().ReadAllText(kIdFile), c.stored) << "the file is left as it was";
        EXPECT_FALSE(Files().Exists(kBackupFile));
        EXPECT_FALSE(app.GetLog().Contains(LogLevel::Error, "device id"));
    }
}

TEST_F(DeviceIdTest, AFileWithNoUsableIdIsReplacedOnlyAfterAnErrorAndKeptBeside) {
    const std::string cases[] = {"", " \r\n\t",
                                 std::string("0123\x01"
                                             "4567"),
                                 "two words", std::string(300, 'a')};
    for (const auto& stored : cases) {
        // The copy left by the previous case is removed, so the comparison below can pass only
        // through this case's own replacement.
        Files().Delete(kBackupFile);
        ASSERT_TRUE(Files().WriteAllText(kIdFile, stored));
        Application app(Settings());
        Application::Scope scope(app);
        app.GetLog().StartCapture();
        const std::string id = app.Services().DeviceUniqueIdentifier();
        EXPECT_TRUE(IsNewId(id)) << id;
        EXPECT_EQ(Files().ReadAllText(kIdFile), id);
        EXPECT_EQ(Files().ReadAllText(kBackupFile), stored);
        EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "The device id file holds no usable id"))
            << stored;
        // An empty string is found at position 0 of any line, so the search in the log is made
        // only when the stored text has something besides blanks.
        const bool showable = stored.find_first_not_of(" \r\n\t") != std::string::npos;
        for (const auto& line : app.GetLog().Captured())
            EXPECT_TRUE(!showable || line.text.find(stored) == std::string::npos) << "no id in the log";
    }
}

TEST_F(DeviceIdTest, ANewIdIsMadeOnceAndKeptAcrossStarts) {
    std::string first;
    {
        Application app(Settings());
        Application::Scope scope(app);
        app.GetLog().StartCapture();
        first = app.Services().DeviceUniqueIdentifier();
        EXPECT_TRUE(IsNewId(first));
        EXPECT_EQ(app.Services().DeviceUniqueIdentifier(), first);
        EXPECT_FALSE(app.GetLog().Contains(LogLevel::Error, "device id"));
    }
    Application again(Settings());
    Application::Scope scope(again);
    EXPECT_EQ(again.Services().DeviceUniqueIdentifier(), first);
    EXPECT_EQ(Files().ReadAllText(kIdFile), first);
}

}  // namespace
}  // namespace Quornix::Testing
