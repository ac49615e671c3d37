#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/pools/PoolableTemplate.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Foundation {

// A pool of inactive scene objects keyed by template name (the template's resource path). Every object
// taken bears its template's name, and handing it back finds its queue by that name. One per scene;
// its data are per application so that any code reaches it without a reference.
//
// Return times are measured on the monotonic clock. Taken objects with a return time go back to sleep
// when it has passed, whether their template was configured or added on demand. An object handed back
// twice, or handed back by hand and then reaching its return time, is queued once.
class LocalObjectPool : public Engine::Component {
public:
    struct Configured {
        std::string TemplateName;
        double TimeToLive = 0;
        int PrewarmCount = 0;
    };
    // The configured templates; set before the pool is created (scene content).
    std::vector<Configured> PoolableTemplates;

    // An active object of the template at the world position and rotation. `timeBeforeDestroy` > 0
    // schedules its return after that many seconds; otherwise the template's time to live applies
    // (none when 0). None (and an error logged) when the template cannot be made.
    static Engine::GameObject* GetObjectFromPool(std::string_view templateName,
                                                 const Engine::Vector3& position,
                                                 const Engine::Quaternion& rotation,
                                                 double timeBeforeDestroy);
    static Engine::GameObject* GetObjectFromPool(std::string_view templateName);
    // Hands an object back at once. An object not of a pooled template is deactivated and left unpooled.
    static void PushBackObject(Engine::GameObject* object);

    static bool AddItemToSleepingPool(std::string_view templateName);
    static Engine::GameObject* GetItemFromSleepingPool(std::string_view templateName,
                                                       double timeBeforeDestroy);
    static void PushActiveItemToSleepItemsQueue(PoolableTemplate& entry);

    // For inspection: the template entry of a name, or none.
    static PoolableTemplate* FindTemplate(std::string_view templateName);
    // Expires the due objects now (the pool does it once a frame).
    static void ExpireDue();

protected:
    void Awake() override;
    // Before the first frame: the map's random props are made anew.
    void Start() override;
    void Update() override;
};

}  // namespace Quornix::Foundation
