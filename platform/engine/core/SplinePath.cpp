/*
 * Turns control points into a path addressed by distance. Set stores the points and rebuilds a
 * table of running lengths; Locate searches that table to turn a distance into a segment and local
 * parameter, which Evaluate and Derivative turn into a position or direction. The table must match
 * the points, mode and closed flag, so these change only together, through Set.
 */
#include "platform/engine/core/SplinePath.h"

#include <algorithm>
#include <limits>

namespace Quornix::Engine {

namespace {
constexpr int SamplesPerCurvedSegment = 64;
constexpr int NearestRefineSteps = 24;
}  // namespace

SplinePath::SplinePath(std::vector<Vector3> p, SplineMode m, bool c) {
    Set(std::move(p), m, c);
}

void SplinePath::Set(std::vector<Vector3> p, SplineMode m, bool c) {
    points = std::move(p);
    mode = m;
    // A loop needs at least three points; with fewer the flag is dropped and Closed() reports
    // false.
    closed = c && points.size() > 2;
    Rebuild();
}

int SplinePath::SegmentCount() const {
    int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Lets the curve ask for neighbours past either end. With four points, index -1 gives point 3 when
// closed and point 0 when open. There must be at least one point.
const Vector3& SplinePath::At(int index) const {
    int n = static_cast<int>(points.size());
    if (closed) index = ((index % n) + n) % n;
    return points[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
}

// The curve starts at p1 for u = 0 and reaches p2 at u = 1; p0 and p3 only shape it.
Vector3 SplinePath::Evaluate(int s, float u) const {
    const Vector3& p1 = At(s);
    const Vector3& p2 = At(s + 1);
    if (mode == SplineMode::Linear) return p1 + (p2 - p1) * u;
    const Vector3& p0 = At(s - 1);
    const Vector3& p3 = At(s + 2);
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// This is the rate of change by u, not by distance, so its length varies and GetTangent normalises
// it.
Vector3 SplinePath::Derivative(int s, float u) const {
    const Vector3& p1 = At(s);
    const Vector3& p2 = At(s + 1);
    if (mode == SplineMode::Linear) return p2 - p1;
    const Vector3& p0 = At(s - 1);
    const Vector3& p3 = At(s + 2);
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u * u);
}

void SplinePath::Rebuild() {
    table.clear();
    int segments = SegmentCount();
    if (points.size() == 1) table.push_back({0, 0, 0});
    if (segments == 0) return;
    // On a straight segment u grows evenly with distance, so one sample is exact. A curve is
    // measured as 64 chords, which makes its length a close approximation.
    int samples = mode == SplineMode::Linear ? 1 : SamplesPerCurvedSegment;
    float distance = 0;
    Vector3 previous = Evaluate(0, 0);
    table.push_back({0, 0, 0});
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(samples);
            Vector3 p = Evaluate(s, u);
            distance += Vec::Distance(previous, p);
            previous = p;
            table.push_back({s, u, distance});
        }
    }
}

void SplinePath::Locate(float distance, int& segment, float& u) const {
    segment = 0;
    u = 0;
    if (table.size() < 2) return;
    distance = std::clamp(distance, 0.0f, Length());
    // Finds the first sample at or past the distance; the wanted spot lies between it and the one
    // before.
    auto it = std::lower_bound(table.begin(), table.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table.begin()) return;
    if (it == table.end()) it = std::prev(table.end());
    const Sample& hi = *it;
    const Sample& lo = *std::prev(it);
    float span = hi.distance - lo.distance;
    float f = span > 0 ? (distance - lo.distance) / span : 0.0f;
    segment = hi.segment;
    // When hi opens a new segment, lo is the previous segment's end, which is u = 0 here. For a
    // linear path with points at 0, 10 and 30, distance 15 falls between 10 and 30, giving segment
    // 1 and u = 0.25.
    float loU = lo.segment == hi.segment ? lo.u : 0.0f;
    u = loU + (hi.u - loU) * f;
}

float SplinePath::Normalise(float t) const {
    if (!std::isfinite(t)) return 0;
    // A closed path wraps: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    if (closed) return t - std::floor(t);
    return std::clamp(t, 0.0f, 1.0f);
}

Vector3 SplinePath::GetPointAtDistance(float distance) const {
    if (points.empty()) return Vector3(0);
    if (SegmentCount() == 0) return points.front();
    // On a loop of length 40, distance 50 becomes 10 and -10 becomes 30. Open paths are clamped in
    // Locate instead.
    if (closed && Length() > 0) distance = distance - std::floor(distance / Length()) * Length();
    int s;
    float u;
    Locate(distance, s, u);
    return Evaluate(s, u);
}

Vector3 SplinePath::GetPoint(float t) const {
    return GetPointAtDistance(Normalise(t) * Length());
}

Vector3 SplinePath::GetTangent(float t) const {
    if (SegmentCount() == 0 || Length() <= 0) return Vec::Forward();
    int s;
    float u;
    Locate(Normalise(t) * Length(), s, u);
    Vector3 d = Vec::Normalized(Derivative(s, u));
    return d == Vector3(0) ? Vec::Forward() : d;
}

Quaternion SplinePath::GetRotation(float t, const Vector3& up) const {
    return Quat::LookRotation(GetTangent(t), up);
}

SplinePath::Nearest SplinePath::NearestPoint(const Vector3& position) const {
    Nearest best;
    if (points.empty()) return best;
    float length = Length();
    if (table.size() < 2 || length <= 0) {
        best.point = points.front();
        best.distance = Vec::Distance(position, best.point);
        return best;
    }
    // Nearest table sample, then a golden-section refinement on the neighbouring stretch.
    std::size_t bestIndex = 0;
    // Squared distances are enough for ranking and save the square root; the real distance is
    // taken once, at the end.
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
        float d = Vec::SqrMagnitude(GetPointAtDistance(table[i].distance) - position);
        if (d < bestDistance) {
            bestDistance = d;
            bestIndex = i;
        }
    }
    float lo = table[bestIndex == 0 ? 0 : bestIndex - 1].distance;
    float hi = table[std::min(bestIndex + 1, table.size() - 1)].distance;
    auto cost = [&](float d) { return Vec::SqrMagnitude(GetPointAtDistance(d) - position); };
    constexpr float Ratio = 0.6180339887f;
    // Each step drops the outer part beyond the worse probe, and the ratio lets the surviving
    // probe serve again. From 0 to 10 the probes are about 3.82 and 6.18; if the first is nearer,
    // the range becomes 0 to 6.18 with 3.82 as its upper probe.
    float a = hi - Ratio * (hi - lo), b = lo + Ratio * (hi - lo);
    for (int i = 0; i < NearestRefineSteps; ++i) {
        if (cost(a) < cost(b)) {
            hi = b;
            b = a;
            a = hi - Ratio * (hi - lo);
        } else {
            lo = a;
            a = b;
            b = lo + Ratio * (hi - lo);
        }
    }
    float d = (lo + hi) * 0.5f;
    best.point = GetPointAtDistance(d);
    best.t = d / length;
    best.distance = Vec::Distance(best.point, position);
    return best;
}

}  // namespace Quornix::Engine
