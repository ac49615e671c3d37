#pragma once
#include <string>

#include "platform/ui/Widget.h"

namespace Quornix::UI {

enum class SpriteType { Simple, Sliced, Tiled, Filled };

// A picture from an atlas, optionally filled part way (health bars, radial timers).
class Sprite : public Widget {
public:
    std::string spriteName;
    SpriteType type = SpriteType::Simple;
    float fillAmount = 1;

    void SetFillAmount(float value) { fillAmount = value < 0 ? 0 : (value > 1 ? 1 : value); }
};

}  // namespace Quornix::UI
