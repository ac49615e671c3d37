/*
 * Answers sign-in requests from a preset account. Authenticate gathers callbacks in a waiting
 * list, and one queued FinishAuthenticate settles the result and hands it to all of them.
 * SignInNow skips the queue and the callbacks, and needs neither Initialize nor signInSucceeds.
 */
#include "platform/services/GameServices.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

namespace {
// Gives the accessors an object to refer to that outlives their call.
const std::string Empty;
}

GameServices& GameServices::Current() {
    return Engine::AppStatic<GameServices>::Get();
}

void GameServices::Initialize(const GameServicesConfiguration& value) {
    configuration = value;
    initialized = true;
    Engine::Log::Info("[GameServices] Initialised");
}

void GameServices::Authenticate(AuthenticateCallback callback) {
    ++authenticateCount;
    const bool first = waiting.empty();
    waiting.push_back(std::move(callback));
    // Only the request that finds the list empty queues the work; later ones share its answer.
    if (first) delivery.Deliver([this] { FinishAuthenticate(); });
}

void GameServices::FinishAuthenticate() {
    bool success = false;
    std::string message;
    if (!initialized) {
        message = "Game services are not initialised";
    } else if (authenticated) {
        success = true;
    } else if (account.signInSucceeds && !account.playerId.empty()) {
        authenticated = true;
        userId = account.playerId;
        userName = account.displayName;
        success = true;
    } else {
        message = account.failureMessage;
    }
    if (configuration.debugLog || !success)
        Engine::Log::Write(
            success ? Engine::LogLevel::Info : Engine::LogLevel::Warning,
            success ? "[GameServices] Signed in" : "[GameServices] Sign-in failed: " + message);
    // The list is emptied before the callbacks run, so a callback that calls Authenticate again
    // starts a new round instead of changing the list being walked.
    auto callbacks = std::move(waiting);
    waiting.clear();
    for (auto& cb : callbacks)
        if (cb) cb(success, message);
}

const std::string& GameServices::UserId() const {
    return authenticated ? userId : Empty;
}
const std::string& GameServices::UserName() const {
    return authenticated ? userName : Empty;
}

void GameServices::SignOut() {
    ++signOutCount;
    authenticated = false;
    userId.clear();
    userName.clear();
    Engine::Log::Info("[GameServices] Signed out");
}

void GameServices::SignInNow() {
    if (account.playerId.empty()) {
        Engine::Log::Error("[GameServices] No account to sign in: the player id is empty");
        return;
    }
    authenticated = true;
    userId = account.playerId;
    userName = account.displayName;
}

}  // namespace Quornix::Services
