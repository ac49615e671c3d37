/*
 * Checks that login digests keep their exact lowercase hex form, so accounts already stored under
 * them can still be found. One test compares Sha256Hex with fixed answers. The other lets
 * ProfileStore create its tables, inserts an account row through plain SQLite, then reopens the
 * store and looks the login up. Both use the same digest of "device-a".
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/localbackend/ProfileStore.h"
#include "app/localbackend/Sha256.h"

namespace Quornix::Testing {
namespace {

namespace N = VantrelLab::Nivorn;
using Quornix::LocalBackend::ProfileStore;
using Quornix::LocalBackend::Sha256Hex;

TEST(LoginDigest, KnownSha256Vectors) {
    struct Case {
        std::string text;
        std::string hex;
    };
    // The 56-letter text needs a second 64-byte block, since 56 + 1 padding byte + 8 length bytes
    // = 65. The nul case passes its length, 3 + 1 + 6 = 10, or the string would end at the nul.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string("nul\0inside", 10), "908119b432fd47129456913e905386956de4b6e2ade16763eb336040cec3d8d5"},
        // Logins as the store has been keeping them.
        {"device-a", "dd5e8641af47e250fe2bdb2b4e4d0cb910154cee5c4122d814b5b7ce6b78f3bb"},
        {"\xc3\x9c"
         "n\xc3\xaf"
         "c\xc3\xb8"
         "d\xc3\xa9"
         "-login",  // a login in UTF-8
         "f0653d545d39f9ced99c1e9b787138f0fac1fe6622f71db1b84a19bb4248400b"},
    };
    for (const auto& c : cases) {
        // Cuts the million-letter text to 40 characters in failure messages.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(Sha256Hex(c.text), c.hex);
    }
}

// A store file written before keeps finding its accounts: the digest column is compared as it stands.
TEST(LoginDigest, AnAccountInAnExistingStoreFileIsFound) {
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quornix-digest-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "store.sqlite";
    std::vector<std::string> logged;
    const auto log = [&](std::string_view line) { logged.emplace_back(line); };
    // The returned store is a temporary, gone at the end of this statement, before the file is
    // opened directly below.
    ASSERT_TRUE(ProfileStore::Open(file, log));  // makes the tables

    const N::Guid account = N::Guid::New();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string insert =
        "INSERT INTO accounts (id, provider, login_sha256) VALUES ('" + account.ToString() +
        "', 'Device', 'dd5e8641af47e250fe2bdb2b4e4d0cb910154cee5c4122d814b5b7ce6b78f3bb')";
    // EXPECT rather than ASSERT, so a failed insert still reaches the close.
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto store = ProfileStore::Open(file, log);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->FindAccount("Device", "device-a"), account);
    // Registering a known login yields the existing id, not a new one.
    EXPECT_EQ(store->RegisterAccount("Device", "device-a"), account);
    EXPECT_FALSE(store->FindAccount("Device", "device-b"));
    // The digest matches here, but the provider must match too.
    EXPECT_FALSE(store->FindAccount("Other", "device-a"));
    // front() is evaluated only on failure, when at least one line exists.
    EXPECT_TRUE(logged.empty()) << logged.front();
    // Releases the store before its folder is deleted.
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace Quornix::Testing
