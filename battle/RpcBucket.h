#pragma once
#include <cstddef>

#include "platform/net/Value.h"

namespace Quornix::Battle {

// A reusable argument array for a remote call with N typed slots: allocated once, refilled per call.
template <class... T>
class RpcBucket {
public:
    RpcBucket() : values(sizeof...(T)) {}
    template <std::size_t I, class V>
    void Set(V value) {
        static_assert(I < sizeof...(T));
        values[I] = Net::Value(value);
    }
    template <class V>
    void Arg1(V v) {
        Set<0>(v);
    }
    template <class V>
    void Arg2(V v) {
        Set<1>(v);
    }
    template <class V>
    void Arg3(V v) {
        Set<2>(v);
    }
    const Net::ValueArray& Datas() const { return values; }

private:
    Net::ValueArray values;
};

}  // namespace Quornix::Battle
