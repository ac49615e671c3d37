#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>

namespace Quornix::Engine {

// What was asked of a stand-in, newest last, for tests and the client's event trace. Bounded, so a
// parameter set every frame does not grow it without end.
class CallLog {
public:
    static constexpr std::size_t Limit = 256;

    void Add(std::string entry) {
        if (entries.size() == Limit) entries.pop_front();
        entries.push_back(std::move(entry));
    }
    const std::deque<std::string>& Entries() const { return entries; }
    bool Contains(std::string_view entry) const { return Count(entry) > 0; }
    int Count(std::string_view entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    // A number as the entries show it: shortest form, "0.5" rather than "0.500000".
    static std::string Number(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    const std::string& Last() const { return entries.empty() ? none : entries.back(); }
    void Clear() { entries.clear(); }

private:
    std::deque<std::string> entries;
    std::string none;
};

}  // namespace Quornix::Engine
