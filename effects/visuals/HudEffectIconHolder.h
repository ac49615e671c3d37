#pragma once
#include <string>

#include "effects/visuals/EffectIconHolder.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::UI {
class Grid;
}

namespace Quornix::Effects {

// The icons of a hero's effects in the icon grid of its overhead panel, on every client: a request goes
// to all clients, each of which shows a copy of the icon template for the given time.
class HudEffectIconHolder : public EffectIconHolder {
public:
    // Icon kind and seconds shown; the hero's effects run on its owner (the master for room objects).
    static constexpr Net::RpcDecl AddIconCall{"AddIconRPC", Net::RpcSender::ViewOwnerOrMaster,
                                              Net::RpcArg<std::int32_t>{}, Net::RpcArg<float>{}.Finite()};

    // Template settings.
    EffectIconPack iconPack;
    // Resource path of the sprite widget template, one copy per shown icon.
    std::string imageTemplate;

    void AddIcon(TemporaryEffectIcon id, float destroyTime) override;
    void RemoveAllIcon() override;
    void AddIconRPC(TemporaryEffectIcon id, float destroyTime);
    void AddIconToHud(const std::string& icon, float destroyTime);
    void RepositionIcons();
    // The grid found at the first frame; none when the hero had no overhead panel then.
    UI::Grid* IconGrid() const { return _parentForIcons.Get(); }

protected:
    void Awake() override;
    // The panel's grid is looked up at the first frame, which needs the frame calls.
    void Start() override;

private:
    Engine::Ref<Net::NetworkView> _networkView;
    Engine::Ref<UI::Grid> _parentForIcons;
};

}  // namespace Quornix::Effects
