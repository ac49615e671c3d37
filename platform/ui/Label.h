#pragma once
#include <string>

#include "platform/ui/Widget.h"

namespace Quornix::UI {

// A text widget.
class Label : public Widget {
public:
    std::string text;
};

}  // namespace Quornix::UI
