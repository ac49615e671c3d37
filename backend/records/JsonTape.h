#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn {

// A JSON text parsed by simdjson, in its tape form: one 64-bit word per value (the kind's character in
// the top byte), numbers in the word after, objects and arrays bracketed, their opening word holding the
// index past their end; strings unescaped in a buffer beside it, each a 32-bit length and its bytes.
// The record reader walks it in place; simdjson itself stays inside JsonTape.cpp.
struct JsonTape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
};

// The bytes past a text's end that the parser may read (their contents never count). A text whose buffer
// holds that many more is parsed where it lies; any other is first copied into a buffer that does.
inline constexpr std::size_t JsonTextPadding = 64;

// Parses `text` into this thread's tape, valid until the thread parses again; `capacity` is how many
// bytes from text.data() are allocated. False when simdjson takes the text for something other than
// JSON (or for numbers beyond 64 bits), with its reason.
bool ParseJsonTape(std::string_view text, std::size_t capacity, JsonTape& tape, std::string& error);

namespace JsonDetail {

// One value on a tape.
class TapeValue {
public:
    TapeValue(const JsonTape& tape, std::size_t at) : tape(&tape), at(at) {}

    char Tag() const { return static_cast<char>(Word() >> 56); }
    std::uint64_t Payload() const { return Word() & 0x00FFFFFFFFFFFFFFull; }
    // The index just past this value.
    std::size_t Next() const {
        switch (Tag()) {
            case '{':
            case '[':
                return static_cast<std::uint32_t>(Word());
            case 'l':
            case 'u':
            case 'd':
                return at + 2;
            default:
                return at + 1;
        }
    }
    template <class T>
    T Number() const {
        T value;
        std::memcpy(&value, &tape->words[at + 1], sizeof value);
        return value;
    }
    std::string_view Text() const {
        const std::uint8_t* entry = tape->strings + Payload();
        std::uint32_t length = 0;
        std::memcpy(&length, entry, sizeof length);
        return {reinterpret_cast<const char*>(entry + sizeof length), length};
    }
    // The members of an object, or the elements of an array, in order: f(key, value) or f(value); a
    // false from f stops the walk.
    template <class F>
    bool Members(F&& f) const {
        for (std::size_t i = at + 1, end = Next() - 1; i < end;) {
            const TapeValue key(*tape, i);
            const TapeValue value(*tape, i + 1);
            if (!f(key.Text(), value)) return false;
            i = value.Next();
        }
        return true;
    }
    template <class F>
    bool Elements(F&& f) const {
        for (std::size_t i = at + 1, end = Next() - 1; i < end;) {
            const TapeValue value(*tape, i);
            if (!f(value)) return false;
            i = value.Next();
        }
        return true;
    }
    const JsonTape& Tape() const { return *tape; }
    std::size_t Index() const { return at; }
    // The element count simdjson keeps, exact below 2^24.
    std::size_t CountHint() const { return static_cast<std::size_t>((Word() >> 32) & 0xFFFFFF); }

private:
    std::uint64_t Word() const { return tape->words[at]; }
    const JsonTape* tape;
    std::size_t at;
};

}  // namespace JsonDetail

}  // namespace VantrelLab::Nivorn
