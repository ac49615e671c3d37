/*
 * Finds the first group of a sound kind and draws one of its paths at random; false means that no
 * path was found and the output is untouched.
 */
#include "foundation/audio/AudioClipNames.h"

#include "platform/engine/core/Random.h"

namespace Quornix::AudioSystem {

bool ClipsInGroup::GetRandomAudioClip(std::string& path) const {
    if (ArrayOfClips.empty()) return false;
    // The index must stay below the size: 4 paths allow 0 to 3.
    const int index = Engine::Random::RangeInt(0, static_cast<int>(ArrayOfClips.size()));
    path = ArrayOfClips[static_cast<std::size_t>(index)];
    return true;
}

const ClipsInGroup* AudioClipNames::GetAudioClip(AudioClipTypeEnum kind) const {
    for (const auto& g : _clipsInGroups)
        if (g.TypeOfClips == kind) return &g;
    return nullptr;
}

bool AudioClipNames::GetRandomAudioClip(AudioClipTypeEnum kind, std::string& path) const {
    const ClipsInGroup* group = GetAudioClip(kind);
    return group && group->GetRandomAudioClip(path);
}

}  // namespace Quornix::AudioSystem
