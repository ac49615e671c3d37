/*
 * Chooses an offer's colours, pictures and texts from its rarity or its hero. OfferColors keeps
 * two parallel colour sets and picks between them with a single rarity test, so the classes that
 * inherit it divide offers in the same way. OfferContentSettings offers that choice under names
 * that fit a card, and adds static builders for texture names and text that need no instance.
 * GradientTexture carries both ends of a gradient beside its picture, white until set.
 */
#pragma once
#include <string>
#include <string_view>

#include "backend/records/Guid.h"
#include "backend/records/Repository.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// An offer's background: a picture under a vertical two-colour gradient, top to bottom.
class GradientTexture : public UI::UITexture {
public:
    Engine::Color gradientTop = Engine::Color::White();
    Engine::Color gradientBottom = Engine::Color::White();
};

// The colours of an offer by its rarity, two sets: legendary for Epic offers, rare for every other.
struct OfferColors {
    // These are plain members, not constants, so the values here are defaults and one instance can
    // hold colours that differ from another's.
    Engine::Color RARE_BACK_HEADER_COLOR{0.47f, 0.02f, 0.65f, 1};
    Engine::Color RARE_BACK_CONTENT_COLOR{0.52f, 0.08f, 0.70f, 1};
    Engine::Color RARE_BACK_GENERAL_COLOR_UP{0.63f, 0.25f, 0.90f, 1};
    Engine::Color RARE_BACK_GENERAL_COLOR_DOWN{0.64f, 0.25f, 0.81f, 1};
    Engine::Color LEGENDARY_BACK_HEADER_COLOR{0.82f, 0.41f, 0.20f, 1};
    Engine::Color LEGENDARY_BACK_CONTENT_COLOR{0.87f, 0.51f, 0.14f, 1};
    Engine::Color LEGENDARY_BACK_GENERAL_COLOR_UP{1, 0.75f, 0.14f, 1};
    Engine::Color LEGENDARY_BACK_GENERAL_COLOR_DOWN{0.91f, 0.58f, 0, 1};

    // Simple and Middle both give false and so share the rare set. GetChestTexture uses this test
    // too, so a change here moves the chest picture along with the colours.
    static bool IsLegendary(VantrelLab::Nivorn::RarityLevel rarity) {
        return rarity == VantrelLab::Nivorn::RarityLevel::Epic;
    }
    Engine::Color Header(VantrelLab::Nivorn::RarityLevel r) const {
        return IsLegendary(r) ? LEGENDARY_BACK_HEADER_COLOR : RARE_BACK_HEADER_COLOR;
    }
    Engine::Color Content(VantrelLab::Nivorn::RarityLevel r) const {
        return IsLegendary(r) ? LEGENDARY_BACK_CONTENT_COLOR : RARE_BACK_CONTENT_COLOR;
    }
    // Take Up and Down with the same rarity, or the gradient runs between colours of different
    // sets.
    Engine::Color Up(VantrelLab::Nivorn::RarityLevel r) const {
        return IsLegendary(r) ? LEGENDARY_BACK_GENERAL_COLOR_UP : RARE_BACK_GENERAL_COLOR_UP;
    }
    Engine::Color Down(VantrelLab::Nivorn::RarityLevel r) const {
        return IsLegendary(r) ? LEGENDARY_BACK_GENERAL_COLOR_DOWN : RARE_BACK_GENERAL_COLOR_DOWN;
    }
};

// The colours and pictures of the bank's offer cards.
class OfferContentSettings : public Engine::Component, public OfferColors {
public:
    // The chest names carry no folder; they are appended to CHEST_TEXTURE_PATH, which already ends
    // in a slash.
    static constexpr std::string_view RARE_CHEST = "blue_chest_offer";
    static constexpr std::string_view LEGENDARY_CHEST = "purple_chest_offer";
    static constexpr std::string_view CHEST_TEXTURE_PATH = "UI/Textures/OfferWindow/";
    // This prefix stops inside the file name: the name found for the hero's client id follows
    // "hero_" directly.
    static constexpr std::string_view CHAR_ICON_PATH = "UI/Textures/Cards/Characters/hero_";
    static constexpr std::string_view MAXIMUM_DAY_COUNT_KEY = "ui.offers.goldoffer.eventually";

    Engine::Color GetBackgroundColor(VantrelLab::Nivorn::RarityLevel r) const { return Header(r); }
    Engine::Color GetGradientTop(VantrelLab::Nivorn::RarityLevel r) const { return Up(r); }
    Engine::Color GetGradientBottom(VantrelLab::Nivorn::RarityLevel r) const { return Down(r); }
    static std::string GetChestTexture(VantrelLab::Nivorn::RarityLevel rarity);
    static std::string GetCharacterTexture(const VantrelLab::Nivorn::Guid& charId);
    static std::string GetCharacterCategoryIcon(const VantrelLab::Nivorn::Guid& charId);
    static std::string GetCardBackgroundTexture(const VantrelLab::Nivorn::Guid& charId);
    static std::string GetDayCountText(int dayCount);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
