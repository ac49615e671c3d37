/*
 * Holds the advert data as plain records: the placements, a player's view counts for each, and the
 * rules for adverts after battles. Each record hands its members one by one to a visitor through a
 * static Fields template, so a single list describes the record to whatever visitor is passed. A
 * relation names its placement by id and can also carry the placement itself.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/records/Json.h"
#include "backend/records/Repository.h"

namespace VantrelLab::Nivorn::Advertising {

// One ad placement.
struct AdvertisingItemModel {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Advertising.AdvertisingItemModel";
    // The placement of the chest window's speed-up advert.
    static constexpr std::string_view ChestsPlacementName = "CHESTS";

    Guid Id;
    Text Name;
    std::int32_t PeriodAdsCount = 0;
    TimeSpan PauseBetweenAds;
    TimeSpan PauseBetweenPeriod;
    TimeSpan ClearPeriodInterval;

    // Self is deduced, so the same list can serve a const and a mutable record. A new member must
    // be added here too, or visitors will not see it.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Id);
        NIVORN_FIELD(Name);
        NIVORN_FIELD(PeriodAdsCount);
        NIVORN_FIELD(PauseBetweenAds);
        NIVORN_FIELD(PauseBetweenPeriod);
        NIVORN_FIELD(ClearPeriodInterval);
    }
};

// The player's views of one placement.
struct AdvertisingProfileRelation : ProfileProperty {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Advertising.AdvertisingProfileRelation";

    Guid AdvertisingId;
    // Null until filled, even when AdvertisingId is set, so check it before use.
    std::shared_ptr<AdvertisingItemModel> Advertising;
    std::int32_t TotalViewCount = 0;
    std::int32_t PeriodViewsCount = 0;
    // None is distinct from any real time: no view has been recorded here.
    std::optional<DateTime> LastViewTime;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        // The base members are visited first; without this call they would be missing from the
        // record.
        ProfileProperty::Fields(self, v);
        NIVORN_FIELD(AdvertisingId);
        NIVORN_FIELD(Advertising);
        NIVORN_FIELD(TotalViewCount);
        NIVORN_FIELD(PeriodViewsCount);
        NIVORN_FIELD(LastViewTime);
    }
};

// The rules for adverts after battles.
struct AdvertisingSettings {
    static constexpr std::string_view FullName = "VantrelLab.Nivorn.Advertising.AdvertisingSettings";

    // Off by default, so settings that were not filled in show no adverts.
    bool Show = false;
    std::int32_t StopShowAdvertisingAfterDonateForDays = 0;
    // Win counts after which an advert is shown, separated by commas.
    Text WinsPeriod;
    std::int32_t WinsCountAfterShow = 0;
    bool ShowWhenLosing = false;
    bool WaitClickButtonAfterShow = false;
    float DelayGoToMainScreen = 0;
    std::int32_t ShowAdvertisingAfterLevel = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        NIVORN_FIELD(Show);
        NIVORN_FIELD(StopShowAdvertisingAfterDonateForDays);
        NIVORN_FIELD(WinsPeriod);
        NIVORN_FIELD(WinsCountAfterShow);
        NIVORN_FIELD(ShowWhenLosing);
        NIVORN_FIELD(WaitClickButtonAfterShow);
        NIVORN_FIELD(DelayGoToMainScreen);
        NIVORN_FIELD(ShowAdvertisingAfterLevel);
    }
};

}  // namespace VantrelLab::Nivorn::Advertising
