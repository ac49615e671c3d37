/*
 * Offers a hero that enters the trigger a Catapulta action through its BlackBox, which needs a
 * flight path found beforehand. Start settles the path, and OnTriggerEnter does nothing while
 * there is none.
 */
#include "battle/escort/CatapultPlayerThrow.h"

#include <memory>

#include "effects/actions/BlackBox.h"
#include "effects/actions/Catapulta.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/physics/Collider.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle::Escort {

void CatapultPlayerThrow::Start() {
    // A path already set wins; the name is only a fallback.
    if (!FlyTajectory && !trajectoryName.empty())
        if (Engine::GameObject* path = Engine::GameObject::Find(trajectoryName))
            FlyTajectory.Reset(path->GetComponent<Engine::Spline>());
    if (Engine::Spline* path = FlyTajectory.Get()) EndOfTajectory = path->GetPoint(1);
}

void CatapultPlayerThrow::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(PlayerTag) || !FlyTajectory) return;
    Engine::GameObject* hero = other->gameObject();
    auto* resolver = hero->GetComponent<Effects::BlackBox>();
    if (!resolver) return;
    // A hero without a network view passes this check and is thrown locally.
    if (const auto* view = hero->GetComponent<Net::NetworkView>(); view && !view->IsMine()) return;
    resolver->Add(std::make_shared<Effects::ActionResolver::Catapulta>(FlyTajectory.Get(), RadiusOfEnd));
}

}  // namespace Quornix::Battle::Escort
