/*
 * Switches between the focused and unfocused looks by activating the underline's object and
 * choosing the label colour; either reference may be missing.
 */
#include "foundation/widgets/FocusOnButton.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Foundation {

void FocusOnButton::Focus(bool focus) {
    if (UI::Sprite* bottom = _bottom.Get()) bottom->gameObject()->SetActive(focus);
    if (UI::Label* label = _label.Get()) label->color = focus ? Engine::Color::White() : UnfocusedLabelColor;
}

}  // namespace Quornix::Foundation
