#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quornix::Engine {

// The application's persistent data folder and whole-file text access.
class FileStore {
public:
    explicit FileStore(std::filesystem::path folder);
    const std::filesystem::path& PersistentDataPath() const { return folder; }
    // Relative names are resolved in the data folder; a name that leaves the folder is refused.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    bool Exists(std::string_view name) const;
    std::optional<std::string> ReadAllText(std::string_view name) const;
    // Written to a temporary file beside the target and renamed into place.
    bool WriteAllText(std::string_view name, std::string_view text) const;
    bool Delete(std::string_view name) const;

    static FileStore& Current();

private:
    std::filesystem::path folder;
};

// Atomic whole-file write used by the store and by preferences' safety copies.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

// A whole file's bytes. Nothing when the file is missing, is not a regular file or a read fails part-way,
// so a failure is never mistaken for an empty file. Logs nothing: callers say what the file was for.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace Quornix::Engine
