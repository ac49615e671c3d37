#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VantrelLab::Nivorn {

namespace IgnoreCaseDetail {

// The next character of UTF-8 text with letter case folded: ASCII letters and the basic Cyrillic block
// (U+0400 to U+045F, two bytes each). Other bytes are compared as they are.
constexpr std::uint32_t NextFolded(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if ((lead == 0xD0 || lead == 0xD1) && i + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if ((trail & 0xC0) == 0x80) {
            i += 2;
            std::uint32_t code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
            if (code >= 0x0410 && code <= 0x042F) code += 0x20;
            if (code >= 0x0400 && code <= 0x040F) code += 0x50;
            return code;
        }
    }
    ++i;
    return lead >= 'A' && lead <= 'Z' ? lead + 32u : lead;
}

}  // namespace IgnoreCaseDetail

// Equality of two names ignoring letter case, as member names and enumeration names are matched.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, k = 0;
    while (i < a.size() && k < b.size()) {
        if (IgnoreCaseDetail::NextFolded(a, i) != IgnoreCaseDetail::NextFolded(b, k)) return false;
    }
    return i == a.size() && k == b.size();
}

}  // namespace VantrelLab::Nivorn
