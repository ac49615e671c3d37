// The headless client: one application, the start scene, a number of frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/ServiceConfig.h"

namespace {
using namespace Quornix::Engine;

// Marks the start scene's life in the event trace until the start-up pipeline takes its place.
class StartSceneMarker final : public Component {
protected:
    void Start() override { Log::Info("[Client] Start scene running"); }
};

// Service keys come from the environment, so they stay off command lines that other users can read.
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void LoadStoreCatalogue(const std::string& path) {
    std::ifstream in(path);
    if (!in.is_open()) {
        Log::Error("[Client] Store catalogue cannot be read: " + path);
        return;
    }
    nlohmann::json entries = nlohmann::json::parse(in, nullptr, false);
    if (entries.is_discarded())
        Log::Error("[Client] Store catalogue is not valid JSON: " + path);
    else
        Quornix::Services::InAppPurchasing::Current().LoadCatalogue(entries);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quornix headless client"};
    int frames = 600;
    double fps = 60;
    std::string dataFolder;
    bool realClock = false;
    cli.add_option("--frames", frames, "Frames to run before exiting")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", fps, "Frames per second of the frame loop")->check(CLI::PositiveNumber);
    cli.add_option("--data", dataFolder, "Data folder (preferences, downloads); a temporary one when empty");
    cli.add_flag("--real-clock", realClock, "Use the wall clock instead of a clock stepped with the frames");
    Quornix::Services::ServiceSettings services;
    std::string platformName = "Android";
    std::string storeCatalogue;
    cli.add_option("--platform", platformName, "Platform the client presents itself as")
        ->check(CLI::IsMember({"Android", "IPhonePlayer", "WindowsEditor", "WindowsPlayer", "OSXEditor",
                               "OSXPlayer", "LinuxPlayer"}));
    cli.add_option("--games-player-id", services.gameServicesAccount.playerId,
                   "Game-services player id; the sign-in succeeds when one is given");
    cli.add_option("--games-player-name", services.gameServicesAccount.displayName,
                   "Game-services display name");
    cli.add_option("--store-catalogue", storeCatalogue,
                   "JSON list of store products: [{\"id\", \"price\", \"priceText\", \"currency\"}]");
    CLI11_PARSE(cli, argc, argv);

    ApplicationSettings settings;
    settings.dataFolder = dataFolder;
    settings.realClock = realClock;
    Application app(settings);
    services.platform = *Quornix::Services::PlatformIdentity::Parse(platformName);
    services.gameServicesAccount.signInSucceeds = !services.gameServicesAccount.playerId.empty();
    services.analyticsApiKey = FromEnvironment("QUORNIX_ANALYTICS_KEY");
    services.mediationAppKey = FromEnvironment("QUORNIX_MEDIATION_APP_KEY");
    services.videoGameId = FromEnvironment("QUORNIX_VIDEO_GAME_ID");
    Quornix::Services::ServiceConfig::Current().Apply(services);
    if (!storeCatalogue.empty()) LoadStoreCatalogue(storeCatalogue);
    app.Scenes().Register(0, "Start",
                          [](Scene&) { GameObject::Create("Start")->AddComponent<StartSceneMarker>(); });
    app.Scenes().LoadScene(0);
    for (int i = 0; i < frames && !app.QuitRequested(); ++i) app.Step(1.0 / fps);
    Log::Info("[Client] Stopped after " + std::to_string(app.Time().frameCount) + " frames, " +
              std::to_string(app.Time().time) + " s of game time");
    return 0;
}
