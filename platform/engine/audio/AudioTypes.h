#pragma once

namespace Quornix::Engine {

class Application;
class Resources;

// Registers AudioSource and AudioListener for data templates, and the asset types AudioClip and
// AudioMixer for the manifest "resources.json". Every component accepts "enabled".
void RegisterAudioTypes(Resources& resources);
// The same as an application module (ApplicationSettings::modules).
void AddAudioTypes(Application& app);

}  // namespace Quornix::Engine
