/*
 * Holds text input as UTF-8, passing typed and assigned text alike through SetValue, which cuts,
 * stores, updates the label and then notifies.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/Label.h"

namespace Quornix::UI {

namespace {
// Cuts `text` after `limit` code points without splitting one.
std::string CutToCodePoints(const std::string& text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes are not counted: with limit 1, "éa" is cut at byte 2, after both
        // bytes of "é".
        if ((byte & 0xC0) != 0x80) {
            if (count == limit) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}
}  // namespace

void InputField::SetValue(const std::string& text) {
    std::string cut = CutToCodePoints(text, characterLimit);
    // Compared after the cut, so typing into a full field raises no event.
    if (cut == value) return;
    value = std::move(cut);
    if (Label* l = label.Get()) l->text = value;
    onChange.Invoke();
}

void InputField::Insert(const std::string& text) {
    SetValue(value + text);
}

}  // namespace Quornix::UI
