#pragma once
#include "platform/engine/core/Component.h"

namespace Quornix::Foundation {

class RandomObject;

// The random props of a battle map: each direct child carrying a RandomObject gets one prop, drawn with
// the room's seed and created by the master client as a room object that every client receives.
class RandomObjectsController : public Engine::Component {
public:
    static constexpr const char* kSeedProperty = "RM";

    static RandomObjectsController* Instance();

    // Seeds the random source with the room's seed on every client; on the master client replaces the
    // props of every place.
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    static void DeleteProps(RandomObject& place);
    static void CreateProp(RandomObject& place);
};

}  // namespace Quornix::Foundation
