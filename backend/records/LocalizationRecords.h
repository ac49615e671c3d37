/*
 * Holds one row of translated text and lists its fields for a visitor, which is passed through
 * Fields to reach them by name. A language is present in three places that must agree: the member,
 * the copy in Keyless and the list in Fields.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Localization {

// One text key with its texts in twelve languages.
struct LocalizationItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Localization.LocalizationItemModel";

    Guid Id;
    Text Key;
    Text Description;
    std::int32_t AddIncrement = 0;
    Text English;
    Text Russian;
    Text German;
    Text Spanish;
    Text Korean;
    Text French;
    Text Portuguese;
    Text Japanese;
    Text Italian;
    Text Chinese;
    Text Thai;
    Text Arabic;

    // A new row with the key and the texts only.
    LocalizationItemModel Keyless() const {
        // Despite the method's name the key is copied. Id, Description and AddIncrement are what
        // stay behind, so AddIncrement is 0 in the new row whatever it was here.
        LocalizationItemModel row;
        row.Key = Key;
        row.English = English;
        row.Russian = Russian;
        row.German = German;
        row.Spanish = Spanish;
        row.Korean = Korean;
        row.French = French;
        row.Portuguese = Portuguese;
        row.Japanese = Japanese;
        row.Italian = Italian;
        row.Chinese = Chinese;
        row.Thai = Thai;
        row.Arabic = Arabic;
        return row;
    }

    // Self is deduced from the argument, so the same list serves a const record being read and a
    // mutable one being filled.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Key);
        NIVORN_FIELD(Description);
        NIVORN_FIELD(AddIncrement);
        NIVORN_FIELD(English);
        NIVORN_FIELD(Russian);
        NIVORN_FIELD(German);
        NIVORN_FIELD(Spanish);
        NIVORN_FIELD(Korean);
        NIVORN_FIELD(French);
        NIVORN_FIELD(Portuguese);
        NIVORN_FIELD(Japanese);
        NIVORN_FIELD(Italian);
        NIVORN_FIELD(Chinese);
        NIVORN_FIELD(Thai);
        NIVORN_FIELD(Arabic);
    }
};

}  // namespace VantrelLab::Nivorn::Localization
