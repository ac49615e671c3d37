#pragma once
#include <array>
#include <charconv>
#include <concepts>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/records/DateTime.h"
#include "backend/records/EnumNames.h"
#include "backend/records/Guid.h"
#include "backend/records/IgnoreCase.h"
#include "backend/records/JsonTape.h"
#include "backend/records/TimeSpan.h"
#include "backend/records/VersionValue.h"

// The JSON form of every backend record, in both directions.
//
// A record type declares its members once:
//
//     struct NicksSettings {
//         static constexpr std::string_view FullName = "VantrelLab.Nivorn.Nicks.NicksSettings";
//         std::int32_t ChangeNickPrice = 0;
//         template <class Self, class V>
//         static void Fields(Self& self, V& v) { NIVORN_FIELD(ChangeNickPrice); }
//     };
//
// and ReadJson / WriteJson do the rest. A derived record calls its base's Fields first. A value that is
// written but never read (a computed field) is declared with v.Computed(name, function).
//
// Reading: members are matched by name exactly, then ignoring letter case; members that match nothing
// are skipped; an absent member leaves the field as constructed. A null is accepted for texts
// (std::optional<std::string>), optional values, nested records (std::shared_ptr) and collections, and
// fails the body anywhere else. Whole numbers are 32-bit, real numbers 32-bit; a value out of range fails.
// Enumerations are read from their number or their name. Nothing throws out of ReadJson: every failure,
// malformed JSON included, comes back as a JsonError.
//
// Writing: members in declaration order, GUIDs in lower case, texts as raw UTF-8, enumerations as numbers,
// real numbers in their shortest 32-bit form, absent values as null.

#define NIVORN_FIELD(name) v.Field(#name, self.name)

namespace VantrelLab::Nivorn {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A text field: a JSON string or null. The default is no text.
using Text = std::optional<std::string>;
// An array of records as replies carry them.
template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;
// A collection field: a list of records, or none when the sender sent none.
template <class T>
using RecordCollection = std::optional<RecordList<T>>;

struct JsonError {
    // JsonSyntaxErrorKind for text that is not JSON, JsonRecordErrorKind for JSON that does not fit.
    std::string kind;
    std::string message;
    // "kind : message", the form of the backend's parse-error log line.
    std::string ToString() const { return kind + " : " + message; }
};

inline constexpr std::string_view JsonSyntaxErrorKind = "JsonSyntaxError";
inline constexpr std::string_view JsonRecordErrorKind = "JsonRecordError";

// The outcome of a read: an error, or success with a value, or success with none (an empty body or null).
template <class T>
struct JsonResult {
    std::optional<T> value;
    std::optional<JsonError> error;

    bool Ok() const { return !error.has_value(); }
    bool HasValue() const { return value.has_value(); }

    static JsonResult Failure(std::string_view kind, std::string message) {
        JsonResult result;
        result.error = JsonError{std::string(kind), std::move(message)};
        return result;
    }
};

namespace JsonDetail {

// Where a value lies, whichever view reads it: a tree node, or a tape and an index on it.
struct ValueSpot {
    const void* base = nullptr;
    std::size_t index = 0;
};

// The member a record's field takes, found before the fields are read.
struct MemberSlot {
    enum Match : std::uint8_t { None, Folded, Exact };
    ValueSpot value;
    std::string_view key;
    Match match = None;
};

// Failure state of one read: the first error and the member path to it, gathered while unwinding; and
// the member slots of the records being read, one list per nesting level, reused object after object.
class ReadContext {
public:
    // Deeper nesting than any real reply; guards the stack against hostile bodies.
    static constexpr int MaxDepth = 64;

    bool Fail(std::string message) {
        error = std::move(message);
        innermostFirst.clear();
        return false;
    }
    void AtMember(std::string_view name) {
        std::string segment(1, '.');
        segment.append(name);
        innermostFirst.push_back(std::move(segment));
    }
    void AtIndex(std::size_t index) {
        std::string segment(1, '[');
        segment.append(std::to_string(index)).push_back(']');
        innermostFirst.push_back(std::move(segment));
    }
    bool Enter() {
        return ++depth <= MaxDepth || Fail("records nested deeper than " + std::to_string(MaxDepth));
    }
    void Leave() { --depth; }
    int Depth() const { return depth; }
    // The slots for a record at `level` (0 to MaxDepth + 1), cleared to `count`.
    MemberSlot* Slots(int level, std::size_t count) {
        if (pools.empty()) pools.resize(MaxDepth + 2);
        auto& pool = pools[static_cast<std::size_t>(level)];
        pool.assign(count, MemberSlot{});
        return pool.data();
    }
    std::string Message() const {
        std::string message(1, '$');
        for (auto segment = innermostFirst.rbegin(); segment != innermostFirst.rend(); ++segment) {
            message.append(*segment);
        }
        return message.append(": ").append(error);
    }

private:
    std::string error;
    // The path segments as the failure unwinds, innermost first.
    std::vector<std::string> innermostFirst;
    int depth = 0;
    std::vector<std::vector<MemberSlot>> pools;
};

// The reader's view of a JSON value, the same over nlohmann-json's tree (TreeValue) and simdjson's tape
// (TapeView), so every rule below is written once for both.
enum class JsonKind { Null, Boolean, Integer, Unsigned, Real, Text, Array, Object, Other };

class TreeValue {
public:
    explicit TreeValue(const Json& json) : json(&json) {}
    explicit TreeValue(ValueSpot spot) : json(static_cast<const Json*>(spot.base)) {}
    ValueSpot Spot() const { return {json, 0}; }

    JsonKind Kind() const {
        switch (json->type()) {
            case Json::value_t::null:
                return JsonKind::Null;
            case Json::value_t::boolean:
                return JsonKind::Boolean;
            case Json::value_t::number_integer:
                return JsonKind::Integer;
            case Json::value_t::number_unsigned:
                return JsonKind::Unsigned;
            case Json::value_t::number_float:
                return JsonKind::Real;
            case Json::value_t::string:
                return JsonKind::Text;
            case Json::value_t::array:
                return JsonKind::Array;
            case Json::value_t::object:
                return JsonKind::Object;
            default:
                return JsonKind::Other;
        }
    }
    bool Boolean() const { return *json->get_ptr<const Json::boolean_t*>(); }
    std::int64_t Integer() const { return *json->get_ptr<const Json::number_integer_t*>(); }
    std::uint64_t Unsigned() const { return *json->get_ptr<const Json::number_unsigned_t*>(); }
    double Real() const { return json->get<double>(); }  // of any number
    std::string_view Text() const { return *json->get_ptr<const Json::string_t*>(); }
    std::size_t Size() const { return json->size(); }
    template <class F>
    bool Members(F&& f) const {
        for (const auto& [key, value] : json->get_ref<const Json::object_t&>()) {
            if (!f(std::string_view(key), TreeValue(value))) return false;
        }
        return true;
    }
    template <class F>
    bool Elements(F&& f) const {
        for (const auto& value : json->get_ref<const Json::array_t&>()) {
            if (!f(TreeValue(value))) return false;
        }
        return true;
    }
    const char* TypeName() const { return json->type_name(); }
    std::string Dump() const { return json->dump(); }
    Json ToJson() const { return *json; }

private:
    const Json* json;
};

class TapeView {
    // A small table rather than a switch, so the test inlines wherever a kind is asked.
    static constexpr auto KindOfTag = [] {
        std::array<JsonKind, 256> kinds{};
        kinds.fill(JsonKind::Other);
        kinds['n'] = JsonKind::Null;
        kinds['t'] = kinds['f'] = JsonKind::Boolean;
        kinds['l'] = JsonKind::Integer;
        kinds['u'] = JsonKind::Unsigned;
        kinds['d'] = JsonKind::Real;
        kinds['"'] = JsonKind::Text;
        kinds['['] = JsonKind::Array;
        kinds['{'] = JsonKind::Object;
        return kinds;
    }();

public:
    explicit TapeView(const TapeValue& value) : value(value) {}
    explicit TapeView(ValueSpot spot) : value(*static_cast<const JsonTape*>(spot.base), spot.index) {}
    ValueSpot Spot() const { return {&value.Tape(), value.Index()}; }

    JsonKind Kind() const {
        const JsonKind kind = KindOfTag[static_cast<unsigned char>(value.Tag())];
        // As nlohmann-json reads text: whole numbers not below zero are unsigned.
        return kind == JsonKind::Integer && value.Number<std::int64_t>() >= 0 ? JsonKind::Unsigned : kind;
    }
    bool Boolean() const { return value.Tag() == 't'; }
    std::int64_t Integer() const { return value.Number<std::int64_t>(); }
    std::uint64_t Unsigned() const { return value.Number<std::uint64_t>(); }
    double Real() const {
        switch (value.Tag()) {
            case 'l':
                return static_cast<double>(value.Number<std::int64_t>());
            case 'u':
                return static_cast<double>(value.Number<std::uint64_t>());
            default:
                return value.Number<double>();
        }
    }
    std::string_view Text() const { return value.Text(); }
    std::size_t Size() const { return value.CountHint(); }
    template <class F>
    bool Members(F&& f) const {
        return value.Members([&](std::string_view key, const TapeValue& v) { return f(key, TapeView(v)); });
    }
    template <class F>
    bool Elements(F&& f) const {
        return value.Elements([&](const TapeValue& v) { return f(TapeView(v)); });
    }
    const char* TypeName() const {
        switch (Kind()) {
            case JsonKind::Null:
                return "null";
            case JsonKind::Boolean:
                return "boolean";
            case JsonKind::Integer:
            case JsonKind::Unsigned:
            case JsonKind::Real:
                return "number";
            case JsonKind::Text:
                return "string";
            case JsonKind::Array:
                return "array";
            case JsonKind::Object:
                return "object";
            default:
                return "discarded";
        }
    }
    std::string Dump() const { return ToJson().dump(); }
    Json ToJson() const {
        switch (Kind()) {
            case JsonKind::Boolean:
                return Boolean();
            case JsonKind::Integer:
                return Integer();
            case JsonKind::Unsigned:
                return value.Tag() == 'l' ? static_cast<std::uint64_t>(Integer()) : Unsigned();
            case JsonKind::Real:
                return Real();
            case JsonKind::Text:
                return std::string(Text());
            case JsonKind::Array: {
                Json array = Json::array();
                Elements([&](const TapeView& element) {
                    array.push_back(element.ToJson());
                    return true;
                });
                return array;
            }
            case JsonKind::Object: {
                Json object = Json::object();
                Members([&](std::string_view key, const TapeView& member) {
                    object[std::string(key)] = member.ToJson();  // a repeated member keeps its last value
                    return true;
                });
                return object;
            }
            default:
                return nullptr;
        }
    }

private:
    TapeValue value;
};

template <class V>
concept JsonView = std::same_as<V, TreeValue> || std::same_as<V, TapeView>;

template <JsonView V>
std::string Found(const V& json) {
    return std::string(", found ") + json.TypeName();
}

template <JsonView V>
bool IsNumber(const V& json) {
    const JsonKind kind = json.Kind();
    return kind == JsonKind::Integer || kind == JsonKind::Unsigned || kind == JsonKind::Real;
}

// Makes records, also those whose only public constructors take arguments (they befriend this).
struct RecordFactory {
    template <class T>
    static std::shared_ptr<T> MakeShared() {
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_shared<T>();
        } else {
            return std::shared_ptr<T>(new T());
        }
    }
    template <class T>
    static T MakeValue() {
        return T();
    }
};

template <class T>
struct Codec;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Collects the names a record's Fields declares, in order.
struct FieldNameList {
    std::vector<std::string> names;
    template <class F>
    void Field(std::string_view name, F&) {
        names.emplace_back(name);
    }
    template <class Compute>
    void Computed(std::string_view, Compute&&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, FieldNameList& names) {
    T::Fields(record, names);
};

// The member names a record type reads, made once per type: each Field call's slot, in call order (a
// name declared twice shares one slot), and whether two names differ only in letter case.
class FieldNames {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    template <class T>
    static const FieldNames& Of() {
        static const FieldNames names = [] {
            FieldNameList list;
            auto sample = RecordFactory::MakeShared<T>();
            T::Fields(*sample, list);
            return FieldNames(std::move(list.names));
        }();
        return names;
    }
    explicit FieldNames(std::vector<std::string> declared) {
        for (auto& name : declared) {
            std::size_t slot = FindExact(name, 0);
            if (slot == None) {
                slot = distinct.size();
                distinct.push_back(std::move(name));
            }
            slotOfCall.push_back(slot);
        }
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            for (std::size_t k = i + 1; k < distinct.size(); ++k) {
                foldCollisions = foldCollisions || EqualsIgnoreCase(distinct[i], distinct[k]);
            }
        }
    }

    std::size_t Count() const { return distinct.size(); }
    std::size_t SlotOfCall(std::size_t call) const { return slotOfCall[call]; }
    bool FoldCollisions() const { return foldCollisions; }
    const std::string& Name(std::size_t slot) const { return distinct[slot]; }
    // The slot named exactly `key`, looked for at `hint` first: members mostly come in declaration order.
    std::size_t FindExact(std::string_view key, std::size_t hint) const {
        if (hint < distinct.size() && Same(distinct[hint], key)) return hint;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            if (Same(distinct[i], key)) return i;
        }
        return None;
    }

private:
    // Names are short: compared eight bytes at a time in place, without a call per member.
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        std::size_t i = 0;
        for (; i + 8 <= a.size(); i += 8) {
            std::uint64_t x = 0, y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) return false;
        }
        for (; i < a.size(); ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }

    std::vector<std::string> distinct;
    std::vector<std::size_t> slotOfCall;
    bool foldCollisions = false;
};

// Reads an object's members into a record's fields. Each field takes the member of its exact name (the
// last one, when a body repeats it); lacking one, the member whose name equals it ignoring letter case
// (of several, the greatest name in byte order, as a sorted object would give it last).
template <JsonView V>
class FieldReader {
public:
    FieldReader(const V& object, const FieldNames& names, ReadContext& context, int level)
        : names(names), context(context), slots(context.Slots(level, names.Count())) {
        std::size_t hint = 0;
        object.Members([&](std::string_view key, const V& value) {
            const std::size_t exact = names.FindExact(key, hint);
            if (exact != FieldNames::None) {
                Take(slots[exact], value, key, MemberSlot::Exact);
                hint = exact + 1;
                if (!names.FoldCollisions()) return true;
            }
            for (std::size_t i = 0; i < names.Count(); ++i) {
                MemberSlot& slot = slots[i];
                if (slot.match == MemberSlot::Exact || names.Name(i).size() != key.size()) continue;
                if (!EqualsIgnoreCase(names.Name(i), key)) continue;
                if (slot.match == MemberSlot::None || key >= slot.key) Take(slot, value, key, MemberSlot::Folded);
            }
            return true;
        });
    }

    template <class F>
    void Field(std::string_view name, F& field) {
        const MemberSlot& slot = slots[names.SlotOfCall(call++)];
        if (failed || slot.match == MemberSlot::None) return;
        if (!Codec<F>::Read(V(slot.value), field, context)) {
            context.AtMember(name);
            failed = true;
        }
    }
    // Computed values are written only.
    template <class Compute>
    void Computed(std::string_view, Compute&&) {}

    bool Failed() const { return failed; }

private:
    // Member by member, not through a temporary: this runs once per member of every body.
    static void Take(MemberSlot& slot, const V& value, std::string_view key, MemberSlot::Match match) {
        const ValueSpot spot = value.Spot();
        slot.value.base = spot.base;
        slot.value.index = spot.index;
        slot.key = key;
        slot.match = match;
    }

    const FieldNames& names;
    ReadContext& context;
    MemberSlot* slots;
    std::size_t call = 0;
    bool failed = false;
};

class FieldWriter {
public:
    explicit FieldWriter(OrderedJson::object_t& object) : object(object) {}

    template <class F>
    void Field(std::string_view name, const F& field) {
        object.emplace_back(std::string(name), Codec<F>::Write(field));
    }
    template <class Compute>
    void Computed(std::string_view name, Compute&& compute) {
        const auto value = compute();
        Field(name, value);
    }

private:
    OrderedJson::object_t& object;
};

template <>
struct Codec<bool> {
    template <JsonView V>
    static bool Read(const V& json, bool& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Boolean) {
            out = json.Boolean();
            return true;
        }
        return context.Fail("expected true or false" + Found(json));
    }
    static OrderedJson Write(bool value) { return value; }
    static std::string Name() { return "System.Boolean"; }
};

template <>
struct Codec<std::int32_t> {
    template <JsonView V>
    static bool Read(const V& json, std::int32_t& out, ReadContext& context) {
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        switch (json.Kind()) {
            case JsonKind::Unsigned: {
                const std::uint64_t value = json.Unsigned();
                if (value > static_cast<std::uint64_t>(highest)) return OutOfRange(json, context);
                out = static_cast<std::int32_t>(value);
                return true;
            }
            case JsonKind::Integer: {
                const std::int64_t value = json.Integer();
                if (value < lowest || value > highest) return OutOfRange(json, context);
                out = static_cast<std::int32_t>(value);
                return true;
            }
            case JsonKind::Real:
                return context.Fail("expected a whole number, found " + json.Dump());
            default:
                return context.Fail("expected a whole number" + Found(json));
        }
    }
    static OrderedJson Write(std::int32_t value) { return value; }
    static std::string Name() { return "System.Int32"; }

private:
    template <JsonView V>
    static bool OutOfRange(const V& json, ReadContext& context) {
        return context.Fail("the number " + json.Dump() + " is outside the 32-bit range");
    }
};

template <>
struct Codec<float> {
    template <JsonView V>
    static bool Read(const V& json, float& out, ReadContext& context) {
        if (!IsNumber(json)) return context.Fail("expected a number" + Found(json));
        const double value = json.Real();
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            return context.Fail("the number " + json.Dump() + " is outside the 32-bit floating-point range");
        }
        out = static_cast<float>(value);
        return true;
    }
    // The shortest text that reads back as the same float, so 0.1f is written 0.1.
    static OrderedJson Write(float value) {
        if (!std::isfinite(value)) return nullptr;
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        double wide = 0;
        std::from_chars(buffer, end, wide);
        return wide;
    }
    static std::string Name() { return "System.Single"; }
};

template <>
struct Codec<std::string> {
    template <JsonView V>
    static bool Read(const V& json, std::string& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Text) {
            out.assign(json.Text());
            return true;
        }
        return context.Fail("expected a text" + Found(json));
    }
    static OrderedJson Write(const std::string& value) { return value; }
    static std::string Name() { return "System.String"; }
};

// Values kept as JSON strings in a form of their own.
template <class T, class Parse, class Format>
struct TextFormCodec {
    template <JsonView V>
    static bool Read(const V& json, T& out, ReadContext& context, std::string_view what) {
        if (json.Kind() != JsonKind::Text) return context.Fail("expected " + std::string(what) + Found(json));
        const std::string_view text = json.Text();
        auto parsed = Parse{}(text);
        if (!parsed) return context.Fail("'" + std::string(text) + "' is not " + std::string(what));
        out = *parsed;
        return true;
    }
    static OrderedJson Write(const T& value) { return Format{}(value); }
};

struct ParseGuid {
    auto operator()(std::string_view text) const { return Guid::Parse(text); }
};
struct ParseDateTime {
    auto operator()(std::string_view text) const { return DateTime::Parse(text); }
};
struct ParseTimeSpan {
    auto operator()(std::string_view text) const { return TimeSpan::Parse(text); }
};
struct FormatText {
    template <class T>
    std::string operator()(const T& value) const {
        return value.ToString();
    }
};

template <>
struct Codec<Guid> : TextFormCodec<Guid, ParseGuid, FormatText> {
    template <JsonView V>
    static bool Read(const V& json, Guid& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "a GUID in the 8-4-4-4-12 form");
    }
    static std::string Name() { return "System.Guid"; }
};

template <>
struct Codec<DateTime> : TextFormCodec<DateTime, ParseDateTime, FormatText> {
    template <JsonView V>
    static bool Read(const V& json, DateTime& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "an ISO 8601 date and time");
    }
    static std::string Name() { return "System.DateTime"; }
};

template <>
struct Codec<TimeSpan> : TextFormCodec<TimeSpan, ParseTimeSpan, FormatText> {
    template <JsonView V>
    static bool Read(const V& json, TimeSpan& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "a duration [-][d.]hh:mm:ss[.fffffff]");
    }
    static std::string Name() { return "System.TimeSpan"; }
};

// The object form of a version.
struct VersionParts {
    std::int32_t parts[4] = {0, 0, 0, 0};
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v.Field("Major", self.parts[0]);
        v.Field("Minor", self.parts[1]);
        v.Field("Build", self.parts[2]);
        v.Field("Revision", self.parts[3]);
    }
};

// Written as its text "1.2.3.4"; read from that text (two to four parts) or from an object with the
// members Major, Minor, Build and Revision.
template <>
struct Codec<VersionValue> {
    template <JsonView V>
    static bool Read(const V& json, VersionValue& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Text) {
            const std::string_view text = json.Text();
            const auto parsed = VersionValue::Parse(text);
            if (!parsed) return context.Fail("'" + std::string(text) + "' is not a version");
            out = *parsed;
            return true;
        }
        if (json.Kind() != JsonKind::Object) return context.Fail("expected a version" + Found(json));
        VersionParts version;
        FieldReader<V> reader(json, FieldNames::Of<VersionParts>(), context, context.Depth() + 1);
        VersionParts::Fields(version, reader);
        if (reader.Failed()) return false;
        const auto& parts = version.parts;
        const auto made = VersionValue::Make(parts[0], parts[1], parts[2], parts[3]);
        if (!made) return context.Fail("a version part is negative");
        out = *made;
        return true;
    }
    static OrderedJson Write(const VersionValue& value) { return value.ToString(); }
    static std::string Name() { return "System.Version"; }
};

// Any JSON value, kept as it came.
template <>
struct Codec<Json> {
    template <JsonView V>
    static bool Read(const V& json, Json& out, ReadContext&) {
        out = json.ToJson();
        return true;
    }
    static OrderedJson Write(const Json& value) {
        return OrderedJson::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    static std::string Name() { return "System.Object"; }
};

template <DescribedEnum E>
struct Codec<E> {
    template <JsonView V>
    static bool Read(const V& json, E& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Text) {
            const std::string_view name = json.Text();
            const auto value = EnumFromName<E>(name);
            if (!value) return context.Fail("'" + std::string(name) + "' is not a name of " + Name());
            out = *value;
            return true;
        }
        if (json.Kind() != JsonKind::Integer && json.Kind() != JsonKind::Unsigned)
            return context.Fail("expected a number or a name of " + Name() + Found(json));
        std::int32_t number = 0;
        if (!Codec<std::int32_t>::Read(json, number, context)) return false;
        out = static_cast<E>(number);
        return true;
    }
    static OrderedJson Write(E value) { return static_cast<std::int32_t>(value); }
    static std::string Name() { return std::string(EnumFullName<E>()); }
};

template <class T>
struct Codec<std::optional<T>> {
    template <JsonView V>
    static bool Read(const V& json, std::optional<T>& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Null) {
            out.reset();
            return true;
        }
        T value = RecordFactory::MakeValue<T>();
        if (!Codec<T>::Read(json, value, context)) return false;
        out = std::move(value);
        return true;
    }
    static OrderedJson Write(const std::optional<T>& value) {
        return value ? Codec<T>::Write(*value) : OrderedJson(nullptr);
    }
    static std::string Name() { return Codec<T>::Name(); }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
    template <JsonView V>
    static bool Read(const V& json, std::shared_ptr<T>& out, ReadContext& context) {
        if (json.Kind() == JsonKind::Null) {
            out.reset();
            return true;
        }
        auto made = RecordFactory::MakeShared<T>();
        if (!Codec<T>::Read(json, *made, context)) return false;
        out = std::move(made);
        return true;
    }
    static OrderedJson Write(const std::shared_ptr<T>& value) {
        return value ? Codec<T>::Write(*value) : OrderedJson(nullptr);
    }
    static std::string Name() { return Codec<T>::Name(); }
};

template <class T>
struct Codec<std::vector<T>> {
    template <JsonView V>
    static bool Read(const V& json, std::vector<T>& out, ReadContext& context) {
        if (json.Kind() != JsonKind::Array) return context.Fail("expected an array" + Found(json));
        out.clear();
        out.reserve(json.Size());
        std::size_t i = 0;
        return json.Elements([&](const V& element) {
            // A list of records never holds a hole: the game walks these lists without checks.
            if (IsSharedPtr<T>::value && element.Kind() == JsonKind::Null) {
                context.Fail("null in an array of records");
                context.AtIndex(i);
                return false;
            }
            T& slot = out.emplace_back(RecordFactory::MakeValue<T>());
            if (!Codec<T>::Read(element, slot, context)) {
                context.AtIndex(i);
                return false;
            }
            ++i;
            return true;
        });
    }
    static OrderedJson Write(const std::vector<T>& values) {
        OrderedJson array = OrderedJson::array();
        auto& elements = array.get_ref<OrderedJson::array_t&>();
        elements.reserve(values.size());
        for (const T& value : values) elements.push_back(Codec<T>::Write(value));
        return array;
    }
    static std::string Name() { return Codec<T>::Name() + "[]"; }
};

template <Record T>
struct Codec<T> {
    template <JsonView V>
    static bool Read(const V& json, T& out, ReadContext& context) {
        if (json.Kind() != JsonKind::Object) return context.Fail("expected an object" + Found(json));
        if (!context.Enter()) return false;
        FieldReader<V> reader(json, FieldNames::Of<T>(), context, context.Depth());
        T::Fields(out, reader);
        context.Leave();
        return !reader.Failed();
    }
    static OrderedJson Write(const T& value) {
        OrderedJson object = OrderedJson::object();
        FieldWriter writer(object.get_ref<OrderedJson::object_t&>());
        T::Fields(value, writer);
        return object;
    }
    static std::string Name() {
        if constexpr (requires { T::FullName; }) {
            return std::string(T::FullName);
        } else {
            return "record";
        }
    }
};

inline bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace JsonDetail

// The full name of a value type as replies and logs name it: a record's full name, an array's element
// name followed by "[]", System.Int32 and the like for bare values.
template <class T>
std::string JsonTypeName() {
    return JsonDetail::Codec<T>::Name();
}

namespace JsonDetail {
template <class T, JsonView V>
JsonResult<T> ReadView(const V& json) {
    if (json.Kind() == JsonKind::Null) return {};
    try {
        ReadContext context;
        T value = RecordFactory::MakeValue<T>();
        if (!Codec<T>::Read(json, value, context)) {
            return JsonResult<T>::Failure(JsonRecordErrorKind, context.Message());
        }
        JsonResult<T> result;
        result.value = std::move(value);
        return result;
    } catch (const std::exception& error) {
        return JsonResult<T>::Failure(JsonRecordErrorKind, error.what());
    }
}

// `capacity`: the bytes allocated from text.data() on.
template <class T>
JsonResult<T> ReadText(std::string_view text, std::size_t capacity) {
    if (IsBlank(text)) return {};
    JsonTape tape;
    std::string refused;
    if (ParseJsonTape(text, capacity, tape, refused)) return ReadView<T>(TapeView(TapeValue(tape, 1)));
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& error) {
        return JsonResult<T>::Failure(JsonSyntaxErrorKind, error.what());
    }
    return ReadView<T>(TreeValue(json));
}
}  // namespace JsonDetail

// Reads an already parsed JSON value as T. null gives success with no value.
template <class T>
JsonResult<T> ReadJsonValue(const Json& json) {
    return JsonDetail::ReadView<T>(JsonDetail::TreeValue(json));
}

// Parses a body and reads it as T. An empty (or blank) body and the literal null give success with no
// value; text that is not JSON and JSON that does not fit T give an error. Never throws.
// simdjson parses; what it refuses (numbers beyond 64 bits among them) nlohmann-json parses again, so
// the verdict and the message are the same as ever.
template <class T>
JsonResult<T> ReadJson(std::string_view text) {
    return JsonDetail::ReadText<T>(text, text.size());
}

// The same for a body held in a std::string: one with JsonTextPadding bytes of spare capacity is parsed
// where it lies, without a copy (reply bodies are received so).
template <class T, class S>
    requires std::same_as<S, std::string>
JsonResult<T> ReadJson(const S& text) {
    return JsonDetail::ReadText<T>(text, text.capacity());
}

template <class T>
OrderedJson ToJson(const T& value) {
    return JsonDetail::Codec<T>::Write(value);
}

// The compact JSON text of a value: a record as an object, a GUID as a quoted string, a number as itself.
template <class T>
std::string WriteJson(const T& value) {
    return ToJson(value).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace VantrelLab::Nivorn
