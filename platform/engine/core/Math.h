#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Quornix::Engine {

// Left-handed game convention: +X right, +Y up, +Z forward; angles in degrees unless named otherwise.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
constexpr float Epsilon = 1e-5f;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

// Channels in [0, 1] to bytes (clamped, rounded) and back.
Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);

namespace Vec {
constexpr Vector3 Zero() {
    return {0, 0, 0};
}
constexpr Vector3 One() {
    return {1, 1, 1};
}
constexpr Vector3 Forward() {
    return {0, 0, 1};
}
constexpr Vector3 Back() {
    return {0, 0, -1};
}
constexpr Vector3 Up() {
    return {0, 1, 0};
}
constexpr Vector3 Down() {
    return {0, -1, 0};
}
constexpr Vector3 Right() {
    return {1, 0, 0};
}
constexpr Vector3 Left() {
    return {-1, 0, 0};
}
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Zero for a vector too short to normalise.
Vector3 Normalized(const Vector3& v);
// Unsigned angle in degrees between two directions.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle in degrees from `from` to `to` around `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
}  // namespace Vec

namespace Quat {
inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}
// Rotation by z, then x, then y (degrees), the engine's Euler order.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) {
    return Euler(e.x, e.y, e.z);
}
// Euler angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns +Z to `forward` with +Y as near `up` as possible; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::Up());
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

namespace Mathf {
inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
// Banker's rounding, as the engine's RoundToInt does (2.5 -> 2).
int RoundToInt(float v);
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace Mathf

}  // namespace Quornix::Engine
