#include "backend/client/ServerAPI.h"

#include "platform/engine/core/Application.h"

namespace VantrelLab::Nivorn::Client {

// Registries are per application and used on its main thread only, so first use needs no lock.
ServerAPI& ServerAPI::Get() {
    return Quornix::Engine::AppStatic<ServerAPI>::Get();
}
ServerAPI::Auth& ServerAPI::Auth::Get() {
    return Quornix::Engine::AppStatic<ServerAPI::Auth>::Get();
}

}  // namespace VantrelLab::Nivorn::Client
