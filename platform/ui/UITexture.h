#pragma once
#include <memory>
#include <string>

#include "platform/engine/rendering/Material.h"
#include "platform/ui/Widget.h"

namespace Quornix::UI {

// A widget that shows a whole texture, named by its resource path.
class UITexture : public Widget {
public:
    std::string mainTexture;
    // The texture object itself when code made one at run time (pictures built from pixels).
    std::shared_ptr<void> textureObject;
    // A material drawn instead of the widget's own (a grey look); none for the normal look.
    std::shared_ptr<Engine::Material> material;
};

}  // namespace Quornix::UI
