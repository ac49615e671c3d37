#pragma once
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/ByteWriter.h"

namespace Quornix::Net {

// Reads big-endian primitives with bounds checks: a read past the end fails and marks the reader failed,
// so a short or lying input never reads outside its bytes.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    explicit ByteReader(const Bytes& bytes) : data(bytes.data()), size(bytes.size()) {}

    bool U8(std::uint8_t& v) {
        if (!Need(1)) return false;
        v = data[pos++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        if (!Need(2)) return false;
        v = static_cast<std::uint16_t>(data[pos] << 8 | data[pos + 1]);
        pos += 2;
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (!Need(4)) return false;
        v = static_cast<std::uint32_t>(data[pos]) << 24 | static_cast<std::uint32_t>(data[pos + 1]) << 16 |
            static_cast<std::uint32_t>(data[pos + 2]) << 8 | static_cast<std::uint32_t>(data[pos + 3]);
        pos += 4;
        return true;
    }
    bool U64(std::uint64_t& v) {
        std::uint32_t hi = 0, lo = 0;
        if (!U32(hi) || !U32(lo)) return false;
        v = static_cast<std::uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool I16(std::int16_t& v) {
        std::uint16_t u = 0;
        if (!U16(u)) return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool I64(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!U64(u)) return false;
        v = static_cast<std::int64_t>(u);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t u = 0;
        if (!U32(u)) return false;
        v = std::bit_cast<float>(u);
        return true;
    }
    bool F64(double& v) {
        std::uint64_t u = 0;
        if (!U64(u)) return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool Raw(std::size_t count, const std::uint8_t*& at) {
        if (!Need(count)) return false;
        at = data + pos;
        pos += count;
        return true;
    }
    // Reads exactly `count` bytes as a text.
    bool TextOf(std::size_t count, std::string& s) {
        const std::uint8_t* at = nullptr;
        if (!Raw(count, at)) return false;
        s.assign(reinterpret_cast<const char*>(at), count);
        return true;
    }
    bool Text(std::string& s) {
        std::uint32_t n = 0;
        return U32(n) && TextOf(n, s);
    }
    bool Blob(Bytes& b) {
        std::uint32_t n = 0;
        const std::uint8_t* at = nullptr;
        if (!U32(n) || !Raw(n, at)) return false;
        b.assign(at, at + n);
        return true;
    }

    // Reads a list's count and refuses it when the remaining bytes cannot hold that many items of at
    // least `minItemBytes` each, or when it is over `cap`: a lying count never sizes an allocation.
    bool Count(std::uint32_t& n, std::size_t minItemBytes, std::uint32_t cap) {
        if (!U32(n)) return false;
        if (n > cap || n > Remaining() / minItemBytes) {
            failed = true;
            return false;
        }
        return true;
    }

    std::size_t Remaining() const { return size - pos; }
    // Where the next read starts: the bytes between two such points are what was read between them.
    const std::uint8_t* Here() const { return data + pos; }
    bool AtEnd() const { return pos == size; }
    bool Failed() const { return failed; }

private:
    bool Need(std::size_t count) {
        if (failed || count > size - pos) {
            failed = true;
            return false;
        }
        return true;
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool failed = false;
};

}  // namespace Quornix::Net
