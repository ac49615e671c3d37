#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/MainThreadDelivery.h"

namespace Quornix::Services {

// The account the platform would sign in: set by tests and by the client's settings.
struct GameServicesAccount {
    bool signInSucceeds = false;
    std::string playerId;
    std::string displayName;
    // Handed to the callback when the sign-in is refused.
    std::string failureMessage = "Sign-in refused";
};

struct GameServicesConfiguration {
    bool debugLog = false;
};

// The phone platform's game-services sign-in, one per application. The sign-in callback arrives on the
// main thread at the next frame.
class GameServices {
public:
    using AuthenticateCallback = std::function<void(bool success, const std::string& message)>;

    static GameServices& Current();

    // ---- the game's side ----
    void Initialize(const GameServicesConfiguration& configuration = {});
    bool IsInitialized() const { return initialized; }
    // Asks the platform to sign the player in. Asked again while one is running, both callbacks get its
    // result.
    void Authenticate(AuthenticateCallback callback);
    bool IsAuthenticated() const { return authenticated; }
    // Empty while nobody is signed in.
    const std::string& UserId() const;
    const std::string& UserName() const;
    void SignOut();

    // ---- test and settings controls ----
    void SetAccount(GameServicesAccount value) { account = std::move(value); }
    const GameServicesAccount& Account() const { return account; }
    // Signs in at once with the current account, as if an earlier run had left the player signed in.
    void SignInNow();
    int AuthenticateCount() const { return authenticateCount; }
    int SignOutCount() const { return signOutCount; }
    bool DebugLog() const { return configuration.debugLog; }

private:
    void FinishAuthenticate();

    MainThreadDelivery delivery;
    GameServicesAccount account;
    GameServicesConfiguration configuration;
    bool initialized = false;
    bool authenticated = false;
    std::string userId;
    std::string userName;
    std::vector<AuthenticateCallback> waiting;
    int authenticateCount = 0;
    int signOutCount = 0;
};

}  // namespace Quornix::Services
