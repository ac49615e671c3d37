#pragma once

namespace Quornix::Education {

// The battle tutorial's stages, in play order.
enum class EscortEducationStage {
    SelectHero = 0,
    JoystickMove = 1,
    JoystickRotate = 2,
    BotAttack = 3,
    UltaPlay = 4,
    KrabForward = 5,
    StormCastle = 6
};

}  // namespace Quornix::Education
