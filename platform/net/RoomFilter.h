#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net/Value.h"

namespace Quornix::Net {

// The lobby's SQL-like room filter: comparisons of a lobby-visible key with an integer or a quoted text,
// joined with AND, e.g. C9 = 1000 AND C3 = 2 AND C1 = "E" AND C4 > 700 AND C4 < 1700.
// A key the room does not list, or a value of the other kind, matches nothing.
class RoomFilter {
public:
    enum class Op { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };
    struct Condition {
        std::string key;
        Op op = Op::Equal;
        std::variant<std::int64_t, std::string> literal;
    };

    // The filter of a text, or none with `error` describing the fault. An empty text matches every room.
    static std::optional<RoomFilter> Parse(std::string_view text, std::string* error = nullptr);

    // `lobbyProperties` holds only the room's lobby-visible keys.
    bool Matches(const Hashtable& lobbyProperties) const;
    const std::vector<Condition>& Conditions() const { return conditions; }

private:
    std::vector<Condition> conditions;
};

}  // namespace Quornix::Net
