/*
 * Implements the body overlays of a hero and their ordering. Starting an overlay passes each
 * material to Handle, which sets the shader and, for outlines, the colour; GeoTrail and Invisible
 * then also start a per-frame routine on the holder component. Dispose ends that routine.
 * EffectComparer turns an overlay's type, and for outlines its colour, into the weight used by
 * Equals and CompareTo.
 */
#include "effects/visuals/ShaderBlackMagic.h"

#include <climits>

#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects {

namespace {

// The engine's colour equality: the channels as a vector differ by next to nothing.
bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Compares the squared distance, so the limit of about 1e-10 means a distance of about 1e-5.
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

}  // namespace

void ShaderBlackMagic::Start() {
    for (const auto& mat : Materials)
        if (mat) Handle(*mat);
}

void ShaderBlackMagic::Handle(Engine::Material& mat) {
    mat.shaderName = shader;
}

bool ShaderBlackMagic::Equals(const ShaderBlackMagic& other) const {
    return EffectComparer::INSTANCE.Compare(*this, other) == 0;
}

int ShaderBlackMagic::CompareTo(const ShaderBlackMagic& other) const {
    return EffectComparer::INSTANCE.Compare(*this, other);
}

void OverlayRoutine::Start(Engine::Routine routine) {
    // Stopping first keeps at most one routine per overlay, since the handle can track only one.
    Stop();
    if (auto* h = holder.Get()) handle = h->StartCoroutine(std::move(routine));
}

void OverlayRoutine::Stop() {
    if (auto* h = holder.Get(); h && handle.Running()) h->StopCoroutine(handle);
    handle = {};
}

void ColorOutline::Handle(Engine::Material& mat) {
    ShaderBlackMagic::Handle(mat);
    mat.SetColor(OutlineProperty, color);
}

GeoTrail::GeoTrail(Engine::Component& holder, MaterialList materials)
    : ShaderBlackMagic(std::move(materials), Shader), _stickInputTrail(holder) {
    _plr.Reset(holder.GetComponent<Heroes::PlayerLogicRoot>());
}

void GeoTrail::Start() {
    ShaderBlackMagic::Start();
    _stickInputTrail.Start(Follow(this));
}

// Both routines run on the holder and stop (with the overlay or the holder) before the overlay goes.
Engine::Routine GeoTrail::Follow(GeoTrail* self) {
    while (true) {
        const Heroes::PlayerLogicRoot* plr = self->_plr.Get();
        const Engine::Vector2 direction = plr ? plr->MoveDirection() : Engine::Vector2(0);
        const float t = static_cast<float>(Engine::Time::DeltaTime()) * FollowRate;
        // Moves a share of the remaining way each frame: at 0.02 seconds the share is 0.06. The
        // clamp to 1 keeps frames longer than a third of a second from overshooting. Without a
        // player the direction is zero, so the trail eases back to rest.
        self->trail = self->trail + (direction - self->trail) * std::min(1.0f, std::max(0.0f, t));
        for (const auto& mat : self->Materials) {
            if (!mat) continue;
            mat->SetFloat(OffsetZ, self->trail.y);
            mat->SetFloat(OffsetX, self->trail.x);
        }
        co_await Engine::NextFrame{};
    }
}

void Invisible::Start() {
    ShaderBlackMagic::Start();
    _invisible.Start(Pulse(this));
}

void Invisible::Dispose() {
    // The routine must stop before the alpha is restored, or its next frame would overwrite the 1.
    _invisible.Stop();
    for (const auto& mat : Materials)
        if (mat) mat->SetFloat(AlphaProperty, 1);
}

Engine::Routine Invisible::Pulse(Invisible* self) {
    while (true) {
        // Driven by the time since the engine's start, not the overlay's, so all invisible heroes
        // pulse in step; a full cycle from 0 to 0.7 and back takes 1.4 seconds.
        const float alpha = Engine::Mathf::PingPong(static_cast<float>(Engine::Time::SinceStart()), MaxAlpha);
        for (const auto& mat : self->Materials)
            if (mat) mat->SetFloat(AlphaProperty, alpha);
        co_await Engine::NextFrame{};
    }
}

std::optional<int> EffectComparer::ToWeigth(const ShaderBlackMagic& ef) {
    if (dynamic_cast<const Invisible*>(&ef)) return INT_MAX;
    const auto* outline = dynamic_cast<const ColorOutline*>(&ef);
    // An outline has a weight only if red or black; one of another colour falls through to the
    // error below.
    if (outline && SameColor(outline->Color(), Engine::Color::Red())) return 10;
    if (dynamic_cast<const Contusion*>(&ef)) return 6;
    if (dynamic_cast<const GeoTrail*>(&ef)) return 5;
    if (dynamic_cast<const ElectroDamage*>(&ef)) return 2;
    if (outline && SameColor(outline->Color(), Engine::Color::Black())) return 0;
    Engine::Log::Error("[Effects] аргумент вне диапазона (параметр '" + ef.ToString() +
                       "'): эффект с не заданным весом");
    return std::nullopt;
}

int EffectComparer::Compare(const ShaderBlackMagic& x, const ShaderBlackMagic& y) const {
    // An overlay without weight never enters a tree; here it orders lowest.
    const long long a = ToWeigth(x).value_or(INT_MIN);
    const long long b = ToWeigth(y).value_or(INT_MIN);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace Quornix::Effects
