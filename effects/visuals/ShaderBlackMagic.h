#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {
class Component;
class Material;
}  // namespace Quornix::Engine
namespace Quornix::Heroes {
class PlayerLogicRoot;
}

namespace Quornix::Effects {

using MaterialList = std::vector<std::shared_ptr<Engine::Material>>;

// A body overlay of a hero: a shader put on each of the skin's materials, and its own clean-up. Overlays
// order by weight (EffectComparer); two of equal weight are equal.
class ShaderBlackMagic {
public:
    ShaderBlackMagic(MaterialList materials, const char* shader)
        : Materials(std::move(materials)), shader(shader) {}
    virtual ~ShaderBlackMagic() = default;

    // Puts the overlay on every material, in order.
    virtual void Start();
    // Gives the material the overlay's shader.
    virtual void Handle(Engine::Material& mat);
    virtual void Dispose() {}
    virtual std::string ToString() const = 0;

    bool Equals(const ShaderBlackMagic& other) const;
    // Negative, 0 or positive as this weighs less, as much or more.
    int CompareTo(const ShaderBlackMagic& other) const;

    MaterialList Materials;

private:
    const char* shader;
};

// A routine of an overlay run by the component that shows it; it stops with the overlay or the component.
class OverlayRoutine {
public:
    explicit OverlayRoutine(Engine::Component& holder) : holder(&holder) {}
    ~OverlayRoutine() { Stop(); }
    OverlayRoutine(const OverlayRoutine&) = delete;
    OverlayRoutine& operator=(const OverlayRoutine&) = delete;
    Engine::Component* Holder() const { return holder.Get(); }
    void Start(Engine::Routine routine);
    void Stop();

private:
    Engine::Ref<Engine::Component> holder;
    Engine::RoutineHandle handle;
};

class ColorOutline final : public ShaderBlackMagic {
public:
    static constexpr const char* Shader = "Vantrel/OutlineFragment";
    static constexpr const char* OutlineProperty = "_Outline";
    ColorOutline(MaterialList materials, Engine::Color color)
        : ShaderBlackMagic(std::move(materials), Shader), color(color) {}
    const Engine::Color& Color() const { return color; }
    void Handle(Engine::Material& mat) override;
    std::string ToString() const override { return "ColorOutline"; }

private:
    Engine::Color color;
};

class Contusion final : public ShaderBlackMagic {
public:
    static constexpr const char* Shader = "Vantrel/ContusionShader";
    explicit Contusion(MaterialList materials) : ShaderBlackMagic(std::move(materials), Shader) {}
    std::string ToString() const override { return "Contusion"; }
};

class ElectroDamage final : public ShaderBlackMagic {
public:
    static constexpr const char* Shader = "Vantrel/HeroElectroDamage";
    explicit ElectroDamage(MaterialList materials) : ShaderBlackMagic(std::move(materials), Shader) {}
    std::string ToString() const override { return "ElectroDamage"; }
};

// Follows the hero's movement with the trail's offsets while it shows; the offsets stay as last written.
class GeoTrail final : public ShaderBlackMagic {
public:
    static constexpr const char* Shader = "Vantrel/OutlineGeoTrail";
    static constexpr const char* OffsetX = "_RangeOffsetX";
    static constexpr const char* OffsetZ = "_RangeOffsetZ";
    static constexpr float FollowRate = 3;
    GeoTrail(Engine::Component& holder, MaterialList materials);
    void Start() override;
    void Dispose() override { _stickInputTrail.Stop(); }
    std::string ToString() const override { return "GeoTrail"; }

private:
    static Engine::Routine Follow(GeoTrail* self);
    OverlayRoutine _stickInputTrail;
    Engine::Ref<Heroes::PlayerLogicRoot> _plr;
    Engine::Vector2 trail{0};
};

// The predator's pulsing transparency; at its end the materials are opaque again.
class Invisible final : public ShaderBlackMagic {
public:
    static constexpr const char* Shader = "Vantrel/PredatorShader";
    static constexpr const char* AlphaProperty = "_Alpha";
    static constexpr float MaxAlpha = 0.7f;
    Invisible(MaterialList materials, Engine::Component& routineHolder)
        : ShaderBlackMagic(std::move(materials), Shader), _invisible(routineHolder) {}
    void Start() override;
    void Dispose() override;
    std::string ToString() const override { return "Invisible"; }

private:
    static Engine::Routine Pulse(Invisible* self);
    OverlayRoutine _invisible;
};

// The order of overlays by weight. The weights span the whole int range, so they are compared, never
// subtracted.
class EffectComparer {
public:
    static const EffectComparer INSTANCE;
    // The overlay's weight; none, with the logged error, for an overlay without one.
    static std::optional<int> ToWeigth(const ShaderBlackMagic& ef);
    int Compare(const ShaderBlackMagic& x, const ShaderBlackMagic& y) const;
    int operator()(const std::shared_ptr<ShaderBlackMagic>& x,
                   const std::shared_ptr<ShaderBlackMagic>& y) const {
        return x && y ? Compare(*x, *y) : 0;
    }
};

inline constexpr EffectComparer EffectComparer::INSTANCE{};

}  // namespace Quornix::Effects
