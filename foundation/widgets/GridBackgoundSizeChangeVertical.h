#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class Grid;
class UITexture;
}  // namespace Quornix::UI

namespace Quornix::Foundation {

// A background that grows with its grid: rows of three items, 368 units a row beyond the first.
class GridBackgoundSizeChangeVertical : public Engine::Component {
public:
    static constexpr int ItemsPerRow = 3;
    static constexpr int RowHeight = 368;

    int _bottomOffset = 0;
    int _topOffset = 0;
    Engine::Ref<UI::Grid> _grid;
    Engine::Ref<UI::UITexture> _texture;

    static int HeightFor(int childCount, int bottomOffset, int topOffset);

protected:
    void Update() override;
};

}  // namespace Quornix::Foundation
