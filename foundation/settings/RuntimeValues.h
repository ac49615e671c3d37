#pragma once
#include <string>
#include <string_view>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/LayerMask.h"

namespace Quornix::Foundation {

// The physics layer masks of the game's ray casts and overlap tests.
struct RuntimeLayers {
    Engine::LayerMask Terrain, Bittable, Player, UILayer, TerrainBittable, BittablePlayer,
        TerrainBittableVertical, TerrainBittableVerticalPlayer, TerrainVerticalWater, BittableVerticalPlayer;
    // A layer number, not a mask.
    int RespawnUI = 0;
    void Init();
};

// Texts looked up once in the localization table.
struct GeneralLocalization {
    static constexpr std::string_view NOT_ENOUGH_GOLD_KEY = "ui.general.notenoughgold";
    static constexpr std::string_view NOT_ENOUGH_GEMS_KEY = "ui.general.notenoughgems";
    static constexpr std::string_view RESTORE_OLD_PURCHASE = "ui.general.donateannouncement";
    std::string NotEnoughGold, NotEnoughGems, RestoreOldPurchase;
    void InitLocalization();
};

// The player's local settings. The setters store without forcing a save.
struct GameSettings {
    static constexpr std::string_view NoBloodModeKey = "NoBloodMode";
    static constexpr std::string_view ControlSensitivityKey = "ControlSensitivity";
    static constexpr std::string_view MusicVolumeKey = "MusicVolume";
    static constexpr std::string_view SoundsVolumeKey = "SoundsVolume";
    static constexpr float DefaultControlSensitivity = 0.5f;
    static constexpr float MinControlSensitivity = 0.1f;

    bool NoBloodMode = true;
    float ControlSensitivity = DefaultControlSensitivity;
    float MusicVolume = 0;
    float SoundsVolume = 0;

    void InitAllSettings();
    void SetNoBloodMode(bool value);
    // Keeps at least 0.1 in memory and stores the value given.
    void SetControlSensitivity(float value);
    void SetMusicVolume(float value);
    void SetSoundsVolume(float value);
};

// Start-up step 14: fills the layer masks, the cached texts and the local settings in one call.
class RuntimeValues : public GameStartStep {
public:
    RuntimeValues() { ResetState(); }

    static RuntimeLayers& Layers();
    static GeneralLocalization& GeneralTexts();
    static GameSettings& Settings();

    void ProcessStep() override;
    void ResetState() override { state = State::READY_TO_START; }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
