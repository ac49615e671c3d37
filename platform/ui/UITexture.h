#pragma once
#include <memory>
#include <string>

#include "platform/ui/Widget.h"

namespace Quornix::UI {

// A widget that shows a whole texture, named by its resource path.
class UITexture : public Widget {
public:
    std::string mainTexture;
    // The texture object itself when code made one at run time (pictures built from pixels).
    std::shared_ptr<void> textureObject;
};

}  // namespace Quornix::UI
