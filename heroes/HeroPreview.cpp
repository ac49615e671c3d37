/*
 * Puts a hero model under a menu anchor and swaps the weapon model in its right hand. Place makes
 * the skin, empties the hand, shows one look and collects the pointers; PutWeapon then works
 * through the hand found there. The pointers are plain ones, so a preview must not be used after
 * its model is destroyed.
 */
#include "heroes/HeroPreview.h"

#include <string>

#include "data/CharsStaticLib.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/CharacterAnimatorController.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Heroes {

namespace {
// A skin's looks are its first four children.
constexpr int kLookCount = 4;
}  // namespace

void HeroPreview::Clear(Engine::Transform* parent) {
    if (!parent) return;
    // Runs from the last child down, since detaching one shortens the list and would make a
    // forward loop skip its neighbour.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        // Detached before it is destroyed, so a model placed right afterwards does not share the
        // parent with the old one.
        child->transform()->SetParent(nullptr);
        Engine::Object::Destroy(child);
    }
}

HeroPreview HeroPreview::Place(int charID, Engine::Transform& parent) {
    HeroPreview preview;
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    const std::string skin = Data::CharsStaticLib::GetSkinName(charID);
    // An unknown path and a failed instantiation both give null and share the error below.
    preview.model = resources.HasTemplate(skin) ? resources.Instantiate(skin, &parent) : nullptr;
    if (!preview.model) {
        Engine::Log::Error("[Heroes] No model of hero " + std::to_string(charID) + " (" + skin + ")");
        return preview;
    }
    // A skin without fixed points keeps a null hand; it is still shown, but PutWeapon returns
    // false for it.
    if (auto* points = preview.model->GetComponentInChildren<BodyFixedPoints>(true)) {
        preview.rightHand = points->rightHandBone.Get();
        Clear(preview.rightHand);
    }
    Engine::Transform* body = preview.model->transform();
    // Child 0 stays on and children 1 to 3 go off; later children, such as the bones, are left
    // alone. A skin with two children stops the loop after the second.
    for (int i = 0; i < kLookCount && i < body->ChildCount(); ++i)
        body->GetChild(i)->gameObject()->SetActive(i == 0);
    preview.animator = preview.model->GetComponentInChildren<CharacterAnimatorController>(true);
    return preview;
}

bool HeroPreview::PutWeapon(int weaponID) const {
    if (!rightHand) return false;
    // Emptied before the new model is looked up, so a weapon without a model leaves the hand bare
    // and not holding the previous one.
    Clear(rightHand);
    const std::string path = WeaponsStaticLib::GetWeaponTemplate(weaponID);
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    Engine::GameObject* weapon =
        !path.empty() && resources.HasTemplate(path) ? resources.Instantiate(path, rightHand) : nullptr;
    if (!weapon) {
        Engine::Log::Warning("[Heroes] No model of weapon " + std::to_string(weaponID));
        return false;
    }
    // Position, rotation and scale are reset so that the weapon sits exactly on the hand bone,
    // whatever its template was given.
    weapon->transform()->SetLocalPosition({0, 0, 0});
    weapon->transform()->SetLocalRotation(Engine::Quat::Identity());
    weapon->transform()->SetLocalScale({1, 1, 1});
    return true;
}

}  // namespace Quornix::Heroes
