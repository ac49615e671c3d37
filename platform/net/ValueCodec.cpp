/*
 * Writes values, arrays and property tables to bytes and reads them back, with a second path that
 * only walks over the bytes. Each value starts with its tag, which picks the payload's layout;
 * arrays call back into the value functions for their elements. Reading works in place: Read and
 * ReadArray wrap ReadInto and ReadArrayInto, which reuse what the target already holds. Write,
 * ReadInto and Skip each spell out the layout, so a change to one type's payload has to be made in
 * all three.
 */
#include "platform/net/ValueCodec.h"
#include "platform/net/Overload.h"

namespace Quornix::Net {

bool ValueCodec::Write(ByteWriter& out, const Value& value, const CustomTypes* types) {
    // The tag goes out before the payload is known to be writable, and nothing here takes it back:
    // after a false result the writer may hold part of a value.
    out.U8(static_cast<std::uint8_t>(value.Type()));
    return std::visit(Overload{
                          [](const std::monostate&) { return true; },
                          [&](bool v) {
                              out.U8(v ? 1 : 0);
                              return true;
                          },
                          [&](std::uint8_t v) {
                              out.U8(v);
                              return true;
                          },
                          [&](std::int16_t v) {
                              out.I16(v);
                              return true;
                          },
                          [&](std::int32_t v) {
                              out.I32(v);
                              return true;
                          },
                          [&](std::int64_t v) {
                              out.I64(v);
                              return true;
                          },
                          [&](float v) {
                              out.F32(v);
                              return true;
                          },
                          [&](double v) {
                              out.F64(v);
                              return true;
                          },
                          [&](const std::string& v) {
                              out.Text(v);
                              return true;
                          },
                          [&](const glm::vec2& v) {
                              out.F32(v.x);
                              out.F32(v.y);
                              return true;
                          },
                          [&](const glm::vec3& v) {
                              out.F32(v.x);
                              out.F32(v.y);
                              out.F32(v.z);
                              return true;
                          },
                          [&](const glm::quat& v) {
                              out.F32(v.x);
                              out.F32(v.y);
                              out.F32(v.z);
                              out.F32(v.w);
                              return true;
                          },
                          [&](const ValueArray& v) { return WriteArray(out, v, types); },
                          [&](const StringArray& v) {
                              out.U32(static_cast<std::uint32_t>(v.size()));
                              for (const auto& s : v) out.Text(s);
                              return true;
                          },
                          [&](const CustomValue& v) {
                              // The relay forwards the bytes it read; a client writes its objects.
                              if (!v.object.has_value()) {
                                  // This is the layout ReadInto expects after the tag: the code,
                                  // then the bytes as a blob.
                                  out.U8(v.code);
                                  out.Blob(v.bytes);
                                  return true;
                              }
                              // An object takes precedence over any bytes held beside it. Only the
                              // tag is out at this point, so the code and payload are left to the
                              // registry; without one, an object cannot be written and the whole
                              // write fails.
                              return types && types->Write(v, out);
                          },
                      },
                      value.Raw());
}

// Starts from a null value, so there is no earlier room to reuse, and a refused input gives no
// value instead of a partly read one.
std::optional<Value> ValueCodec::Read(ByteReader& in, const CustomTypes* types, int depth) {
    Value value;
    if (!ReadInto(in, types, value, depth)) return std::nullopt;
    return value;
}

namespace {
// Replaces whatever the value held. It serves the fixed-size types, which own no buffer worth
// keeping; texts, lists and custom values go through Keep instead.
template <class T>
bool Put(Value& value, const T& v) {
    value.Raw().emplace<T>(v);
    return true;
}
}  // namespace

// Each fixed-size payload is read into a local first, so if it is cut short `out` still holds its
// former value. Texts, lists and custom values are read straight into `out` and can be left half
// changed.
bool ValueCodec::ReadInto(ByteReader& in, const CustomTypes* types, Value& out, int depth) {
    std::uint8_t tag = 0;
    if (!in.U8(tag)) return false;
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            return Put(out, std::monostate{});
        case ValueType::Bool: {
            std::uint8_t v = 0;
            // Only 0 and 1 are accepted, as in Skip, so a bool has a single valid encoding for
            // each value.
            if (!in.U8(v) || v > 1) return false;
            return Put(out, v == 1);
        }
        case ValueType::Byte: {
            std::uint8_t v = 0;
            if (!in.U8(v)) return false;
            return Put(out, v);
        }
        case ValueType::Int16: {
            std::int16_t v = 0;
            if (!in.I16(v)) return false;
            return Put(out, v);
        }
        case ValueType::Int32: {
            std::int32_t v = 0;
            if (!in.I32(v)) return false;
            return Put(out, v);
        }
        case ValueType::Int64: {
            std::int64_t v = 0;
            if (!in.I64(v)) return false;
            return Put(out, v);
        }
        case ValueType::Float: {
            float v = 0;
            if (!in.F32(v)) return false;
            return Put(out, v);
        }
        case ValueType::Double: {
            double v = 0;
            if (!in.F64(v)) return false;
            return Put(out, v);
        }
        case ValueType::String:
            return in.Text(out.Keep<std::string>());
        case ValueType::Vector2: {
            glm::vec2 v;
            if (!(in.F32(v.x) && in.F32(v.y))) return false;
            return Put(out, v);
        }
        case ValueType::Vector3: {
            glm::vec3 v;
            if (!(in.F32(v.x) && in.F32(v.y) && in.F32(v.z))) return false;
            return Put(out, v);
        }
        case ValueType::Quaternion: {
            glm::quat v;
            if (!(in.F32(v.x) && in.F32(v.y) && in.F32(v.z) && in.F32(v.w))) return false;
            return Put(out, v);
        }
        case ValueType::Array:
            // This is where the depth grows on reading. From a Read at depth 0, the outermost
            // array is checked at depth 1 and the eighth nested one at 8; a ninth would be 9,
            // above MaxDepth, and is refused.
            return ReadArrayInto(in, types, out.Keep<ValueArray>(), depth + 1);
        case ValueType::StringArray: {
            std::uint32_t count = 0;
            // Each text takes at least its four length bytes.
            if (!in.Count(count, 4, MaxListCount)) return false;
            StringArray& texts = out.Keep<StringArray>();
            // Strings that survive the resize keep their buffers and are read over below; a
            // shorter list drops the surplus ones.
            texts.resize(count);
            for (auto& s : texts)
                if (!in.Text(s)) return false;
            return true;
        }
        case ValueType::Custom: {
            // The kept value may still carry the object of an earlier read. Without a registry it
            // has to be cleared below, because Write would choose that old object over the new
            // bytes.
            CustomValue& custom = out.Keep<CustomValue>();
            if (!in.U8(custom.code) || !in.Blob(custom.bytes)) return false;
            if (types) return types->Read(custom);
            // Without a registry the value stays its bytes.
            custom.object.reset();
            return true;
        }
    }
    // Reached by a tag with no case, such as 15. The enum has a fixed underlying type, so casting
    // such a byte to it is well defined.
    return false;
}

// The count is written first, then each element with its own tag, so elements may differ in type.
// The first element that cannot be written ends the array, with the count and earlier elements
// already out.
bool ValueCodec::WriteArray(ByteWriter& out, const ValueArray& values, const CustomTypes* types) {
    out.U32(static_cast<std::uint32_t>(values.size()));
    for (const auto& v : values)
        if (!Write(out, v, types)) return false;
    return true;
}

std::optional<ValueArray> ValueCodec::ReadArray(ByteReader& in, const CustomTypes* types, int depth) {
    ValueArray out;
    if (!ReadArrayInto(in, types, out, depth)) return std::nullopt;
    return out;
}

// The caller passes the depth of this array itself. Elements are read at the same depth, since the
// Array case of ReadInto adds the one for a nested array.
bool ValueCodec::ReadArrayInto(ByteReader& in, const CustomTypes* types, ValueArray& out, int depth) {
    std::uint32_t count = 0;
    // Each value takes at least its tag byte.
    if (depth > MaxDepth || !in.Count(count, 1, MaxListCount)) return false;
    // The count is bounded by the bytes left, so the room is taken once. The values already there are
    // read over in place, keeping the room of their texts, lists and custom values.
    out.reserve(count);
    // Surplus values go first, so the loop ends with exactly `count`: with three held and two
    // arriving, the third is dropped; with one held, the second is appended as null and then read.
    if (out.size() > count) out.erase(out.begin() + count, out.end());
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == out.size()) out.emplace_back();
        if (!ReadInto(in, types, out[i], depth)) return false;
    }
    return true;
}

// Makes the same depth and count tests as ReadArrayInto; the two have to stay alike for a skipped
// array to be judged as a read one would be.
bool ValueCodec::SkipArray(ByteReader& in, int depth) {
    std::uint32_t count = 0;
    if (depth > MaxDepth || !in.Count(count, 1, MaxListCount)) return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (!Skip(in, depth)) return false;
    return true;
}

bool ValueCodec::Skip(ByteReader& in, int depth) {
    std::uint8_t tag = 0;
    if (!in.U8(tag)) return false;
    // Raw needs somewhere to put its pointer; the bytes it points to are not looked at.
    const std::uint8_t* at = nullptr;
    // Four length bytes, then that many bytes. It serves strings, the items of a text list and the
    // bytes of a custom value, which share this shape.
    auto text = [&] {
        std::uint32_t n = 0;
        return in.U32(n) && in.Raw(n, at);
    };
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            return true;
        case ValueType::Bool: {
            std::uint8_t v = 0;
            return in.U8(v) && v <= 1;
        }
        case ValueType::Byte:
            return in.Raw(1, at);
        case ValueType::Int16:
            return in.Raw(2, at);
        case ValueType::Int32:
        case ValueType::Float:
            return in.Raw(4, at);
        case ValueType::Int64:
        case ValueType::Double:
        // Two four-byte floats, the same eight bytes as an Int64 or a Double; the three- and
        // four-float types below take 12 and 16.
        case ValueType::Vector2:
            return in.Raw(8, at);
        case ValueType::Vector3:
            return in.Raw(12, at);
        case ValueType::Quaternion:
            return in.Raw(16, at);
        case ValueType::String:
            return text();
        case ValueType::Array:
            return SkipArray(in, depth + 1);
        case ValueType::StringArray: {
            std::uint32_t count = 0;
            if (!in.Count(count, 4, MaxListCount)) return false;
            for (std::uint32_t i = 0; i < count; ++i)
                if (!text()) return false;
            return true;
        }
        case ValueType::Custom: {
            std::uint8_t code = 0;
            // The code is not checked against any registry, so a custom type passes whether or not
            // it is known.
            return in.U8(code) && text();
        }
    }
    return false;
}

bool ValueCodec::WriteTable(ByteWriter& out, const Hashtable& table, const CustomTypes* types) {
    out.U32(static_cast<std::uint32_t>(table.size()));
    // The map is ordered by key, so tables with the same keys write them in the same order however
    // they were filled.
    for (const auto& [key, value] : table) {
        out.Text(key);
        if (!Write(out, value, types)) return false;
    }
    return true;
}

std::optional<Hashtable> ValueCodec::ReadTable(ByteReader& in, const CustomTypes* types) {
    std::uint32_t count = 0;
    // A key and a tag take at least five bytes.
    if (!in.Count(count, 5, MaxListCount)) return std::nullopt;
    Hashtable out;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        if (!in.Text(key)) return std::nullopt;
        // Each value starts again at depth 0, so the nesting limit applies to each entry by
        // itself.
        auto v = Read(in, types);
        if (!v) return std::nullopt;
        // A repeated key is not refused: the later value wins, and the table ends up with fewer
        // entries than the count.
        out.insert_or_assign(std::move(key), std::move(*v));
    }
    return out;
}

}  // namespace Quornix::Net
