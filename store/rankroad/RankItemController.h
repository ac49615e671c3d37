/*
 * Gathers the asset names, colours and widget refs that one rank item is drawn with, and the calls
 * that fill it. Initialize does the complete first fill, running SetUpFill and FillItem itself;
 * the other setters adjust single parts afterwards and would be overwritten by a later Initialize
 * where they touch the same widget.
 */
#pragma once
#include <memory>
#include <string_view>

#include "backend/records/Repository.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/UITexture.h"
#include "store/rankroad/RankModelParser.h"

namespace Quornix::Store {

// One rank of the rank road: its scores, its progress bar with the player's experience on it, and the
// picture and name of its reward.
class RankItemController : public Engine::Component {
public:
    // Base names handed to GetProductTexture together with the amount, not complete texture paths.
    static constexpr std::string_view GEM_PACK_GENERAL_NAME = "UI/Textures/Currencies/gems_pack_";
    static constexpr std::string_view GOLD_PACK_GENERAL_NAME = "UI/Textures/Currencies/gold_pack_";
    // Sprite names for currencyIcon, unlike the texture paths around them.
    static constexpr std::string_view COIN_ICON_NAME = "coin_icon";
    static constexpr std::string_view GEM_ICON_NAME = "gem_icon";
    // A prefix, completed by the card library's name for the hero.
    static constexpr std::string_view CHAR_ICON_PATH = "UI/Textures/Cards/Characters/hero_";
    static constexpr std::string_view OIL_ISLAND_ICON = "UI/Textures/LobbyWindow/NewMaps/oil_island_icon";
    static constexpr std::string_view RANDOM_WEAPON_BACKGROUND = "UI/Textures/Cards/card_empty";
    static constexpr std::string_view CARD_PACK_COLORS = "UI/Textures/Cards/card_pack_colors";
    // Subtracted from the label's x along the bar, in the same units as the bar's width.
    static constexpr float CURRENT_SCORE_LABEL_OFFSET = 25;
    // Tints for the weapon picture, chosen by GetWeaponColorBy.
    static constexpr Engine::Color SIMPLE_COLOR{0.4f, 0.78f, 0.42f, 1};
    static constexpr Engine::Color MIDDLE_COLOR{0.3f, 0.65f, 0.8f, 1};
    static constexpr Engine::Color EPIC_COLOR{0.67f, 0.3f, 0.88f, 1};

    Engine::Ref<UI::Label> rankScores;
    Engine::Ref<UI::UITexture> progressSlider;
    Engine::Ref<UI::Label> currentScore;
    Engine::Ref<UI::Table> rewardTable;
    Engine::Ref<UI::UITexture> itemPicture, cardItemBack;
    Engine::Ref<UI::Label> itemName, rankLabel, currencyAmount;
    Engine::Ref<UI::Sprite> currencyIcon;
    Engine::Ref<UI::UITexture> rankIcon;
    Engine::Ref<UI::Sprite> itemCheckMark, specIconChar, specIconWeapon;
    Engine::Ref<UI::UITexture> background;

    // The index numbers the milestone's title and icon, and previousScores is where this item's
    // stretch of the road begins.
    void Initialize(const std::shared_ptr<BattlePass::BaseRankItemModel>& item, int index, int previousScores,
                    bool isMilestone);
    // Set rankUp to show the rank as reached without consulting the player's experience.
    void SetUpFill(const BattlePass::BaseRankItemModel& item, int previousScores, bool rankUp);
    void FillItem(const BattlePass::BaseRankItemModel& item);
    void HideSlider();
    void SetUpFirstItem();
    void SetScores(int scores);
    void SetRankIcon(const std::string& texture);

    static Engine::Color GetWeaponColorBy(VantrelLab::Nivorn::RarityLevel rarity);
    // The bar's fill as last set.
    float Fill() const { return fill; }

private:
    void CalculateCurrentScorePosition(float fillAmount, int number);
    // Written by SetUpFill alone; stays 0 until then.
    float fill = 0;
};

}  // namespace Quornix::Store
