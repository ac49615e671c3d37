/*
 * Saves a render target as a PNG when P is pressed, and can keep a second camera in step with the
 * main one. The save runs as a chain of copy, encode and write, and a failure at any of these
 * checks ends it before the last saved name changes.
 */
#include "devtools/desktools/SaveTexture.h"

#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/PngEncoder.h"
#include "platform/engine/rendering/Texture2D.h"

namespace Quornix::DevTools {

std::string SaveTexture::FileName(int number) {
    return "SavedScreen " + std::to_string(number) + ".png";
}

void SaveTexture::Start() {
    // The object outlives scene changes, so the key keeps working in the next scene.
    Engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SaveTexture::Update() {
    if (UpdateMoveCamera) {
        Engine::Camera* own = camera.Get();
        const Engine::Camera* main = Engine::Camera::Main();
        // Either camera may be absent, and when both are the same one there is nothing to copy.
        if (own && main && own != main) {
            own->transform()->SetPosition(main->transform()->Position());
            own->transform()->SetRotation(main->transform()->Rotation());
            own->fieldOfView = main->fieldOfView;
            own->cullingMask = main->cullingMask;
            own->farClipPlane = main->farClipPlane;
        }
    }
    if (Engine::Input::Current().GetKeyDown(Engine::KeyCode::P)) Save();
}

void SaveTexture::Save() {
    if (!rt) {
        Engine::Log::Error("[DeskTools] No render texture to save");
        return;
    }
    // The render target read into a plain RGB copy of its size, as a screen has no alpha.
    Engine::Texture2D shot(rt->Width(), rt->Height(), Engine::TextureFormat::RGB24, false);
    shot.SetPixels(rt->GetPixels());
    const std::optional<std::string> png = Engine::EncodeToPNG(shot);
    // A failed encoding leaves without a message from here, unlike the other two exits.
    if (!png) return;
    // Into the application's own data folder: a fixed folder of one machine is nowhere on another.
    const std::string name = FileName(Engine::Random::RangeInt(0, MaxNumber));
    if (!Engine::FileStore::Current().WriteAllText(name, *png)) {
        Engine::Log::Error("[DeskTools] The screenshot " + name + " could not be written");
        return;
    }
    Engine::Log::Info("[DeskTools] Screenshot saved: " + name);
    // Set only after a successful write, so it keeps the previous name when a save fails.
    lastSaved = name;
}

}  // namespace Quornix::DevTools
