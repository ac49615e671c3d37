#pragma once

namespace Quornix::Engine {
class GameObject;
class Transform;
}  // namespace Quornix::Engine

namespace Quornix::Heroes {

class CharacterAnimatorController;

// A hero model shown in a menu: its skin under an anchor, in its first look, with empty hands until a
// weapon model is put in its right hand.
struct HeroPreview {
    Engine::GameObject* model = nullptr;
    Engine::Transform* rightHand = nullptr;
    CharacterAnimatorController* animator = nullptr;

    // Makes the skin of hero `charID` under `parent`; an empty preview (logged) without a skin.
    static HeroPreview Place(int charID, Engine::Transform& parent);
    // Replaces what the right hand holds with the model of `weaponID`; false (logged) without one.
    bool PutWeapon(int weaponID) const;
    // Destroys every child of `parent` at once.
    static void Clear(Engine::Transform* parent);
};

}  // namespace Quornix::Heroes
