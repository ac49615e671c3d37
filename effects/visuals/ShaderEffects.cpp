/*
 * Keeps a tree of overlay requests for one hero and puts the heaviest on the skin's materials.
 * Adding or removing a request ends in RecalculateEffects, which swaps the shown overlay only when
 * the maximum has changed. SetEffect and RemoveEffects act locally first, then send the same step
 * to the other clients, whose handlers translate the sender's pointer into their own.
 * ShaderEffectsProperty holds the pointer of its request between Enable and Disable.
 */
#include "effects/visuals/ShaderEffects.h"

#include <algorithm>

#include "heroes/SkinController.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

namespace {
constexpr int NIL = Core::BinaryTree<int>::NIL;
}

void ShaderEffects::Awake() {
    _networkView.Reset(GetComponent<Net::NetworkView>());
    _skinController.Reset(GetComponent<Heroes::SkinController>());
    if (auto* skin = _skinController.Get()) {
        _materialsOf.Reset(skin->DefaultSkin());
        _materials = skin->GetMaterials();
    }
    _shaderEffect = std::make_shared<ColorOutline>(_materials, Engine::Color::Black());
    basePointer = _effects.Add(_shaderEffect);
    // Started by hand, because RecalculateEffects would find this overlay already shown and return
    // before its Start.
    _shaderEffect->Start();
    if (auto* view = _networkView.Get()) {
        view->On(this, SetEffectCall, [this](std::int32_t pointer, std::int32_t type) {
            SetEffectRPC(pointer, static_cast<EffectType>(type));
        });
        view->On(this, RemoveEffectsCall, [this](std::int32_t pointer) { RemoveEffectsRPC(pointer); });
    }
}

void ShaderEffects::RefreshMaterials() {
    auto* skin = _skinController.Get();
    // Update comes here every frame; without this comparison the shown overlay would be disposed
    // and restarted each time.
    if (!skin || skin->DefaultSkin() == _materialsOf.Get()) return;
    _materialsOf.Reset(skin->DefaultSkin());
    _materials = skin->GetMaterials();
    if (!_shaderEffect) return;
    // Dispose runs while the overlay still holds the old materials; only then does it get the new
    // ones and start on them.
    _shaderEffect->Dispose();
    _shaderEffect->Materials = _materials;
    _shaderEffect->Start();
}

int ShaderEffects::ShownWeight() const {
    return _shaderEffect ? EffectComparer::ToWeigth(*_shaderEffect).value_or(0) : 0;
}

int ShaderEffects::CreateShaderEffect(EffectType type) {
    // Picks up a skin changed since the last Update, so the overlay is built on current materials.
    RefreshMaterials();
    switch (type) {
        case EffectType::Invisible:
            return SetShaderEffect(std::make_shared<Invisible>(_materials, *this));
        case EffectType::RedOutline:
            return SetShaderEffect(std::make_shared<ColorOutline>(_materials, Engine::Color::Red()));
        case EffectType::ElectroDamage:
            return SetShaderEffect(std::make_shared<ElectroDamage>(_materials));
        case EffectType::GeoTrail:
            return SetShaderEffect(std::make_shared<GeoTrail>(*this, _materials));
        case EffectType::Contusion:
            return SetShaderEffect(std::make_shared<Contusion>(_materials));
    }
    Engine::Log::Error("[Effects] ShaderEffects: аргумент вне диапазона (параметр 'type'): " +
                       std::to_string(static_cast<int>(type)));
    return NIL;
}

int ShaderEffects::SetShaderEffect(std::shared_ptr<ShaderBlackMagic> value) {
    // The tree is ordered by weight, so an overlay without one is kept out of it.
    if (!value || !EffectComparer::ToWeigth(*value)) return NIL;
    const int pointer = _effects.Add(std::move(value));
    RecalculateEffects();
    return pointer;
}

void ShaderEffects::RecalculateEffects() {
    auto max = _effects.MaxOrDefault();
    if (!max || !*max) return;
    // A request lighter than the shown overlay changes nothing here, and the running effect is not
    // restarted.
    if (_shaderEffect && (*max)->Equals(*_shaderEffect)) return;
    if (_shaderEffect) _shaderEffect->Dispose();
    _shaderEffect = *max;
    // A request made before the skin changed shows on the skin of now.
    _shaderEffect->Materials = _materials;
    _shaderEffect->Start();
}

int ShaderEffects::SetEffect(EffectType type) {
    const int pointer = CreateShaderEffect(type);
    if (pointer == NIL) return NIL;
    if (auto* view = _networkView.Get())
        view->Send(SetEffectCall, Net::RpcTarget::Others, pointer, static_cast<std::int32_t>(type));
    return pointer;
}

// False means nothing was removed, which keeps RemoveEffects from sending.
bool ShaderEffects::MyRemoveEffect(int pointer) {
    // The black outline stays for the hero's life.
    if (pointer == basePointer || !_effects.IsLive(pointer)) return false;
    _effects.Remove(pointer);
    RecalculateEffects();
    return true;
}

void ShaderEffects::RemoveEffects(int pointer) {
    if (!MyRemoveEffect(pointer)) return;
    if (auto* view = _networkView.Get()) view->Send(RemoveEffectsCall, Net::RpcTarget::Others, pointer);
}

void ShaderEffects::SetEffectRPC(int pointer, EffectType type) {
    const int local = CreateShaderEffect(type);
    // Each client's tree gives its own pointers: if the owner's is 3 and the local one 1, the pair
    // (3, 1) lets a later removal of 3 free 1.
    if (local != NIL) _pointerAssociation.emplace_back(pointer, local);
}

void ShaderEffects::RemoveEffectsRPC(int pointer) {
    auto it = std::find_if(_pointerAssociation.begin(), _pointerAssociation.end(),
                           [pointer](const auto& a) { return a.first == pointer; });
    if (it == _pointerAssociation.end()) return;
    MyRemoveEffect(it->second);
    // The owner's tree may use the pointer again, and the search above would then stop at this
    // stale pair.
    _pointerAssociation.erase(it);
}

std::shared_ptr<Core::IProperty> ShaderEffectsProperty::Clone() const {
    auto copy = std::make_shared<ShaderEffectsProperty>(_type);
    // The copy keeps the pointer of a request already made, so its Enable does not make a second
    // one.
    copy->_pointer = _pointer;
    copy->SetPower(power);
    return copy;
}

void ShaderEffectsProperty::Enable(ShaderEffects& component) {
    // A reapplication restarts the time of the request already shown; a second one would never go.
    if (_pointer != NIL) return;
    _pointer = component.SetEffect(_type);
}

void ShaderEffectsProperty::Disable(ShaderEffects& component) {
    // A blink switches off at its time and again at its chain's end; a freed pointer may meanwhile name
    // another request, so it is given back once.
    component.RemoveEffects(std::exchange(_pointer, NIL));
}

}  // namespace Quornix::Effects
