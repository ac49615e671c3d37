/*
 * Polls the button every frame and acts only when its pressed state changes. The press edge saves
 * the current colours before applying the pressed look, and the release edge puts the saved ones
 * back. _isOnClick records which look is showing, which keeps the saves and the moves paired.
 */
#include "foundation/widgets/FlatButtonToggle.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::UIScripts {

void FlatButtonToggle::Start() {
    _isOnClick = false;
    if (Engine::GameObject* front = FrontSprite.Get()) front->SetActive(true);
}

// Moves relative to the current position, so each call with 1 needs one with -1: with the default
// offset an x of 10 becomes 11.32, then 10 again.
void FlatButtonToggle::Move(float sign) {
    // The casts give both entries one pointer type for the list; a missing icon or label is null
    // and is skipped.
    for (Engine::Component* c : {static_cast<Engine::Component*>(ButtonIcon.Get()),
                                 static_cast<Engine::Component*>(ButtonLabel.Get())})
        if (c) c->transform()->SetLocalPosition(c->transform()->LocalPosition() + ClickOffset * sign);
}

void FlatButtonToggle::Update() {
    // Neither edge is handled while clicks are disallowed, so the look showing at that moment
    // stays until they are allowed again.
    if (!IsAllowedClick) return;
    // A missing button counts as not pressed, so losing it during a press still brings the normal
    // look back.
    const bool pressedNow = ButtonTarget && ButtonTarget->IsPressed();
    if (pressedNow && !_isOnClick) {
        _isOnClick = true;
        if (Engine::GameObject* front = FrontSprite.Get()) front->SetActive(false);
        if (UI::Sprite* back = BackSprite.Get()) {
            // Saved before it is overwritten, since the release has no other source for the
            // earlier colour.
            _backColor = back->color;
            back->color = ClickColorBack;
        }
        if (UI::Label* label = ButtonLabel.Get()) {
            _contentColor = label->color;
            label->color = ClickColorContent;
        }
        if (UI::Sprite* icon = ButtonIcon.Get()) icon->color = ClickColorContent;
        Move(1);
    } else if (!pressedNow && _isOnClick) {
        _isOnClick = false;
        if (Engine::GameObject* front = FrontSprite.Get()) front->SetActive(true);
        if (UI::Sprite* back = BackSprite.Get()) back->color = _backColor;
        if (UI::Label* label = ButtonLabel.Get()) label->color = _contentColor;
        if (UI::Sprite* icon = ButtonIcon.Get()) icon->color = _contentColor;
        Move(-1);
    }
}

}  // namespace Quornix::UIScripts
