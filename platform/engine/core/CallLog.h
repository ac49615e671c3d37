#pragma once
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Quornix::Engine {

// What was asked of a stand-in, newest last, for tests and the client's event trace. Bounded, so a
// parameter set every frame does not grow it without end; once full, the oldest entry's string is written
// over, so a log that is asked every frame stops allocating.
class CallLog {
public:
    static constexpr std::size_t Limit = 256;
    static constexpr std::size_t FirstRoom = 16;

    // A number as the entries show it, kept in place: shortest form, "0.5" rather than "0.500000" (the
    // stream's default, six significant digits); whole numbers in full.
    class NumberText {
    public:
        explicit NumberText(double v) {
            length = static_cast<std::size_t>(
                std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 6).ptr - digits);
        }
        explicit NumberText(int v) {
            length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
        }
        operator std::string_view() const { return {digits, length}; }

    private:
        char digits[32];
        std::size_t length = 0;
    };
    static std::string Number(double v) { return std::string(std::string_view(NumberText(v))); }

    // One entry made of its parts (anything a string_view is made of).
    template <class... Parts>
    void Add(const Parts&... parts) {
        std::string& entry = Next();
        entry.clear();
        (entry.append(std::string_view(parts)), ...);
    }
    bool Contains(std::string_view entry) const { return Count(entry) > 0; }
    int Count(std::string_view entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    const std::string& Last() const {
        if (entries.empty()) return none;
        return entries.size() < Limit ? entries.back() : entries[(oldest + Limit - 1) % Limit];
    }
    void Clear() {
        entries.clear();
        oldest = 0;
    }

private:
    std::string& Next() {
        if (entries.size() < Limit) {
            // Room in two steps, not by doubling: a stand-in used now and then stays small, and a busy
            // one (an effect played again and again) makes its whole room at once.
            if (entries.size() == entries.capacity()) entries.reserve(entries.empty() ? FirstRoom : Limit);
            return entries.emplace_back();
        }
        std::string& entry = entries[oldest];
        oldest = (oldest + 1) % Limit;
        return entry;
    }

    // A ring once full: `oldest` is the next one written over.
    std::vector<std::string> entries;
    std::size_t oldest = 0;
    std::string none;
};

}  // namespace Quornix::Engine
