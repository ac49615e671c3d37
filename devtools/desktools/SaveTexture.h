#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Engine {
class Camera;
class Texture2D;
}  // namespace Quornix::Engine

namespace Quornix::DevTools {

// The screenshot key: P saves what `camera` rendered into `rt` as a PNG in the data folder, under a new
// random number each time. It survives scene loads and may follow the main camera.
class SaveTexture : public Engine::Component {
public:
    static constexpr int MaxNumber = 500000;

    // The camera's render target; its pixels are what is saved.
    std::shared_ptr<Engine::Texture2D> rt;
    bool UpdateMoveCamera = false;
    Engine::Ref<Engine::Camera> camera;

    // "SavedScreen <n>.png" (the space belongs to the name).
    static std::string FileName(int number);
    // The last file written, none before the first.
    const std::optional<std::string>& LastSaved() const { return lastSaved; }

protected:
    void Start() override;
    void Update() override;

private:
    void Save();

    std::optional<std::string> lastSaved;
};

}  // namespace Quornix::DevTools
