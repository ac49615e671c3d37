/*
 * Keeps exposed mixer parameters as a default plus an optional override, and converts between
 * linear volume and decibels. The float methods return false for a name that was not exposed.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <cmath>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

// Exposing a name again replaces its default and drops any override.
void AudioMixer::ExposeParameter(std::string paramName, float defaultDecibels) {
    parameters[std::move(paramName)] = Parameter{defaultDecibels, defaultDecibels, false};
}

bool AudioMixer::SetFloat(std::string_view paramName, float decibels) {
    auto it = parameters.find(paramName);
    if (it == parameters.end()) return false;
    // Infinity and NaN are refused, and the previous value stays in force.
    if (!std::isfinite(decibels)) {
        Log::Error("Mixer '" + name + "': parameter '" + std::string(paramName) + "' set to a non-number");
        return false;
    }
    it->second.value = decibels;
    it->second.overridden = true;
    return true;
}

bool AudioMixer::GetFloat(std::string_view paramName, float& decibels) const {
    auto it = parameters.find(paramName);
    if (it == parameters.end()) return false;
    decibels = it->second.overridden ? it->second.value : it->second.defaultValue;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view paramName) {
    auto it = parameters.find(paramName);
    if (it == parameters.end()) return false;
    it->second.overridden = false;
    it->second.value = it->second.defaultValue;
    return true;
}

// Matches any part of a group's name, so an empty subPath returns every group.
std::vector<std::string> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::string> out;
    for (const auto& g : groups)
        if (g.find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

float AudioMixer::LinearToDecibels(float linear) {
    // The negated test also catches NaN; zero has no finite logarithm. A linear 0.5 gives about
    // -6.02.
    if (!(linear > 0)) return MinDecibels;
    return std::max(MinDecibels, 20.0f * std::log10(linear));
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // The floor maps back to exact silence, not a tiny remainder.
    if (decibels <= MinDecibels) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace Quornix::Engine
