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

    // False (and nothing changes) when the code or the type is taken already.
    bool Register(std::uint8_t code, std::type_index type, Writer writer, Reader reader);

    template <class T>
    bool Register(std::uint8_t code, std::function<Bytes(const T&)> write,
                  std::function<std::optional<T>(const Bytes&)> read) {
        return Register(
            code, std::type_index(typeid(T)),
            [write](const std::any& object) { return write(std::any_cast<const T&>(object)); },
            [read](const Bytes& bytes) -> std::optional<std::any> {
                auto value = read(bytes);
                if (!value) return std::nullopt;
                return std::any(std::move(*value));
            });
    }

    bool Has(std::uint8_t code) const { return byCode.contains(code); }
    std::optional<std::uint8_t> CodeOf(std::type_index type) const;
    // The bytes of a custom value: its object written by the registered writer, else the bytes it carries.
    std::optional<Bytes> Write(const CustomValue& value) const;
    // Fills `value.object` from its bytes; false for an unknown code or a failing reader.
    bool Read(CustomValue& value) const;

    // A value of a registered type, by the object's own type.
    template <class T>
    std::optional<Value> Make(T object) const {
        auto code = CodeOf(std::type_index(typeid(T)));
        if (!code) return std::nullopt;
        return Value::Custom(*code, std::move(object));
    }

private:
    struct Entry {
        std::type_index type;
        Writer writer;
        Reader reader;
    };
    std::unordered_map<std::uint8_t, Entry> byCode;
    std::unordered_map<std::type_index, std::uint8_t> byType;
};

}  // namespace Quornix::Net
