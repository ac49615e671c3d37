#pragma once
#include "backend/records/AdvertisingRecords.h"
#include "data/DataTable.h"
#include "platform/engine/Application.h"

namespace Quornix::Data {

// The signed-in player's data. So far the ad views that the start-up load fetches and the account
// level (0 until a profile is loaded); the profile controllers join it with the sign-in work.
struct UserData {
    int currentLevel = 0;
    DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> playerAdvertisingInfo;

    static UserData& Current();
    static int CurrentLevel() { return Current().currentLevel; }

    static DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> PlayerAdvertisingInfo() {
        return Current().playerAdvertisingInfo;
    }
    static void SetPlayerAdvertisingInfo(DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> v) {
        Current().playerAdvertisingInfo = std::move(v);
    }
};

}  // namespace Quornix::Data
