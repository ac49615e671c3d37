#pragma once

namespace Quornix::Engine {

class Application;
class Resources;

// Registers the rendering stand-ins for data templates ({"type": "Animator", ...}): Animator,
// ParticleSystem, MeshFilter, the renderers, Camera and Light; and their asset types for the manifest
// "resources.json" (AnimationClip, Texture2D, Sprite, Material, Mesh). Every component accepts "enabled".
void RegisterRenderingTypes(Resources& resources);
// The same as an application module (ApplicationSettings::modules).
void AddRenderingTypes(Application& app);

}  // namespace Quornix::Engine
