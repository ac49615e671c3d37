#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::UI {

// Lays its children out in cells, row by row (or column by column).
class Grid : public Engine::Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    // Cells per line; 0: one line.
    int maxPerLine = 0;
    bool hideInactive = true;
    // Lay out again on the next frame.
    bool repositionNow = false;
    Engine::Event<> onReposition;

    // The children that take part, in sibling order.
    std::vector<Engine::Transform*> GetChildList() const;
    void Reposition();

protected:
    void Update() override;
};

}  // namespace Quornix::UI
