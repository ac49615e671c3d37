// quornix-backend: the local backend over HTTP, listening on loopback unless told otherwise.
#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/localbackend/LocalBackend.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quornix local backend"};
    Quornix::LocalBackend::LocalBackendOptions options;
    std::string data = "quornix-backend-data";
    std::string gameData = options.gameDataDir.string();
    cli.add_option("--address", options.address, "Address to listen on")->capture_default_str();
    cli.add_option("--port", options.port, "TCP port (0: any free port, printed at start)")
        ->capture_default_str();
    cli.add_option("--data", data, "Folder of the SQLite profile store")->capture_default_str();
    cli.add_option("--gamedata", gameData, "Folder of the fixture game data")->capture_default_str();
    cli.add_flag("--debug", options.debug, "Serve the developers' test routes too (a debug backend)");
    CLI11_PARSE(cli, argc, argv);
    options.dataDir = data;
    options.gameDataDir = gameData;
    // The store's signing key is a secret: taken from the environment, never from the command line.
    if (const char* key = std::getenv("QUORNIX_STORE_SIGNING_KEY")) options.purchaseSigningKey = key;

    // The signals are taken by sigwait below, so every server thread starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto backend = Quornix::LocalBackend::LocalBackend::Start(options, &error);
    if (!backend) {
        std::fprintf(stderr, "quornix-backend: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening %s:%d\n", backend->Address().c_str(), backend->Port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    backend->Stop();
    std::printf("stopped\n");
    return 0;
}
