#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Quornix::Net {

using Bytes = std::vector<std::uint8_t>;

// Appends big-endian primitives, the byte order of every format on the wire.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(Bytes& target) : out(&target) {}

    void U8(std::uint8_t v) { Buffer().push_back(v); }
    // Wider values go on in one step: a run of bytes, not one append each.
    void U16(std::uint16_t v) { Put<2>(v); }
    void U32(std::uint32_t v) { Put<4>(v); }
    void U64(std::uint64_t v) { Put<8>(v); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Raw(const std::uint8_t* data, std::size_t size) {
        Buffer().insert(Buffer().end(), data, data + size);
    }
    // A length-prefixed text (u32 byte count, then UTF-8 bytes).
    void Text(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Raw(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    void Blob(const Bytes& b) {
        U32(static_cast<std::uint32_t>(b.size()));
        Raw(b.data(), b.size());
    }
    // Overwrites a u32 written earlier at `offset` (a length filled in after its content).
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Buffer()[offset + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }

    std::size_t Size() const { return out ? out->size() : own.size(); }
    Bytes& Buffer() { return out ? *out : own; }
    Bytes Take() { return out ? *out : std::move(own); }

private:
    template <std::size_t N, class T>
    void Put(T v) {
        std::uint8_t bytes[N];
        for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * (N - 1 - i)));
        Bytes& b = Buffer();
        const std::size_t at = b.size();
        b.resize(at + N);
        std::memcpy(b.data() + at, bytes, N);
    }

    Bytes own;
    Bytes* out = nullptr;
};

}  // namespace Quornix::Net
