/*
 * Keeps two maps in step, code to functions and type to code, and uses them to turn custom objects
 * into bytes and back. Every registration ends in Add, which fills both maps or neither. Writing
 * goes through WriterOf, which accepts an object only if its type matches the one stored for its
 * code, while reading needs just the code.
 */
#include "platform/net/CustomTypes.h"

#include <type_traits>

namespace Quornix::Net {

bool CustomTypes::Register(std::uint8_t code, std::type_index type, Writer writer, Reader reader) {
    if (!writer || !reader) return false;
    // This form has no assign function, so CopyInto copies such objects whole through std::any
    // rather than over the kept one.
    return Add(code, type, std::move(writer), {},
               [reader = std::move(reader)](const Bytes& bytes, std::any& object) {
                   auto read = reader(bytes);
                   if (!read) {
                       object.reset();
                       return false;
                   }
                   object = std::move(*read);
                   return true;
               });
}

bool CustomTypes::Add(std::uint8_t code, std::type_index type, Writer writer, Appender append, ReadInto read,
                      Assign assign) {
    // The checks come before the first emplace, so a refusal leaves both maps as they were. Either
    // a writer or an appender will do, but a reader is required.
    if (byCode.contains(code) || byType.contains(type) || (!writer && !append) || !read) return false;
    byCode.emplace(code, Entry{type, std::move(writer), std::move(append), std::move(read), assign});
    byType.emplace(type, code);
    return true;
}

void CustomTypes::CopyInto(ValueArray& to, const ValueArray& from) const {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) CopyInto(to[i], from[i]);
}

void CustomTypes::CopyInto(Value& to, const Value& from) const {
    if (to.Type() != from.Type()) {
        to = from;
        return;
    }
    std::visit(
        [&](auto& target) {
            using T = std::decay_t<decltype(target)>;
            const T& source = *std::get_if<T>(&from.Raw());
            if constexpr (std::is_same_v<T, ValueArray>) {
                CopyInto(target, source);
            } else if constexpr (std::is_same_v<T, CustomValue>) {
                target.code = source.code;
                target.bytes = source.bytes;
                const Entry* entry = WriterOf(source);
                // AssignInPlace dereferences both casts, so the two objects must hold the same
                // type; an unregistered or differing one is replaced whole.
                if (entry && entry->assign && target.object.type() == source.object.type())
                    entry->assign(target.object, source.object);
                else
                    target.object = source.object;
            } else {
                target = source;
            }
        },
        to.Raw());
}

std::optional<std::uint8_t> CustomTypes::CodeOf(std::type_index type) const {
    auto it = byType.find(type);
    if (it == byType.end()) return std::nullopt;
    return it->second;
}

const CustomTypes::Entry* CustomTypes::WriterOf(const CustomValue& value) const {
    auto it = byCode.find(value.code);
    if (it == byCode.end() || std::type_index(value.object.type()) != it->second.type) return nullptr;
    return &it->second;
}

std::optional<Bytes> CustomTypes::Write(const CustomValue& value) const {
    if (!value.object.has_value()) return value.bytes;
    const Entry* entry = WriterOf(value);
    if (!entry) return std::nullopt;
    if (entry->writer) return entry->writer(value.object);
    ByteWriter out;
    entry->append(value.object, out);
    return out.Take();
}

bool CustomTypes::Write(const CustomValue& value, ByteWriter& out) const {
    if (!value.object.has_value()) {
        out.U8(value.code);
        out.Blob(value.bytes);
        return true;
    }
    const Entry* entry = WriterOf(value);
    if (!entry) return false;
    out.U8(value.code);
    if (entry->writer) {
        out.Blob(entry->writer(value.object));
        return true;
    }
    // Example: with 10 bytes in `out` here, the placeholder takes it to 14 and a 6-byte object to
    // 20, so 20 - 10 - 4 = 6 is patched in at offset 10.
    const std::size_t lengthAt = out.Size();
    out.U32(0);
    entry->append(value.object, out);
    out.PatchU32(lengthAt, static_cast<std::uint32_t>(out.Size() - lengthAt - 4));
    return true;
}

bool CustomTypes::Read(CustomValue& value) const {
    auto it = byCode.find(value.code);
    if (it == byCode.end()) {
        // With no object left, Write falls back to the carried bytes, so a value of unknown code
        // can still be passed on.
        value.object.reset();
        return false;
    }
    return it->second.read(value.bytes, value.object);
}

}  // namespace Quornix::Net
