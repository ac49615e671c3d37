/*
 * Looks up icon sprites by a linear walk over the pairs, so the earliest of duplicate kinds wins,
 * while Icons keeps duplicates and list order.
 */
#include "effects/visuals/EffectIconPack.h"

namespace Quornix::Effects {

std::string EffectIconPack::IdToSpriteName(TemporaryEffectIcon id) const {
    for (const auto& pair : icons)
        if (pair.iconID == id) return pair.sprite;
    return {};
}

std::vector<std::string> EffectIconPack::Icons() const {
    std::vector<std::string> sprites;
    sprites.reserve(icons.size());
    for (const auto& pair : icons) sprites.push_back(pair.sprite);
    return sprites;
}

}  // namespace Quornix::Effects
