#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Foundation {

// A reward star flying to its finish, then gone; the target icon pops however the star goes.
class LittleStarMover : public Engine::Component {
public:
    Engine::Ref<UI::Sprite> sprite;
    Engine::Ref<Engine::Transform> finish;
    float minSpeed = 1, maxSpeed = 2;
    // Switched on when the star arrives.
    Engine::Ref<UI::TweenAlpha> alpha;
    // Played from its beginning when the star is destroyed.
    Engine::Ref<UI::TweenScale> targetIconTweeenScale;
    Engine::Vector3 offset{0};

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { Engine::Object::Destroy(gameObject()); }
    void OnDestroy() override;

private:
    float _speed = 1;
};

}  // namespace Quornix::Foundation
