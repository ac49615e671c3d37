/*
 * Dresses the new-map card with its picture, localized caption, star scale and widget depth,
 * skipping a part that is not set, and ends the card on dismissal.
 */
#include "store/rewards/LevelUpRewardController.h"

#include "platform/engine/core/Transform.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Widget.h"

namespace Quornix::Store {

void LevelUpRewardController::Init() {
    if (Engine::GameObject* background = _background.Get()) background->SetActive(false);
    Engine::GameObject* star = _backgroundStar.Get();
    if (star) star->transform()->SetLocalScale(Engine::Vector3(1));
    if (UI::Label* text = _rewardSubText.Get()) {
        text->gameObject()->SetActive(true);
        text->text = UI::Localization::Get("ui.roadmap.newisland");
    }
    if (UI::UITexture* picture = _rewardPicture.Get()) picture->mainTexture = std::string(NEW_MAP_PICTURE);
    if (star) star->transform()->SetLocalScale(Engine::Vector3(0.7f, 0.7f, 1));
    if (auto* widget = GetComponent<UI::Widget>()) widget->depth = 10;
}

void LevelUpRewardController::Hidereward() {
    // Runs first, while the card's game object has not yet been handed over for destruction; an
    // empty callback is skipped.
    if (callbackAction) callbackAction();
    Engine::Object::Destroy(gameObject());
}

}  // namespace Quornix::Store
