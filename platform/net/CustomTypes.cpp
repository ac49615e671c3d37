#include "platform/net/CustomTypes.h"

namespace Quornix::Net {

bool CustomTypes::Register(std::uint8_t code, std::type_index type, Writer writer, Reader reader) {
    if (byCode.contains(code) || byType.contains(type) || !writer || !reader) return false;
    byCode.emplace(code, Entry{type, std::move(writer), std::move(reader)});
    byType.emplace(type, code);
    return true;
}

std::optional<std::uint8_t> CustomTypes::CodeOf(std::type_index type) const {
    auto it = byType.find(type);
    if (it == byType.end()) return std::nullopt;
    return it->second;
}

std::optional<Bytes> CustomTypes::Write(const CustomValue& value) const {
    if (!value.object.has_value()) return value.bytes;
    auto it = byCode.find(value.code);
    if (it == byCode.end() || std::type_index(value.object.type()) != it->second.type) return std::nullopt;
    return it->second.writer(value.object);
}

bool CustomTypes::Read(CustomValue& value) const {
    auto it = byCode.find(value.code);
    if (it == byCode.end()) return false;
    auto object = it->second.reader(value.bytes);
    if (!object) return false;
    value.object = std::move(*object);
    return true;
}

}  // namespace Quornix::Net
