#pragma once
#include <string>
#include <vector>

#include "foundation/audio/AudioClipTypeEnum.h"

namespace Quornix::AudioSystem {

// The resource paths of one sound kind; a play draws one uniformly.
struct ClipsInGroup {
    AudioClipTypeEnum TypeOfClips = AudioClipTypeEnum::GunShoot;
    std::vector<std::string> ArrayOfClips;

    // False when the group has no paths.
    bool GetRandomAudioClip(std::string& path) const;
};

// A set of groups by kind; a kind that appears in several groups counts by its first.
struct AudioClipNames {
    std::vector<ClipsInGroup> _clipsInGroups;

    const ClipsInGroup* GetAudioClip(AudioClipTypeEnum kind) const;
    bool GetRandomAudioClip(AudioClipTypeEnum kind, std::string& path) const;
};

}  // namespace Quornix::AudioSystem
