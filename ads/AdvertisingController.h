#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace VantrelLab::Nivorn::Advertising {
struct AdvertisingSettings;
}

namespace Quornix::Ads {

// The server's advertising rules, loaded once at start-up with the player's advert-skip period (a
// while after a purchase in which no advert follows a won battle). One per application, on an object
// kept across scene loads.
class AdvertisingController : public Engine::Component {
public:
    static AdvertisingController* Instance();
    // The controller, made on a kept object when there is none yet.
    static AdvertisingController& Ensure();

    Engine::Event<> succsessCallBack;
    Engine::Event<> exceptionCallBack;
    // The backend says the player is in the advert-skip period.
    bool isDonatePeriodDone = false;

    // Starts loading the settings from the backend.
    void UpdateData();
    const VantrelLab::Nivorn::Advertising::AdvertisingSettings* Settings() const { return _adSettings.get(); }
    // Takes a settings record: parses its win counts and asks for the skip period (not waited for).
    void LoadData(const VantrelLab::Nivorn::Advertising::AdvertisingSettings& settings);

    // The queries below read false (0) until the settings are loaded.
    bool IsShow() const;
    bool ShowWhenLosing() const;
    float DelayToGoMainScreen() const;
    // The player's level, counted from 1, has reached the first level with adverts.
    bool CheckUserLevelForAds() const;
    // An advert follows the win that made `WinCount`: every win above the threshold, and the listed
    // counts below it.
    bool CheckWinsPeriod(int WinCount) const;
    const std::vector<int>& WinsPeriod() const { return _winsPeriod; }
    // The win counts of a comma-separated text; pieces that are not 32-bit integers are logged and
    // skipped, and an empty text gives [2].
    static std::vector<int> ParseWinsPeriod(std::string_view text);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine LoadSettingsData();
    Engine::Routine CheckDonatePeriod();

    std::shared_ptr<VantrelLab::Nivorn::Advertising::AdvertisingSettings> _adSettings;
    std::vector<int> _winsPeriod;
};

}  // namespace Quornix::Ads
