#pragma once
#include <optional>
#include <string>

#include "backend/client/ErrorInfo.h"

namespace VantrelLab::Nivorn::Client::Transport {

// The outcome of one exchange. Status 0 when no reply was read.
class NivornResult {
public:
    // What a finished exchange produced, before it becomes a result.
    struct Exchange {
        std::optional<ErrorInfo> error;
        int statusCode = 0;
        std::optional<std::string> statusDescription;
        std::optional<std::string> cookie;
        std::string body;
    };

    // For replacement transports.
    NivornResult(std::optional<std::string> content, int code, std::optional<std::string> description,
                 std::optional<std::string> cookie);
    // From a finished exchange: a reply; or an error with no cookie or content, with the status and
    // reason phrase of an error reply (400 and above) or status 0 when no reply was read.
    explicit NivornResult(Exchange exchange);

    const std::optional<std::string>& Cookie() const { return cookie; }
    const std::optional<std::string>& Content() const { return content; }
    const std::optional<ErrorInfo>& Exception() const { return exception; }
    int StatusCode() const { return statusCode; }
    const std::optional<std::string>& StatusDescription() const { return statusDescription; }

    // Reply bodies are UTF-8 unless a byte-order mark names UTF-16 or UTF-32; invalid bytes become U+FFFD.
    static std::string DecodeBody(std::string_view bytes);

private:
    void Init(Exchange& exchange);

    std::optional<std::string> cookie;
    std::optional<std::string> content;
    std::optional<ErrorInfo> exception;
    int statusCode = 0;
    std::optional<std::string> statusDescription;
};

}  // namespace VantrelLab::Nivorn::Client::Transport
