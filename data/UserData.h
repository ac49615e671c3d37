#pragma once
#include "backend/records/AdvertisingRecords.h"
#include "data/DataTable.h"

namespace Quornix::Data {

// The signed-in player's data, for now the level the start-up reports (0 until a profile is loaded) and
// the player's ad views that the game-data load fetches.
struct UserData {
    int currentLevel = 0;
    DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> playerAdvertisingInfo;

    static UserData& Current();
    static int CurrentLevel() { return Current().currentLevel; }
    static DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> PlayerAdvertisingInfo() {
        return Current().playerAdvertisingInfo;
    }
    static void SetPlayerAdvertisingInfo(
        DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> v) {
        Current().playerAdvertisingInfo = std::move(v);
    }
};

}  // namespace Quornix::Data
