#pragma once
#include <string_view>

namespace Quornix::Engine {
class Transform;
}

namespace Quornix::Foundation {

struct TemplateLoader {
    // The node itself when it has the name, else the first match of a depth-first search of its children
    // in order; none when absent.
    static Engine::Transform* FindTransform(Engine::Transform* parent, std::string_view name);
};

}  // namespace Quornix::Foundation
