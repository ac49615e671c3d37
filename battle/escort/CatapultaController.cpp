/*
 * Passes the escort mode's two catapult orders on to the launch pad logic; Awake searches the
 * children for it when none was assigned, and without one both orders do nothing.
 */
#include "battle/escort/CatapultaController.h"

#include "battle/escort/CatapultaActivateLogic.h"

namespace Quornix::Battle::Escort {

void CatapultaController::Awake() {
    if (!catapultaActivateLogic)
        catapultaActivateLogic.Reset(GetComponentInChildren<CatapultaActivateLogic>(true));
}

void CatapultaController::SetActive(bool active) {
    if (CatapultaActivateLogic* logic = catapultaActivateLogic.Get()) logic->SetActive(active);
}

void CatapultaController::ActivateCatapulta() {
    if (CatapultaActivateLogic* logic = catapultaActivateLogic.Get()) logic->Activate();
}

}  // namespace Quornix::Battle::Escort
