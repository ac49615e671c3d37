/*
 * Turns a component type and its `configure` function into a creator kept in Resources under a
 * type name, so a component can be made from JSON by code that does not know its C++ type.
 */
#pragma once
#include <nlohmann/json.hpp>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

// Adds a T to the object, reads its fields with `configure`, and the common "enabled".
template <class T, class F>
void RegisterComponentType(Resources& resources, const char* typeName, F configure) {
    resources.RegisterComponentType(typeName,
                                    [configure](GameObject& object, const nlohmann::json& j) -> Component* {
                                        T* component = object.AddComponent<T>();
                                        configure(*component, j);
                                        // Comes after `configure`, so a hook run by this change
                                        // sees the fields already read. Without the key the state
                                        // stays as it was; a value that is not a boolean makes
                                        // get<bool> throw.
                                        if (auto it = j.find("enabled"); it != j.end())
                                            component->SetEnabled(it->get<bool>());
                                        return component;
                                    });
}

}  // namespace Quornix::Engine
