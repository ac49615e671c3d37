/*
 * Declares a card that Init fills and Hidereward ends, with a callback as the link back to whoever
 * shows it.
 */
#pragma once
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// The new-map card of the reward window; the player's tap dismisses it.
class LevelUpRewardController : public Engine::Component {
public:
    // Init assigns this one picture whatever the map.
    static constexpr std::string_view NEW_MAP_PICTURE = "UI/Textures/LobbyWindow/NewMaps/oil_island_icon";

    Engine::Ref<Engine::GameObject> _background, _backgroundStar;
    Engine::Ref<UI::UITexture> _rewardPicture;
    Engine::Ref<UI::Label> _rewardSubText;
    // Optional; Hidereward calls it just before it destroys the card.
    std::function<void()> callbackAction;

    void Init();
    void Hidereward();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
