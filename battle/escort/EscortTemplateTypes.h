#pragma once

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Battle::Escort {

// The escort map's objects as data template types: the gate, the catapult with its launch pad, the
// flight trigger and the save points, with the level props the battle maps share.
struct EscortTemplateTypes {
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::Battle::Escort
