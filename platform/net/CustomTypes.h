#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "platform/net/ByteWriter.h"
#include "platform/net/Value.h"

namespace Quornix::Net {

// Registered custom network types of one client: a one-byte code with a writer (object to bytes) and a
// reader (bytes to object). A reader that fails (too few bytes, a bad length) returns no value.
class CustomTypes {
public:
    using Writer = std::function<Bytes(const std::any&)>;
    using Reader = std::function<std::optional<std::any>(const Bytes&)>;
    // A writer that appends the object's bytes to the message being written, so writing makes no buffer.
    using Appender = std::function<void(const std::any&, ByteWriter&)>;

    // False (and nothing changes) when the code or the type is taken already.
    bool Register(std::uint8_t code, std::type_index type, Writer writer, Reader reader);

    template <class T>
    bool Register(std::uint8_t code, std::function<Bytes(const T&)> write,
                  std::function<std::optional<T>(const Bytes&)> read) {
        if (!write) return false;
        return Add(
            code, std::type_index(typeid(T)),
            [write](const std::any& object) { return write(std::any_cast<const T&>(object)); }, {},
            ReadInPlace<T>(std::move(read)), &AssignInPlace<T>);
    }
    template <class T>
    bool Register(std::uint8_t code, std::function<void(const T&, ByteWriter&)> write,
                  std::function<std::optional<T>(const Bytes&)> read) {
        if (!write) return false;
        return Add(
            code, std::type_index(typeid(T)), {},
            [write](const std::any& object, ByteWriter& out) { write(std::any_cast<const T&>(object), out); },
            ReadInPlace<T>(std::move(read)), &AssignInPlace<T>);
    }

    bool Has(std::uint8_t code) const { return byCode.contains(code); }
    std::optional<std::uint8_t> CodeOf(std::type_index type) const;
    // The bytes of a custom value: its object written by the registered writer, else the bytes it carries.
    std::optional<Bytes> Write(const CustomValue& value) const;
    // The same as it travels (code, length, bytes), appended to `out`; false, and nothing appended, for an
    // object of an unregistered type.
    bool Write(const CustomValue& value, ByteWriter& out) const;
    // Fills `value.object` from its bytes, over the object it holds when that is of the same type; false
    // (and no object) for an unknown code or a failing reader.
    bool Read(CustomValue& value) const;

    // Copies `from` over `to`, keeping the room of `to`'s texts and lists and, for a registered type, its
    // object: a kept message written again from a steady stream of values makes nothing.
    void CopyInto(Value& to, const Value& from) const;
    void CopyInto(ValueArray& to, const ValueArray& from) const;

    // A value of a registered type, by the object's own type.
    template <class T>
    std::optional<Value> Make(T object) const {
        auto code = CodeOf(std::type_index(typeid(T)));
        if (!code) return std::nullopt;
        return Value::Custom(*code, std::move(object));
    }

private:
    using ReadInto = std::function<bool(const Bytes&, std::any&)>;
    // Copies one object over another of the type.
    using Assign = void (*)(std::any& to, const std::any& from);
    struct Entry {
        std::type_index type;
        Writer writer;
        Appender append;
        ReadInto read;
        Assign assign = nullptr;
    };
    template <class T>
    static void AssignInPlace(std::any& to, const std::any& from) {
        *std::any_cast<T>(&to) = *std::any_cast<T>(&from);
    }
    // The reader of a type, writing a steady stream of its values over the kept one.
    template <class T>
    static ReadInto ReadInPlace(std::function<std::optional<T>(const Bytes&)> read) {
        if (!read) return {};
        return [read = std::move(read)](const Bytes& bytes, std::any& object) {
            auto value = read(bytes);
            if (!value) {
                object.reset();
                return false;
            }
            if (T* kept = std::any_cast<T>(&object))
                *kept = std::move(*value);
            else
                object = std::move(*value);
            return true;
        };
    }
    bool Add(std::uint8_t code, std::type_index type, Writer writer, Appender append, ReadInto read,
             Assign assign = nullptr);
    const Entry* WriterOf(const CustomValue& value) const;

    std::unordered_map<std::uint8_t, Entry> byCode;
    std::unordered_map<std::type_index, std::uint8_t> byType;
};

}  // namespace Quornix::Net
