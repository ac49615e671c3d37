#pragma once
#include "backend/records/AdvertisingRecords.h"
#include "data/DataTable.h"
#include "platform/engine/Application.h"

namespace Quornix::Data {

// The signed-in player's data. So far only the ad views that the start-up load fetches; the profile
// controllers join it with the sign-in work.
class UserData {
public:
    static DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> PlayerAdvertisingInfo() {
        return Engine::AppStatic<State>::Get().playerAdvertisingInfo;
    }
    static void SetPlayerAdvertisingInfo(
        DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> v) {
        Engine::AppStatic<State>::Get().playerAdvertisingInfo = std::move(v);
    }

private:
    struct State {
        DataTable<VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation> playerAdvertisingInfo;
    };
};

}  // namespace Quornix::Data
