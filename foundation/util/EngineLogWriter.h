#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "backend/client/TextWriter.h"

namespace Quornix::Engine {
class AppLink;
}

namespace Quornix::Foundation {

// A text writer that hands whole lines to the engine log as information entries: text stays in the
// buffer until a line feed or an explicit Flush. The output that feeds it serialises writes, so the
// buffer needs no lock of its own. The lines go to the log of the application current when the writer
// was made, from whatever thread writes them (the HTTP worker writes replies without making it current);
// once that application is gone they go to standard output, never to another application's log.
class EngineLogWriter final : public VantrelLab::Nivorn::Client::TextWriter {
public:
    EngineLogWriter();
    void Write(std::string_view value) override;
    void Write(char value);
    void Write(const char* buffer, int index, int count);
    // Writes the buffer (line feed included) as one entry and empties it; nothing when it is empty.
    void Flush() override;
    static constexpr std::string_view Encoding() { return "utf-8"; }
    const std::string& Pending() const { return buffer; }

private:
    std::string buffer;
    std::shared_ptr<Engine::AppLink> owner;
};

}  // namespace Quornix::Foundation
