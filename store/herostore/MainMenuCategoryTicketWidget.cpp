/*
 * Shows how far the hero and weapon of one main menu slot are from their next level.
 * MainMenuCategoryTicketWidget::Init finds the equipped ids, GetItemInfo turns each into rarity,
 * level and a progress fraction, and EquipedItemInfo::Init draws them. A full bar below the
 * highest level starts pulsing after a delay, held as a coroutine in pendingPulsation. Init and
 * Hide both cancel that wait before doing anything that depends on it.
 */
#include "store/herostore/MainMenuCategoryTicketWidget.h"

#include "data/ServerData.h"
#include "data/UserData.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;
using Data::ItemType;
using Data::ServerData;
using Data::UserData;

void EquipedItemInfo::Init(N::RarityLevel rarity, int level, float ticketProgress, bool isMaxLevel) {
    _isMaxLevel = isMaxLevel;
    switch (rarity) {
        case N::RarityLevel::Simple:
            _mainColor = SIMPLE_COLOR;
            _pulseColor = SIMPLE_PULSE_COLOR;
            break;
        case N::RarityLevel::Middle:
            _mainColor = MIDDLE_COLOR;
            _pulseColor = MIDDLE_PULSE_COLOR;
            break;
        case N::RarityLevel::Epic:
            _mainColor = EPIC_COLOR;
            _pulseColor = EPIC_PULSE_COLOR;
            break;
        default:
            // A rarity without its own colours gets the same grey at both ends, so its tween shows
            // no change of colour.
            _mainColor = _pulseColor = kGrey;
    }
    if (UI::TweenColor* pulse = _pulsation.Get()) {
        pulse->from = _mainColor;
        pulse->to = _pulseColor;
    }
    for (Engine::ParticleSystem* effect : {_pulsationVFXShine.Get(), _pulsationVFXTriangle.Get()})
        if (effect) effect->startColor = _mainColor;
    if (UI::UITexture* frame = _rarity.Get()) frame->color = _mainColor;
    if (UI::Label* label = _level.Get()) label->text = std::to_string(level + 1);
    if (UI::Sprite* fill = _fill.Get()) fill->SetFillAmount(ticketProgress);
    // Without this, a second Init during the delay would leave the older wait running, and it
    // could start the pulse for an item that is no longer ready.
    if (pendingPulsation) StopCoroutine(pendingPulsation);
    pendingPulsation = {};
    // Progress may exceed 1, as with 12 cards of 10. The highest level also reports 1, so
    // isMaxLevel is needed to keep it from pulsing.
    if (ticketProgress >= 1 && !isMaxLevel)
        pendingPulsation = StartCoroutine(StartPulsationLater());
    else
        StopPulsation();
}

Engine::Routine EquipedItemInfo::StartPulsationLater() {
    co_await Engine::WaitForSeconds{kPulsationDelay};
    // The wait is over, so the handle is emptied and a later Init or Hide does not try to stop
    // this routine.
    pendingPulsation = {};
    StartPulsation();
}

void EquipedItemInfo::SetEffects(bool active) {
    for (Engine::ParticleSystem* effect : {_pulsationVFXShine.Get(), _pulsationVFXTriangle.Get()})
        if (effect) effect->gameObject()->SetActive(active);
}

void EquipedItemInfo::StartPulsation() {
    pulsing = true;
    SetEffects(true);
    if (UI::TweenColor* pulse = _pulsation.Get()) {
        pulse->style = UI::TweenStyle::PingPong;
        pulse->PlayForward();
    }
}

// Switching to Once ends the back-and-forth, and playing in reverse brings the frame back toward
// its main colour.
void EquipedItemInfo::StopPulsation() {
    pulsing = false;
    SetEffects(false);
    if (UI::TweenColor* pulse = _pulsation.Get()) {
        pulse->style = UI::TweenStyle::Once;
        pulse->PlayReverse();
    }
}

void EquipedItemInfo::Hide() {
    // The wait has to go as well as the pulse, or it would start the pulse on a panel that has
    // already been hidden.
    if (pendingPulsation) StopCoroutine(pendingPulsation);
    pendingPulsation = {};
    StopPulsation();
}

MainMenuCategoryTicketWidget::EqipedItem MainMenuCategoryTicketWidget::GetItemInfo(ItemType itemtype,
                                                                                   int itemID) {
    EqipedItem info;
    info.rarity = ServerData::GetRarityByID(itemtype, itemID);
    info.level = UserData::GetItemLevelByID(itemID, itemtype);
    const auto highest = ServerData::GetItemMaxLevelByID(itemtype, itemID);
    // Checked before the prices, since the highest level has no next one to pay for.
    if (highest && info.level == *highest) {
        info.ticketProgress = 1;
        info.isMaxLevel = true;
        return info;
    }
    // The price row is that of the next level: an item stored at level 2 with 5 cards, where level
    // 3 costs 10, gets a progress of 0.5.
    const int need = ServerData::TicketPrices().GetTicketsToUpgrade(info.level + 1, info.rarity).value_or(0);
    // A missing price row counts as one card, as the hero store's cards do.
    info.ticketProgress = static_cast<float>(UserData::GetCurrentTicketsCount(itemID, itemtype)) /
                          static_cast<float>(need > 0 ? need : 1);
    return info;
}

void MainMenuCategoryTicketWidget::Init() {
    const auto* slots = UserData::slotsController();
    // A slot without a hero leaves the widget as it was: neither panel is filled and the fade-in
    // does not play.
    if (!slots || !slots->IsHaveCharacterInSlot(category)) return;
    const auto fill = [](const Engine::Ref<EquipedItemInfo>& panel, ItemType type, int id) {
        // A negative id means nothing is equipped there, and that panel keeps its earlier content.
        if (EquipedItemInfo* p = panel.Get(); p && id >= 0) {
            const EqipedItem item = GetItemInfo(type, id);
            p->Init(item.rarity, item.level, item.ticketProgress, item.isMaxLevel);
        }
    };
    fill(_characterTickets, ItemType::Char, slots->GetEquipedCharacterID(category));
    fill(_weaponTickets, ItemType::Weapon, slots->GetEquipedWeaponID(category));
    if (UI::TweenAlpha* shower = _shower.Get()) shower->PlayForward();
}

void MainMenuCategoryTicketWidget::Hide() {
    for (const auto& panel : {_characterTickets, _weaponTickets})
        if (EquipedItemInfo* p = panel.Get()) p->Hide();
    // Rewinds the fade, so the next Init can play it from the start.
    if (UI::TweenAlpha* shower = _shower.Get()) shower->ResetToBeginning();
}

}  // namespace Quornix::Store
