/*
 * Shows a reward card for a weapon or a hero, either as tickets or as an unlock, and animates the
 * tickets being added. InitReward draws the state before the reward and stores the starting count,
 * the added count and the price. StartTicketCountUpAnimation then releases Update, which feeds
 * rising counts to ShowCount. InitReward has to come first, because the animation starts from the
 * numbers it leaves. OnMessage lets the steps after it be started by name.
 */
#include "store/rewards/ChestRewardCardController.h"

#include <algorithm>
#include <cmath>

#include "backend/records/EnumNames.h"
#include "data/CardLibEnum.h"
#include "data/CharsStaticLib.h"
#include "data/ItemType.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/util/StaticUtilites.h"
#include "foundation/visuals/LittleStarMover.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {
void SetActive(Engine::Component* c, bool value) {
    if (c) c->gameObject()->SetActive(value);
}

// Missing levels or empty rows are skipped, and 0 is returned when nothing is left. The rows
// needn't be sorted.
template <class Levels>
int HighestLevel(const Levels& levels) {
    int highest = 0;
    if (levels)
        for (const auto& row : *levels)
            if (row) highest = std::max(highest, row->LevelNumber);
    return highest;
}
}  // namespace

// The weapon catalogue decides; an id it doesn't know is looked up as a hero by InitReward.
bool ChestRewardCardController::IsWeapon(const N::Guid& itemId) {
    return Data::ServerData::GetItemModel(Data::ItemType::Weapon, itemId) != nullptr;
}

void ChestRewardCardController::Start() {
    _timer = 0;
}

// The value 0 for tickets means the item itself is unlocked. An item found in no catalogue leaves
// the card as it was.
void ChestRewardCardController::InitReward(const N::Guid& itemId, int tickets) {
    const bool weapon = IsWeapon(itemId);
    std::shared_ptr<N::Repository::RepositoryItemModel> item;
    // Stays -1 while the player doesn't own the item, which keeps that apart from an owned item at
    // level 0.
    int ownedLevel = -1;
    int highest = 0;
    std::optional<int> held;
    std::string_view prefix;
    if (weapon) {
        const auto record = Data::ServerData::Weapons().GetItemModel(itemId);
        // The common base pointer serves the shared drawing below; the typed record is needed here
        // for its levels.
        item = record;
        if (record) highest = HighestLevel(record->Levels);
        if (const auto* owned = Data::UserData::weaponsController())
            if (const auto relation = owned->GetWeapon(itemId); relation && relation->Level)
                ownedLevel = relation->Level->LevelNumber;
        if (const auto* cards = Data::UserData::weaponTickets())
            if (const auto stack = cards->GetTickets(itemId)) held = stack->Count;
        prefix = WEAPON_ICON_PATH;
    } else {
        const auto record = Data::CharsStaticLib::FindCharByGuid(itemId);
        item = record;
        if (record) highest = HighestLevel(record->Levels);
        if (const auto* owned = Data::UserData::charactersController())
            if (const auto relation = owned->GetCharacter(itemId); relation && relation->Level)
                ownedLevel = relation->Level->LevelNumber;
        if (const auto* cards = Data::UserData::characterTickets())
            if (const auto stack = cards->GetTickets(itemId)) held = stack->Count;
        prefix = CHAR_ICON_PATH;
    }
    if (!item) {
        Engine::Log::Warning("[Rewards] The card's item " + itemId.ToString() + " is in no catalogue");
        return;
    }
    // The held count is taken to include this reward already, so the state before it is found by
    // subtraction: 15 held with 5 added starts the card at 10. Without a ticket stack it starts at
    // 0.
    const int before = held ? *held - tickets : 0;
    int scriptId = 0;
    // An unreadable client id is logged and the card is still drawn, using the name for 0.
    try {
        scriptId = std::stoi(item->ClientScriptId.value_or("0"));
    } catch (const std::exception&) {
        Engine::Log::Warning("[Rewards] The item " + itemId.ToString() + " has no number as its client id");
    }
    if (UI::UITexture* picture = _character.Get())
        picture->mainTexture = std::string(prefix) + Data::CardLibEnum::Name(scriptId);
    if (UI::UITexture* background = _background.Get())
        background->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(item->Rarity);
    if (UI::Sprite* icon = _categoryIcon.Get())
        icon->spriteName = Foundation::StaticUtilites::GetSpecIconByCategory(item->Category);

    // An unlock has nothing to count, so the ticket widgets are hidden and the method ends before
    // any ticket numbers are set. The flag later stops StartTicketCountUpAnimation from starting
    // the count.
    if (tickets == 0) {
        _isUnlcokCharacter = true;
        SetActive(_cardAddetLabel.Get(), false);
        if (UI::Label* level = _level.Get()) level->text = UI::Localization::Get("ui.roadmap.unlock");
        SetActive(_filling.Get(), false);
        SetActive(_fillingLabel.Get(), false);
        if (Engine::GameObject* bg = _fillBakground.Get()) bg->SetActive(false);
        return;
    }
    const std::string levelText = UI::Localization::Get("LevelFull");
    const auto& prices = Data::ServerData::TicketPrices();
    // An item not yet owned is shown as level 1 with the price of that level and an empty bar.
    if (ownedLevel < 0) {
        if (UI::Label* level = _level.Get()) level->text = levelText + " 1";
        _ticketsToUpgrade = prices.GetTicketsToUpgrade(1, item->Rarity).value_or(0);
        if (UI::Label* label = _fillingLabel.Get()) label->text = "0/" + std::to_string(_ticketsToUpgrade);
        if (UI::Sprite* bar = _filling.Get()) bar->SetFillAmount(0);
        _posestTickets = before;
    } else if (ownedLevel < highest) {
        // Levels are shown one above the stored number, and the price is asked for that same
        // number: a stored level 2 reads as 3 and uses the price for 3.
        if (UI::Label* level = _level.Get()) level->text = levelText + " " + std::to_string(ownedLevel + 1);
        _ticketsToUpgrade = prices.GetTicketsToUpgrade(ownedLevel + 1, item->Rarity).value_or(0);
        if (!held) {
            if (UI::Label* label = _fillingLabel.Get())
                label->text = "0/" + std::to_string(_ticketsToUpgrade);
            if (UI::Sprite* bar = _filling.Get()) bar->SetFillAmount(0);
        } else {
            if (UI::Label* label = _fillingLabel.Get())
                label->text = std::to_string(before) + "/" + std::to_string(_ticketsToUpgrade);
            // A price of 0, also used when none is found, gives a full bar and avoids dividing by
            // zero.
            if (UI::Sprite* bar = _filling.Get())
                bar->SetFillAmount(_ticketsToUpgrade > 0 ? static_cast<float>(before) / _ticketsToUpgrade
                                                         : 1);
        }
        _posestTickets = before;
        // Looks at the total after the reward, not the count on the card: 8 before and 5 added
        // reach a price of 12. The mark is stored by weapon category, so it doesn't tell which
        // weapon is ready.
        if (weapon && _ticketsToUpgrade > 0 && before + tickets >= _ticketsToUpgrade)
            Foundation::PlayerPrefsController::SetWeaponCanUpgrade(N::EnumName(item->Category));
    } else {
        // At the highest level there is no next price, so the label is a bare count, and _maxLevel
        // makes ShowCount keep to that form.
        if (UI::Label* level = _level.Get()) level->text = levelText + " " + std::to_string(ownedLevel + 1);
        if (held) {
            if (UI::Label* label = _fillingLabel.Get()) label->text = std::to_string(before);
            if (UI::Sprite* bar = _filling.Get()) bar->SetFillAmount(1);
            _posestTickets = before;
            _maxLevel = true;
        }
    }
    if (UI::Label* added = _cardAddetLabel.Get()) {
        std::string text = "x";
        text += std::to_string(tickets);
        added->text = std::move(text);
    }
    _addedTickets = tickets;
    // Depends on the fill set in the branches above, so it has to stay after them.
    if (UI::Sprite* bar = _filling.Get()) bar->color = bar->fillAmount >= 1 ? _fullColor : _fillingcColor;
}

// The star appears for an unlock too, but only tickets start the count. Setting _oldtickets to the
// starting count keeps the label from pulsing before the first ticket is added.
void ChestRewardCardController::StartTicketCountUpAnimation() {
    if (Engine::GameObject* star = _addesTicketLabelStar.Get()) star->SetActive(true);
    if (!_isUnlcokCharacter) _startCountUp = true;
    _oldtickets = _posestTickets;
}

void ChestRewardCardController::Update() {
    // The clock covers the delay and the count together; once it has passed both, the last count
    // stays on the card.
    if (!_startCountUp || _timer >= _overallTime + _delayTime) return;
    _timer += static_cast<float>(Engine::Time::DeltaTime());
    if (_timer <= _delayTime) return;
    // Spreads the added tickets evenly over _overallTime. With 10 before, 5 added, a delay of 0.5
    // and a time of 1, the timer at 1.0 gives 10 + floor(2.5) = 12.
    const int count =
        _posestTickets + static_cast<int>(std::floor((_timer - _delayTime) * _addedTickets / _overallTime));
    // The last frame can run past the end: in the same example a timer of 1.8 would give 16, and
    // the cap holds it at 15.
    ShowCount(std::min(count, _posestTickets + _addedTickets));
}

void ChestRewardCardController::ShowCount(int count) {
    // Several frames can show the same count, so the pulse plays only when it grows. A jump of
    // several tickets in one frame gives one pulse.
    if (count > _oldtickets) {
        _oldtickets = count;
        if (UI::TweenScale* pulse = _ticketsTweenScale.Get()) {
            // Without the reset a pulse that has already played would not start again from its
            // beginning.
            pulse->ResetToBeginning();
            pulse->PlayForward();
        }
    }
    UI::Label* label = _fillingLabel.Get();
    UI::Sprite* bar = _filling.Get();
    if (label) label->gameObject()->SetActive(true);
    if (_maxLevel) {
        if (label) label->text = std::to_string(count);
        if (bar) {
            bar->SetFillAmount(1);
            bar->color = _fullColor;
        }
        return;
    }
    if (label) label->text = std::to_string(count) + "/" + std::to_string(_ticketsToUpgrade);
    if (bar) {
        // Uses the same guard against a zero price as InitReward, so the bar doesn't change its
        // meaning when counting begins.
        bar->SetFillAmount(_ticketsToUpgrade > 0 ? static_cast<float>(count) / _ticketsToUpgrade : 1);
        bar->color = bar->fillAmount >= 1 ? _fullColor : _fillingcColor;
    }
}

// Swaps the "x" label for the burst of stars.
void ChestRewardCardController::HideAddedTickets() {
    SetActive(_cardAddetLabel.Get(), false);
    LittleStarSpawn(_littleStarsCount);
}

// Each round creates one star per non-empty path, so a count of 3 gives up to 6. A start point is
// required, as the stars become its children; the finish point may be missing.
void ChestRewardCardController::LittleStarSpawn(int count) {
    Engine::GameObject* start = _startPoint.Get();
    Engine::GameObject* finish = _finishPoint.Get();
    if (!start) return;
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    for (int i = 0; i < count; ++i) {
        for (const std::string& path : {_littleStar1, _littleStar2}) {
            if (path.empty()) continue;
            Engine::GameObject* star = resources.Instantiate(path, start->transform());
            if (!star) continue;
            // Puts the star exactly on the start point, whatever offset its template has.
            star->transform()->SetLocalPosition(Engine::Vector3(0));
            if (auto* mover = star->GetComponent<Foundation::LittleStarMover>()) {
                // The target is reset even without a finish point, so a target set in the template
                // is never used.
                mover->finish.Reset(finish ? finish->transform() : nullptr);
                mover->minSpeed = 0.3f;
                mover->maxSpeed = 1;
            }
        }
    }
}

void ChestRewardCardController::HideThisReward() {
    // Taps are cut off before the destroy call, so the card takes none even if the object outlives
    // that call.
    DisableCollider();
    Engine::Object::Destroy(gameObject());
}

void ChestRewardCardController::DisableCollider() {
    if (Engine::Collider* c = _boxCollider.Get()) c->SetEnabled(false);
}

// Names must match exactly and the payload is ignored. The result tells the sender whether the
// message was handled here.
bool ChestRewardCardController::OnMessage(std::string_view name, const std::any&) {
    if (name == "StartTicketCountUpAnimation")
        StartTicketCountUpAnimation();
    else if (name == "HideAddedTickets")
        HideAddedTickets();
    else if (name == "HideThisReward")
        HideThisReward();
    else if (name == "DisableCollider")
        DisableCollider();
    else
        return false;
    return true;
}

}  // namespace Quornix::Store
