#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/Material.h"

namespace Quornix::Foundation {

// Fades a material's "_Alpha" and "_Power" out, starting 2 s of game time after each activation; a
// deactivation puts both back.
class ShaderFadeOut : public Engine::Component {
public:
    static constexpr double FadeDelay = 2;
    static constexpr float StartPower = 0.7f;
    std::shared_ptr<Engine::Material> mat;
    float timer = 1, alpha = 1, power = StartPower;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void Write();
    static Engine::Routine Fade(Engine::Ref<ShaderFadeOut> self);
};

}  // namespace Quornix::Foundation
