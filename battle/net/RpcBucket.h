#pragma once
#include <cstddef>
#include <optional>
#include <tuple>

#include "platform/net/RpcDecl.h"
#include "platform/net/Value.h"

namespace Quornix::Battle {

// The argument array of a remote call sent often, kept for the sender's life and refilled before each
// call: one to four typed slots. The same array goes out every time; it is encoded at the send.
template <class... T>
class RpcBucket {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "a bucket holds one to four arguments");

public:
    RpcBucket() : datas(sizeof...(T)) {}

    const Net::ValueArray& Datas() const { return datas; }
    operator const Net::ValueArray&() const { return datas; }

    // Slot I (from 0) as its declared type; none while it is empty or holds another type.
    template <std::size_t I>
    auto Get() const {
        using V = std::tuple_element_t<I, std::tuple<T...>>;
        return Net::RpcArgType<V>::Read(datas[I]);
    }
    template <std::size_t I>
    void Set(const std::tuple_element_t<I, std::tuple<T...>>& value) {
        using V = std::tuple_element_t<I, std::tuple<T...>>;
        datas[I] = Net::RpcArgType<V>::Write(value);
    }

    auto Arg1() const { return Get<0>(); }
    void Arg1(const std::tuple_element_t<0, std::tuple<T...>>& v) { Set<0>(v); }
    auto Arg2() const requires(sizeof...(T) >= 2) { return Get<1>(); }
    template <class V>
    void Arg2(const V& v) requires(sizeof...(T) >= 2) {
        Set<1>(v);
    }
    auto Arg3() const requires(sizeof...(T) >= 3) { return Get<2>(); }
    template <class V>
    void Arg3(const V& v) requires(sizeof...(T) >= 3) {
        Set<2>(v);
    }
    auto Arg4() const requires(sizeof...(T) >= 4) { return Get<3>(); }
    template <class V>
    void Arg4(const V& v) requires(sizeof...(T) >= 4) {
        Set<3>(v);
    }

private:
    Net::ValueArray datas;
};

}  // namespace Quornix::Battle
