/*
 * Runs the menu music by scene and passes the volume settings to the mixer. Awake claims the
 * single instance and subscribes to scene loads, Start applies the saved volumes, and each later
 * load switches the listener and the music by build index.
 */
#include "foundation/audio/BackgroundMusicController.h"

#include <algorithm>

#include "foundation/settings/PlayerPrefsController.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::AudioSystem {

using Foundation::PlayerPrefsController;

BackgroundMusicController* BackgroundMusicController::Instance() {
    return Foundation::GetInstance<BackgroundMusicController>();
}

void BackgroundMusicController::Awake() {
    // A controller that loses the claim stops here and never subscribes to scene loads.
    if (!Foundation::ClaimKeptInstance(this)) return;
    Engine::Ref<BackgroundMusicController> self(this);
    sceneLoaded = Engine::Application::Require().Scenes().SceneLoaded().Connect(
        [self](Engine::Scene& scene, Engine::LoadSceneMode) {
            // The handler holds a reference instead of a bare pointer, so it can tell when the
            // controller is gone.
            if (self) self->OnSceneLoaded(scene.BuildIndex());
        });
}

void BackgroundMusicController::OnDestroy() {
    sceneLoaded.Disconnect();
    Foundation::ClearInstance(this);
}

void BackgroundMusicController::Start() {
    // Keeps a controller that is not the instance from setting volumes.
    if (Instance() != this) return;
    SetSoundVolume(PlayerPrefsController::GetFloatFromPrefs(Foundation::GameSettings::SoundsVolumeKey, 0));
    SetMusicVolume(PlayerPrefsController::GetFloatFromPrefs(Foundation::GameSettings::MusicVolumeKey, 0));
}

void BackgroundMusicController::SetMixer(std::string_view name, float value) {
    // Without a mixer only the level is skipped; the callers still store the setting.
    if (!GeneralAudioMixer) return;
    if (!GeneralAudioMixer->SetFloat(name, value))
        Engine::Log::Error("[Audio] The mixer has no level '" + std::string(name) +
                           "' or the value is not a number");
}

void BackgroundMusicController::SetSoundVolume(float value) {
    // One player setting drives two mixer levels, interface and effects.
    SetMixer(PlayerPrefsController::UIVolumeName, value);
    SetMixer(PlayerPrefsController::SFXVolumeName, value);
    Foundation::RuntimeValues::Settings().SetSoundsVolume(value);
}

void BackgroundMusicController::SetMusicVolume(float value) {
    SetMixer(PlayerPrefsController::MusicVolumeName, value);
    Foundation::RuntimeValues::Settings().SetMusicVolume(value);
}

void BackgroundMusicController::OnSceneLoaded(int buildIndex) {
    const bool allowed =
        std::find(AllowableLevels.begin(), AllowableLevels.end(), buildIndex) != AllowableLevels.end();
    if (Engine::AudioListener* l = BackMusicListener.Get()) l->SetEnabled(allowed);
    Engine::AudioSource* music = BackMusicInMenu.Get();
    if (!music) return;
    // Music already playing runs on between two allowed scenes instead of starting over.
    if (allowed && !music->IsPlaying())
        music->Play();
    else if (!allowed)
        music->Stop();
}

}  // namespace Quornix::AudioSystem
