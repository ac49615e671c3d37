#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn {

// A record read by its type's full name, or an untyped JSON value when no record type has that name.
class RecordValue {
public:
    template <class T>
    static RecordValue Of(std::shared_ptr<T> record) {
        return RecordValue(T::FullName, std::move(record));
    }
    static RecordValue Untyped(Json value) {
        RecordValue result({}, nullptr);
        result.untyped = std::move(value);
        result.isUntyped = true;
        return result;
    }

    bool IsUntyped() const { return isUntyped; }
    // The record type's full name; empty for an untyped value.
    std::string_view TypeName() const { return typeName; }
    const Json& UntypedValue() const { return untyped; }

    template <class T>
    bool Is() const {
        return !isUntyped && typeName == T::FullName;
    }
    // The record when it is a T, else null.
    template <class T>
    std::shared_ptr<T> As() const {
        return Is<T>() ? std::static_pointer_cast<T>(record) : nullptr;
    }

private:
    RecordValue(std::string_view typeName, std::shared_ptr<void> record)
        : typeName(typeName), record(std::move(record)) {}

    std::string_view typeName;
    std::shared_ptr<void> record;
    Json untyped;
    bool isUntyped = false;
};

// One record type known by its full name.
struct RecordType {
    std::string_view fullName;
    JsonResult<RecordValue> (*read)(const Json& json);
    // The JSON of a value of this type; null for a value of another type.
    OrderedJson (*write)(const RecordValue& value);
};

// Every record type of the backend's record families, in no particular order.
std::span<const RecordType> AllRecordTypes();
// The record type of a full name; null for a name that no record type has.
const RecordType* FindRecordType(std::string_view fullName);

template <class T>
constexpr std::string_view FullNameOf() {
    return T::FullName;
}

// A payload carried as JSON text under the full name of its type (the rewards of offers, purchases and
// sign-in). A name of a record type gives that record; any other name an untyped value. An empty text
// gives success with no value; a missing (null) text and text that is not JSON give an error.
JsonResult<RecordValue> ReadPayload(const Text& typeName, const Text& json);

}  // namespace VantrelLab::Nivorn

namespace VantrelLab::Nivorn {

// A payload read as the caller's type, whatever name it was sent under.
template <class T>
JsonResult<std::shared_ptr<T>> ReadPayloadAs(const Text& json) {
    if (!json)
        return JsonResult<std::shared_ptr<T>>::Failure(JsonRecordErrorKind, "the payload text is null");
    return ReadJson<std::shared_ptr<T>>(*json);
}

}  // namespace VantrelLab::Nivorn
