#pragma once
#include <string>
#include <vector>

namespace Quornix::Services {

// The clipboard plug-in, one per application: the text last copied, and every copy for tests.
class Clipboard {
public:
    static Clipboard& Current();
    void SetText(const std::string& text);
    const std::string& Text() const { return text; }
    const std::vector<std::string>& History() const { return history; }

private:
    std::string text;
    std::vector<std::string> history;
};

}  // namespace Quornix::Services
