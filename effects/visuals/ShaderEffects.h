#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "effects/core/BinaryTree.h"
#include "effects/core/BlinkProperty.h"
#include "effects/visuals/ShaderBlackMagic.h"
#include "platform/engine/core/Component.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::Heroes {
class SkinController;
}

namespace Quornix::Effects {

// A hero's body overlays: every request is kept in a tree ordered by weight and the heaviest shows. The
// black outline is always there. The owner's requests are repeated on the other clients, each of which
// keeps its own tree and maps the owner's pointers to its own.
class ShaderEffects : public Engine::Component {
public:
    enum class EffectType { Invisible = 0, RedOutline = 1, ElectroDamage = 2, GeoTrail = 3, Contusion = 4 };
    static constexpr int TypeCount = 5;
    static constexpr std::size_t TreeCapacity = 5;

    // The owner's pointer and the overlay type; the owner (the master for room objects) decides.
    static constexpr Net::RpcDecl SetEffectCall{"SetEffectRPC", Net::RpcSender::ViewOwnerOrMaster,
                                                Net::RpcArg<std::int32_t>{}.NotNegative(),
                                                Net::RpcArg<std::int32_t>{}.Range(0, TypeCount - 1)};
    static constexpr Net::RpcDecl RemoveEffectsCall{"RemoveEffectsRPC", Net::RpcSender::ViewOwnerOrMaster,
                                                    Net::RpcArg<std::int32_t>{}.NotNegative()};

    // Makes the overlay of the type locally; the pointer, or NIL (logged) for a type outside the table.
    int CreateShaderEffect(EffectType type);
    // NIL (logged) for an overlay without weight.
    int SetShaderEffect(std::shared_ptr<ShaderBlackMagic> value);
    void RecalculateEffects();
    // On the owning client: locally, then on the others.
    int SetEffect(EffectType type);
    void RemoveEffects(int pointer);
    void SetEffectRPC(int pointer, EffectType type);
    void RemoveEffectsRPC(int pointer);

    const ShaderBlackMagic* Shown() const { return _shaderEffect.get(); }
    // The weight of the overlay shown.
    int ShownWeight() const;
    int Count() const { return _effects.Count(); }
    const MaterialList& SkinMaterials() const { return _materials; }

protected:
    void Awake() override;
    // Follows the skin: a hero's skin is placed again once its character is known.
    void Update() override { RefreshMaterials(); }

private:
    bool MyRemoveEffect(int pointer);
    // Takes the materials of the skin now shown and moves the shown overlay onto them.
    void RefreshMaterials();

    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<Heroes::SkinController> _skinController;
    // The skin whose materials `_materials` are.
    Engine::Ref<Engine::GameObject> _materialsOf;
    MaterialList _materials;
    std::shared_ptr<ShaderBlackMagic> _shaderEffect;
    Core::BinaryTree<std::shared_ptr<ShaderBlackMagic>> _effects{EffectComparer::INSTANCE, TreeCapacity};
    // The pointer of the black outline, which stays for the hero's life.
    int basePointer = Core::BinaryTree<std::shared_ptr<ShaderBlackMagic>>::NIL;
    std::vector<std::pair<int, int>> _pointerAssociation;
};

// Shows an overlay of one type on its target for Power x activation power seconds, or until its chain
// ends.
class ShaderEffectsProperty final : public Core::BlinkProperty<ShaderEffects> {
public:
    explicit ShaderEffectsProperty(ShaderEffects::EffectType type) : _type(type) {}
    std::shared_ptr<Core::IProperty> Clone() const override;
    ShaderEffects::EffectType Type() const { return _type; }

protected:
    void Enable(ShaderEffects& component) override;
    void Disable(ShaderEffects& component) override;

private:
    ShaderEffects::EffectType _type;
    int _pointer = Core::BinaryTree<int>::NIL;
};

}  // namespace Quornix::Effects
