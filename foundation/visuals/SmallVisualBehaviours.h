#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Small components that animate their own object; none is called by other code.
namespace Quornix::Foundation {

// Fades a material's "_Alpha" and "_Power" out 2 s after each activation.
class ShaderFadeOut : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> mat;
    float timer = 1, alpha = 1, power = 0.7f;

protected:
    void OnEnable() override { StartCoroutine(Fade(Engine::Ref<ShaderFadeOut>(this))); }
    void OnDisable() override {
        alpha = 1;
        power = 0.7f;
        Write();
    }
    bool WantsFrameCalls() const override { return false; }

private:
    void Write() {
        if (!mat) return;
        mat->SetFloat("_Power", power);
        mat->SetFloat("_Alpha", alpha);
    }
    static Engine::Routine Fade(Engine::Ref<ShaderFadeOut> self) {
        co_await Engine::WaitForSeconds{2};
        if (!self) co_return;
        self->timer = 1;
        while (self && self->timer >= 0) {
            const float dt = static_cast<float>(Engine::Time::DeltaTime());
            self->alpha -= dt;
            self->power -= dt;
            self->Write();
            self->timer -= dt;
            co_await Engine::NextFrame{};
        }
    }
};

// Scrolls the main textures of a list of materials.
class MultimaterialAnimation : public Engine::Component {
public:
    struct MaterialItem {
        std::shared_ptr<Engine::Material> m;
        Engine::Vector2 speed{0};
    };
    std::vector<MaterialItem> Items;

protected:
    void Update() override {
        const float dt = static_cast<float>(Engine::Time::SmoothDeltaTime());
        for (auto& item : Items) {
            if (!item.m) continue;
            const Engine::Vector2 o = item.m->MainTextureOffset() + item.speed * dt;
            item.m->SetMainTextureOffset({Engine::Mathf::Repeat(o.x, 3) - 1, Engine::Mathf::Repeat(o.y, 3)});
        }
    }
};

// Scrolls a material's normal map upwards.
class AnimateNormalMapOffset : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> mat;
    float y = 0, OffsetSpeed = 1;

protected:
    void Update() override {
        y = Engine::Mathf::Repeat(y + static_cast<float>(Engine::Time::DeltaTime()) * OffsetSpeed, 1);
        if (mat) mat->SetTextureOffset("_BumpMap", {0, y});
    }
};

// Turns the object about its vertical axis by a whole random number in [-angle, angle - 1] on creation.
class RandomRotation : public Engine::Component {
public:
    int angle = 180;
    // False when the parent is a room-seeded random prop that must not turn.
    bool allowed = true;

protected:
    void Awake() override {
        if (allowed)
            transform()->Rotate(Engine::Vec::Up(),
                                static_cast<float>(Engine::Random::RangeInt(-angle, angle)));
    }
    bool WantsFrameCalls() const override { return false; }
};

// A random uniform size on creation.
class RandomScale : public Engine::Component {
public:
    float minSize = 0.8f, maxSize = 1.2f;

protected:
    void Awake() override {
        const float s = Engine::Random::RangeFloat(minSize, maxSize);
        transform()->SetLocalScale({s, s, s});
    }
    bool WantsFrameCalls() const override { return false; }
};

// Turns by a fixed number of degrees per frame (not scaled by time).
class RotateByVec : public Engine::Component {
public:
    Engine::Vector3 vec{0};

protected:
    void Update() override { transform()->Rotate(vec); }
};

// Follows a target with an offset after a delay.
class FollowTransform : public Engine::Component {
public:
    Engine::Vector3 Offset{0};
    Engine::Ref<Engine::Transform> Target;
    float TimeDelay = 0;

protected:
    void Update() override {
        if (_timerDelay < TimeDelay) {
            _timerDelay += static_cast<float>(Engine::Time::DeltaTime());
            return;
        }
        if (Target) transform()->SetPosition(Target->Position() + Offset);
    }

private:
    float _timerDelay = 0;
};

// Keeps the world rotation at none.
class NoRotate : public Engine::Component {
protected:
    void Update() override { transform()->SetRotation(Engine::Quat::Identity()); }
};

// Destroys its object `deathtimer` seconds after its first frame.
class destroyMe : public Engine::Component {
public:
    float deathtimer = 10;

protected:
    void Start() override { Engine::Object::Destroy(gameObject(), deathtimer); }
};

// A ring of dots turning about the object's centre.
class DotSignController : public Engine::Component {
public:
    float Radius = 100, SignRotationSpeed = 1;
    std::string SignDotTemplate;
    int DotsCount = 16;
    std::vector<Engine::Ref<Engine::Transform>> Dots;

protected:
    void Start() override;
    void Update() override;

private:
    float _CurrentStartAngle = 0;
};

// A reward star flying to its finish, then gone.
class LittleStarMover : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> finish;
    float minSpeed = 1, maxSpeed = 2;
    Engine::Vector3 offset{0};
    // Raised when the star is destroyed (the target icon pops).
    std::function<void()> onDestroyed;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { Engine::Object::Destroy(gameObject()); }
    void OnDestroy() override {
        if (onDestroyed) onDestroyed();
    }

private:
    float _speed = 1;
};

}  // namespace Quornix::Foundation
