/*
 * Fills and draws one account card. The setters only record whether the account is empty or
 * selected, and InitAccount turns those flags into visible tabs and frames, so it has to follow
 * them. Each widget is checked before use, so a card may lack some of them.
 */
#include "menu/AccountViewController.h"

#include "foundation/widgets/ButtonToggleColors.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Menu {

void AccountViewController::SetAccountInfo(const std::string& nickname, int gold, int gem, int rank) {
    // Undoes an earlier SetAccountEmpty, so a reused card shows its filled tab at the next
    // InitAccount.
    _accountEmpty = false;
    if (UI::Label* l = nicknameValue.Get()) l->text = nickname;
    if (UI::Label* l = goldValue.Get()) l->text = std::to_string(gold);
    if (UI::Label* l = gemValue.Get()) l->text = std::to_string(gem);
    if (UI::UITexture* icon = rankIcon.Get(); icon && rankIconOf)
        if (const auto texture = rankIconOf(rank)) icon->mainTexture = *texture;
}

void AccountViewController::InitAccount() {
    if (Engine::GameObject* frame = selectedFrame.Get()) frame->SetActive(_accountWasSelected);
    if (UIScripts::ButtonToggleColors* toggle = buttonSelected.Get())
        toggle->SetToggleState(_accountWasSelected);
    // The empty flag survives the draw but this one does not, so SetSelected is needed again
    // before each redraw.
    _accountWasSelected = false;
    if (Engine::GameObject* tab = emptyTab.Get()) tab->SetActive(_accountEmpty);
    if (Engine::GameObject* tab = noEmptyTab.Get()) tab->SetActive(!_accountEmpty);
}

void AccountViewController::MoveTo(const Engine::Ref<Engine::Transform>& target) {
    const Engine::Transform* to = target.Get();
    if (to) transform()->SetPosition(to->Position());
}

}  // namespace Quornix::Menu
