#include "battle/PlayerSpawner.h"

#include "foundation/util/SceneInstance.h"
#include "platform/net/Network.h"

namespace Quornix::Battle {

PlayerSpawner* PlayerSpawner::Instance() {
    return Foundation::GetInstance<PlayerSpawner>();
}

void PlayerSpawner::Awake() {
    HeroRespawner::Awake();
    Foundation::SetInstance<PlayerSpawner>(this);
}

void PlayerSpawner::OnDestroy() {
    Foundation::ClearInstance<PlayerSpawner>(this);
    HeroRespawner::OnDestroy();
}

void PlayerSpawner::SwitchToSelectScreen(Net::NetworkView* view) {
    if (!view) return;
    Net::Network::Client().RemoveRpcs(view->ViewId());
    Net::Network::Get().Destroy(view);
    OnSwitchedToSelectScreen.Invoke();
}

}  // namespace Quornix::Battle
