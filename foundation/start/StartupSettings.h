#pragma once
#include <string>

namespace Quornix::Foundation {

// The client's start-up settings, one set per application: where the backend is and which hosts the
// connectivity checks resolve.
struct StartupSettings {
    static constexpr const char* kDefaultBackendAddress = "http://127.0.0.1:5001";
    static constexpr const char* kDefaultInternetCheckHost = "google.com";

    // The backend's base address that the connect step gives the backend client.
    std::string backendAddress = kDefaultBackendAddress;
    // The host the start-up watchdog resolves; empty: the backend address's host.
    std::string probeHost;
    // The well-known public host of the internet check step.
    std::string internetCheckHost = kDefaultInternetCheckHost;

    static StartupSettings& Current();
    // probeHost, or the host part of backendAddress when it is empty.
    std::string WatchdogHost() const;
    // A run on its own backend with no outside host to reach: the connection checks look the watchdog's
    // host up instead of the public one.
    void CheckInternetThroughWatchdogHost() { internetCheckHost = WatchdogHost(); }
};

}  // namespace Quornix::Foundation
