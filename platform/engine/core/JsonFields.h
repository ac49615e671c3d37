#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine::JsonFields {

// Readers of optional fields in data descriptions. A field that is there but malformed throws, so that
// the caller logs the whole description as malformed.

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<T>();
}

inline std::optional<Vector3> ReadVector3(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string("'") + key + "' is not [x, y, z]");
    return Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

inline Vector3 ToVector3(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) throw std::runtime_error("a point is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

inline void Read(const nlohmann::json& j, const char* key, Vector3& out) {
    if (auto v = ReadVector3(j, key)) out = *v;
}

inline void Read(const nlohmann::json& j, const char* key, Vector2& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() != 2)
        throw std::runtime_error(std::string("'") + key + "' is not [x, y]");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

inline Color ToColor(const nlohmann::json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw std::runtime_error("a colour is not [r, g, b(, a)]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

inline void Read(const nlohmann::json& j, const char* key, Color& out) {
    if (auto it = j.find(key); it != j.end()) out = ToColor(*it);
}

// A member that is a JSON object, or an empty object when absent (to iterate with items()).
inline const nlohmann::json& ObjectField(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();  // immutable
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_object()) throw std::runtime_error(std::string("'") + key + "' is not a JSON object");
    return *it;
}

// An enum field by name; an unknown name throws.
template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    auto it = j.find(key);
    if (it == j.end()) return;
    auto text = it->get<std::string>();
    for (const auto& [n, value] : names) {
        if (text == n) {
            out = value;
            return;
        }
    }
    throw std::runtime_error(std::string("unknown ") + key + " '" + text + "'");
}

}  // namespace Quornix::Engine::JsonFields
