// The headless client: one application, the start scene, a number of frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {
using namespace Quornix::Engine;

// Marks the start scene's life in the event trace until the start-up pipeline takes its place.
class StartSceneMarker final : public Component {
protected:
    void Start() override { Log::Info("[Client] Start scene running"); }
};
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
    CLI11_PARSE(cli, argc, argv);

    ApplicationSettings settings;
    settings.dataFolder = dataFolder;
    settings.realClock = realClock;
    Application app(settings);
    app.Scenes().Register(0, "Start",
                          [](Scene&) { GameObject::Create("Start")->AddComponent<StartSceneMarker>(); });
    app.Scenes().LoadScene(0);
    for (int i = 0; i < frames && !app.QuitRequested(); ++i) app.Step(1.0 / fps);
    Log::Info("[Client] Stopped after " + std::to_string(app.Time().frameCount) + " frames, " +
              std::to_string(app.Time().time) + " s of game time");
    return 0;
}
