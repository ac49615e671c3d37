/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and screen space. World and viewport conversions go through a Projector holding those
 * matrices, while screen conversions pass through viewport space by scaling with the pixel size.
 * The matrices are rebuilt per call, so a changed field or transform shows at once. Enabling and
 * disabling maintain a per-application list, which the static lookups read.
 */
#include "platform/engine/rendering/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Engine {

// An override of zero or less counts as unset. 1920 by 1080 gives about 1.78, and a height of zero
// gives 1 instead of a division by zero.
float Camera::Aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    Transform* t = transform();
    // Position and rotation alone go in, so a scaled transform does not distort view depth.
    Matrix4 cameraToWorld = glm::translate(Matrix4(1), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // Size 5 at 1920 by 1080 gives h = 5 and w of about 8.89, a view 10 units high.
        float h = orthographicSize, w = orthographicSize * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::Projector::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCamera * Vector4(world, 1);
    Vector4 clip = projection * view;
    // A point in the camera's plane has no projection; keep it finite rather than dividing by zero.
    float w = orthographic ? 1.0f : (std::fabs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w);
    // Maps -1..1 to 0..1, so 0.5 after the divide becomes 0.75. The z returned is view depth, not
    // clip depth, because ViewportToWorldPoint needs it to undo the projection.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::Projector::ViewportToWorldPoint(const Vector3& viewport) const {
    const Matrix4& p = projection;
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1, z = viewport.z;
    // Undo the projection at view depth z: clip x = p[0][0] * x (times z's w for perspective).
    Vector3 view = orthographic ? Vector3(ndcX / p[0][0], ndcY / p[1][1], z)
                                : Vector3(ndcX * z / p[0][0], ndcY * z / p[1][1], z);
    return Vector3(cameraToWorld * Vector4(view, 1));
}

namespace {
// The camera's matrices; the inverse only when asked, since a single point one way needs only one of them.
Camera::Projector ProjectorOf(const Camera& camera, bool withInverse) {
    Camera::Projector projector;
    projector.worldToCamera = camera.WorldToCameraMatrix();
    // Without the inverse, cameraToWorld stays the identity, so such a projector must not be used
    // for ViewportToWorldPoint.
    if (withInverse) projector.cameraToWorld = glm::inverse(projector.worldToCamera);
    projector.projection = camera.ProjectionMatrix();
    projector.orthographic = camera.orthographic;
    return projector;
}
}  // namespace

Camera::Projector Camera::MakeProjector() const {
    return ProjectorOf(*this, true);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ProjectorOf(*this, false).WorldToViewportPoint(world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return MakeProjector().ViewportToWorldPoint(viewport);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
    float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
    return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->Forward());
    // Two points at the same viewport position, one unit apart in depth, give the perspective
    // direction. Away from the centre that difference is longer than 1.
    Vector3 far = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    // Appending keeps the order of enabling, which decides the camera Main picks when several
    // carry the tag.
    AppStatic<Registry>::Get().enabled.push_back(this);
}

void Camera::OnDisable() {
    std::erase(AppStatic<Registry>::Get().enabled, this);
}

Camera* Camera::Main() {
    auto* registry = AppStatic<Registry>::Find();
    if (!registry) return nullptr;
    for (Camera* c : registry->enabled)
        if (c->CompareTag(MainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    auto* registry = AppStatic<Registry>::Find();
    // Returned as a copy, so a caller may enable or disable cameras while walking it.
    return registry ? registry->enabled : std::vector<Camera*>{};
}

}  // namespace Quornix::Engine
