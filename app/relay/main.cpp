// quornix-relay: the real-time room relay over ENet, listening on loopback unless told otherwise.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/engine/core/Log.h"
#include "platform/net/EnetRelayHost.h"
#include "platform/net/NetworkSettings.h"

namespace {
// Set by the signal handler only; the loop reads it.
volatile std::sig_atomic_t stopRequested = 0;
// Does nothing but set the flag, since very little else may be done inside a signal handler. The
// loop in main sees it after the current Service call returns.
void RequestStop(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quornix real-time relay"};
    std::string address = "127.0.0.1";
    std::uint16_t port = Quornix::Net::DefaultRelayPort;
    std::size_t maxPeers = 4000;
    double seconds = 0;
    cli.add_option("--address", address, "Address to listen on")->capture_default_str();
    cli.add_option("--port", port, "UDP port (0: any free port, printed at start)")->capture_default_str();
    cli.add_option("--max-peers", maxPeers, "Most clients at once")->capture_default_str();
    cli.add_option("--seconds", seconds, "Stop after this long (0: run until a signal)");
    // The macro returns from main by itself on a bad option or on --help, so nothing below runs
    // with half-read options.
    CLI11_PARSE(cli, argc, argv);

    Quornix::Net::EnetRelayHost host;
    if (!host.Start(address, port, maxPeers)) return 1;
    // Prints the host's port rather than the option, because with --port 0 the real one is known
    // only after Start. The flush lets a program reading through a pipe see the line at once.
    std::printf("listening %s:%u\n", address.c_str(), static_cast<unsigned>(host.Port()));
    std::fflush(stdout);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const auto start = std::chrono::steady_clock::now();
    while (!stopRequested) {
        host.Service(5);
        // Checked between Service calls, so the stop can come slightly late; 0 or a negative value
        // sets no time limit.
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            break;
    }
    const auto& stats = host.Relay().GetStats();
    std::printf("stopped: %llu packets in, %llu out, %llu dropped messages\n",
                static_cast<unsigned long long>(stats.packetsIn),
                static_cast<unsigned long long>(stats.packetsOut),
                static_cast<unsigned long long>(stats.droppedMessages));
    return 0;
}
