#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"

namespace Quornix::UI {

// Lays its children out in columns; each row is as tall and each column as wide as its largest child
// widget, plus the padding on each side.
class Table : public Engine::Component {
public:
    // Children per row; 0: one row.
    int columns = 0;
    Engine::Vector2 padding{0, 0};
    bool hideInactive = true;
    bool repositionNow = false;
    Engine::Event<> onReposition;

    std::vector<Engine::Transform*> GetChildList() const;
    void Reposition();

protected:
    void Update() override;
};

}  // namespace Quornix::UI
