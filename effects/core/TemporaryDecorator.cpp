/*
 * Passes activation and cloning down a chain of links. On activation the outermost link first
 * offers the chain to the target's handler, and only if it is accepted do the inner effects start.
 */
#include "effects/core/TemporaryDecorator.h"

#include "effects/core/TemporaryBase.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects::Core {

TemporaryDecorator::TemporaryDecorator(std::shared_ptr<ITemporary> inner) : decorated(std::move(inner)) {
    if (!decorated) {
        Engine::Log::Error("[Effects] Звено эффекта создано без внутреннего эффекта");
        decorated = std::make_shared<TemporaryBase>();
        decorated->Update(1);  // finished at once: such a chain ends in its first pass
    }
}

void TemporaryDecorator::Activate(GameObject* sourceObject, GameObject* targetObject, float power) {
    refused = false;
    // Inner links have this flag cleared, so a chain registers once. Without a target or a
    // handler, activation goes on unregistered.
    if (isTopWrapper && targetObject) {
        if (auto* handler = targetObject->GetComponent<TemporaryEffectHandler>()) {
            // The lock gives null when no shared_ptr owns this link; the handler needs shared
            // ownership, so activation stops here.
            auto self = weak_from_this().lock();
            if (!self) {
                Engine::Log::Error(
                    "[Effects] Цепочка эффекта не принадлежит shared_ptr и не может быть "
                    "зарегистрирована: " +
                    ToString());
                return;
            }
            if (!handler->AddToEffects(std::move(self))) {
                refused = true;
                return;
            }
        }
    }
    decorated->Activate(sourceObject, targetObject, power);
}

std::shared_ptr<ITemporary> TemporaryDecorator::CloneTemporary() const {
    // Recurses to the innermost effect, then rebuilds the links outwards around the fresh copy.
    auto copy = CreateDerivedClassInstace(decorated->CloneTemporary());
    copy->isTopWrapper = isTopWrapper;
    return copy;
}

}  // namespace Quornix::Effects::Core
