/*
 * Reads an object's hero identity for the team rules; a null object and one without the component
 * both give the default identity.
 */
#include "effects/throwers/ThrowTargets.h"

#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects {

Heroes::HeroGlobalData ThrowTargets::HeroDataOf(const Engine::GameObject* object) {
    const auto* identity = object ? object->GetComponent<Heroes::HeroGlobalDataComponent>() : nullptr;
    return identity ? identity->Data() : Heroes::HeroGlobalData{};
}

}  // namespace Quornix::Effects
