/*
 * Teaches a Resources object to build audio components and assets from JSON, by pairing each type
 * name with a function that turns a JSON node into a filled object. Audio sources name their clip
 * by a string, which is loaded through the same Resources while the component is being read.
 */
#include "platform/engine/audio/AudioTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/ComponentType.h"
#include "platform/engine/core/JsonFields.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

using nlohmann::json;
using namespace JsonFields;

void RegisterAudioTypes(Resources& res) {
    // The reader holds `res` by reference and uses it at each later call, so it must not be called
    // once that Resources is gone.
    RegisterComponentType<AudioSource>(res, "AudioSource", [&res](AudioSource& a, const json& j) {
        // A missing clip is the asset's fault, not the template's: it is warned about and left empty.
        if (auto it = j.find("clip"); it != j.end()) a.clip = res.Load<AudioClip>(it->get<std::string>());
        Read(j, "volume", a.volume);
        Read(j, "pitch", a.pitch);
        Read(j, "loop", a.loop);
        Read(j, "spatialBlend", a.spatialBlend);
        Read(j, "mute", a.mute);
        Read(j, "playOnAwake", a.playOnAwake);
        Read(j, "ignoreListenerPause", a.ignoreListenerPause);
        Read(j, "minDistance", a.minDistance);
        Read(j, "maxDistance", a.maxDistance);
        Read(j, "priority", a.priority);
        Read(j, "output", a.outputAudioMixerGroup);
    });
    // A listener takes no fields of its own from the template.
    RegisterComponentType<AudioListener>(res, "AudioListener", [](AudioListener&, const json&) {});
    res.RegisterAssetType<AudioClip>("AudioClip", [](std::string_view, const json& j) {
        auto clip = std::make_shared<AudioClip>();
        Read(j, "length", clip->length);
        // Written as a negation so that NaN is refused too, since NaN >= 0 is false; a length of 0
        // passes.
        if (!(clip->length >= 0)) throw std::runtime_error("a clip's length is negative");
        return clip;
    });
    res.RegisterAssetType<AudioMixer>("AudioMixer", [](std::string_view, const json& j) {
        auto mixer = std::make_shared<AudioMixer>();
        // A mixer without "groups" gets an empty list; an entry that is not a string throws.
        for (const auto& g : j.value("groups", json::array())) mixer->AddGroup(g.get<std::string>());
        for (const auto& [k, v] : ObjectField(j, "parameters").items())
            mixer->ExposeParameter(k, v.get<float>());
        return mixer;
    });
}

void AddAudioTypes(Application& app) {
    RegisterAudioTypes(app.GetResources());
}

}  // namespace Quornix::Engine
