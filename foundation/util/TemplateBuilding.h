#pragma once
#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UICamera.h"

namespace Quornix::Foundation {

// Helpers for templates built in code: a named child under `parent`, kept at its local place.
inline Engine::GameObject* AddChildObject(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject* child = Engine::GameObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

template <class T>
T* AddChild(Engine::GameObject& parent, const std::string& name) {
    return AddChildObject(parent, name)->AddComponent<T>();
}

// A button child with the sprite it shows.
inline UI::Button* AddButton(Engine::GameObject& parent, const std::string& name) {
    auto* button = AddChild<UI::Button>(parent, name);
    button->gameObject()->AddComponent<UI::Sprite>();
    return button;
}

// An interface root: on the UI layer, with the camera that takes the player's touches on it.
inline void AddInterfaceCamera(Engine::GameObject& uiRoot) {
    uiRoot.SetLayer(Engine::LayerMask::NameToLayer("UI"));
    Engine::GameObject* camera = AddChildObject(uiRoot, "UICamera");
    camera->AddComponent<Engine::Camera>()->orthographic = true;
    camera->AddComponent<UI::UICamera>();
}

}  // namespace Quornix::Foundation
