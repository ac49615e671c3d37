/*
 * Ties a hero's overhead panel to the life of its component, and moves a free label after a
 * target. Awake registers the panel with the root's HitControl under the network view id, and
 * Delete later removes it by that same id.
 */
#include "battle/ui/PlayerNickName.h"

#include "battle/UIRootGame.h"
#include "battle/ui/BattleModeLink.h"
#include "heroes/BattleRoster.h"
#include "heroes/PlayerInstantData.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void PlayerNickName::Awake() {
    auto* view = GetComponent<Net::NetworkView>();
    const auto data = view ? Heroes::PlayerInstantData::Of(*view) : std::nullopt;
    if (data) {
        _id = view->ViewId();
        const int team = static_cast<int>(data->team);
        const int localTeam = BattleModeLink::Current().LocalPlayerTeam();
        // IsMine alone is not enough: a bot whose view is owned here, on the local team, must come
        // out as a teammate, not as the player's own hero.
        const bool ownPlayerHero = view->IsMine() && !data->IsBot();
        const bool isEnemy = team != localTeam;
        const bool isTeammate = team == localTeam && !ownPlayerHero;
        UIRootGame* root = UIRootGame::Instance();
        // Team 0 gets no panel, and the player's own hero registers with both flags false.
        if (team != 0 && root && root->HitControl)
            root->HitControl->RegisterNick(*_id, data->nickname, transform(), isTeammate, isEnemy);
    }
    if (auto* roster = Heroes::BattleRoster::Current())
        roundWon = roster->OnEndRoundTeamWin.Connect([this](int) { Delete(); });
}

void PlayerNickName::Delete() {
    UIRootGame* root = UIRootGame::Instance();
    // _id stays set, so a won round followed by destruction asks for the same removal twice.
    if (root && root->HitControl && _id) root->HitControl->DeleteNick(*_id);
}

void PlayerNickName::OnDestroy() {
    Delete();
    roundWon.Disconnect();
}

void NicknameLabelController::LateUpdate() {
    Engine::Transform* target = TargetTransform.Get();
    if (!target) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    // Without a viewport point the label keeps its last position.
    if (const auto v = HitPanelController::ViewportPoint(target->Position() + offset))
        transform()->SetPosition(HitPanelController::InterfacePoint(*v));
}

}  // namespace Quornix::Battle
