#pragma once
#include <string>

#include "platform/engine/core/Component.h"

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::DevTools {

// Drops a copy of a resource template into the scene, once per tick of `DOIT` in the editor.
class instancer : public Engine::Component {
public:
    bool DOIT = false;
    std::string templateName;

    // The editor's settings change: with `DOIT` set, creates the copy at (1, 1, 1) and clears it.
    void OnValidate();
    // The last copy made, for the developer's eye; none before the first or when the path is missing.
    Engine::GameObject* LastCopy() const { return lastCopy; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::GameObject* lastCopy = nullptr;
};

}  // namespace Quornix::DevTools
