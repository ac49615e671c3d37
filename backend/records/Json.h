#pragma once
#include <charconv>
#include <cmath>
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

// Failure state of one read: the first error and the member path to it, gathered while unwinding.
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
};

inline std::string Found(const Json& json) {
    return std::string(", found ") + json.type_name();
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

class FieldReader;

template <class T>
concept Record = std::is_class_v<T> && requires(T& record, FieldReader& reader) {
    T::Fields(record, reader);
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

class FieldReader {
public:
    FieldReader(const Json::object_t& object, ReadContext& context) : object(object), context(context) {}

    template <class F>
    void Field(std::string_view name, F& field) {
        if (failed) return;
        const Json* member = Find(name);
        if (member == nullptr) return;
        if (!Codec<F>::Read(*member, field, context)) {
            context.AtMember(name);
            failed = true;
        }
    }
    // Computed values are written only.
    template <class Compute>
    void Computed(std::string_view, Compute&&) {}

    bool Failed() const { return failed; }

private:
    const Json* Find(std::string_view name) const {
        if (const auto exact = object.find(name); exact != object.end()) return &exact->second;
        const Json* match = nullptr;
        for (const auto& [key, value] : object) {
            if (EqualsIgnoreCase(key, name)) match = &value;
        }
        return match;
    }

    const Json::object_t& object;
    ReadContext& context;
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
    static bool Read(const Json& json, bool& out, ReadContext& context) {
        if (const auto* value = json.get_ptr<const Json::boolean_t*>()) {
            out = *value;
            return true;
        }
        return context.Fail("expected true or false" + Found(json));
    }
    static OrderedJson Write(bool value) { return value; }
    static std::string Name() { return "System.Boolean"; }
};

template <>
struct Codec<std::int32_t> {
    static bool Read(const Json& json, std::int32_t& out, ReadContext& context) {
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        if (const auto* value = json.get_ptr<const Json::number_unsigned_t*>()) {
            if (*value > static_cast<Json::number_unsigned_t>(highest)) return OutOfRange(json, context);
            out = static_cast<std::int32_t>(*value);
            return true;
        }
        if (const auto* value = json.get_ptr<const Json::number_integer_t*>()) {
            if (*value < lowest || *value > highest) return OutOfRange(json, context);
            out = static_cast<std::int32_t>(*value);
            return true;
        }
        if (json.is_number()) return context.Fail("expected a whole number, found " + json.dump());
        return context.Fail("expected a whole number" + Found(json));
    }
    static OrderedJson Write(std::int32_t value) { return value; }
    static std::string Name() { return "System.Int32"; }

private:
    static bool OutOfRange(const Json& json, ReadContext& context) {
        return context.Fail("the number " + json.dump() + " is outside the 32-bit range");
    }
};

template <>
struct Codec<float> {
    static bool Read(const Json& json, float& out, ReadContext& context) {
        if (!json.is_number()) return context.Fail("expected a number" + Found(json));
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            return context.Fail("the number " + json.dump() + " is outside the 32-bit floating-point range");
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
    static bool Read(const Json& json, std::string& out, ReadContext& context) {
        if (const auto* value = json.get_ptr<const Json::string_t*>()) {
            out = *value;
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
    static bool Read(const Json& json, T& out, ReadContext& context, std::string_view what) {
        const auto* text = json.get_ptr<const Json::string_t*>();
        if (text == nullptr) return context.Fail("expected " + std::string(what) + Found(json));
        auto parsed = Parse{}(*text);
        if (!parsed) return context.Fail("'" + *text + "' is not " + std::string(what));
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
    static bool Read(const Json& json, Guid& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "a GUID in the 8-4-4-4-12 form");
    }
    static std::string Name() { return "System.Guid"; }
};

template <>
struct Codec<DateTime> : TextFormCodec<DateTime, ParseDateTime, FormatText> {
    static bool Read(const Json& json, DateTime& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "an ISO 8601 date and time");
    }
    static std::string Name() { return "System.DateTime"; }
};

template <>
struct Codec<TimeSpan> : TextFormCodec<TimeSpan, ParseTimeSpan, FormatText> {
    static bool Read(const Json& json, TimeSpan& out, ReadContext& context) {
        return TextFormCodec::Read(json, out, context, "a duration [-][d.]hh:mm:ss[.fffffff]");
    }
    static std::string Name() { return "System.TimeSpan"; }
};

// Written as its text "1.2.3.4"; read from that text (two to four parts) or from an object with the
// members Major, Minor, Build and Revision.
template <>
struct Codec<VersionValue> {
    static bool Read(const Json& json, VersionValue& out, ReadContext& context) {
        if (const auto* text = json.get_ptr<const Json::string_t*>()) {
            const auto parsed = VersionValue::Parse(*text);
            if (!parsed) return context.Fail("'" + *text + "' is not a version");
            out = *parsed;
            return true;
        }
        const auto* object = json.get_ptr<const Json::object_t*>();
        if (object == nullptr) return context.Fail("expected a version" + Found(json));
        std::int32_t parts[4] = {0, 0, 0, 0};
        FieldReader reader(*object, context);
        reader.Field("Major", parts[0]);
        reader.Field("Minor", parts[1]);
        reader.Field("Build", parts[2]);
        reader.Field("Revision", parts[3]);
        if (reader.Failed()) return false;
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
    static bool Read(const Json& json, Json& out, ReadContext&) {
        out = json;
        return true;
    }
    static OrderedJson Write(const Json& value) {
        return OrderedJson::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    static std::string Name() { return "System.Object"; }
};

template <DescribedEnum E>
struct Codec<E> {
    static bool Read(const Json& json, E& out, ReadContext& context) {
        if (const auto* name = json.get_ptr<const Json::string_t*>()) {
            const auto value = EnumFromName<E>(*name);
            if (!value) return context.Fail("'" + *name + "' is not a name of " + Name());
            out = *value;
            return true;
        }
        if (!json.is_number_integer())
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
    static bool Read(const Json& json, std::optional<T>& out, ReadContext& context) {
        if (json.is_null()) {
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
    static bool Read(const Json& json, std::shared_ptr<T>& out, ReadContext& context) {
        if (json.is_null()) {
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
    static bool Read(const Json& json, std::vector<T>& out, ReadContext& context) {
        const auto* array = json.get_ptr<const Json::array_t*>();
        if (array == nullptr) return context.Fail("expected an array" + Found(json));
        out.clear();
        out.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            const Json& element = (*array)[i];
            // A list of records never holds a hole: the game walks these lists without checks.
            if (IsSharedPtr<T>::value && element.is_null()) {
                context.Fail("null in an array of records");
                context.AtIndex(i);
                return false;
            }
            T& slot = out.emplace_back(RecordFactory::MakeValue<T>());
            if (!Codec<T>::Read(element, slot, context)) {
                context.AtIndex(i);
                return false;
            }
        }
        return true;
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
    static bool Read(const Json& json, T& out, ReadContext& context) {
        const auto* object = json.get_ptr<const Json::object_t*>();
        if (object == nullptr) return context.Fail("expected an object" + Found(json));
        if (!context.Enter()) return false;
        FieldReader reader(*object, context);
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

// Reads an already parsed JSON value as T. null gives success with no value.
template <class T>
JsonResult<T> ReadJsonValue(const Json& json) {
    if (json.is_null()) return {};
    try {
        JsonDetail::ReadContext context;
        T value = JsonDetail::RecordFactory::MakeValue<T>();
        if (!JsonDetail::Codec<T>::Read(json, value, context)) {
            return JsonResult<T>::Failure(JsonRecordErrorKind, context.Message());
        }
        JsonResult<T> result;
        result.value = std::move(value);
        return result;
    } catch (const std::exception& error) {
        return JsonResult<T>::Failure(JsonRecordErrorKind, error.what());
    }
}

// Parses a body and reads it as T. An empty (or blank) body and the literal null give success with no
// value; text that is not JSON and JSON that does not fit T give an error. Never throws.
template <class T>
JsonResult<T> ReadJson(std::string_view text) {
    if (JsonDetail::IsBlank(text)) return {};
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& error) {
        return JsonResult<T>::Failure(JsonSyntaxErrorKind, error.what());
    }
    return ReadJsonValue<T>(json);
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
