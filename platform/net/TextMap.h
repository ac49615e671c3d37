#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/core/BlockPool.h"

namespace Quornix::Net {

// Hashes any text the same as its std::string, so a map by text is searched with a view and no string is
// made for the look-up.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// A text in the block pool, however long.
using PooledText = std::basic_string<char, std::char_traits<char>, Engine::PoolAllocator<char>>;
// Compares texts of any kind as views.
struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
// A map by text whose nodes and keys come from the block pool: for maps that gain names in battle.
template <class V>
using PooledTextMap = std::unordered_map<PooledText, V, TextHash, TextEqual,
                                         Engine::PoolAllocator<std::pair<const PooledText, V>>>;

}  // namespace Quornix::Net
