#pragma once
#include <string>
#include <vector>

namespace Quornix::Services {

// Opens a web page or a store page in the platform's browser or store. Only http, https and the store's
// market scheme are opened; anything else (file, javascript, intent...) is refused with a logged error.
class LinkOpener {
public:
    static LinkOpener& Current();
    // True when the address was handed to the platform.
    bool Open(const std::string& url);
    // Every address handed to the platform, in order.
    const std::vector<std::string>& Opened() const;
    const std::vector<std::string>& Refused() const { return refused; }

    static bool IsAllowed(const std::string& url);

private:
    std::vector<std::string> refused;
};

}  // namespace Quornix::Services
