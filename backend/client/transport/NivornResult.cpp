/*
 * Turns a finished exchange into the result a callback receives. An exchange with an error yields
 * the exception and status alone; otherwise the body bytes are decoded to UTF-8 text by their byte
 * order mark. Malformed input never fails the decoding: each decoder writes U+FFFD in its place
 * and goes on.
 */
#include "backend/client/transport/NivornResult.h"

#include <cstdint>

#include "backend/records/JsonTape.h"

namespace VantrelLab::Nivorn::Client::Transport {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates and values above 0x10FFFF are replaced here, so the decoders can pass on whatever
// they read and the output stays valid UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string FromUtf8(std::string_view in) {
    std::string out;
    // The spare bytes let the record reader parse the body where it lies.
    out.reserve(in.size() + JsonTextPadding);
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Bytes that can't start a sequence get 0: stray continuation bytes, C0 and C1, and F5
        // upwards.
        const std::size_t extra = lead >= 0xF0 && lead <= 0xF4  ? 3
                                  : lead >= 0xE0 && lead < 0xF0 ? 2
                                  : lead >= 0xC2 && lead < 0xE0 ? 1
                                                                : 0;
        // Keeps the lead's payload bits. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t c = lead & (0x3F >> extra);
        // The lead and its continuation bytes must all lie inside the text.
        bool valid = extra > 0 && i + extra < n;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        // The smallest value that needs this length; E0 80 80 decodes to 0, below 0x800, and is
        // refused as overlong.
        const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            AppendUtf8(out, kReplacement);
            // Skips one byte only, so a valid character right after a broken lead is still read. A
            // text ending in E2 82 gives two replacements.
            ++i;
            continue;
        }
        AppendUtf8(out, c);
        i += extra + 1;
    }
    return out;
}

// Joins surrogate pairs: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone
// surrogate reaches AppendUtf8 and is replaced there.
std::string FromUtf16(std::string_view in, bool bigEndian) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    auto unit = [&](std::size_t i) -> char16_t {
        return static_cast<char16_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]);
    };
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < in.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                // Steps over the low half; the loop adds the other two bytes.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u);
    }
    // An odd byte at the end becomes one replacement.
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string FromUtf32(std::string_view in, bool bigEndian) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    std::size_t i = 0;
    for (; i + 3 < in.size(); i += 4) {
        const char32_t c = bigEndian ? (char32_t(p[i]) << 24) | (p[i + 1] << 16) | (p[i + 2] << 8) | p[i + 3]
                                     : (char32_t(p[i + 3]) << 24) | (p[i + 2] << 16) | (p[i + 1] << 8) | p[i];
        AppendUtf8(out, c);
    }
    // One to three leftover bytes become a single replacement.
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

// The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so it has to be tested first.
// Marks with zero bytes need an explicit length, or the literal would end at the first zero. The
// mark is dropped, and text without one is read as UTF-8.
std::string NivornResult::DecodeBody(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
    if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return FromUtf32(bytes.substr(4), false);
    if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return FromUtf32(bytes.substr(4), true);
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
    return FromUtf8(bytes);
}

// Takes the content as finished text; DecodeBody isn't applied.
NivornResult::NivornResult(std::optional<std::string> content, int code,
                           std::optional<std::string> description, std::optional<std::string> cookie)
    : cookie(std::move(cookie)),
      content(std::move(content)),
      statusCode(code),
      statusDescription(std::move(description)) {}

// Taken by value, so its strings can be moved out. On error the cookie and body are left behind.
NivornResult::NivornResult(Exchange exchange) {
    if (exchange.error) {
        // An error reply keeps its status and reason phrase; a failed exchange has status 0.
        exception = std::move(exchange.error);
        statusCode = exchange.statusCode;
        statusDescription = std::move(exchange.statusDescription);
        return;
    }
    Init(exchange);
}

void NivornResult::Init(Exchange& exchange) {
    cookie = std::move(exchange.cookie);
    content = DecodeBody(exchange.body);
    statusCode = exchange.statusCode;
    statusDescription = std::move(exchange.statusDescription);
}

}  // namespace VantrelLab::Nivorn::Client::Transport
