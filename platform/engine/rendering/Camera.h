#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ray.h"

namespace Quornix::Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A camera with real projection math in the engine's left-handed frame: it looks along its transform's
// +Z with +Y up and +X right. Viewport points run from (0,0) bottom-left to (1,1) top-right; their z is
// the distance in front of the camera along its forward axis (negative behind it). Screen points are
// viewport points times the pixel size.
class Camera final : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    float depth = 0;
    LayerMask cullingMask = LayerMask::Everything();
    LayerMask eventMask = LayerMask::Everything();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = {0.19f, 0.3f, 0.47f, 1};
    int pixelWidth = 1920;
    int pixelHeight = 1080;

    // Width over height: the pixel size's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride = aspect; }
    void ResetAspect() { aspectOverride = 0; }

    // World to the camera's own frame (+Z forward, no scale), and that frame to clip space.
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The viewport's z is the distance in front of the camera of the point asked for.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The camera's matrices as they are now, for many points in one frame: the same results as asking
    // the camera for each point while it stays where it is.
    struct Projector {
        Matrix4 worldToCamera{1};
        Matrix4 cameraToWorld{1};
        Matrix4 projection{1};
        bool orthographic = false;
        Vector3 WorldToViewportPoint(const Vector3& world) const;
        Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    };
    Projector MakeProjector() const;
    // From the near plane through the point (along forward for an orthographic camera).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // The first enabled camera tagged "MainCamera" of the current application, or none.
    static Camera* Main();
    // Enabled cameras of the current application, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Registry {
        std::vector<Camera*> enabled;
    };
    float aspectOverride = 0;
};

}  // namespace Quornix::Engine
