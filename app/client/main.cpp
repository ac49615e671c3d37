// The headless client: one application, the start scene and the frame loop, with a readable trace of what
// the player would see.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "app/game/HeadlessPlayer.h"
#include "app/game/SceneSetup.h"
#include "app/localbackend/LocalBackend.h"
#include "backend/client/LogMask.h"
#include "battle/UIRootGame.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/TypeName.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/TermsWindow.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkSettings.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/ServiceConfig.h"
#include "platform/ui/Label.h"
#include "store/purchases/Purchaser.h"

namespace {
using namespace Quornix::Engine;
using Quornix::Foundation::StartupSettings;

constexpr const char* kDescription = R"(Quornix headless client.

Starts one client with the start scene and runs its frame loop: the fifteen start-up steps (game-services
sign-in, backend set-up and check, profile, ban and version checks, game data, analytics, purchases, texts,
ads, terms, runtime values) and then the main menu, where the headless player presses the battle button
and plays its hero with the bots' brain through the joystick and touch pad. Nothing is drawn; the trace on standard output says
what the player would see:
  [Start] Step N/15 <object> ... started / succeeded / failed   the start-up pipeline
  [Start] Connection lost / Connection back                     the no-internet overlay
  [Trace] Window shown / hidden: <window> "<text>"              windows and dialogs
  [Trace] Window shown / hidden: RespawnWindow, RespawnCountdown, EndGameLogo "Victory"|"Defeat" [text],
          Statistics <ally rows> : <enemy rows>                  the battle interface
  [Trace] Scene loaded: <index> <name>                          scene changes
  [Trace] Joined: <id> team <n> / Kill: <id> killed <id> / Died: <id>   the battle's fighters
  [Player] Accepts the terms / Presses the battle button / Takes hero <id>   the headless player
With no backend at the address, step 3 shows the server dialog ("ui.ServiceInfo") and the client waits
there until the run ends; the dialog's yes button would quit.

Settings come from --settings FILE (JSON: {"backend", "data", "probeHost", "frames", "fps", "fast",
"termsPages": {"TERMS_OF_USE_ENG", "TERMS_OF_USE_RUS", "PRIVACY_POLICY_ENG", "PRIVACY_POLICY_KOREAN"}}) and
from the options below, which win over the file.)";

// Service keys come from the environment, so they stay off command lines that other users can read.
std::string FromEnvironment(const char* name) {
    // getenv gives null for an unset variable, and building a std::string from null is undefined,
    // hence the test. Callers can't tell an unset key from an empty one: both come back as "".
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An unreadable file and invalid JSON both end as nullopt with a logged error; what only names the
// file's role in that message. The shape isn't looked at here: a bare number passes as well as a
// list.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const char* what) {
    const auto text = ReadWholeFile(path);
    if (!text) {
        Log::Error(std::string("[Client] ") + what + " cannot be read: " + path);
        return std::nullopt;
    }
    // The false turns off parse exceptions: broken text gives a discarded value instead, which the
    // next test catches.
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        Log::Error(std::string("[Client] ") + what + " is not valid JSON: " + path);
        return std::nullopt;
    }
    return value;
}

void LoadStoreCatalogue(const std::string& path) {
    if (auto entries = ReadJsonFile(path, "Store catalogue"))
        Quornix::Services::InAppPurchasing::Current().LoadCatalogue(*entries);
}

// Without a catalogue the local store sells every product at one price, so purchases can initialise.
void LoadLocalCatalogue() {
    // The number 0.99 and the text "$0.99" are separate fields and must agree; the
    // --store-catalogue help names the same price. The ids come from Purchaser's own list, so a
    // product added there gets its entry here with no further change.
    std::vector<Quornix::Services::StoreCatalogueEntry> entries;
    for (std::string_view id : Quornix::Store::Purchaser::kProductIds)
        entries.push_back({std::string(id), 0.99, "$0.99", "USD", std::string(id), "", true});
    Quornix::Services::InAppPurchasing::Current().SetCatalogue(std::move(entries));
}

// The settings file: every field optional; a field of the wrong type is an error and leaves the default.
struct FileSettings {
    // An empty optional means the key was absent, which main must tell apart from a value that
    // equals the default: "fast": false is a setting, a missing "fast" is not.
    std::optional<std::string> backend, data, probeHost;
    std::optional<int> frames;
    std::optional<double> fps;
    std::optional<bool> fast;
    // The terms window's pages by their field names.
    std::optional<std::map<std::string, std::string>> termsPages;
};

// T comes from the optional passed in, so the field's declared type in FileSettings is also the
// type check. ok is only ever set to false, so a later good field can't hide an earlier bad one,
// and a single run reports the wrong fields together.
template <class T>
void ReadField(const nlohmann::json& json, const char* key, std::optional<T>& out, bool& ok) {
    if (!json.contains(key)) return;
    try {
        out = json.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        std::fprintf(stderr, "Settings file: \"%s\" has the wrong type\n", key);
        ok = false;
    }
}

bool ReadSettingsFile(const std::string& path, FileSettings& out) {
    const auto text = ReadWholeFile(path);
    if (!text) {
        std::fprintf(stderr, "Settings file cannot be read: %s\n", path.c_str());
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        std::fprintf(stderr, "Settings file is not a JSON object: %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    ReadField(json, "backend", out.backend, ok);
    ReadField(json, "data", out.data, ok);
    ReadField(json, "probeHost", out.probeHost, ok);
    ReadField(json, "frames", out.frames, ok);
    ReadField(json, "fps", out.fps, ok);
    ReadField(json, "fast", out.fast, ok);
    ReadField(json, "termsPages", out.termsPages, ok);
    // Set is tried on a throwaway Pages just to learn whether the name exists; the real pages are
    // filled later, once per client, in main. An unknown name therefore stops the run here, and
    // main can ignore Set's result there.
    if (out.termsPages)
        for (const auto& [name, address] : *out.termsPages)
            if (!Quornix::Menu::TermsWindow::Pages{}.Set(name, address)) {
                std::fprintf(stderr, "Settings file: \"termsPages\" has no page \"%s\"\n", name.c_str());
                ok = false;
            }
    return ok;
}

// Prints the windows (the battle interface's among them) as they come and go, and the scenes as they load.
class Trace {
public:
    // The frame-end hook captures this, so a Trace must keep its address: LocalClient holds it by
    // unique_ptr and can be moved into the vector freely. It must also outlive the last Step,
    // which is why main resets it only after the loop.
    explicit Trace(Application& app) {
        sceneLoaded = app.Scenes().SceneLoaded().Connect([](Scene& scene, LoadSceneMode) {
            Log::Info("[Trace] Scene loaded: " + std::to_string(scene.BuildIndex()) + " " + scene.Name());
        });
        app.AddHook(Application::Phase::FrameEnd, [this] { Windows(); });
    }

private:
    // The text is both the printed name and the window's identity in Windows(). A dialog whose
    // header changes while it is open is therefore traced as one window hidden and another shown.
    static std::string Describe(Quornix::Foundation::BaseWindow* window) {
        std::string text = Quornix::Foundation::TypeName(std::type_index(typeid(*window)));
        if (auto* confirm = dynamic_cast<Quornix::Foundation::ConfirmWindow*>(window)) {
            if (auto* header = confirm->_header.Get()) text += " \"" + header->text + "\"";
            if (auto* yes = confirm->_yesButtonText.Get()) text += " [" + yes->text + "]";
        }
        return text;
    }

    // Compares this frame's texts with the last frame's and logs the difference. With A and B
    // shown before and B and C now, it prints "hidden: A" and then "shown: C". A window that opens
    // and closes within one frame leaves no line, and two with the same text count as one until
    // both are gone.
    void Windows() {
        std::vector<std::string> now;
        if (auto* manager = Quornix::Foundation::WindowManager::Instance())
            for (auto* window : manager->ShownWindows()) now.push_back(Describe(window));
        if (auto* battle = Quornix::Battle::UIRootGame::Instance())
            for (auto& part : battle->ShownBattleWindows()) now.push_back(std::move(part));
        for (const auto& w : shown)
            if (std::find(now.begin(), now.end(), w) == now.end()) Log::Info("[Trace] Window hidden: " + w);
        for (const auto& w : now)
            if (std::find(shown.begin(), shown.end(), w) == shown.end())
                Log::Info("[Trace] Window shown: " + w);
        shown = std::move(now);
    }

    std::vector<std::string> shown;
    Connection sceneLoaded;
};
struct RelayEndpoint {
    std::string host;
    std::uint16_t port = 0;
};

// "HOST:PORT", the port from 1 to 65535; none when malformed.
std::optional<RelayEndpoint> ParseRelayEndpoint(const std::string& text) {
    // The last colon splits the text, so a host may hold colons itself: "::1:5055" gives host
    // "::1" and port 5055. The two other tests turn down an empty host (":5055") and an empty port
    // ("host:").
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    const std::string digits = text.substr(colon + 1);
    // Checked by hand because stol would also take leading spaces, a sign or trailing letters, and
    // would throw on too many digits. With at most five, "99999" gets through to the range check
    // below and fails there.
    if (digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long port = std::stol(digits);
    if (port < 1 || port > 65535) return std::nullopt;
    return RelayEndpoint{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

// One client application of this process with its trace and its player.
struct LocalClient {
    // Members are destroyed in reverse order, player first and app last, so the two that were
    // built on the application never outlive it; keep app at the top.
    std::unique_ptr<Application> app;
    std::unique_ptr<Trace> trace;
    std::unique_ptr<Quornix::Game::HeadlessPlayer> player;
};
}  // namespace

// Enough for the headless player's whole battle on the wall clock (about four minutes at 60 frames a
// second): start-up, terms, menu, matchmaking with bots, the three-minute round, the result and the menu.
constexpr int kWholeBattleFrames = 15000;

// Options and the settings file are merged first, then each client is built and its start scene
// asked for, then the frame loop steps the clients in turn, and last they are taken down. Exit
// codes are 2 for bad settings or relay text, 1 when the embedded backend doesn't start and 0
// after a run; CLI11 supplies its own for command-line errors and --help.
int main(int argc, char** argv) {
    CLI::App cli{kDescription};
    int frames = kWholeBattleFrames;
    double fps = 60;
    bool fast = false;
    std::string dataFolder;
    bool realClock = false;
    std::string backend;
    std::string probeHost;
    std::string settingsFile;
    cli.add_option("--settings", settingsFile, "JSON settings file; the options below win over it");
    cli.add_option("--frames", frames,
                   "Frames to run before exiting (default 15000: one whole battle and back to the menu)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", fps, "Frames per second of the frame loop (default 60)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--fast", fast, "Run the frames as fast as possible instead of on the wall clock");
    cli.add_option("--backend", backend,
                   "Backend base address; without one the local backend runs inside the client on a free "
                   "loopback port");
    cli.add_option("--probe-host", probeHost,
                   "Host name the connectivity watchdog resolves (default: the backend address's host)");
    cli.add_option("--data", dataFolder, "Data folder (preferences, downloads); a temporary one when empty");
    cli.add_flag("--real-clock", realClock,
                 "Use the wall clock for dates instead of a clock stepped with the frames");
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
                   "JSON list of store products: [{\"id\", \"price\", \"priceText\", \"currency\"}]; "
                   "without it every product sells at 0.99 USD");
    std::string mode = "escort";
    int clients = 1;
    std::uint64_t seed = 12345;
    bool watch = false;
    cli.add_option("--mode", mode,
                   "What the headless player plays (default escort): the battle button's escort round, its "
                   "first tutorial taken as played; or tutorial: a new profile's first tutorial (the guide, "
                   "the tutorial battle and its chest), then the escort round")
        ->check(CLI::IsMember({"escort", "tutorial"}));
    cli.add_option("--clients", clients, "Local clients in this process, meeting on one relay (default 1)")
        ->check(CLI::Range(1, 6));
    cli.add_option("--seed", seed, "Seed of every client's random source (client i gets seed x 1000 + i)");
    cli.add_flag("--watch", watch, "No headless player: the client only starts and waits in the main menu");
    std::string relayAddress;
    cli.add_option("--relay", relayAddress,
                   "HOST:PORT of a relay executable (quornix-relay) to meet clients of other processes on; "
                   "without it the clients of this process meet on a relay of their own");
    double speed = 1;
    cli.add_option("--speed", speed,
                   "Game seconds per wall-clock second of the frame loop (default 1; --fast ignores it), so "
                   "that clients of several processes keep one pace")
        ->check(CLI::PositiveNumber);
    std::string gameData;
    cli.add_option("--gamedata", gameData,
                   "Game data folder of the local backend inside the client (default assets/gamedata)");
    cli.footer(
        "Service keys: QUORNIX_ANALYTICS_KEY, QUORNIX_MEDIATION_APP_KEY, QUORNIX_VIDEO_GAME_ID, "
        "QUORNIX_STORE_SIGNING_KEY.");
    CLI11_PARSE(cli, argc, argv);

    FileSettings file;
    if (!settingsFile.empty() && !ReadSettingsFile(settingsFile, file)) return 2;
    // count tells whether the option was typed, which comparing with the default could not:
    // --frames 15000 still beats "frames": 600 in the file. This has to follow CLI11_PARSE.
    if (!cli.count("--frames") && file.frames) frames = *file.frames;
    if (!cli.count("--fps") && file.fps) fps = *file.fps;
    if (!cli.count("--fast") && file.fast) fast = *file.fast;
    if (!cli.count("--backend") && file.backend) backend = *file.backend;
    if (!cli.count("--probe-host") && file.probeHost) probeHost = *file.probeHost;
    if (!cli.count("--data") && file.data) dataFolder = *file.data;
    // The option validators never see values from the file, so the limits are checked again on the
    // merged result. fps is a divisor below, and !(fps > 0) also turns down NaN.
    if (frames < 0 || !(fps > 0)) {
        std::fprintf(stderr, "frames must be at least 0 and fps above 0\n");
        return 2;
    }
    std::optional<RelayEndpoint> remoteRelay;
    if (!relayAddress.empty()) {
        remoteRelay = ParseRelayEndpoint(relayAddress);
        if (!remoteRelay) {
            std::fprintf(stderr, "--relay wants HOST:PORT with a port from 1 to 65535: %s\n",
                         relayAddress.c_str());
            return 2;
        }
    }

    // Outlives the applications, so requests still in flight at the end find it answering.
    std::unique_ptr<Quornix::LocalBackend::LocalBackend> embeddedBackend;
    // Every local client meets the others on one relay in this process.
    auto relay = std::make_shared<Quornix::Net::InProcessNetwork>();
    std::vector<LocalClient> locals;
    for (int i = 0; i < clients; ++i) {
        ApplicationSettings settings;
        settings.modules = Quornix::Game::SceneSetup::EngineModules();
        // Client 0 uses the folder itself and the others a subfolder, such as "data/client1", so
        // their preferences and downloads don't mix. Without a folder the setting keeps its
        // default.
        if (!dataFolder.empty())
            settings.dataFolder = i == 0 ? dataFolder : dataFolder + "/client" + std::to_string(i);
        settings.realClock = realClock;
        settings.name = clients == 1 ? std::string("Quornix") : "Quornix" + std::to_string(i);
        // Client 2 with the default seed gets 12345 x 1000 + 2 = 12345002. With at most six
        // clients the index stays below 1000, so neighbouring seeds never share a client seed.
        settings.randomSeed = seed * 1000 + static_cast<std::uint64_t>(i);
        LocalClient local;
        local.app = std::make_unique<Application>(settings);
        Application& app = *local.app;
        // The Current() calls below name no application, so they are made while this client's
        // scope is open. It closes at the end of the iteration, and the take-down at the end opens
        // a new one.
        Application::Scope scope(app);
        // True for the first client at most: the start below fills backend, so later clients skip
        // this block and share the one embedded backend. Its data then lies in client 0's folder.
        if (backend.empty()) {
            // No address given: the local backend runs inside this process on a free loopback port.
            Quornix::LocalBackend::LocalBackendOptions options;
            options.dataDir = app.Settings().dataFolder;
            if (!gameData.empty()) options.gameDataDir = gameData;
            options.log = [](std::string_view line) { Log::Info("[Backend] " + std::string(line)); };
            options.purchaseSigningKey = FromEnvironment("QUORNIX_STORE_SIGNING_KEY");
            std::string error;
            embeddedBackend = Quornix::LocalBackend::LocalBackend::Start(options, &error);
            if (!embeddedBackend) {
                Log::Error("[Client] The embedded backend did not start: " + error);
                return 1;
            }
            backend = embeddedBackend->BaseUrl();
            Log::Info("[Client] Embedded backend at " + backend);
        }
        // A fresh copy for each client, because services is shared by all iterations: with id "p"
        // the clients get "p", "p-1" and "p-2", where appending to the shared one would make
        // "p-1-2".
        Quornix::Services::ServiceSettings own = services;
        if (i > 0 && !own.gameServicesAccount.playerId.empty())
            own.gameServicesAccount.playerId += "-" + std::to_string(i);
        // Parse's result is dereferenced untested; that holds because --platform accepts only the
        // names in its IsMember list, so a name added there must be one Parse knows.
        own.platform = *Quornix::Services::PlatformIdentity::Parse(platformName);
        own.gameServicesAccount.signInSucceeds = !own.gameServicesAccount.playerId.empty();
        own.analyticsApiKey = FromEnvironment("QUORNIX_ANALYTICS_KEY");
        own.mediationAppKey = FromEnvironment("QUORNIX_MEDIATION_APP_KEY");
        own.videoGameId = FromEnvironment("QUORNIX_VIDEO_GAME_ID");
        own.storeSigningKey = FromEnvironment("QUORNIX_STORE_SIGNING_KEY");
        Quornix::Services::ServiceConfig::Current().Apply(own);
        if (storeCatalogue.empty())
            LoadLocalCatalogue();
        else
            LoadStoreCatalogue(storeCatalogue);
        if (file.termsPages)
            for (const auto& [name, address] : *file.termsPages)
                Quornix::Menu::TermsWindow::Pages::Current().Set(name, address);
        StartupSettings& startup = StartupSettings::Current();
        if (!backend.empty()) startup.backendAddress = backend;
        startup.probeHost = probeHost;
        if (embeddedBackend) startup.CheckInternetThroughWatchdogHost();
        Log::Info("[Client] Backend " + VantrelLab::Nivorn::Client::LogMask::Address(startup.backendAddress) +
                  ", watchdog host " + startup.WatchdogHost());
        Quornix::Net::NetworkSettings& net = Quornix::Net::Network::Of(app).GetClient().Settings();
        // Without --relay the clients all get the same relay pointer, which is how they meet each
        // other in this process. With it that pointer isn't handed over, and host and port are
        // used instead.
        if (remoteRelay) {
            net.serverAddress = remoteRelay->host;
            net.serverPort = remoteRelay->port;
        } else {
            net.inProcess = relay;
        }
        Quornix::Game::SceneSetup::Register(app);
        // Made before LoadScene, so the start scene's own load is traced as well. With --watch the
        // player stays null, and the reset() on it at the end does nothing.
        local.trace = std::make_unique<Trace>(app);
        if (!watch)
            local.player = std::make_unique<Quornix::Game::HeadlessPlayer>(
                app, Quornix::Game::HeadlessPlayer::Options{mode == "tutorial"});
        app.Scenes().LoadScene(Quornix::Game::SceneSetup::kStartScene);
        locals.push_back(std::move(local));
    }

    using Clock = std::chrono::steady_clock;
    // On the wall clock a frame comes every 1 / (fps x speed) s and steps the game by the time gone by x
    // speed, so the game keeps its pace when a frame takes longer.
    const auto framePeriod = std::chrono::duration<double>(1.0 / (fps * speed));
    auto last = Clock::now();
    auto next = last;
    auto anyQuit = [&] {
        return std::any_of(locals.begin(), locals.end(),
                           [](const LocalClient& l) { return l.app->QuitRequested(); });
    };
    for (int i = 0; i < frames && !anyQuit(); ++i) {
        if (fast) {
            for (auto& local : locals) {
                // Game time outruns the wall clock here: a host lookup under way is waited for (at most its
                // bound), or the watchdog would take a quick lookup for a lost connection.
                Application& app = *local.app;
                // A new deadline for each client and frame, so a lookup that never ends costs at
                // most this bound per step and can't hang the run.
                const auto bound = Clock::now() + app.Settings().hostLookupBound;
                while (app.Services().LookupsUnderWay() > 0 && Clock::now() < bound)
                    std::this_thread::yield();
                app.Step(1.0 / fps);
            }
            continue;
        }
        // The target moves on from the last target, not from now, so small oversleeps don't add
        // up. After a slow frame the targets lie in the past and sleep_until returns at once until
        // the loop has caught up. At fps 60 and speed 2 the period is 1/120 s, and a frame on time
        // steps 2 x 1/120 = 1/60 s of game time.
        next += std::chrono::duration_cast<Clock::duration>(framePeriod);
        std::this_thread::sleep_until(next);
        // The time is taken once, before the clients are stepped, so they all advance by the same
        // amount.
        const auto now = Clock::now();
        for (auto& local : locals) local.app->Step(speed * std::chrono::duration<double>(now - last).count());
        last = now;
    }
    for (auto& local : locals)
        Log::Info("[Client] Stopped after " + std::to_string(local.app->Time().frameCount) + " frames, " +
                  std::to_string(local.app->Time().time) + " s of game time");
    // The players and traces go before their applications.
    for (auto& local : locals) {
        Application::Scope scope(*local.app);
        local.player.reset();
        local.trace.reset();
    }
    return 0;
}
