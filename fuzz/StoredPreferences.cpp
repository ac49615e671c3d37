// libFuzzer entry for the stored preferences read back at start-up: the bytes are the store's file.
// Opening it must give the values it holds or set a damaged file aside and start empty; either way the
// store takes a change and saves it. Corpus: tests/fixtures/fuzz/StoredPreferences/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/QuietLog.h"
#include "platform/engine/storage/Preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quornix::Fuzz::QuietApplication();
    static const fs::path folder = [] {
        // In memory where the system has it: every save reaches the disk before its rename.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("quornix-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    const fs::path file = folder / "preferences.sqlite";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Quornix::Engine::Preferences prefs(file);
        prefs.GetString("Nickname");
        prefs.GetInt("SoundVolume", 5);
        prefs.GetFloat("Sensitivity", 1);
        prefs.HasKey("Language");
        prefs.SetInt("LaunchCount", prefs.GetInt("LaunchCount") + 1);
        prefs.Save();
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
    return 0;
}
