#pragma once
#include <any>
#include <string>
#include <vector>

#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

// A named call at a time of a clip; it reaches the animated object's components as a message.
struct AnimationEvent {
    double time = 0;
    std::string name;
    std::any argument;
};

// What the animation stand-in knows of a clip: how long it runs, whether it loops, and its events.
class AnimationClip final : public Asset {
public:
    double length = 1.0;
    bool loop = false;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(double clipLength, bool looping, std::vector<AnimationEvent> clipEvents = {})
        : length(clipLength), loop(looping), events(std::move(clipEvents)) {}
    void AddEvent(AnimationEvent event) { events.push_back(std::move(event)); }
};

}  // namespace Quornix::Engine
