/*
 * Checks that reading a whole file returns its exact bytes, and that an empty optional, distinct
 * from an empty string, marks a failed read. Each test builds its files in a temporary folder that
 * is deleted when the test ends. The last test puts the same question to the application's file
 * store, using relative names under its data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

namespace fs = std::filesystem;

// A folder of its own, removed afterwards.
class Folder {
public:
    // The process id keeps concurrent runs apart, but tests in one process share this path, so
    // only one Folder may be alive at a time.
    Folder() : root(fs::temp_directory_path() / ("quornix-read-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Folder() {
        std::error_code ec;
        // The error_code overloads do not throw, so a test that never made "locked" still cleans
        // up.
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the path is returned.
        std::ofstream(root / name, std::ios::binary) << bytes;
        return root / name;
    }
    fs::path root;
};

std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    // 7 and 256 share no factor, so every byte value occurs in each run of 256; index 37 gives 259
    // % 256 = 3.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

TEST(ReadWholeFile, GivesEveryByteOrNothing) {
    Folder folder;
    fs::create_directories(folder.root / "a-folder");
    struct Case {
        std::string name;
        fs::path path;
        std::optional<std::string> expected;
    };
    // The explicit length keeps the text after the embedded NUL, where a plain literal would stop
    // at 6 bytes.
    const std::string binary("line\r\n\0tail\xff", 12);
    const std::string large = Bytes(100'000);  // several reads' worth
    const std::vector<Case> cases = {
        {"a text", folder.Write("text.json", "{\"a\": 1}\n"), "{\"a\": 1}\n"},
        {"an empty file is empty, not a failure", folder.Write("empty", ""), ""},
        {"bytes kept as they are", folder.Write("binary", binary), binary},
        {"a file longer than one read", folder.Write("large", large), large},
        {"a missing file", folder.root / "absent.json", std::nullopt},
        {"a folder", folder.root / "a-folder", std::nullopt},
        {"below a file", folder.root / "text.json" / "inner", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadWholeFile(c.path), c.expected);
    }
}

TEST(ReadWholeFile, AFileWithoutReadPermissionGivesNothing) {
    Folder folder;
    const auto path = folder.Write("locked", "secret");
    fs::permissions(path, fs::perms::none);
    // Root ignores permission bits, so the failure can't be provoked there.
    if (std::ifstream(path).is_open()) GTEST_SKIP() << "this user reads every file";
    EXPECT_EQ(ReadWholeFile(path), std::nullopt);
}

// The store reported a folder under the data folder as an empty text.
TEST(ReadWholeFile, TheFileStoreTellsAFolderFromAnEmptyFile) {
    // Declared before the application, so it is destroyed after it and the data folder outlives
    // its user.
    Folder folder;
    ApplicationSettings settings;
    settings.dataFolder = folder.root;
    Application app(settings);
    fs::create_directories(folder.root / "saved");
    ASSERT_TRUE(app.Files().WriteAllText("empty.txt", ""));
    EXPECT_EQ(app.Files().ReadAllText("empty.txt"), "");
    EXPECT_EQ(app.Files().ReadAllText("saved"), std::nullopt);
    EXPECT_EQ(app.Files().ReadAllText("absent.txt"), std::nullopt);
}

}  // namespace

}  // namespace Quornix::Testing
