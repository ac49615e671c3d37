#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Versions {

// The version of one data set, keyed by the full name of the record type whose catalogue it describes
// (or "Root" for all data). The four numbers carry the version; the Version member is written for
// readers of the text form and ignored when read.
struct VersionDataModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Versions.VersionDataModel";
    static constexpr std::string_view RootKey = "Root";
    static constexpr VersionValue StartVersion = *VersionValue::Make(1, 0, 0, 0);

    Text Key;
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Build = 0;
    std::int32_t Revision = 0;
    DateTime LastChangeTime;

    VersionDataModel() = default;
    VersionDataModel(Text key, const VersionValue& version, const DateTime& lastChangeTime)
        : Key(std::move(key)), LastChangeTime(lastChangeTime) {
        SetVersion(version);
    }

    // The four numbers as a version; none when one of them is negative.
    std::optional<VersionValue> Version() const { return VersionValue::Make(Major, Minor, Build, Revision); }
    void SetVersion(const VersionValue& version) {
        Major = version.Major();
        Minor = version.Minor();
        Build = version.Build();
        Revision = version.Revision();
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Key);
        NIVORN_FIELD(Major);
        NIVORN_FIELD(Minor);
        NIVORN_FIELD(Build);
        NIVORN_FIELD(Revision);
        v.Computed("Version", [&] { return self.Version(); });
        NIVORN_FIELD(LastChangeTime);
    }
};

// Reply of the data-version route.
struct AllVersionsResponseData {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Versions.AllVersionsResponseData";

    std::optional<VersionValue> Root;
    RecordCollection<VersionDataModel> Models;

    AllVersionsResponseData() = default;
    // Root is the version of the first model keyed "Root", or the start version 1.0.0.0 without one.
    explicit AllVersionsResponseData(RecordList<VersionDataModel> models) : Models(std::move(models)) {
        const auto root = Find(VersionDataModel::RootKey);
        Root = root ? root->Version() : std::optional<VersionValue>(VersionDataModel::StartVersion);
    }

    // The version of the first model keyed by the full name; none when no model has that key.
    std::optional<VersionValue> GetVersion(std::string_view fullName) const {
        const auto model = Find(fullName);
        return model ? model->Version() : std::nullopt;
    }
    template <class T>
    std::optional<VersionValue> GetVersion() const {
        return GetVersion(T::FullName);
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Root);
        NIVORN_FIELD(Models);
    }

private:
    std::shared_ptr<VersionDataModel> Find(std::string_view key) const {
        if (!Models) return nullptr;
        for (const auto& model : *Models) {
            if (model && model->Key && *model->Key == key) return model;
        }
        return nullptr;
    }
};

}  // namespace VantrelLab::Nivorn::Versions
