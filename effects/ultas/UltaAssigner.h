#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/records/CharacterRecords.h"
#include "effects/ultas/UltaParameters.h"
#include "foundation/audio/AudioClipNames.h"

namespace Quornix::Effects::Ulta {

class UltaController;
class UltaMethodsAbstract;

// The table of the heroes' ultas: each hero's ulta logic, ulta weapon, ulta animation, start and
// duration sounds and the object held during the start; and the ulta parameters from the hero's record.
class UltaAssigner {
public:
    enum class UltaAnimation : std::uint8_t { Default = 0, Batman = 1, Vader = 2, Mouse = 3, Dowakin = 4, Cthulhu = 5, Mario = 6 };
    enum class PlayerPart : int { head = 0, rightHand = 1 };
    struct SpecialUltaObject {
        std::string objectName;
        PlayerPart instancePlace = PlayerPart::head;
        bool IsEmpty() const { return objectName.empty(); }
    };
    using UltaFactory = std::unique_ptr<UltaMethodsAbstract> (*)(UltaController&, UltaParameters);
    struct UltaData {
        UltaFactory usingLogic = nullptr;
        int usingWeapon = -1;
        UltaAnimation ultaAnimationValue = UltaAnimation::Default;
        AudioSystem::AudioClipNames ultaAudioClips;
        SpecialUltaObject ultaObject;
    };

    static constexpr const char* FOLDER_FOR_AUDIO = "Audio";
    static constexpr const char* ULTA_START_SOUND = "ultaStart";
    static constexpr const char* ULTA_DURATION_SOUND = "ultaDuration";

    // None without a row.
    static UltaFactory GetUltaByCharID(int id);
    static int GetUltaWeaponByType(int id);
    static float GetUltaAnimationByID(int id);
    static std::optional<AudioSystem::AudioClipNames> GetAudioForUlta(int id);
    static SpecialUltaObject GetPrepareUltaObject(int id);
    // None without a backend record for the hero.
    static std::optional<UltaParameters> GetUltaParametres(int id, int level);
    static UltaParameters TransformCharacterItemToUlta(
        const VantrelLab::Nivorn::Characters::CharacterItemModel& itemModel,
        const VantrelLab::Nivorn::Characters::CharacterLevelModel* levelModel);

private:
    static const UltaData* Row(int id);
};

}  // namespace Quornix::Effects::Ulta
