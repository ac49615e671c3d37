// libFuzzer entry for the set-cookie headers of the backend's replies: the text is split into headers,
// taken into a request's cookie store from the base address, asked for a Cookie header and masked for
// the log. Corpus: tests/fixtures/fuzz/SetCookie/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/client/LogMask.h"
#include "backend/client/transport/AbsoluteUri.h"
#include "backend/client/transport/RequestCookies.h"

namespace C = VantrelLab::Nivorn::Client;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto base = C::Transport::AbsoluteUri::Parse("https://game.example.com/api/");
    static const auto deeper = C::Transport::AbsoluteUri::Parse("https://eu.game.example.com/api/Profiles/Get");
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    C::Transport::RequestCookies::SplitHeaders(text);
    C::Transport::RequestCookies::CutExpires(text);
    C::Transport::RequestCookies cookies;
    cookies.SetCookies(*base, text);
    cookies.HeaderFor(*base);
    cookies.HeaderFor(*deeper);
    C::LogMask::Cookie(text);
    return 0;
}
