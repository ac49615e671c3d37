/*
 * Checks the camera's mapping between world, viewport and screen positions, its rays, and the
 * choice of the main camera. Each rig in the table becomes a camera on its own object, and points
 * placed relative to it are projected and brought back. Viewport x and y run from 0 to 1 across
 * the picture, screen x and y count pixels, and z is the distance in front of the camera in both.
 * The main camera tests depend on which application is current, since each one keeps its own
 * cameras.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Camera.h"
#include "tests/platform/Near.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

struct Rig {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

Camera* MakeCamera(const Rig& s) {
    Camera* camera = GameObject::Create(s.name)->AddComponent<Camera>();
    camera->orthographic = s.orthographic;
    camera->transform()->SetPosition(s.position);
    camera->transform()->SetEulerAngles(s.euler);
    return camera;
}

// The angles are in degrees. Turned, tilted and rolled cameras catch axis or sign mistakes that
// one at the origin would hide.
constexpr Rig Rigs[] = {
    {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}},
    {"perspective looking down at a map", false, {3, 12, -8}, {50, 30, 0}},
    {"perspective rolled", false, {-5, 2, 1}, {10, 200, 15}},
    {"orthographic", true, {1, 20, 1}, {90, 0, 0}},
};

TEST(Camera, ProjectionRoundTripsAndKeepsTheLeftHandedFrame) {
    Application app;
    for (const Rig& s : Rigs) {
        Camera* c = MakeCamera(s);
        Transform* t = c->transform();
        const std::string what = s.name;

        Vector3 ahead = t->Position() + t->Forward() * 10.0f;
        // A point straight ahead lands in the middle of the view, with z equal to its distance of
        // 10.
        ExpectNear(c->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10}, 1e-4f, what + ": straight ahead");
        EXPECT_GT(c->WorldToViewportPoint(ahead + t->Right()).x, 0.5f) << what << ": right";
        EXPECT_GT(c->WorldToViewportPoint(ahead + t->Up()).y, 0.5f) << what << ": up";
        EXPECT_LT(c->WorldToViewportPoint(t->Position() - t->Forward() * 3.0f).z, 0) << what << ": behind";

        // Offsets are in the camera's own space with z forward, so each point lies in front of it
        // whatever the rig's position and angles.
        for (Vector3 offset : {Vector3(1, 2, 10), Vector3(-3, 0.5f, 4), Vector3(0.2f, -1, 30)}) {
            Vector3 world = t->TransformPoint(offset);
            Vector3 viewport = c->WorldToViewportPoint(world);
            ExpectNear(c->ViewportToWorldPoint(viewport), world, 1e-3f, what + ": viewport round trip");
            Vector3 screen = c->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, viewport.x * c->pixelWidth, 1e-2f) << what;
            ExpectNear(c->ScreenToWorldPoint(screen), world, 1e-3f, what + ": screen round trip");
            Ray ray = c->ScreenPointToRay(screen);
            // The dot product is the distance along the ray only because the direction has unit
            // length.
            float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 1e-3f,
                       what + ": the ray through a point's pixel meets it");
        }
        Ray centre = c->ViewportPointToRay({0.5f, 0.5f, 0});
        ExpectNear(centre.direction, t->Forward(), 1e-5f, what + ": centre ray");
        // Rays start on the near clip plane, not at the camera's position.
        ExpectNear(centre.origin, t->Position() + t->Forward() * c->nearClipPlane, 1e-4f,
                   what + ": on the near plane");
        // Switched off so that the cameras of earlier rigs do not stay active beside the next one.
        c->gameObject()->SetActive(false);
    }
}

// A projector taken once gives exactly what the camera gives point by point.
TEST(Camera, AProjectorGivesTheCamerasOwnResults) {
    Application app;
    for (const Rig& s : Rigs) {
        Camera* c = MakeCamera(s);
        const Camera::Projector p = c->MakeProjector();
        for (Vector3 world : {Vector3(1, 2, 10), Vector3(-3, 0.5f, 4), Vector3(0.2f, -1, 30)}) {
            // Compared exactly, without a tolerance: the projector must give the very same floats
            // as the camera.
            EXPECT_EQ(p.WorldToViewportPoint(world), c->WorldToViewportPoint(world)) << s.name;
            // The same three numbers are now read as a viewport position and depth. Some lie
            // outside 0 to 1, which the mapping must accept.
            EXPECT_EQ(p.ViewportToWorldPoint(world), c->ViewportToWorldPoint(world)) << s.name;
        }
        c->gameObject()->SetActive(false);
    }
}

TEST(Camera, FieldOfViewAspectAndOrthographicSizeSetTheEdges) {
    Application app;
    Camera* c = MakeCamera(Rigs[0]);
    c->fieldOfView = 90;
    c->pixelWidth = 800;
    c->pixelHeight = 400;
    EXPECT_FLOAT_EQ(c->Aspect(), 2);
    // With a 90 degree vertical view, the top edge at distance 1 is 1 up; the right edge 2 across.
    ExpectNear(c->WorldToViewportPoint({2, 1, 1}), {1, 1, 1}, 1e-5f, "top-right corner");
    ExpectNear(c->WorldToScreenPoint({-2, -1, 1}), {0, 0, 1}, 1e-3f, "bottom-left pixel");
    // A set aspect takes the place of 800 / 400, so the right edge at distance 1 moves from 2 to
    // 1.
    c->SetAspect(1);
    ExpectNear(c->WorldToViewportPoint({1, 0, 1}), {1, 0.5f, 1}, 1e-5f, "aspect set by hand");
    c->ResetAspect();
    c->orthographic = true;
    // The size is half the visible height. With the aspect back at 2, the half width is 10, so
    // (10, 5) is the top-right corner.
    c->orthographicSize = 5;
    ExpectNear(c->WorldToViewportPoint({10, 5, 50}), {1, 1, 50}, 1e-5f, "orthographic corner at any depth");
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Application app;
    EXPECT_EQ(Camera::Main(), nullptr);
    // Made first but never tagged, so being the oldest camera does not make it the main one.
    Camera* ui = MakeCamera(Rigs[0]);
    Camera* first = MakeCamera(Rigs[1]);
    Camera* second = MakeCamera(Rigs[2]);
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again, it becomes the only tagged camera that is both enabled and active.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    // The untagged camera and the first one; the second is left out because its object is
    // inactive.
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    (void)ui;
    ui->cullingMask = LayerMask::GetMask({"UI"});
    EXPECT_TRUE(ui->cullingMask.Contains(LayerMask::NameToLayer("UI")));

    {
        // Constructing an application makes it the current one, so the lookup below no longer sees
        // the cameras above.
        Application other;
        EXPECT_EQ(Camera::Main(), nullptr) << "each application has its own cameras";
    }
    // Makes the first application current again, so that the last lookup searches its cameras.
    Application::Scope back(app);
    Object::DestroyImmediate(first->gameObject());
    // The second camera is still inactive and the remaining one has no tag, so nothing qualifies.
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace

}  // namespace Quornix::Testing
