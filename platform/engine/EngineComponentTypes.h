#pragma once

namespace Quornix::Engine {

class Resources;

// Registers the engine's own components for data templates ({"type": "Animator", ...}) and its asset
// types for the manifest "resources.json" (AudioClip, AudioMixer, Texture2D, Sprite, Material, Mesh,
// AnimationClip). Every component accepts "enabled".
void RegisterEngineComponentTypes(Resources& resources);

}  // namespace Quornix::Engine
