#pragma once
#include <stdexcept>
#include <string>

namespace VantrelLab::Nivorn::Client {

// A failure as the library and the game see it: a kind name and a message.
struct ErrorInfo {
    std::string kind;
    std::string message;
    // The HTTP status of an error reply; 0 when the failure came before or without one.
    int status = 0;

    bool operator==(const ErrorInfo&) const = default;
};

// Raised for failures before a request is under way (bad address, unacceptable cookie text).
class RequestError : public std::runtime_error {
public:
    explicit RequestError(ErrorInfo info) : std::runtime_error(info.message), info(std::move(info)) {}
    const ErrorInfo& Info() const { return info; }

private:
    ErrorInfo info;
};

}  // namespace VantrelLab::Nivorn::Client
