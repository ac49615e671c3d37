#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace VantrelLab::Nivorn::Client::Transport {

// An absolute http or https address in canonical form: lower-case scheme and host, default port
// dropped, an empty path written as "/".
class AbsoluteUri {
public:
    static std::optional<AbsoluteUri> Parse(std::string_view text);

    const std::string& Canonical() const { return canonical; }
    const std::string& Scheme() const { return scheme; }
    const std::string& Host() const { return host; }
    int Port() const { return port; }
    const std::string& Path() const { return path; }
    // Scheme, host and port: what a session cookie is bound to.
    std::string Origin() const;

    bool operator==(const AbsoluteUri& other) const { return canonical == other.canonical; }

private:
    std::string canonical;
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
