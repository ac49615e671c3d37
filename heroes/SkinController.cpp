/*
 * Takes the hero's skin from the object pool, hangs it under the container and keeps the fixed
 * points and the animation driver bound to the skin on show. Awake reads the ids, registers the
 * remote handlers, then places and binds the default skin. The Sync methods only send; the
 * handlers make the visible change. A replacement hides the default skin rather than returning it,
 * so health looks and GetMaterials go on working on the default one.
 */
#include "heroes/SkinController.h"

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/HeroDataSource.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Heroes {

void SkinController::Awake() {
    networkView.Reset(GetComponent<Net::NetworkView>());
    if (!characterContainer) characterContainer.Reset(transform());
    if (auto* view = networkView.Get()) {
        // The ids have to be known before the skin is placed: skinId selects the template, and
        // Bind passes both skinId and weaponId to the driver. Without data they stay 0.
        if (auto data = Heroes::PlayerInstantData::Of(*view)) {
            skinId = data->CharacterID;
            skinLevel = data->CharacterLevel;
            weaponId = data->WeaponID;
        }
        view->On(this, ReplaceSkinCall, [this](const std::string& name) { ReplaceSkin(name); });
        view->On(this, ReturnDefaultSkinCall, [this] { ReturnDefaultSkin(); });
        view->On(this, SkeletonCall, [this](bool shown) {
            if (auto* skin = defaultSkin.Get(); skin && skin->transform()->ChildCount() > 3)
                skin->transform()->GetChild(3)->gameObject()->SetActive(shown);
        });
    }
    defaultSkin.Reset(PlaceSkin(HeroDataSource::Get().Skin(skinId)));
    SetSkinByHealthLevel(HealthLevel::Full);
    Bind(defaultSkin.Get());
    weaponSystem.Reset(GetComponent<WeaponSystem>());
    if (auto* weapons = weaponSystem.Get())
        weaponChanged = weapons->WeaponChanged.Connect(
            [this](const Weapon& weapon, WeaponAbstractAction*) { OnWeaponChanged(weapon.WeaponID()); });
}

Engine::GameObject* SkinController::PlaceSkin(const std::string& path) {
    auto* skin = Foundation::LocalObjectPool::GetObjectFromPool(path);
    if (!skin) return nullptr;
    // The parent comes first since the local values are relative to it; they wipe whatever pose a
    // pooled object kept from its last use.
    skin->transform()->SetParent(characterContainer.Get(), false);
    skin->transform()->SetLocalPosition(Engine::Vec::Zero());
    skin->transform()->SetLocalRotation(Engine::Quat::Identity());
    skin->transform()->SetLocalScale(Engine::Vec::One());
    return skin;
}

// A null skin clears both references, so nothing keeps pointing at the parts of a skin that is
// gone.
void SkinController::Bind(Engine::GameObject* skin) {
    fixedBodyPoints.Reset(skin ? skin->GetComponentInChildren<BodyFixedPoints>(true) : nullptr);
    animationController.Reset(skin ? skin->GetComponentInChildren<AbstractAnimationController>(true)
                                   : nullptr);
    if (auto* driver = animationController.Get()) driver->Init(skinId, weaponId);
}

void SkinController::OnWeaponChanged(int newWeaponId) {
    weaponId = newWeaponId;
    if (auto* driver = animationController.Get()) driver->Init(skinId, newWeaponId);
}

void SkinController::SetSkinByHealthLevel(HealthLevel level) {
    // Child 3 - s is the one shown: 3 gives child 0, 2 gives child 1, 1 gives child 2. Dead shares
    // the look of level 1.
    int s = level == HealthLevel::Dead ? 1 : static_cast<int>(level);
    if (s == lookCache) return;
    // Overrides the level with the full look, child 0, whatever the health.
    if (Foundation::RuntimeValues::Settings().NoBloodMode) s = 3;
    lookCache = s;
    auto* skin = defaultSkin.Get();
    if (!skin) return;
    for (int i = 0; i < 3 && i < skin->transform()->ChildCount(); ++i)
        skin->transform()->GetChild(i)->gameObject()->SetActive(i == 3 - s);
}

void SkinController::ReplaceSkin(const std::string& templateName) {
    if (replacementShown) return;
    // Placing comes before hiding, so a template the pool can't supply leaves the default skin on
    // show.
    auto* replacement = PlaceSkin(templateName);
    if (!replacement) return;
    if (auto* skin = defaultSkin.Get()) skin->SetActive(false);
    replacementSkin.Reset(replacement);
    replacementShown = true;
    Bind(replacement);
}

void SkinController::ReturnDefaultSkin() {
    if (!replacementShown) return;
    replacementShown = false;
    if (auto* skin = defaultSkin.Get()) skin->SetActive(true);
    if (auto* replacement = replacementSkin.Get()) Foundation::LocalObjectPool::PushBackObject(replacement);
    // The reference is dropped once the object is in the pool, and Bind moves the driver and the
    // fixed points back to the default skin, since the pool may hand the replacement to someone
    // else.
    replacementSkin.Reset();
    Bind(defaultSkin.Get());
}

bool SkinController::IsKnownSkin(const std::string& templateName) {
    return HeroDataSource::Get().IsSkin(templateName);
}

void SkinController::ReplaceSkinSync(const std::string& templateName) {
    if (auto* view = networkView.Get()) view->Send(ReplaceSkinCall, Net::RpcTarget::All, templateName);
}

void SkinController::ReturnDefaultSkinSync() {
    if (auto* view = networkView.Get()) view->Send(ReturnDefaultSkinCall, Net::RpcTarget::All);
}

void SkinController::SetSceleton(bool value) {
    if (auto* view = networkView.Get()) view->Send(SkeletonCall, Net::RpcTarget::All, value);
}

std::vector<std::shared_ptr<Engine::Material>> SkinController::GetMaterials() const {
    std::vector<std::shared_ptr<Engine::Material>> out;
    auto* skin = defaultSkin.Get();
    if (!skin) return out;
    for (int i = 0; i < 3 && i < skin->transform()->ChildCount(); ++i)
        if (auto* r =
                skin->transform()->GetChild(i)->gameObject()->GetComponentInChildren<Engine::Renderer>(true))
            out.push_back(r->GetMaterial());
    return out;
}

void SkinController::SetHeadSize(HeadSize size) {
    if (!defaultSkin || !fixedBodyPoints) {
        Engine::Log::Error("_defaultSkinParent is null. go name:" + gameObject()->Name() + " \n ");
        return;
    }
    fixedBodyPoints->headBlendWeight = static_cast<float>(size);
}

void SkinController::ReturnSkinAtDeath() {
    // With the initial value back, the cache doesn't stop the next SetSkinByHealthLevel from
    // setting the children again.
    lookCache = -1;
    if (auto* shown = ShownSkin()) Foundation::LocalObjectPool::PushBackObject(shown);
}

}  // namespace Quornix::Heroes
