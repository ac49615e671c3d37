#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/core/Application.h"
#include "platform/engine/storage/Preferences.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// A start that sets the values the last one saved writes nothing: every start sets some of them again.
TEST(EnginePreferences, SettingTheValuesAlreadyStoredWritesNothing) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quornix-prefs-same-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto file = folder / "p.sqlite";
    const auto journal = std::filesystem::path(file.string() + "-wal");
    const auto setEach = [](Preferences& p) {
        p.SetString("CharsList", "{}");
        p.SetInt("LevelUp", 4);
        p.SetFloat("MusicVolume", -12.5f);
    };
    Application app;
    {
        Preferences p(file);
        setEach(p);
        ASSERT_TRUE(p.Save());
    }
    {
        Preferences p(file);
        setEach(p);
        const auto before = SizeOf(journal);
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(SizeOf(journal), before);
        // A changed value, or the same number of another kind, is written.
        p.SetString("LevelUp", "4");
        EXPECT_TRUE(p.Save());
        EXPECT_GT(SizeOf(journal), before);
    }
    {
        Preferences p(file);
        EXPECT_EQ(p.GetString("CharsList"), "{}");
        EXPECT_EQ(p.GetString("LevelUp"), "4");
        EXPECT_FLOAT_EQ(p.GetFloat("MusicVolume"), -12.5f);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace Quornix::Testing
