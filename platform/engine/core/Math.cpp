/*
 * Implements the vector, quaternion, colour and scalar helpers as functions that keep no state.
 * The quaternion code rests on Vec::Normalized, which turns a vector too short to have a direction
 * into zero, so callers test for zero and fall back to the identity. Fractions passed to the
 * interpolation functions are clamped to [0, 1] before use.
 */
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color32 ToColor32(const Color& c) {
    // lround takes halves away from zero, so 0.5 gives 127.5 and is stored as 128.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color ToColor(const Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

namespace Vec {
float Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > Epsilon ? v / m : Vector3(0);
}
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float d = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // Forward to Right around Up has the cross product (0, 1, 0), so the angle is +90. A zero dot
    // product counts as positive.
    float sign = glm::dot(axis, c) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = Magnitude(d);
    // Returning the target itself prevents overshoot, and the zero test keeps a negative maxDelta
    // from dividing by zero.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = SqrMagnitude(normal);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) on normal (0, 2,
    // 0) gives (1, 0, 3).
    return v - normal * (glm::dot(v, normal) / sq);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}
}  // namespace Vec

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::Normalized(axis);
    if (Vec::SqrMagnitude(n) == 0) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}
Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec::Up()) * AngleAxis(x, Vec::Right()) * AngleAxis(z, Vec::Forward());
}
static float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in [0,
    // 360).
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R = Ry * Rx * Rz
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch, y and z turn about the same axis and cannot be told apart, so the
    // other branch gives the whole turn to y and sets z to 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::Normalized(forward);
    if (Vec::SqrMagnitude(f) == 0) return Identity();
    Vector3 r = glm::cross(up, f);
    if (Vec::SqrMagnitude(r) < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec::Right() : Vec::Forward(), f);
        // With forward and up both +Y, the first cross product gives +Z and this one gives +X, so
        // right stays +X. A zero up vector also ends here.
        r = glm::cross(f, r);
    }
    r = Vec::Normalized(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec::Normalized(from), b = Vec::Normalized(to);
    if (Vec::SqrMagnitude(a) == 0 || Vec::SqrMagnitude(b) == 0) return Identity();
    return glm::rotation(a, b);
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below roughly 0.16 degrees are reported as 0, which makes RotateTowards return its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Quat

namespace Mathf {
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float Repeat(float t, float length) {
    // floor wraps negative input upwards, so -30 over 360 gives 330. The length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 after wrapping at 6 and comes back down to 2.
    return length - std::fabs(t - length);
}
int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace Mathf

}  // namespace Quornix::Engine
