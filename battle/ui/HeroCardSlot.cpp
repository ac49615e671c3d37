/*
 * Fills the respawn window's hero cards with models and keeps track of which heroes can still be
 * chosen. HeroSlotsController reads the local player's slots, matches each to a card by category,
 * puts a model with its weapon at the card's place, and passes references to the model's parts to
 * HeroCardSlot::InitSlotData. After that a death makes a card unavailable through SetCanRespawn,
 * and a click on an available card asks UIRootGame to create that hero. When the respawn timer
 * ends with no card left to choose, all cards holding a hero become available again.
 */
#include "battle/ui/HeroCardSlot.h"

#include "battle/UIRootGame.h"
#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Battle {

using VantrelLab::Nivorn::RarityLevel;

Engine::Color VfxCardsPainter::ColorOf(RarityLevel rarity) {
    switch (rarity) {
        case RarityLevel::Simple:
            return GreenRarityColor;
        case RarityLevel::Middle:
            return BlueRarityColor;
        case RarityLevel::Epic:
            return PurpleRarityColor;
        // Rarities without a colour of their own are drawn white.
        default:
            return Engine::Color::White();
    }
}

void VfxCardsPainter::SetColors(RarityLevel rarity) {
    applied = ColorOf(rarity);
    for (auto& sprite : _trailSprites)
        if (sprite) sprite->color = applied;
    for (auto& particles : _particleSystems)
        if (particles) particles->startColor = applied;
}

void HeroCardSlot::InitSlotData(const SlotHeroRefs& parts, RarityLevel rarity) {
    // A card whose model parts are all known keeps them, so a repeated call changes nothing. If
    // one of the four is missing, the card is set up again with the new parts.
    if (refs.FirstSkin && refs.ThirdSkin && refs.RightArm && refs.HeadRotate) return;
    refs = parts;
    _rarity = rarity;
    if (auto* animator = refs.animator.Get()) {
        animator->Init(0, refs.weaponID);
        animator->WeaponHello(refs.weaponID);
    }
    if (auto* background = _background.Get()) {
        background->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(rarity);
        // Drops any material left on the background, so the card is drawn in its normal, choosable
        // look.
        background->material.reset();
    }
    if (auto* painter = _vfxCardsPainter.Get()) painter->SetColors(rarity);
    if (auto* icon = _specializationIcon.Get())
        icon->spriteName = Foundation::StaticUtilites::GetSpecIconByCategory(category);
    // The stars hang from the model's body point, so they can't be made before the references
    // arrive. The _starChief check keeps a second set-up from adding another copy.
    if (auto* head = refs.HeadRotate.Get(); head && !_starChief && !StarChiefTemplate.empty())
        if (auto* app = Engine::Application::Current())
            _starChief.Reset(app->GetResources().Instantiate(StarChiefTemplate, head));
    if (auto* stars = _starChief.Get()) stars->SetActive(false);
    // SetLook switches just the first and third looks, so the middle one has to be hidden here or
    // it would stay visible over them.
    if (auto* middle = refs.SecondSkin.Get()) middle->SetActive(false);
    SetLook(CharDamageLevel::NoDamage);
    // Set directly rather than through SetCanRespawn, which would play the cloud puff and the
    // change of stun while the card is still being set up.
    CanRespawn = true;
    _isHeroInSlot = true;
    touchEnabled = true;
    if (auto* vfx = _canChooseVFX.Get()) vfx->SetActive(true);
}

// Cards without a hero ignore the call, so an empty card can't become choosable this way.
void HeroCardSlot::SetCanRespawn(bool value) {
    if (!_isHeroInSlot) return;
    // Loaded on first use: a card may be used up before its window was ever shown.
    if (!notCanChooseMaterial)
        if (auto* app = Engine::Application::Current())
            notCanChooseMaterial = app->GetResources().Load<Engine::Material>(NotCanChooseMaterial);
    CanRespawn = value;
    touchEnabled = value;
    if (auto* vfx = _canChooseVFX.Get()) vfx->SetActive(value);
    // A null material restores the normal drawing of the background.
    if (auto* background = _background.Get()) background->material = value ? nullptr : notCanChooseMaterial;
    ShowAnimationOnCanRespawnChange(value);
}

void HeroCardSlot::ShowAnimationOnCanRespawnChange(bool value) {
    Puff();
    stunned = !value;
    if (auto* animator = refs.animator.Get()) animator->SetStun(stunned);
    SetWeaponShown(value);
    if (auto* stars = _starChief.Get()) stars->SetActive(!value);
    // With NoBloodMode on, an unavailable hero keeps its present look, and the stun, the stars and
    // the hidden weapon mark it instead.
    if (value)
        SetLook(CharDamageLevel::NoDamage);
    else if (!Foundation::RuntimeValues::Settings().NoBloodMode)
        SetLook(CharDamageLevel::FullDamage);
}

void HeroCardSlot::OnClick() {
    if (!touchEnabled) return;
    if (auto* root = UIRootGame::Instance()) root->CreatePlayer(category);
}

void HeroCardSlot::SetLook(CharDamageLevel level) {
    const bool unhurt = level == CharDamageLevel::NoDamage;
    if (auto* first = refs.FirstSkin.Get()) first->SetActive(unhurt);
    if (auto* third = refs.ThirdSkin.Get()) third->SetActive(!unhurt);
}

void HeroCardSlot::Puff() {
    auto* first = refs.FirstSkin.Get();
    if (!first) return;
    // Counted before the template is looked up, so the counter rises even when no cloud can be
    // shown.
    ++cloudPuffs;
    auto* app = Engine::Application::Current();
    if (!app || !app->GetResources().HasTemplate(CloudPuff)) return;
    Engine::Transform* parent = first->transform()->Parent();
    const Engine::Vector3 at =
        (parent ? parent->Position() : first->transform()->Position()) + Engine::Vector3(0, 0, -1);
    app->GetResources().Instantiate(CloudPuff, at, Engine::Quat::Identity());
}

// Acts on the arm's first child, so the weapon must be that child. An arm without children is left
// alone.
void HeroCardSlot::SetWeaponShown(bool shown) {
    Engine::Transform* arm = refs.RightArm.Get();
    if (arm && arm->ChildCount() > 0) arm->GetChild(0)->gameObject()->SetActive(shown);
}

void HeroSlotsController::Init(Engine::Ref<Engine::GameObject> camera) {
    _cameraForHeroModel = camera;
    // The slots are read once, at this call; changes made to them while the cards are being built
    // are not picked up.
    StartCoroutine(BuildCardsOverFrames(LocalPlayerSlots()));
}

std::vector<HeroSlotsController::SlotHero> HeroSlotsController::LocalPlayerSlots() {
    std::vector<SlotHero> out;
    Data::SlotsController* slots = Data::UserData::slotsController();
    if (!slots) return out;
    for (const auto& slot : slots->GetData()) {
        // Slots without a character are left out, so their cards find no match and are switched
        // off at the end of the build.
        if (!slot || !slot->CharacterId) continue;
        SlotHero hero;
        hero.category = slot->Category;
        hero.characterID = Data::ServerData::GetItemID(Data::ItemType::Char, slot->CharacterId);
        hero.weaponID = Data::ServerData::GetItemID(Data::ItemType::Weapon, slot->WeaponId);
        // The rarity is looked up by the converted item ID, so this has to follow the conversion
        // of characterID.
        hero.rarity = Data::ServerData::GetRarityByID(Data::ItemType::Char, hero.characterID);
        out.push_back(hero);
    }
    return out;
}

// Handles one slot a frame, which spreads the cost of creating models. The list is taken by value
// because the routine outlives the call that started it, and a reference to the caller's temporary
// would dangle after the first wait.
Engine::Routine HeroSlotsController::BuildCardsOverFrames(std::vector<SlotHero> slots) {
    for (const SlotHero& slot : slots) {
        for (std::size_t i = 0; i < _heroCards.size(); ++i) {
            if (!_heroCards[i] || _heroCards[i]->category != slot.category) continue;
            PlaceHero(i, slot);
            break;
        }
        co_await Engine::NextFrame{};
    }
    // Done after the last slot: earlier, it would switch off cards whose heroes are still waiting
    // for their frame.
    for (auto& card : _heroCards)
        if (card && !card->IsHeroInSlot()) card->SetSlotActive(false);
}

// Gives the same result as BuildCardsOverFrames within a single call. If two slots share a
// category, both go to the first matching card.
void HeroSlotsController::BuildCards(const std::vector<SlotHero>& slots) {
    for (const SlotHero& slot : slots)
        for (std::size_t i = 0; i < _heroCards.size(); ++i)
            if (_heroCards[i] && _heroCards[i]->category == slot.category) {
                PlaceHero(i, slot);
                break;
            }
    for (auto& card : _heroCards)
        if (card && !card->IsHeroInSlot()) card->SetSlotActive(false);
}

// The model place holds the hero model: its first three children are the health looks, and it carries
// the right-hand bone (the weapon's parent) and the body point (the stars' parent).
void HeroSlotsController::PlaceHero(std::size_t card, const SlotHero& slot) {
    // A missing place gives null, and RefsOf then returns empty references. The card is still
    // initialised with its IDs and rarity, just without a model.
    Engine::Transform* place = card < _charObjectPlaces.size() && _charObjectPlaces[card]
                                   ? _charObjectPlaces[card]->transform()
                                   : nullptr;
    if (place) PlaceModel(place, slot);
    SlotHeroRefs refs = RefsOf(place);
    refs.characterID = slot.characterID;
    refs.weaponID = slot.weaponID;
    _heroCards[card]->InitSlotData(refs, slot.rarity);
}

namespace {
// Covers the object and its listed children without going deeper.
void PutOnLayer(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Engine::Transform* child : object.transform()->Children()) child->gameObject()->SetLayer(layer);
}
}  // namespace

void HeroSlotsController::PlaceModel(Engine::Transform* place, const SlotHero& slot) {
    // A place that already holds a model keeps it.
    if (place->ChildCount() > 0) return;
    constexpr int layer = Engine::LayerMask::NameToLayer(HeroCardSlot::ModelLayer);
    Engine::GameObject* model = Foundation::LocalObjectPool::GetObjectFromPool(
        Data::CharsStaticLib::GetSkinName(slot.characterID), place->Position(), place->Rotation(), 0);
    if (!model) return;
    PutOnLayer(*model, layer);
    // The model was taken from the pool at the place's position and rotation, so it keeps its
    // world pose when parented; the scale is then set to 1 relative to the place.
    model->transform()->SetParent(place, true);
    model->transform()->SetLocalScale(Engine::Vector3(1));
    auto* points = model->GetComponentInChildren<Heroes::BodyFixedPoints>(true);
    Engine::Transform* hand = points ? points->rightHandBone.Get() : nullptr;
    const std::string weapon = Heroes::WeaponsStaticLib::GetWeaponTemplate(slot.weaponID);
    auto* app = Engine::Application::Current();
    // Without a hand bone, a weapon template or an application, the model stays in place unarmed.
    if (!hand || weapon.empty() || !app) return;
    Engine::GameObject* held = app->GetResources().Instantiate(weapon, hand);
    if (!held) return;
    PutOnLayer(*held, layer);
    // Clears the local offset and rotation so that the weapon sits exactly on the hand bone.
    held->transform()->SetLocalPosition(Engine::Vector3(0));
    held->transform()->SetLocalRotation(Engine::Quat::Identity());
    held->transform()->SetLocalScale(Engine::Vector3(1));
}

SlotHeroRefs HeroSlotsController::RefsOf(Engine::Transform* place) {
    SlotHeroRefs refs;
    if (!place || place->ChildCount() == 0) return refs;
    Engine::Transform* model = place->GetChild(0);
    const auto skin = [&](int i) {
        // A model with fewer than three children gives empty references for the missing looks,
        // which the card's methods skip.
        return Engine::Ref<Engine::GameObject>(i < model->ChildCount() ? model->GetChild(i)->gameObject()
                                                                       : nullptr);
    };
    refs.FirstSkin = skin(0);
    refs.SecondSkin = skin(1);
    refs.ThirdSkin = skin(2);
    if (auto* points = model->gameObject()->GetComponentInChildren<Heroes::BodyFixedPoints>(true)) {
        refs.RightArm = points->rightHandBone;
        refs.HeadRotate = points->body;
    } else {
        // Models without BodyFixedPoints are searched for children with these names instead.
        refs.RightArm.Reset(model->Find("RightArm"));
        refs.HeadRotate.Reset(model->Find("HeadRotate"));
    }
    refs.animator.Reset(
        model->gameObject()->GetComponentInChildren<Heroes::CharacterAnimatorController>(true));
    return refs;
}

void HeroSlotsController::OnCharacterDead(ClassCategory category) {
    if (HeroCardSlot* card = CardOf(category)) card->SetCanRespawn(false);
}

bool HeroSlotsController::CanRespawnAnyone() const {
    // One available card is enough, which is what keeps EndRespawnTimer from reviving the rest.
    for (const auto& card : _heroCards)
        if (card && card->CanRespawn) return true;
    return false;
}

void HeroSlotsController::RespawnAll() {
    for (auto& card : _heroCards)
        if (card && card->IsHeroInSlot()) card->SetCanRespawn(true);
}

// With four heroes and three used up, nothing changes, because the fourth can still be chosen.
// Once the fourth is used up too, all four come back.
void HeroSlotsController::EndRespawnTimer() {
    if (!CanRespawnAnyone()) RespawnAll();
}

Engine::Vector3 HeroSlotsController::GetCardPosition(int slot) const {
    // An index out of range or an empty entry gives the zero vector, which a caller can't tell
    // from a card standing at the origin.
    if (slot < 0 || static_cast<std::size_t>(slot) >= _heroCards.size() || !_heroCards[slot])
        return Engine::Vector3(0);
    return _heroCards[slot]->transform()->Position();
}

// Returns the first card of the category, or null if there is none, so callers have to check.
HeroCardSlot* HeroSlotsController::CardOf(ClassCategory category) const {
    for (const auto& card : _heroCards)
        if (card && card->category == category) return card.Get();
    return nullptr;
}

}  // namespace Quornix::Battle
