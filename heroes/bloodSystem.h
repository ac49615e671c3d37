#pragma once
#include <optional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Heroes {

// On a blood particle system: where its particles land on the map's ground, the ground gets a blood mark
// of the system's colour.
class bloodSystem : public Engine::Component {
public:
    enum class DrawType { blood_red = 0, blood_green = 1, blood_black = 2 };
    static constexpr float RayLength = 10;
    static constexpr int EventRoom = 10;

    DrawType drawType = DrawType::blood_red;

    // None for a value outside the three.
    static std::optional<Engine::Color> PaintColorOf(DrawType type);
    // The paint in use; none until started, or when the draw type was out of range.
    std::optional<Engine::Color> PaintColor() const { return paintColor; }

    void OnParticleCollision(Engine::GameObject* other) override;
    // What the landing rays look at: the terrain and the ground decal layer over it.
    static Engine::LayerMask Mask();

protected:
    void Start() override;

private:
    Engine::Ref<Engine::ParticleSystem> particles;
    std::optional<Engine::Color> paintColor;
    std::vector<Engine::ParticleCollisionEvent> collisionEvents;
};

}  // namespace Quornix::Heroes
