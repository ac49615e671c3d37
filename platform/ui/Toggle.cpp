/*
 * Holds an on/off state, shows it through a sprite's alpha, and keeps at most one toggle of a
 * group on when one is switched on.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

void Toggle::Awake() {
    Apply();
}

void Toggle::Apply() {
    if (Widget* w = activeSprite.Get()) w->SetAlpha(value ? 1.0f : 0.0f);
}

void Toggle::Set(bool state) {
    if (state == value) return;
    value = state;
    // The others get false, which never enters this branch, so the recursion stops there. Their
    // onChange comes before this toggle's own.
    if (state && group != 0)
        for (Toggle* other : Engine::GameObject::FindObjectsOfType<Toggle>(true))
            if (other != this && other->group == group) other->Set(false);
    Apply();
    onChange.Invoke(value);
}

void Toggle::OnClick() {
    if (!isEnabled) return;
    // Set has no such limit; only clicks are refused.
    if (value && group != 0 && !optionCanBeNone) return;
    Set(!value);
}

}  // namespace Quornix::UI
