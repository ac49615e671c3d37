#pragma once
#include <memory>
#include <vector>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {

// The menu music and the mixer volumes. The first controller stays for the app's life (its object is
// kept across scene loads); later ones remove themselves. Music plays only in the allowed scenes.
class BackgroundMusicController : public Engine::Component {
public:
    Engine::Ref<Engine::AudioListener> BackMusicListener;
    Engine::Ref<Engine::AudioSource> BackMusicInMenu;
    std::vector<int> AllowableLevels;
    // Exposes "UIVolume", "SFXVolume" and "BackMusicVolume" in decibels.
    std::shared_ptr<Engine::AudioMixer> GeneralAudioMixer;

    static BackgroundMusicController* Instance();

    // Decibels; stored as the player's setting.
    void SetSoundVolume(float value);
    void SetMusicVolume(float value);
    // What a scene load does: music on in the allowed scenes, off elsewhere.
    void OnSceneLoaded(int buildIndex);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetMixer(std::string_view name, float value);
    Engine::Connection sceneLoaded;
};

}  // namespace Quornix::AudioSystem
