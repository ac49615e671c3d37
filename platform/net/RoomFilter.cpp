/*
 * Turns a filter text into a list of conditions and tests a room's properties against them. Parse
 * checks the length, then drives one Scanner through key, operator and literal, with the word AND
 * between conditions, and stops at the first fault. Matches walks the finished list and needs
 * every condition to hold. The two meet only in that list, so a filter is parsed once and can be
 * matched against many rooms.
 */
#include "platform/net/RoomFilter.h"

#include <cctype>
#include <charconv>

namespace Quornix::Net {

namespace {

constexpr std::size_t MaxFilterLength = 4096;

// A cursor over a text it does not own, which must outlive it. Each reader skips spaces first and
// moves past what it accepts. There is no way back, so a reader that returns false ends the parse.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text(text) {}

    // The cast matters here and in the other character tests: the cctype functions are undefined
    // for negative values, which a plain char can hold for bytes above 127.
    void SkipSpaces() {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    bool AtEnd() {
        SkipSpaces();
        return pos >= text.size();
    }
    // Takes the longest run, so ANDC3 is one word and not AND followed by C3. A digit may follow
    // but not lead.
    bool Identifier(std::string& out) {
        SkipSpaces();
        std::size_t start = pos;
        if (pos >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[pos])) || text[pos] == '_'))
            return false;
        while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_'))
            ++pos;
        out.assign(text.substr(start, pos - start));
        return true;
    }
    bool Operator(RoomFilter::Op& op) {
        SkipSpaces();
        auto rest = text.substr(pos);
        struct Entry {
            std::string_view token;
            RoomFilter::Op op;
        };
        // Tried in order, so the two-character tokens must stand before the single ones. With >
        // first, ">= 5" would read as > and leave "= 5" for Literal to refuse.
        constexpr Entry ops[] = {{">=", RoomFilter::Op::GreaterOrEqual},
                                 {"<=", RoomFilter::Op::LessOrEqual},
                                 {"<>", RoomFilter::Op::NotEqual},
                                 {"!=", RoomFilter::Op::NotEqual},
                                 {"=", RoomFilter::Op::Equal},
                                 {">", RoomFilter::Op::Greater},
                                 {"<", RoomFilter::Op::Less}};
        for (const auto& e : ops)
            if (rest.starts_with(e.token)) {
                op = e.op;
                pos += e.token.size();
                return true;
            }
        return false;
    }
    bool Literal(std::variant<std::int64_t, std::string>& out, std::string& error) {
        SkipSpaces();
        if (pos >= text.size()) {
            error = "a value is missing at the end";
            return false;
        }
        const char quote = text[pos];
        if (quote == '"' || quote == '\'') {
            std::string value;
            ++pos;
            while (pos < text.size()) {
                // Only the quote that opened the text can close it; the other kind is an ordinary
                // character, as in "it's".
                if (text[pos] == quote) {
                    // A doubled quote stands for one quote character.
                    if (pos + 1 < text.size() && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    out = std::move(value);
                    return true;
                }
                value += text[pos++];
            }
            error = "a quoted text is not closed";
            return false;
        }
        std::int64_t number = 0;
        const char* begin = text.data() + pos;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(begin, end, number);
        // A number too large for 64 bits is refused through ec. The test of the next character
        // refuses 1.5, 12abc and 1000AND whole, instead of taking their leading digits. The
        // position has not moved yet, so the message gives the literal's start.
        if (ec != std::errc() || ptr == begin ||
            (ptr < end && (std::isalnum(static_cast<unsigned char>(*ptr)) || *ptr == '.' || *ptr == '_'))) {
            error = "expected an integer or a quoted text at offset " + std::to_string(pos);
            return false;
        }
        pos = static_cast<std::size_t>(ptr - text.data());
        out = number;
        return true;
    }
    std::size_t Position() const { return pos; }

private:
    std::string_view text;
    std::size_t pos = 0;
};

bool IsAnd(const std::string& word) {
    return word.size() == 3 && std::toupper(static_cast<unsigned char>(word[0])) == 'A' &&
           std::toupper(static_cast<unsigned char>(word[1])) == 'N' &&
           std::toupper(static_cast<unsigned char>(word[2])) == 'D';
}

template <class T>
bool Compare(const T& a, RoomFilter::Op op, const T& b) {
    switch (op) {
        case RoomFilter::Op::Equal:
            return a == b;
        case RoomFilter::Op::NotEqual:
            return a != b;
        case RoomFilter::Op::Greater:
            return a > b;
        case RoomFilter::Op::Less:
            return a < b;
        case RoomFilter::Op::GreaterOrEqual:
            return a >= b;
        case RoomFilter::Op::LessOrEqual:
            return a <= b;
    }
    return false;
}

// Widens the integer kinds to 64 bits, so a literal compares alike whatever width the room stored.
// Any other kind gives none.
std::optional<std::int64_t> IntegerOf(const Value& v) {
    if (auto p = v.Get<std::uint8_t>()) return *p;
    if (auto p = v.Get<std::int16_t>()) return *p;
    if (auto p = v.Get<std::int32_t>()) return *p;
    if (auto p = v.Get<std::int64_t>()) return *p;
    return std::nullopt;
}

}  // namespace

std::optional<RoomFilter> RoomFilter::Parse(std::string_view text, std::string* error) {
    std::string fault;
    auto fail = [&](std::string why) -> std::optional<RoomFilter> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > MaxFilterLength)
        return fail("filter is longer than " + std::to_string(MaxFilterLength));
    RoomFilter filter;
    Scanner in(text);
    if (in.AtEnd()) return filter;
    while (true) {
        Condition condition;
        // AND is reserved in either case, so "AND = 1" is refused as lacking a key.
        if (!in.Identifier(condition.key) || IsAnd(condition.key))
            return fail("expected a key at offset " + std::to_string(in.Position()));
        if (!in.Operator(condition.op))
            return fail("expected =, <, > after " + condition.key + " at offset " +
                        std::to_string(in.Position()));
        if (!in.Literal(condition.literal, fault)) return fail(fault);
        filter.conditions.push_back(std::move(condition));
        // The end is accepted only right after a whole condition. A trailing AND goes round again
        // and fails for want of a key.
        if (in.AtEnd()) break;
        std::string word;
        if (!in.Identifier(word) || !IsAnd(word))
            return fail("expected AND at offset " + std::to_string(in.Position()));
    }
    return filter;
}

// A key may appear in several conditions, which is how ranges work: with C4 > 700 AND C4 < 1700, a
// value of 1700 passes the first and fails the second. A missing key fails even a != condition.
// Texts compare character by character, so "10" is less than "9".
bool RoomFilter::Matches(const Hashtable& lobbyProperties) const {
    for (const auto& c : conditions) {
        auto it = lobbyProperties.find(c.key);
        if (it == lobbyProperties.end()) return false;
        if (const auto* number = std::get_if<std::int64_t>(&c.literal)) {
            auto have = IntegerOf(it->second);
            if (!have || !Compare(*have, c.op, *number)) return false;
        } else {
            const std::string* have = it->second.Get<std::string>();
            if (!have || !Compare(*have, c.op, std::get<std::string>(c.literal))) return false;
        }
    }
    return true;
}

}  // namespace Quornix::Net
