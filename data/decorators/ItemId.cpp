/*
 * Turns a catalogue id text into a number, accepting it only when the whole text, apart from outer
 * spaces and leading plus signs, is one int.
 */
#include "data/decorators/ItemId.h"

#include <charconv>

#include "platform/engine/core/Log.h"

namespace Quornix::Data {

std::optional<int> ItemId::ToNumber(const VantrelLab::Nivorn::Text& clientScriptId) {
    if (!clientScriptId) return 0;
    const std::string& text = *clientScriptId;
    // from_chars accepts neither leading spaces nor a plus sign, so both are skipped first.
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '+')) ++start;
    int value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    while (last > first && last[-1] == ' ') --last;
    const auto [end, error] = std::from_chars(first, last, value);
    // Rejects overflow, blank text and trailing characters such as "12a".
    if (error != std::errc() || end != last || first == last) {
        Engine::Log::Error("[Data] The item id \"" + text + "\" is not a number");
        return std::nullopt;
    }
    return value;
}

}  // namespace Quornix::Data
