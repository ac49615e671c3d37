/*
 * Holds the settings of a dot ring, the references to its dots and the angle it has reached.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Foundation {

// A ring of dots turning about the object's centre.
class DotSignController : public Engine::Component {
public:
    float Radius = 100, SignRotationSpeed = 1;
    std::string SignDotTemplate;
    int DotsCount = 16;
    // Filled by Start; Update tests each reference before moving its dot.
    std::vector<Engine::Ref<Engine::Transform>> Dots;

protected:
    void Start() override;
    void Update() override;

private:
    float _CurrentStartAngle = 0;
};

}  // namespace Quornix::Foundation
