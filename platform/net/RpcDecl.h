#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/net/Value.h"

namespace Quornix::Net {

// Who may send a call, as the receiver sees it.
enum class RpcSender {
    Anyone,
    // The actor that owns the view.
    ViewOwner,
    // The room's master client.
    Master,
    // The view's owner, or the master for objects owned by the room.
    ViewOwnerOrMaster,
};

// How one argument type travels. Plain value types read as the exact alternative; a custom type
// declares its `NetworkTypeCode` (and reads as the registered object); `std::optional<T>` is T or null.
template <class T, class = void>
struct RpcArgType {
    static std::optional<T> Read(const Value& v) { return v.As<T>(); }
    static Value Write(const T& v) { return Value(v); }
    // Writes over `slot`, a text into the room the slot's text has.
    static void WriteInto(Value& slot, const T& v) {
        if constexpr (std::is_same_v<T, std::string>)
            slot.Keep<std::string>() = v;
        else
            slot = Write(v);
    }
    static std::string Name() {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, std::uint8_t>)
            return "byte";
        else if constexpr (std::is_same_v<T, std::int16_t>)
            return "int16";
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return "int32";
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return "int64";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, double>)
            return "double";
        else if constexpr (std::is_same_v<T, std::string>)
            return "text";
        else if constexpr (std::is_same_v<T, glm::vec2>)
            return "vector2";
        else if constexpr (std::is_same_v<T, glm::vec3>)
            return "vector3";
        else if constexpr (std::is_same_v<T, glm::quat>)
            return "quaternion";
        else
            return "value";
    }
    static bool Finite(const T& v) {
        if constexpr (std::is_floating_point_v<T>)
            return std::isfinite(v);
        else if constexpr (std::is_same_v<T, glm::vec2>)
            return std::isfinite(v.x) && std::isfinite(v.y);
        else if constexpr (std::is_same_v<T, glm::vec3>)
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        else if constexpr (std::is_same_v<T, glm::quat>)
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
        else
            return true;
    }
};

// Any value, taken as it is: an entry its readers skip.
template <>
struct RpcArgType<Value> {
    static std::optional<Value> Read(const Value& v) { return v; }
    static Value Write(const Value& v) { return v; }
    static std::string Name() { return "value"; }
    static bool Finite(const Value&) { return true; }
};

template <class T>
struct RpcArgType<T, std::void_t<decltype(T::NetworkTypeCode)>> {
    static std::optional<T> Read(const Value& v) { return v.As<T>(); }
    static Value Write(const T& v) { return Value::Custom(T::NetworkTypeCode, v); }
    // Writes over `slot`, into the object it holds when that is a T.
    static void WriteInto(Value& slot, const T& v) {
        CustomValue& custom = slot.Keep<CustomValue>();
        custom.code = T::NetworkTypeCode;
        custom.bytes.clear();
        if (T* kept = std::any_cast<T>(&custom.object))
            *kept = v;
        else
            custom.object = v;
    }
    static std::string Name() {
        return std::string("custom '") + static_cast<char>(T::NetworkTypeCode) + "'";
    }
    static bool Finite(const T&) { return true; }
};

// One argument written over `slot`, in place where its type knows how.
template <class T>
void WriteArg(Value& slot, const T& v) {
    if constexpr (requires { RpcArgType<T>::WriteInto(slot, v); })
        RpcArgType<T>::WriteInto(slot, v);
    else
        slot = RpcArgType<T>::Write(v);
}

template <class T>
struct RpcArgType<std::optional<T>> {
    // None when the value is neither null nor a T; a null reads as an empty optional.
    static std::optional<std::optional<T>> Read(const Value& v) {
        // Made in place: a copied empty optional reads as uninitialised to GCC's -O3 warnings.
        if (v.IsNull()) return std::optional<std::optional<T>>(std::in_place);
        auto inner = RpcArgType<T>::Read(v);
        if (!inner) return std::nullopt;
        return std::optional<T>(std::move(*inner));
    }
    static Value Write(const std::optional<T>& v) { return v ? RpcArgType<T>::Write(*v) : Value(); }
    static void WriteInto(Value& slot, const std::optional<T>& v) {
        if (v)
            WriteArg<T>(slot, *v);
        else
            slot = Value();
    }
    static std::string Name() { return RpcArgType<T>::Name() + " or nothing"; }
    static bool Finite(const std::optional<T>& v) { return !v || RpcArgType<T>::Finite(*v); }
};

// The checks on one argument of a call, beyond its type.
template <class T>
struct RpcArg {
    bool finite = false;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false;  // min itself is refused
    bool (*known)(const T&) = nullptr;
    const char* unknown = "unknown value";

    constexpr RpcArg Finite() const {
        RpcArg a = *this;
        a.finite = true;
        return a;
    }
    // Within [lo, hi]; numbers only.
    constexpr RpcArg Range(double lo, double hi) const {
        RpcArg a = *this;
        a.min = lo;
        a.max = hi;
        return a;
    }
    constexpr RpcArg NotNegative() const { return Range(0, std::numeric_limits<double>::infinity()); }
    constexpr RpcArg Positive() const {
        RpcArg a = NotNegative();
        a.aboveMin = true;
        return a;
    }
    // Accepted only when `predicate` knows it (a template, a skin); `why` names the refusal.
    constexpr RpcArg Known(bool (*predicate)(const T&), const char* why) const {
        RpcArg a = *this;
        a.known = predicate;
        a.unknown = why;
        return a;
    }

    // Why the value is refused, or none. `index` counts from 1; `noun` names what it is ("argument").
    std::optional<std::string> Refusal(const T& v, std::size_t index, const char* noun = "argument") const {
        // The text is made only for a refusal: accepted values, the usual case, cost no allocation.
        const auto refuse = [index, noun](const char* why) {
            return std::optional<std::string>(noun + (" " + std::to_string(index)) + why);
        };
        if (finite && !RpcArgType<T>::Finite(v)) return refuse(" is not finite");
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            const double d = static_cast<double>(v);
            if (min == 0 && max == std::numeric_limits<double>::infinity()) {
                if (d < 0) return refuse(" is negative");
                if (aboveMin && d == 0) return refuse(" is not above zero");
            } else if (!(d >= min && d <= max) || (aboveMin && d == min)) {
                return refuse(" is out of range");
            }
        }
        if (known && !known(v)) {
            auto refusal = refuse(": ");
            *refusal += unknown;
            return refusal;
        }
        return std::nullopt;
    }
};

template <class T>
struct TrailingField;
template <class T>
struct TrailingField<std::optional<T>> {
    using Inner = T;
};

// "entries", "arguments": the refusal names how many of a kind came.
inline void AppendPlural(std::string& out, std::string_view noun) {
    if (noun.ends_with('y')) {
        out.append(noun.substr(0, noun.size() - 1));
        out.append("ies");
    } else {
        out.append(noun);
        out.push_back('s');
    }
}

// Typed values in order, each with its checks: the one reader and writer of remote-call arguments,
// instantiation data and stream writes. The last `trailing` fields, declared std::optional, may be left off
// the end; when there, they hold a value (a null is of the wrong type).
template <class... A>
struct FieldList {
    std::tuple<RpcArg<A>...> checks;
    std::size_t trailing = 0;
    // What one value is called in a refusal: "argument", "entry", "value".
    const char* noun = "argument";

    static constexpr std::size_t Count = sizeof...(A);
    constexpr std::size_t Required() const { return Count - trailing; }

    // The typed values, or the reason they are refused.
    std::optional<std::tuple<A...>> Decode(const Value* values, std::size_t size, std::string& why) const {
        if (!CountFits(size, why)) return std::nullopt;
        return DecodeEach(values, size, why, std::index_sequence_for<A...>{});
    }
    // Whether Decode would take the values, with its reason when not, without making the typed values.
    bool Check(const Value* values, std::size_t size, std::string& why) const {
        if (!CountFits(size, why)) return false;
        return CheckEach(values, size, why, std::index_sequence_for<A...>{});
    }
    // Decode over `out`, which keeps its room (a text is copied into the room of the one it held); `out`
    // is left as it was when the values are refused.
    bool DecodeInto(const Value* values, std::size_t size, std::string& why,
                    std::optional<std::tuple<A...>>& out) const {
        if (!out) {
            out = Decode(values, size, why);
            return out.has_value();
        }
        if (!Check(values, size, why)) return false;
        AssignEach(values, size, *out, std::index_sequence_for<A...>{});
        return true;
    }
    std::optional<std::tuple<A...>> Decode(const ValueArray& values, std::string& why) const {
        return Decode(values.data(), values.size(), why);
    }
    // Why these values would be refused, or none (the sender's side of the checks).
    std::optional<std::string> Refusal(const A&... values) const {
        return RefusalEach(std::forward_as_tuple(values...), std::index_sequence_for<A...>{});
    }
    // Appends the values; trailing fields without a value are left off.
    void Encode(ValueArray& out, const A&... values) const {
        EncodeEach(out, std::forward_as_tuple(values...), std::index_sequence_for<A...>{});
    }
    // The values written over `out`, whose texts and custom objects keep their room.
    void EncodeInto(ValueArray& out, const A&... values) const {
        out.resize(PresentCount(std::forward_as_tuple(values...), std::index_sequence_for<A...>{}));
        WriteEach(out, std::forward_as_tuple(values...), std::index_sequence_for<A...>{});
    }

private:
    bool CountFits(std::size_t size, std::string& why) const {
        if (size >= Required() && size <= Count) return true;
        why = "wrong number of ";
        AppendPlural(why, noun);
        why += " (" + std::to_string(size) + ", expected " + std::to_string(Required()) +
               (trailing ? " to " + std::to_string(Count) : std::string()) + ")";
        return false;
    }
    template <std::size_t I>
    bool IsTrailing() const {
        return I >= Required();
    }
    template <std::size_t I, class T>
    std::optional<T> ReadOne(const Value* values, std::size_t size) const {
        if constexpr (requires { typename TrailingField<T>::Inner; }) {
            if (IsTrailing<I>()) {
                if (I >= size) return T{};
                auto inner = RpcArgType<typename TrailingField<T>::Inner>::Read(values[I]);
                if (!inner) return std::nullopt;
                return T(std::move(*inner));
            }
        }
        return RpcArgType<T>::Read(values[I]);
    }
    template <std::size_t... I>
    std::optional<std::tuple<A...>> DecodeEach([[maybe_unused]] const Value* values,
                                               [[maybe_unused]] std::size_t size, std::string& why,
                                               std::index_sequence<I...>) const {
        std::tuple<std::optional<A>...> read{ReadOne<I, A>(values, size)...};
        bool ok = true;
        // The first failing value names the refusal.
        ((ok = ok && Accept<I>(Pointer(std::get<I>(read)), why)), ...);
        if (!ok) return std::nullopt;
        return std::tuple<A...>{std::move(*std::get<I>(read))...};
    }
    template <class T>
    static const T* Pointer(const std::optional<T>& value) {
        return value ? &*value : nullptr;
    }
    // One value's checks where it lies: a plain value is not copied out of the list to be checked.
    template <std::size_t I, class T>
    bool CheckOne(const Value* values, std::size_t size, std::string& why) const {
        if constexpr (Detail::IsStorageAlternative<T> && !std::is_same_v<T, StringArray>)
            return Accept<I>(values[I].template Get<T>(), why);
        else
            return Accept<I>(Pointer(ReadOne<I, T>(values, size)), why);
    }
    template <std::size_t... I>
    bool CheckEach([[maybe_unused]] const Value* values, [[maybe_unused]] std::size_t size, std::string& why,
                   std::index_sequence<I...>) const {
        bool ok = true;
        ((ok = ok && CheckOne<I, A>(values, size, why)), ...);
        return ok;
    }
    template <std::size_t... I>
    void AssignEach([[maybe_unused]] const Value* values, [[maybe_unused]] std::size_t size,
                    [[maybe_unused]] std::tuple<A...>& out, std::index_sequence<I...>) const {
        (AssignOne<I, A>(values, size, std::get<I>(out)), ...);
    }
    // One checked value into its place.
    template <std::size_t I, class T>
    void AssignOne(const Value* values, std::size_t size, T& out) const {
        if constexpr (Detail::IsStorageAlternative<T> && !std::is_same_v<T, StringArray>)
            out = *values[I].template Get<T>();
        else
            out = std::move(*ReadOne<I, T>(values, size));
    }
    template <std::size_t I, class T>
    bool Accept(const T* value, std::string& why) const {
        if (!value) {
            std::string type;
            if constexpr (requires { typename TrailingField<T>::Inner; })
                type = IsTrailing<I>() ? RpcArgType<typename TrailingField<T>::Inner>::Name()
                                       : RpcArgType<T>::Name();
            else
                type = RpcArgType<T>::Name();
            why = noun + (" " + std::to_string(I + 1)) + " is not of type " + type;
            return false;
        }
        if (auto refusal = std::get<I>(checks).Refusal(*value, I + 1, noun)) {
            why = std::move(*refusal);
            return false;
        }
        return true;
    }
    template <class Tuple, std::size_t... I>
    std::optional<std::string> RefusalEach(const Tuple& values, std::index_sequence<I...>) const {
        std::optional<std::string> refusal;
        ((refusal = refusal ? refusal : std::get<I>(checks).Refusal(std::get<I>(values), I + 1, noun)), ...);
        return refusal;
    }
    // How many values Encode writes: the required ones and the trailing ones up to the first without one.
    template <class Tuple, std::size_t... I>
    std::size_t PresentCount(const Tuple& values, std::index_sequence<I...>) const {
        std::size_t count = 0;
        bool open = true;
        ((open = open && IsPresent<I>(std::get<I>(values)), count += open ? 1 : 0), ...);
        return count;
    }
    template <std::size_t I, class T>
    bool IsPresent(const T& value) const {
        if constexpr (requires { typename TrailingField<T>::Inner; })
            if (IsTrailing<I>()) return value.has_value();
        return true;
    }
    template <class Tuple, std::size_t... I>
    void WriteEach(ValueArray& out, const Tuple& values, std::index_sequence<I...>) const {
        ((I < out.size() ? WriteOne<I>(out[I], std::get<I>(values)) : void()), ...);
    }
    template <std::size_t I, class T>
    void WriteOne(Value& slot, const T& value) const {
        if constexpr (requires { typename TrailingField<T>::Inner; })
            if (IsTrailing<I>()) return WriteArg(slot, *value);
        WriteArg(slot, value);
    }
    template <class Tuple, std::size_t... I>
    void EncodeEach(ValueArray& out, const Tuple& values, std::index_sequence<I...>) const {
        bool open = true;
        (EncodeOne<I>(out, std::get<I>(values), open), ...);
    }
    template <std::size_t I, class T>
    void EncodeOne(ValueArray& out, const T& value, bool& open) const {
        if (!open) return;
        if constexpr (requires { typename TrailingField<T>::Inner; }) {
            if (IsTrailing<I>()) {
                // The first trailing field without a value ends the list.
                if (!value) {
                    open = false;
                    return;
                }
                out.push_back(RpcArgType<typename TrailingField<T>::Inner>::Write(*value));
                return;
            }
        }
        out.push_back(RpcArgType<T>::Write(value));
    }
};

// The room a call's text argument and custom value take before the first call: a template path fits.
inline constexpr std::size_t ShapeTextRoom = 64;

// A value of T's kind for a call's kept argument list to be read and written over, with the room of a
// text or a custom value taken; none for plain values, which need no room.
template <class T>
Value ArgShape() {
    if constexpr (std::is_same_v<T, std::string>) {
        Value v{std::string()};
        v.Keep<std::string>().reserve(ShapeTextRoom);
        return v;
    } else if constexpr (requires { T::NetworkTypeCode; }) {
        Value v = RpcArgType<T>::Write(T{});
        v.Keep<CustomValue>().bytes.reserve(ShapeTextRoom);
        return v;
    } else {
        return Value();
    }
}

// A list of values of the kinds A..., each with its room (ArgShape), made in place so that the texts keep
// it.
template <class... A>
ValueArray ShapeOf() {
    ValueArray out;
    out.reserve(sizeof...(A));
    (out.push_back(ArgShape<A>()), ...);
    return out;
}

// Takes the room of a text argument (ShapeTextRoom) in a kept typed argument; other types need none.
template <class T>
void ReserveArgRoom(T& value) {
    if constexpr (std::is_same_v<T, std::string>) value.reserve(ShapeTextRoom);
}

// A remote call declared once: its name as it travels, its argument types with their checks and who may
// send it. Receivers decode and check through it (NetworkView::On), senders write through it
// (NetworkView::Send), so both sides agree on the arguments.
template <class... A>
struct RpcDecl {
    const char* name;
    RpcSender sender;
    FieldList<A...> args;

    constexpr RpcDecl(const char* name, RpcSender sender, RpcArg<A>... checks)
        : name(name), sender(sender), args{{checks...}} {}

    // The typed arguments, or the reason they are refused.
    std::optional<std::tuple<A...>> Decode(const ValueArray& values, std::string& why) const {
        return args.Decode(values, why);
    }
    // Whether Decode would take the values, with its reason when not, without making the typed values.
    bool Check(const ValueArray& values, std::string& why) const {
        return args.Check(values.data(), values.size(), why);
    }
    bool DecodeInto(const ValueArray& values, std::string& why, std::optional<std::tuple<A...>>& out) const {
        return args.DecodeInto(values.data(), values.size(), why, out);
    }
    // Why these values would be refused, or none (the sender's side of the checks).
    std::optional<std::string> Refusal(const A&... values) const { return args.Refusal(values...); }
    static ValueArray Encode(const A&... values) { return ValueArray{RpcArgType<A>::Write(values)...}; }
    // A list of values of the arguments' kinds, each with its room.
    static ValueArray Shape() { return ShapeOf<A...>(); }
    // The same over `out`, whose values keep their room: a kept call's list written again makes nothing.
    static void EncodeInto(ValueArray& out, const A&... values) {
        out.resize(sizeof...(A));
        EncodeEach(out, std::forward_as_tuple(values...), std::index_sequence_for<A...>{});
    }

private:
    template <class Tuple, std::size_t... I>
    static void EncodeEach([[maybe_unused]] ValueArray& out, [[maybe_unused]] const Tuple& values,
                           std::index_sequence<I...>) {
        (WriteArg(out[I], std::get<I>(values)), ...);
    }
};

template <class... A>
RpcDecl(const char*, RpcSender, RpcArg<A>...) -> RpcDecl<A...>;

}  // namespace Quornix::Net
