#include "platform/net/ValueCodec.h"
#include "platform/net/Overload.h"

namespace Quornix::Net {

namespace {}  // namespace

bool ValueCodec::Write(ByteWriter& out, const Value& value, const CustomTypes* types) {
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
                              std::optional<Bytes> bytes =
                                  types ? types->Write(v) : std::optional<Bytes>(v.bytes);
                              if (!bytes || (!types && v.object.has_value())) return false;
                              out.U8(v.code);
                              out.Blob(*bytes);
                              return true;
                          },
                      },
                      value.Raw());
}

std::optional<Value> ValueCodec::Read(ByteReader& in, const CustomTypes* types, int depth) {
    std::uint8_t tag = 0;
    if (!in.U8(tag)) return std::nullopt;
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            return Value();
        case ValueType::Bool: {
            std::uint8_t v = 0;
            if (!in.U8(v) || v > 1) return std::nullopt;
            return Value(v == 1);
        }
        case ValueType::Byte: {
            std::uint8_t v = 0;
            if (!in.U8(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Int16: {
            std::int16_t v = 0;
            if (!in.I16(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Int32: {
            std::int32_t v = 0;
            if (!in.I32(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Int64: {
            std::int64_t v = 0;
            if (!in.I64(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Float: {
            float v = 0;
            if (!in.F32(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Double: {
            double v = 0;
            if (!in.F64(v)) return std::nullopt;
            return Value(v);
        }
        case ValueType::String: {
            std::string s;
            if (!in.Text(s)) return std::nullopt;
            return Value(std::move(s));
        }
        case ValueType::Vector2: {
            glm::vec2 v;
            if (!in.F32(v.x) || !in.F32(v.y)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Vector3: {
            glm::vec3 v;
            if (!in.F32(v.x) || !in.F32(v.y) || !in.F32(v.z)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Quaternion: {
            glm::quat v;
            if (!in.F32(v.x) || !in.F32(v.y) || !in.F32(v.z) || !in.F32(v.w)) return std::nullopt;
            return Value(v);
        }
        case ValueType::Array: {
            auto array = ReadArray(in, types, depth + 1);
            if (!array) return std::nullopt;
            return Value(std::move(*array));
        }
        case ValueType::StringArray: {
            std::uint32_t count = 0;
            // Each text takes at least its four length bytes.
            if (!in.Count(count, 4, MaxListCount)) return std::nullopt;
            StringArray out(count);
            for (auto& s : out)
                if (!in.Text(s)) return std::nullopt;
            return Value(std::move(out));
        }
        case ValueType::Custom: {
            CustomValue custom;
            if (!in.U8(custom.code) || !in.Blob(custom.bytes)) return std::nullopt;
            if (types && !types->Read(custom)) return std::nullopt;
            return Value(std::move(custom));
        }
    }
    return std::nullopt;
}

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

bool ValueCodec::ReadArrayInto(ByteReader& in, const CustomTypes* types, ValueArray& out, int depth) {
    std::uint32_t count = 0;
    // Each value takes at least its tag byte.
    if (depth > MaxDepth || !in.Count(count, 1, MaxListCount)) return false;
    // The count is bounded by the bytes left, so the room is taken once.
    out.clear();
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto v = Read(in, types, depth);
        if (!v) return false;
        out.push_back(std::move(*v));
    }
    return true;
}

bool ValueCodec::WriteTable(ByteWriter& out, const Hashtable& table, const CustomTypes* types) {
    out.U32(static_cast<std::uint32_t>(table.size()));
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
        auto v = Read(in, types);
        if (!v) return std::nullopt;
        out.insert_or_assign(std::move(key), std::move(*v));
    }
    return out;
}

}  // namespace Quornix::Net
