#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/Repository.h"
#include "heroes/CharacterAnimatorController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Battle {

// Colours a card's trails and particles by the hero's rarity.
class VfxCardsPainter : public Engine::Component {
public:
    // Components on the engine's unit scale, not divided by 255.
    static constexpr Engine::Color GreenRarityColor{0, 255, 0, 1};
    static constexpr Engine::Color BlueRarityColor{0, 181, 255, 1};
    static constexpr Engine::Color PurpleRarityColor{169, 0, 255, 1};

    std::vector<Engine::Ref<UI::Sprite>> _trailSprites;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems;

    static Engine::Color ColorOf(VantrelLab::Nivorn::RarityLevel rarity);
    void SetColors(VantrelLab::Nivorn::RarityLevel rarity);
    Engine::Color AppliedColor() const { return applied; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Color applied = Engine::Color::White();
};

// The parts of a hero model placed on a card.
struct SlotHeroRefs {
    Engine::Ref<Engine::GameObject> FirstSkin, SecondSkin, ThirdSkin;
    Engine::Ref<Engine::Transform> RightArm, HeadRotate;
    Engine::Ref<Heroes::CharacterAnimatorController> animator;
    int characterID = 0;
    int weaponID = 0;
};

// One card of the respawn window: the hero of one category, pickable once per life.
class HeroCardSlot : public Engine::Component {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    using RarityLevel = VantrelLab::Nivorn::RarityLevel;
    enum class CharDamageLevel : std::uint8_t { NoDamage = 1, FullDamage = 3 };
    static constexpr const char* NotCanChooseMaterial = "GrayScaleAdjustableMat";
    static constexpr const char* CloudPuff = "ParticleSystems/RespawnWindowCloud";

    ClassCategory category = ClassCategory::None;
    bool CanRespawn = false;
    Engine::Ref<UI::UITexture> _background;
    Engine::Ref<UI::Sprite> _specializationIcon;
    Engine::Ref<Engine::GameObject> _canChooseVFX;
    Engine::Ref<VfxCardsPainter> _vfxCardsPainter;
    // The stars over a used-up card's hero: made from this template under the model's body point.
    std::string StarChiefTemplate;
    Engine::Ref<Engine::GameObject> _starChief;

    static constexpr const char* ModelLayer = "RespawnUI";

    // Copies the placed model's parts once and greets with the weapon; the card can then be picked.
    void InitSlotData(const SlotHeroRefs& refs, RarityLevel rarity);
    // Ignored on a card without a hero.
    void SetCanRespawn(bool value);
    void ShowAnimationOnCanRespawnChange(bool value);
    void SetSlotActive(bool value) { touchEnabled = value; }

    bool IsHeroInSlot() const { return _isHeroInSlot; }
    bool TouchEnabled() const { return touchEnabled; }
    bool IsStunned() const { return stunned; }
    RarityLevel Rarity() const { return _rarity; }
    int CloudPuffs() const { return cloudPuffs; }
    const SlotHeroRefs& Refs() const { return refs; }
    // A tap on the card: makes the hero when the touch area is on.
    void OnClick();

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void SetLook(CharDamageLevel level);
    void Puff();
    void SetWeaponShown(bool shown);

    SlotHeroRefs refs;
    std::shared_ptr<Engine::Material> notCanChooseMaterial;
    bool touchEnabled = false;
    bool stunned = false;
    bool _isHeroInSlot = false;
    RarityLevel _rarity = RarityLevel::Simple;
    int cloudPuffs = 0;
};

// The cards of the respawn window, in scene order.
class HeroSlotsController : public Engine::Component {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    std::vector<Engine::Ref<HeroCardSlot>> _heroCards;
    std::vector<Engine::Ref<Engine::GameObject>> _charObjectPlaces;

    // A hero put into one category's slot.
    struct SlotHero {
        ClassCategory category = ClassCategory::None;
        int characterID = 0;
        int weaponID = 0;
        VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    };

    // Keeps the camera and builds the cards from the local player's slots, one a frame.
    void Init(Engine::Ref<Engine::GameObject> camera);
    // Builds the cards from these slots at once; cards left without a hero cannot be touched.
    void BuildCards(const std::vector<SlotHero>& slots);
    void OnCharacterDead(ClassCategory category);
    bool CanRespawnAnyone() const;
    void RespawnAll();
    void EndRespawnTimer();
    Engine::Vector3 GetCardPosition(int slot) const;
    HeroCardSlot* CardOf(ClassCategory category) const;
    // The local player's filled slots, in stored order; none before the profile has loaded.
    static std::vector<SlotHero> LocalPlayerSlots();
    // The parts of the hero model on a model place (its first child).
    static SlotHeroRefs RefsOf(Engine::Transform* place);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine BuildCardsOverFrames(std::vector<SlotHero> slots);
    void PlaceHero(std::size_t card, const SlotHero& slot);
    // The hero's skin from the pool and its weapon in the right hand, both drawn by the window's camera.
    static void PlaceModel(Engine::Transform* place, const SlotHero& slot);

    Engine::Ref<Engine::GameObject> _cameraForHeroModel;
};

}  // namespace Quornix::Battle
