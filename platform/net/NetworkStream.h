#pragma once
#include <cstddef>
#include <optional>

#include "platform/net/Value.h"

namespace Quornix::Net {

// One write of a view's state stream: the owner sends values in order, the others receive them in the
// same order. Reading past the end gives null values.
class NetworkStream {
public:
    explicit NetworkStream(bool writing) : writing(writing) {}
    NetworkStream(ValueArray received) : writing(false), values(std::move(received)) {}

    bool IsWriting() const { return writing; }
    bool IsReading() const { return !writing; }
    void SendNext(Value value) { values.push_back(std::move(value)); }
    Value ReceiveNext() { return readAt < values.size() ? values[readAt++] : Value(); }
    // The next value as T; none (and the value consumed) on a type mismatch.
    template <class T>
    std::optional<T> ReceiveNextAs() {
        return ReceiveNext().As<T>();
    }
    // Writes `value` when writing, reads into it when reading (kept on a mismatch).
    template <class T>
    void Serialize(T& value) {
        if (writing) {
            SendNext(Value(value));
        } else if (auto read = ReceiveNextAs<T>()) {
            value = *read;
        }
    }
    std::size_t Count() const { return values.size(); }
    const ValueArray& Values() const { return values; }
    ValueArray& Values() { return values; }

private:
    bool writing;
    ValueArray values;
    std::size_t readAt = 0;
};

}  // namespace Quornix::Net
