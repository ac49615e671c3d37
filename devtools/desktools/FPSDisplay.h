#pragma once
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::DevTools {

// A frame-rate label at the top left, counted over half-second intervals. It switches itself off when
// the scene starts; a developer switches it on again.
class FPSDisplay : public Engine::Component {
public:
    // The label's text style.
    struct Style {
        Engine::Color color{1, 1, 1, 1};
        int fontSize = 0;
    };

    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    std::string format;
    Style style;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Quornix::DevTools
