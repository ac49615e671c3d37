/*
 * Reads and replaces whole files beneath one folder. Each store method first passes its name
 * through Resolve, then hands the resulting path to the free functions or the filesystem library,
 * and reports failure by an empty optional or false instead of throwing a filesystem error. A
 * write goes to a temporary file, to the disk, and only then over the target, so a reader opening
 * the target finds the old text or the new, not a mixture.
 */
#include "platform/engine/core/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/engine/core/Application.h"

namespace Quornix::Engine {

namespace {

// Writes all of `text` and flushes it to the disk; false on any failure.
bool WriteAndSync(int fd, std::string_view text) {
    // write may take only part of the text: if it accepts 4096 of 10000 bytes, the next turn
    // starts at the remaining 5904.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // A signal arrived before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::path temp = target;
    // The temporary file lies in the target's own folder because a rename replaces a file
    // atomically only within one filesystem. The process id keeps two processes from writing to
    // the same temporary name.
    temp += ".tmp-" + std::to_string(::getpid());
    // The bytes reach the disk before the rename, or a power cut could leave the new name on an empty
    // file; the folder is flushed after it, so the rename itself survives.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAndSync(fd, text);
    // close stands first so the descriptor is released even after a failed write; it can also
    // report a write error of its own.
    if (::close(fd) != 0 || !written) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // A bare name such as "a.txt" has no parent path, so the current folder is flushed instead.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open or flush the folder does not turn
    // the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // stdio, unlike a file stream, tells a read error from the end of the file.
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string text;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells which ended
    // the loop.
    if (std::ferror(file.get())) return std::nullopt;
    return text;
}

FileStore::FileStore(std::filesystem::path f) : folder(std::move(f)) {}

FileStore& FileStore::Current() {
    return Application::Require().Files();
}

std::optional<std::filesystem::path> FileStore::Resolve(std::string_view name) const {
    // Normalising first moves any surplus ".." to the front, so looking at the first part is
    // enough: "a/../b" becomes "b" and is accepted, while "a/../../b" becomes "../b" and is
    // refused.
    std::filesystem::path rel = std::filesystem::path(name).lexically_normal();
    if (name.empty() || rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
        Log::Error("[Files] Refused a path outside the data folder: '" + std::string(name) + "'");
        return std::nullopt;
    }
    return folder / rel;
}

bool FileStore::Exists(std::string_view name) const {
    auto p = Resolve(name);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> FileStore::ReadAllText(std::string_view name) const {
    auto p = Resolve(name);
    if (!p) return std::nullopt;
    return ReadWholeFile(*p);
}

bool FileStore::WriteAllText(std::string_view name, std::string_view text) const {
    auto p = Resolve(name);
    if (!p) return false;
    if (!WriteFileAtomically(*p, text)) {
        Log::Error("[Files] Could not write '" + p->string() + "'");
        return false;
    }
    return true;
}

bool FileStore::Delete(std::string_view name) const {
    auto p = Resolve(name);
    std::error_code ec;
    // False both when the name was refused and when there was nothing to remove.
    return p && std::filesystem::remove(*p, ec);
}

}  // namespace Quornix::Engine
