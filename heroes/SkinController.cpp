#include "heroes/SkinController.h"

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/HeroDataSource.h"
#include "heroes/PeerInput.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

namespace Quornix::Heroes {

void SkinController::Awake() {
    networkView.Reset(GetComponent<Net::NetworkView>());
    if (!characterContainer) characterContainer.Reset(transform());
    if (auto* view = networkView.Get()) {
        std::string error;
        if (auto data = Heroes::PlayerInstantData::Parse(view->InstantiationData(), &error)) {
            skinId = data->CharacterID;
            skinLevel = data->CharacterLevel;
            weaponId = data->WeaponID;
        } else if (!view->InstantiationData().empty()) {
            Engine::Log::Error("[Hero] bad instantiation data of view " + std::to_string(view->ViewId()) +
                               ": " + error);
        }
        view->RegisterRpc(this, "ReplaceSkinRPC",
                          [this](const Net::ValueArray& a, const Net::MessageInfo& i) {
                              auto name = Net::NetworkView::Arg<std::string>(a, 0);
                              if (a.size() != 1 || !name)
                                  return PeerInput::Reject("ReplaceSkinRPC", i, "arguments");
                              if (!FromOwner("ReplaceSkinRPC", i)) return;
                              if (!HeroDataSource::Get().IsSkin(*name))
                                  return PeerInput::Reject("ReplaceSkinRPC", i, "unknown skin template");
                              ReplaceSkin(*name);
                          });
        view->RegisterRpc(this, "ReturnDefaultSkinRPC",
                          [this](const Net::ValueArray& a, const Net::MessageInfo& i) {
                              if (!a.empty())
                                  return PeerInput::Reject("ReturnDefaultSkinRPC", i, "arguments");
                              if (FromOwner("ReturnDefaultSkinRPC", i)) ReturnDefaultSkin();
                          });
        view->RegisterRpc(this, "SetSceletonRPC",
                          [this](const Net::ValueArray& a, const Net::MessageInfo& i) {
                              auto shown = Net::NetworkView::Arg<bool>(a, 0);
                              if (a.size() != 1 || !shown)
                                  return PeerInput::Reject("SetSceletonRPC", i, "arguments");
                              if (!FromOwner("SetSceletonRPC", i)) return;
                              if (auto* skin = defaultSkin.Get(); skin && skin->transform()->ChildCount() > 3)
                                  skin->transform()->GetChild(3)->gameObject()->SetActive(*shown);
                          });
    }
    defaultSkin.Reset(PlaceSkin(HeroDataSource::Get().Skin(skinId)));
    SetSkinByHealthLevel(HealthLevel::Full);
    Bind(defaultSkin.Get());
    weaponSystem.Reset(GetComponent<WeaponSystem>());
    if (auto* weapons = weaponSystem.Get())
        weaponSubscription = weapons->WeaponChanged.Subscribe(
            [this](const Weapon& weapon, WeaponAbstractAction*) { OnWeaponChanged(weapon.WeaponID()); });
}

void SkinController::OnDestroy() {
    // Skins still under the hero go with it.
    if (auto* weapons = weaponSystem.Get(); weapons && weaponSubscription)
        weapons->WeaponChanged.Unsubscribe(weaponSubscription);
}

Engine::GameObject* SkinController::PlaceSkin(const std::string& path) {
    auto* skin = Foundation::LocalObjectPool::GetObjectFromPool(path);
    if (!skin) return nullptr;
    skin->transform()->SetParent(characterContainer.Get(), false);
    skin->transform()->SetLocalPosition(Engine::Vec::Zero());
    skin->transform()->SetLocalRotation(Engine::Quat::Identity());
    skin->transform()->SetLocalScale(Engine::Vec::One());
    return skin;
}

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
    int s = level == HealthLevel::Dead ? 1 : static_cast<int>(level);
    if (s == lookCache) return;
    if (Foundation::RuntimeValues::Settings().NoBloodMode) s = 3;
    lookCache = s;
    auto* skin = defaultSkin.Get();
    if (!skin) return;
    for (int i = 0; i < 3 && i < skin->transform()->ChildCount(); ++i)
        skin->transform()->GetChild(i)->gameObject()->SetActive(i == 3 - s);
}

void SkinController::ReplaceSkin(const std::string& templateName) {
    if (replacementShown) return;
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
    replacementSkin.Reset();
    Bind(defaultSkin.Get());
}

bool SkinController::FromOwner(std::string_view method, const Net::MessageInfo& info) const {
    if (networkView && PeerInput::FromController(*networkView, info)) return true;
    PeerInput::Reject(method, info, "not the hero's owner");
    return false;
}

Net::NetworkView* SkinController::OwnView(std::string_view method) const {
    auto* view = networkView.Get();
    if (view && view->IsMine()) return view;
    // Every client would refuse it; the owner's client sends its own.
    Engine::Log::Info("[Hero] " + std::string(method) + " is sent only by the hero's owner");
    return nullptr;
}

void SkinController::ReplaceSkinSync(const std::string& templateName) {
    if (auto* view = OwnView("ReplaceSkinRPC"))
        view->RPC("ReplaceSkinRPC", Net::RpcTarget::All, {Net::Value(templateName)});
}

void SkinController::ReturnDefaultSkinSync() {
    if (auto* view = OwnView("ReturnDefaultSkinRPC")) view->RPC("ReturnDefaultSkinRPC", Net::RpcTarget::All);
}

void SkinController::SetSceleton(bool value) {
    skeletonArguments[0] = Net::Value(value);
    if (auto* view = OwnView("SetSceletonRPC"))
        view->RPC("SetSceletonRPC", Net::RpcTarget::All, skeletonArguments);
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
    lookCache = -1;
    if (auto* shown = ShownSkin()) Foundation::LocalObjectPool::PushBackObject(shown);
}

}  // namespace Quornix::Heroes
