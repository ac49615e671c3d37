/*
 * Switches the result logos and replays the side intro, ignoring parts that are not set.
 */
#include "battle/ui/EndGameLogoController.h"

namespace Quornix::Battle {

void EndGameLogoController::ShowWinOrDefeatLogo(bool isWin, bool isShowText) {
    SetShown(isWin ? _winLogo : _defeatLogo, true);
    SetShown(isWin ? _winText : _defeatText, isShowText);
}

void EndGameLogoController::HideLogo() {
    for (auto* o : {&_winLogo, &_winText, &_defeatLogo, &_defeatText}) SetShown(*o, false);
}

void EndGameLogoController::ShowAttackOrDefend(bool isAttack) {
    if (!IsShowIntroLabel) return;
    UI::TweenColor* tween = (isAttack ? _attackTween : _defendTween).Get();
    if (!tween) return;
    // Enabled first because the tween is created disabled, then rewound so that a repeated call
    // plays from the start again.
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace Quornix::Battle
