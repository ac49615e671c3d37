/*
 * Checks paths through control points, first as plain SplinePath values and then as a Spline
 * component that takes its points from child objects. The expected numbers are worked out by hand
 * from straight legs, where lengths and directions are exact; the curved path is held to bounds
 * and properties instead. Throughout, t is a fraction of the path's length, not of its number of
 * points, and most expected positions depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Spline.h"
#include "platform/engine/core/SplinePath.h"
#include "platform/engine/core/Transform.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// The tolerance limits the straight-line distance between the two points, not each component
// alone. A miss is reported with its label and the test goes on.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what) {
    EXPECT_LT(Vec::Distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                              << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(SplinePathTest, EvaluationAndLengthMatchAHandComputedPath) {
    // (0,0,0) -> (3,0,4) is 5 long, then -> (3,0,10) is 6 long: 11 in all; half-way is 0.5 along the second
    // leg.
    SplinePath path({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}}, SplineMode::Linear);
    EXPECT_NEAR(path.Length(), 11.0f, 1e-5f);
    ExpectNear(path.GetPoint(0), {0, 0, 0}, 1e-5f, "t=0");
    ExpectNear(path.GetPoint(0.5f), {3, 0, 4.5f}, 1e-4f, "t=0.5");
    ExpectNear(path.GetPoint(1), {3, 0, 10}, 1e-5f, "t=1");
    // Half of the first leg's 5 units, so half of (3, 0, 4).
    ExpectNear(path.GetPointAtDistance(2.5f), {1.5f, 0, 2}, 1e-4f, "d=2.5");
    // t = 0.1 is 1.1 units along, on the first leg, whose direction is (3, 0, 4) / 5.
    ExpectNear(path.GetTangent(0.1f), {0.6f, 0, 0.8f}, 1e-4f, "tangent on the first leg");
    ExpectNear(path.GetTangent(0.9f), {0, 0, 1}, 1e-4f, "tangent on the second leg");
    ExpectNear(path.GetRotation(0.9f) * Vec::Forward(), {0, 0, 1}, 1e-4f, "orientation");
    // Out of range clamps.
    ExpectNear(path.GetPoint(-1), {0, 0, 0}, 1e-5f, "t<0");
    ExpectNear(path.GetPoint(2), {3, 0, 10}, 1e-5f, "t>1");

    // The second leg runs along z at x = 3, y = 0, so the closest point keeps z = 7. It is 2 away
    // in x and 1 in y, hence the root of 5, and lies 5 + 3 = 8 units along the 11.
    auto nearest = path.NearestPoint({5, 1, 7});
    ExpectNear(nearest.point, {3, 0, 7}, 1e-3f, "nearest");
    EXPECT_NEAR(nearest.t, 8.0f / 11.0f, 1e-3f);
    EXPECT_NEAR(nearest.distance, std::sqrt(5.0f), 1e-3f);
}

TEST(SplinePathTest, CurvedPathPassesThroughItsPointsAtEvenSpeed) {
    // The gaps are uneven (2, 2 and 6) on purpose: halfway by length is z = 5, while halfway by
    // point count would fall between z = 2 and z = 4.
    SplinePath line({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 10}});
    EXPECT_NEAR(line.Length(), 10.0f, 1e-3f) << "a curve through collinear points is the line";
    ExpectNear(line.GetPoint(0.5f), {0, 0, 5}, 1e-2f, "arc-length t");

    SplinePath curve({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    ExpectNear(curve.GetPoint(0), {0, 0, 0}, 1e-5f, "start");
    ExpectNear(curve.GetPoint(1), {0, 0, 10}, 1e-4f, "end");
    // The three straight legs add up to 30, the shortest any path through these points can be; a
    // curve that bulges has to be longer.
    EXPECT_GT(curve.Length(), 30.0f);
    EXPECT_LT(curve.Length(), 40.0f);
    // It passes through every control point.
    for (const Vector3& p : curve.Points()) EXPECT_LT(curve.NearestPoint(p).distance, 1e-2f);
    // Equal steps of t are equal distances.
    float step = Vec::Distance(curve.GetPoint(0.10f), curve.GetPoint(0.11f));
    float later = Vec::Distance(curve.GetPoint(0.60f), curve.GetPoint(0.61f));
    EXPECT_NEAR(step, later, 0.01f);

    // Closing the square adds a fourth leg of 10. t = 1.25 wraps to 0.25, which is 10 units along,
    // at the second corner.
    SplinePath closed({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, SplineMode::Linear, true);
    EXPECT_NEAR(closed.Length(), 40.0f, 1e-4f);
    ExpectNear(closed.GetPoint(1.25f), {10, 0, 0}, 1e-4f, "closed paths wrap");

    // With no points there is no length and the origin is returned; with one point, that point is
    // returned.
    SplinePath empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.GetPoint(0.5f), {0, 0, 0}, 1e-6f, "empty");
    ExpectNear(SplinePath({{1, 2, 3}}).GetPoint(0.5f), {1, 2, 3}, 1e-6f, "one point");
}

TEST(SplineComponentTest, ControlPointsAreChildObjectsAndFollowThem) {
    Application app;
    GameObject* track = GameObject::Create("Track");
    auto* spline = track->AddComponent<Spline>();
    spline->mode = SplineMode::Linear;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 4)}) {
        GameObject* point = GameObject::Create("P");
        // Passing false keeps local values on parenting, and the position is then set in the
        // track's space, so the points move along with the track.
        point->transform()->SetParent(track->transform(), false);
        point->transform()->SetLocalPosition(p);
    }
    EXPECT_EQ(spline->ControlPointCount(), 2);
    EXPECT_NEAR(spline->Length(), 4.0f, 1e-5f);
    track->transform()->SetPosition({1, 0, 0});
    ExpectNear(spline->GetPoint(1), {1, 0, 4}, 1e-5f, "moves with its object");
    // The length was already queried above, so this shows that a later change to a child is picked
    // up without any rebuild call.
    spline->ControlPoint(1)->SetLocalPosition({0, 0, 8});
    EXPECT_NEAR(spline->Length(), 8.0f, 1e-5f);
}

}  // namespace

}  // namespace Quornix::Testing
