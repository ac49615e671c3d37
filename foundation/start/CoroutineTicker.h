#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

// The one host of the client's long-lived routines: they run on it so that they outlive the scene object
// that started them. Its object is kept across scene loads; destroying it stops every routine on it.
class CoroutineTicker : public Engine::Component {
public:
    static CoroutineTicker* Instance();
    // The host, made on a kept object named "CoroutineTicker" when there is none yet.
    static CoroutineTicker& Ensure();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
