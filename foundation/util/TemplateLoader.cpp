/*
 * Searches a transform tree recursively by name, testing a node before its children, so a parent
 * wins over its descendants and a null start gives null.
 */
#include "foundation/util/TemplateLoader.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::Foundation {

Engine::Transform* TemplateLoader::FindTransform(Engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->gameObject()->Name() == name) return parent;
    for (Engine::Transform* child : parent->Children())
        if (Engine::Transform* found = FindTransform(child, name)) return found;
    return nullptr;
}

}  // namespace Quornix::Foundation
