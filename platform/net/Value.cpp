/*
 * Compares values, merges property updates into a table and prints values for reading. Comparison
 * and printing both dispatch on the alternative the variant holds, and both come back to
 * themselves for the elements of a ValueArray.
 */
#include "platform/net/Value.h"

#include <sstream>

namespace Quornix::Net {

bool Value::operator==(const Value& other) const {
    // Different alternatives are unequal even for the same number: an Int32 1 is not an Int64 1.
    // Past this test, std::get<T> on the other storage cannot throw.
    if (storage.index() != other.storage.index()) return false;
    if (const CustomValue* a = Get<CustomValue>()) {
        const CustomValue* b = other.Get<CustomValue>();
        // std::any has no equality, so objects are matched by presence and type; their contents
        // take no part.
        return a->code == b->code && a->bytes == b->bytes && a->object.has_value() == b->object.has_value() &&
               (!a->object.has_value() || a->object.type() == b->object.type());
    }
    return std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            // CustomValue has no operator==, so this branch lets the generic lambda compile for
            // it; the return above has already dealt with such values.
            if constexpr (std::is_same_v<T, CustomValue>)
                return false;
            else
                return a == std::get<T>(other.storage);
        },
        storage);
}

void ApplyChanges(Hashtable& target, const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        // Erasing an absent key does nothing, and keys the update does not name keep their values.
        if (value.IsNull())
            target.erase(key);
        else
            target.insert_or_assign(key, value);
    }
}

std::string ToString(const Value& value) {
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // A byte is cast to int because a stream would print it as a character: 7 comes out as
            // 7b.
            if constexpr (std::is_same_v<T, std::monostate>)
                out << "null";
            else if constexpr (std::is_same_v<T, bool>)
                out << (v ? "true" : "false");
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                out << static_cast<int>(v) << "b";
            else if constexpr (std::is_same_v<T, std::string>)
                out << '"' << v << '"';
            else if constexpr (std::is_same_v<T, glm::vec2>)
                out << "(" << v.x << ", " << v.y << ")";
            else if constexpr (std::is_same_v<T, glm::vec3>)
                out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
            else if constexpr (std::is_same_v<T, glm::quat>)
                out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
            else if constexpr (std::is_same_v<T, ValueArray>) {
                out << "[";
                for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << ToString(v[i]);
                out << "]";
            } else if constexpr (std::is_same_v<T, StringArray>) {
                out << "[";
                for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << '"' << v[i] << '"';
                out << "]";
            } else if constexpr (std::is_same_v<T, CustomValue>)
                out << "custom " << static_cast<int>(v.code);
            else
                out << v;
        },
        value.Raw());
    return out.str();
}

}  // namespace Quornix::Net
