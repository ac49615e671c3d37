#pragma once

namespace Quornix::Data {

// The signed-in player's data, for now only the level the start-up reports (0 until a profile is loaded).
struct UserData {
    int currentLevel = 0;

    static UserData& Current();
    static int CurrentLevel() { return Current().currentLevel; }
};

}  // namespace Quornix::Data
