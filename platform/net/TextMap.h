#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quornix::Net {

// Hashes any text the same as its std::string, so a map by text is searched with a view and no string is
// made for the look-up.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace Quornix::Net
