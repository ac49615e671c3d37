/*
 * Keeps the text last copied and a list of the copies; the log gets the byte count, not the text.
 */
#include "platform/services/Clipboard.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

Clipboard& Clipboard::Current() {
    return Engine::AppStatic<Clipboard>::Get();
}

void Clipboard::SetText(const std::string& value) {
    text = value;
    history.push_back(value);
    Engine::Log::Info("[Clipboard] Copied " + std::to_string(value.size()) + " bytes");
}

}  // namespace Quornix::Services
