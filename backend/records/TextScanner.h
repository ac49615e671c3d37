#pragma once
#include <cstdint>
#include <string_view>

namespace VantrelLab::Nivorn {

// A forward reader over a short text, for the date, duration and version forms.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : text(text) {}

    bool AtEnd() const { return position == text.size(); }
    bool Peek(char c) const { return position < text.size() && text[position] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++position;
        return true;
    }
    // Exactly count decimal digits.
    bool Digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (position >= text.size() || !IsDigit(text[position])) return false;
            value = value * 10 + (text[position++] - '0');
        }
        return true;
    }
    // One or more decimal digits, at most maxDigits, without overflow of the given limit.
    bool Number(int maxDigits, std::int64_t limit, std::int64_t& value) {
        value = 0;
        int count = 0;
        while (position < text.size() && IsDigit(text[position])) {
            if (++count > maxDigits) return false;
            value = value * 10 + (text[position++] - '0');
            if (value > limit) return false;
        }
        return count > 0;
    }
    // One to seven digits after a point, as ticks of 100 nanoseconds.
    bool FractionTicks(std::int64_t& ticks) {
        ticks = 0;
        int count = 0;
        while (position < text.size() && IsDigit(text[position])) {
            if (++count > 7) return false;
            ticks = ticks * 10 + (text[position++] - '0');
        }
        for (int i = count; i < 7; ++i) ticks *= 10;
        return count > 0;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    std::string_view text;
    std::size_t position = 0;
};

}  // namespace VantrelLab::Nivorn
