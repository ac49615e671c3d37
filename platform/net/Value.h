#pragma once
#include <any>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Quornix::Net {

class Value;
using ValueArray = std::vector<Value>;
using StringArray = std::vector<std::string>;

// A value of a registered custom type: the type code, the object (on clients that know the type) and its
// bytes (kept when the relay forwards a value it does not read).
struct CustomValue {
    std::uint8_t code = 0;
    std::any object;
    std::vector<std::uint8_t> bytes;
};

// Which alternative a Value holds; the numbers are the wire tags.
enum class ValueType : std::uint8_t {
    Null = 0,
    Bool = 1,
    Byte = 2,
    Int16 = 3,
    Int32 = 4,
    Int64 = 5,
    Float = 6,
    Double = 7,
    String = 8,
    Vector2 = 9,
    Vector3 = 10,
    Quaternion = 11,
    Array = 12,
    StringArray = 13,
    Custom = 14,
};

// One loosely typed value of remote-call arguments, instantiation data, streams and properties.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                                 float, double, std::string, glm::vec2, glm::vec3, glm::quat, ValueArray,
                                 StringArray, CustomValue>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : storage(v) {}
    Value(std::uint8_t v) : storage(v) {}
    Value(std::int16_t v) : storage(v) {}
    Value(std::int32_t v) : storage(v) {}
    Value(std::int64_t v) : storage(v) {}
    Value(float v) : storage(v) {}
    Value(double v) : storage(v) {}
    Value(std::string v) : storage(std::move(v)) {}
    Value(const char* v) : storage(std::string(v)) {}
    Value(glm::vec2 v) : storage(v) {}
    Value(glm::vec3 v) : storage(v) {}
    Value(glm::quat v) : storage(v) {}
    Value(ValueArray v) : storage(std::move(v)) {}
    Value(StringArray v) : storage(std::move(v)) {}
    Value(CustomValue v) : storage(std::move(v)) {}

    // A value of a custom type; the client's registry writes it at send time.
    template <class T>
    static Value Custom(std::uint8_t code, T object) {
        CustomValue custom;
        custom.code = code;
        custom.object = std::move(object);
        return Value(std::move(custom));
    }
    // An array of custom values of one type.
    template <class T>
    static Value CustomArray(std::uint8_t code, const std::vector<T>& items) {
        ValueArray array;
        array.reserve(items.size());
        for (const auto& item : items) array.push_back(Custom(code, item));
        return Value(std::move(array));
    }

    ValueType Type() const { return static_cast<ValueType>(storage.index()); }
    bool IsNull() const { return Type() == ValueType::Null; }
    const Storage& Raw() const { return storage; }
    Storage& Raw() { return storage; }

    template <class T>
    const T* Get() const {
        return std::get_if<T>(&storage);
    }
    // The alternative T, made over what the value held only when it holds another: a text, list or custom
    // value read or written again keeps its room.
    template <class T>
    T& Keep() {
        if (T* kept = std::get_if<T>(&storage)) return *kept;
        return storage.template emplace<T>();
    }

    // The value as T: exact alternatives, custom objects of type T, vectors of such; none on a mismatch.
    template <class T>
    std::optional<T> As() const;

    bool operator==(const Value& other) const;

private:
    Storage storage;
};

namespace Detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
constexpr bool IsStorageAlternative =
    std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::quat> || std::is_same_v<T, ValueArray> ||
    std::is_same_v<T, StringArray>;
}  // namespace Detail

template <class T>
std::optional<T> Value::As() const {
    if constexpr (Detail::IsStorageAlternative<T>) {
        if (const T* v = Get<T>()) return *v;
        if constexpr (std::is_same_v<T, StringArray>) {
            // A mixed array of texts reads as a text array.
            if (const ValueArray* array = Get<ValueArray>()) {
                StringArray out;
                for (const auto& item : *array) {
                    const std::string* s = item.Get<std::string>();
                    if (!s) return std::nullopt;
                    out.push_back(*s);
                }
                return out;
            }
        }
        return std::nullopt;
    } else if constexpr (Detail::IsVector<T>::value) {
        const ValueArray* array = Get<ValueArray>();
        if (!array) return std::nullopt;
        T out;
        out.reserve(array->size());
        for (const auto& item : *array) {
            auto element = item.template As<typename Detail::IsVector<T>::Element>();
            if (!element) return std::nullopt;
            out.push_back(std::move(*element));
        }
        return out;
    } else {
        const CustomValue* custom = Get<CustomValue>();
        if (!custom) return std::nullopt;
        if (const T* object = std::any_cast<T>(&custom->object)) return *object;
        return std::nullopt;
    }
}

// Custom-property table; ordered so that every client walks it the same way.
using Hashtable = std::map<std::string, Value, std::less<>>;

// Applies a property update: a null value removes its key.
void ApplyChanges(Hashtable& target, const Hashtable& changes);

// Readable form for logs and test messages.
std::string ToString(const Value& value);

}  // namespace Quornix::Net
