#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Json.h"

// The small settings records: nicknames, banned words, permissions and maintenance.

namespace VantrelLab::Nivorn::Nicks {

// One entry of the backend's pool of nicknames.
struct NickTemplateModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Nicks.NickTemplateModel";

    Guid Id;
    Text Name;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
    }
};

struct NicksSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Nicks.NicksSettings";

    // Gems for a nickname change after the first, free one.
    std::int32_t ChangeNickPrice = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(ChangeNickPrice);
    }
};

}  // namespace VantrelLab::Nivorn::Nicks

namespace VantrelLab::Nivorn::Censure {

struct CensureSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Censure.CensureSettings";

    // The banned words, separated by commas.
    Text Words;

    // Words with every space removed, split at every comma; empty pieces stay. No words give an empty
    // array. Written, never read.
    std::vector<std::string> WordsArray() const {
        std::vector<std::string> pieces;
        if (!Words) return pieces;
        std::string current;
        for (const char c : *Words) {
            if (c == ' ') continue;
            if (c == ',') {
                pieces.push_back(std::move(current));
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        pieces.push_back(std::move(current));
        return pieces;
    }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Words);
        v.Computed("WordsArray", [&] { return self.WordsArray(); });
    }
};

}  // namespace VantrelLab::Nivorn::Censure

namespace VantrelLab::Nivorn::Settings {

struct PermissionsSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Settings.PermissionsSettings";

    // The lowest app version the backend accepts, as a version text.
    Text AllowClientVersion;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(AllowClientVersion);
    }
};

}  // namespace VantrelLab::Nivorn::Settings

namespace VantrelLab::Nivorn::Announcement {

struct ServerMaintenanceTime {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Announcement.ServerMaintenanceTime";

    DateTime NextServerMaintenanceTime;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(NextServerMaintenanceTime);
    }
};

}  // namespace VantrelLab::Nivorn::Announcement
