#pragma once
#include <string_view>

namespace Quornix::Education {

enum class EducationProgressTypeEnum { Escort = 0 };

// Where the battle tutorial's progress is kept: the index of the last completed stage, and 10000 with the
// game-start mark once the whole tutorial is done. Nothing in the client reads them back.
struct EducationProgress {
    static constexpr std::string_view _escortProgress = "escort_education";
    static constexpr std::string_view GameStartKey = "GameTutorial_GameStart";
    static constexpr int FullComplete = 10000;

    static void EducationStageComplete(EducationProgressTypeEnum type, int stage);
    static void EducationFullComplete(EducationProgressTypeEnum type);
};

}  // namespace Quornix::Education
