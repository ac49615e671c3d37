#include "battle/escort/CatapultaController.h"

namespace Quornix::Battle::Escort {

void CatapultaController::SetActive(bool) {}

void CatapultaController::ActivateCatapulta() {}

}  // namespace Quornix::Battle::Escort
