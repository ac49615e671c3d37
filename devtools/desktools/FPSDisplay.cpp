/*
 * Averages the frame rate over an interval and draws the last result on each update. The running
 * sums restart with every new text, so the figure stays still in between.
 */
#include "devtools/desktools/FPSDisplay.h"

#include <cstdio>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/ImmediateGui.h"

namespace Quornix::DevTools {

void FPSDisplay::Start() {
    gameObject()->SetActive(false);
    style.color = {1, 0, 0, 1};
    timeleft = updateInterval;
}

void FPSDisplay::Update() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    timeleft -= dt;
    accum += dt;
    ++frames;
    if (timeleft <= 0) {
        char text[32];
        // Frames over summed time: 30 frames in 0.5 seconds give "60.00 FPS". A zero sum shows 0
        // instead of dividing by zero.
        std::snprintf(text, sizeof text, "%.2f FPS", accum > 0 ? static_cast<double>(frames) / accum : 0.0);
        format = text;
        accum = 0;
        frames = 0;
        timeleft = updateInterval;
    }
    // Headless, the immediate-mode pass is the frame itself.
    UI::ImmediateGui& gui = UI::ImmediateGui::Current();
    const int w = gui.screenWidth, h = gui.screenHeight;
    // Integer arithmetic: a height of 1080 gives 43.
    style.fontSize = h * 2 / 50;
    gui.Label({0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, format, style.color,
              style.fontSize);
}

}  // namespace Quornix::DevTools
