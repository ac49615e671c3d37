#pragma once
#include <string_view>

#include "platform/engine/core/Component.h"

namespace Quornix::Store {

// Fits a store panel to narrow screens: below 400 units of its widget's width the panel is drawn at 0.8
// of its size and the hero model's stand moves nearer the middle to make room.
class ShopGridElemResize : public Engine::Component {
public:
    static constexpr std::string_view kHeroModelSpawn = "HeroModelSpawn";
    static constexpr int kNarrowWidth = 400;

protected:
    void Update() override;
};

}  // namespace Quornix::Store
