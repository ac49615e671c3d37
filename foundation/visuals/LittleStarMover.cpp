/*
 * Start shifts the star by its offset and draws a speed, Update moves it to the finish and
 * destroys it on arrival, and OnDestroy restarts the target icon's tween.
 */
#include "foundation/visuals/LittleStarMover.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Foundation {

void LittleStarMover::Start() {
    if (offset != Engine::Vector3{0}) transform()->SetLocalPosition(transform()->LocalPosition() + offset);
    _speed = Engine::Random::RangeFloat(minSpeed, maxSpeed);
}

void LittleStarMover::Update() {
    if (!finish) return;
    // The factor 2 doubles the drawn speed, so the default range of 1 to 2 gives 2 to 4 units per
    // second.
    const Engine::Vector3 p =
        Engine::Vec::MoveTowards(transform()->Position(), finish->Position(),
                                 static_cast<float>(Engine::Time::DeltaTime()) * _speed * 2);
    transform()->SetPosition(p);
    if (p != finish->Position()) return;
    if (auto* fade = alpha.Get()) fade->SetEnabled(true);
    Engine::Object::Destroy(gameObject());
}

void LittleStarMover::OnDestroy() {
    if (auto* pop = targetIconTweeenScale.Get()) {
        pop->ResetToBeginning();
        pop->PlayForward();
    }
}

}  // namespace Quornix::Foundation
