/*
 * Draws one item of the rank road from its model. Initialize writes the scores, has SetUpFill work
 * out the progress, adds a label and icon for a milestone, and ends with FillItem, which picks the
 * reward's look from the event. The widget refs may be empty, so each is checked before it is
 * written to. The player's experience and rank are read from Data::UserData during the call, so an
 * item shows the state of that moment until SetUpFill runs again.
 */
#include "store/rankroad/RankItemController.h"

#include <string>

#include "data/CardLibEnum.h"
#include "data/CharsStaticLib.h"
#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"
#include "store/rankroad/BattlePassController.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {

// Switches the whole game object of the widget, where SetEnabled elsewhere in the code acts on the
// widget itself. An empty ref is skipped.
template <class T>
void Show(const Engine::Ref<T>& ref, bool shown) {
    if (T* widget = ref.Get()) widget->gameObject()->SetActive(shown);
}

// An absent id reads as "0". std::stoi throws on text without a leading number and on a value too
// large for int, and both end as 0: "12" gives 12, "abc" gives 0.
int ScriptIdOf(const std::optional<std::string>& clientScriptId) {
    try {
        return std::stoi(clientScriptId.value_or("0"));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// A rarity outside the three named cases gets white, so there is a colour for every value.
Engine::Color RankItemController::GetWeaponColorBy(N::RarityLevel rarity) {
    switch (rarity) {
        case N::RarityLevel::Simple:
            return SIMPLE_COLOR;
        case N::RarityLevel::Middle:
            return MIDDLE_COLOR;
        case N::RarityLevel::Epic:
            return EPIC_COLOR;
        default:
            return Engine::Color::White();
    }
}

// A null item leaves the widgets as they are. The index matters only to a milestone; the progress
// text and reward come from the item itself.
void RankItemController::Initialize(const std::shared_ptr<BattlePass::BaseRankItemModel>& item, int index,
                                    int previousScores, bool isMilestone) {
    if (!item) return;
    if (UI::Label* scores = rankScores.Get()) scores->text = std::to_string(item->Scores);
    // Passing false for rankUp makes the progress follow the player's current experience.
    SetUpFill(*item, previousScores, false);
    if (isMilestone) {
        // The index goes into the key before the lookup, so a milestone's title is a translation
        // of its own.
        if (UI::Label* label = rankLabel.Get())
            label->text = UI::Localization::Get(
                UI::Localization::FormatText("ui.roadmap.rank{0}", {std::to_string(index)}));
        if (UI::UITexture* icon = rankIcon.Get()) {
            icon->SetEnabled(true);
            // Without a controller instance the icon is enabled but keeps the texture it had.
            if (const BattlePassController* controller = BattlePassController::Instance())
                icon->mainTexture = controller->GetRankItemIcon(index);
        }
    }
    FillItem(*item);
}

// An item without an event, such as the start row, keeps its reward widgets untouched. The chest,
// hero and weapon cases also need the Guid and stop early without it, after whatever visibility
// they have set by then.
void RankItemController::FillItem(const BattlePass::BaseRankItemModel& item) {
    if (!item.Event) return;
    // Null for a currency or plain item; setName then writes an empty name, so no earlier text
    // stays on the item.
    const auto* reward = dynamic_cast<const BattlePass::RankItemReward*>(&item);
    const auto setName = [&] {
        if (UI::Label* name = itemName.Get())
            name->text = reward && !reward->RankLocalizationKey.empty()
                             ? UI::Localization::Get(reward->RankLocalizationKey)
                             : std::string();
    };
    UI::UITexture* picture = itemPicture.Get();
    // The unlock rewards show one picture in place of the amount table.
    const auto showPicture = [&](std::string_view path) {
        Show(rewardTable, false);
        Show(itemPicture, true);
        if (picture) picture->mainTexture = std::string(path);
    };
    switch (*item.Event) {
        case N::LevelUpEvents::AddGold:
        case N::LevelUpEvents::AddGems: {
            const bool gold = *item.Event == N::LevelUpEvents::AddGold;
            // A gold or gem event on a model of another type is shown with the amount 0.
            const auto* currency = dynamic_cast<const BattlePass::CurrencyRankItemReward*>(&item);
            const int amount = currency ? currency->Amount : 0;
            Show(rewardTable, true);
            if (UI::Label* name = itemName.Get()) name->text.clear();
            if (UI::Label* label = currencyAmount.Get()) label->text = std::to_string(amount);
            if (picture)
                picture->mainTexture = Data::ItemUtilites::GetProductTexture(
                    gold ? N::ShopVariants::HardToSoftShop : N::ShopVariants::RealToHardShop, amount,
                    std::string(gold ? GOLD_PACK_GENERAL_NAME : GEM_PACK_GENERAL_NAME));
            if (UI::Sprite* icon = currencyIcon.Get())
                icon->spriteName = std::string(gold ? COIN_ICON_NAME : GEM_ICON_NAME);
            // Runs after the amount and the icon are set, so the table lays out the new contents.
            if (UI::Table* table = rewardTable.Get()) table->Reposition();
            break;
        }
        case N::LevelUpEvents::AddChest:
            // Visibility is settled before the Guid check, so a chest without an id still swaps
            // the amount table for the picture.
            Show(itemPicture, true);
            Show(rewardTable, false);
            if (!item.Guid) break;
            if (picture)
                picture->mainTexture = Foundation::StaticUtilites::GetChestTextureName(
                    Data::ServerData::Chests().GetRarity(*item.Guid));
            setName();
            break;
        // Here the picture is shown only once the hero is found; with no id or no catalogue entry
        // just the amount table is hidden.
        case N::LevelUpEvents::UnlockCharacter: {
            Show(rewardTable, false);
            if (!item.Guid) break;
            const auto hero = Data::CharsStaticLib::FindCharByGuid(*item.Guid);
            if (!hero) {
                Engine::Log::Warning("[Rank road] The hero " + item.Guid->ToString() + " of rank " +
                                     std::to_string(item.Number) + " is in no catalogue");
                break;
            }
            if (UI::Sprite* icon = specIconChar.Get()) {
                icon->SetEnabled(true);
                icon->spriteName = Foundation::StaticUtilites::GetSpecIconByCategory(hero->Category);
            }
            Show(itemPicture, true);
            // The path is the prefix followed by the card library's name for the hero's script id.
            // An id that can't be read as a number looks up the name of 0.
            if (picture)
                picture->mainTexture =
                    std::string(CHAR_ICON_PATH) + Data::CardLibEnum::Name(ScriptIdOf(hero->ClientScriptId));
            Show(cardItemBack, true);
            if (UI::UITexture* back = cardItemBack.Get())
                back->mainTexture = Foundation::StaticUtilites::GetCardBackgroundName(hero->Rarity);
            setName();
            break;
        }
        case N::LevelUpEvents::UnlockWeapon:
            // Comes before the Guid check, so a weapon without an id still shows the empty card.
            showPicture(RANDOM_WEAPON_BACKGROUND);
            if (!item.Guid) break;
            if (const auto category = Heroes::WeaponsStaticLib::GetWeaponCategory(*item.Guid))
                if (UI::Sprite* icon = specIconWeapon.Get()) {
                    icon->SetEnabled(true);
                    icon->spriteName = Foundation::StaticUtilites::GetSpecIconByCategory(*category);
                }
            // Every weapon reward uses the same texture, so its rarity is told by the tint alone.
            if (picture) picture->color = GetWeaponColorBy(Heroes::WeaponsStaticLib::GetRarity(*item.Guid));
            setName();
            break;
        case N::LevelUpEvents::UnlockMapPackOne:
            showPicture(OIL_ISLAND_ICON);
            setName();
            break;
        case N::LevelUpEvents::AddCardPack:
            showPicture(CARD_PACK_COLORS);
            // Only this case switches the name's object on; the others write the text and leave
            // its visibility alone.
            Show(itemName, true);
            setName();
            break;
        default:
            break;
    }
}

// With rankUp the item is marked as reached whatever the experience says; otherwise the fill is
// calculated from the experience, this rank's scores and those of the previous rank.
void RankItemController::SetUpFill(const BattlePass::BaseRankItemModel& item, int previousScores,
                                   bool rankUp) {
    if (rankUp) {
        fill = 1;
        if (UI::Sprite* check = itemCheckMark.Get()) check->SetEnabled(true);
        // A reached rank no longer carries the player's running score.
        Show(currentScore, false);
        return;
    }
    fill =
        BattlePassController::CalculateFillAmount(Data::UserData::CurrentExp(), item.Scores, previousScores);
    // Only a fill of exactly 1 earns the check mark; any other value goes on to place the
    // experience label.
    if (fill == 1.0f) {
        if (UI::Sprite* check = itemCheckMark.Get()) check->SetEnabled(true);
        return;
    }
    CalculateCurrentScorePosition(fill, item.Number);
}

// Puts the experience label at the point the fill has reached. With a bar 200 wide and a fill of
// 0.5, x is 200 * 0.5 - 25 = 75.
void RankItemController::CalculateCurrentScorePosition(float fillAmount, int number) {
    UI::Label* label = currentScore.Get();
    if (!label) return;
    const int rank = Data::UserData::CurrentRank();
    // The label belongs to ranks up to the next one. At rank 3, item 4 passes because 4 < 4 is
    // false, while item 5 is hidden because 4 < 5.
    if (rank + 1 < number) {
        label->gameObject()->SetActive(false);
        return;
    }
    const UI::UITexture* bar = progressSlider.Get();
    const float width = bar ? static_cast<float>(bar->width) : 0;
    // At the very start of the road the formula would give x = -25 for an empty bar, so the label
    // is pinned to 0 instead.
    if (number == 1 && rank == 0)
        label->transform()->SetLocalPosition({0, 0, 0});
    else
        label->transform()->SetLocalPosition({width * fillAmount - CURRENT_SCORE_LABEL_OFFSET, 0, 0});
    // An earlier call may have hidden the label while the rank was still too far ahead.
    label->gameObject()->SetActive(true);
    label->text = std::to_string(Data::UserData::CurrentExp());
}

// The experience label goes with the bar, since its position is measured along it.
void RankItemController::HideSlider() {
    Show(progressSlider, false);
    Show(currentScore, false);
}

void RankItemController::SetUpFirstItem() {
    Show(background, false);
    Show(itemName, false);
}

// Replaces the text that Initialize took from the model; the fill is not recalculated.
void RankItemController::SetScores(int scores) {
    if (UI::Label* label = rankScores.Get()) label->text = std::to_string(scores);
}

// Enables the icon just as Initialize does for a milestone, so an item that isn't one can carry an
// icon too.
void RankItemController::SetRankIcon(const std::string& texture) {
    if (UI::UITexture* icon = rankIcon.Get()) {
        icon->SetEnabled(true);
        icon->mainTexture = texture;
    }
}

}  // namespace Quornix::Store
