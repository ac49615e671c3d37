#pragma once
#include <string>
#include <string_view>

namespace Quornix::UI {

// Texts keep "\n" written as two characters in the sheet as a line break.
inline std::string UnescapeLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace Quornix::UI
