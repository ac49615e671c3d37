#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

// A mixer asset: groups by path ("Master/Music") and exposed parameters in decibels. A value set by
// SetFloat overrides the parameter's default until ClearFloat.
class AudioMixer final : public Asset {
public:
    static constexpr float MinDecibels = -80.0f;

    void ExposeParameter(std::string name, float defaultDecibels = 0);
    // False for a parameter the mixer does not expose, or a value that is not a number.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    bool ClearFloat(std::string_view name);
    bool HasParameter(std::string_view name) const { return parameters.find(name) != parameters.end(); }

    void AddGroup(std::string path) { groups.push_back(std::move(path)); }
    const std::vector<std::string>& Groups() const { return groups; }
    // Groups whose path contains `subPath` ("" matches every group).
    std::vector<std::string> FindMatchingGroups(std::string_view subPath) const;

    // Volume conversions: 0 is silence at MinDecibels, 1 is 0 dB.
    static float LinearToDecibels(float linear);
    static float DecibelsToLinear(float decibels);

private:
    struct Parameter {
        float defaultValue = 0;
        float value = 0;
        bool overridden = false;
    };
    std::map<std::string, Parameter, std::less<>> parameters;
    std::vector<std::string> groups;
};

}  // namespace Quornix::Engine
