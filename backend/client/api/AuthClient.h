/*
 * Sends the four sign-in calls, with the same code for each sign-in controller. AuthRoute turns a
 * controller name into four route texts, and AuthClient pairs each with a reply type and a cookie
 * action. The route comes in through the constructor, since ServerEnvironment.h includes this
 * header and so can't be included from it.
 */
#pragma once
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/records/ProfileRecords.h"

namespace VantrelLab::Nivorn::Client {

// The routes of one sign-in controller.
class AuthRoute {
public:
    explicit AuthRoute(std::string controller) : Controller(std::move(controller)) {}
    // Being const, it rules out assigning one AuthRoute to another, and moving an AuthRoute copies
    // this string.
    const std::string Controller;
    std::string CheckAccount() const { return Controller + "/CheckAccount"; }
    std::string Register() const { return Controller + "/Register"; }
    std::string Login() const { return Controller + "/Login"; }
    std::string Logoff() const { return Controller + "/Logoff"; }
};

class AuthClient : public BaseServerAPI {
public:
    using SignIn = std::shared_ptr<Authorization::AccountSignInResponseData>;

    explicit AuthClient(AuthRoute route) : _route(std::move(route)) {}

    std::shared_ptr<IResponseHandler<StructResponseData<bool>>> CheckAccountAsync(
        const std::string& login) const {
        return CallServerAsync<StructResponseData<bool>>(_route.CheckAccount(), login, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<SignIn>> RegisterAsync(const std::string& login) const {
        return CallServerAsync<SignIn>(_route.Register(), login, CookieAction::Ignore);
    }
    // Only this call passes CookieAction::Save. RegisterAsync has the same reply type but passes
    // Ignore, so registering does not stand in for a login where the cookie is concerned.
    std::shared_ptr<IResponseHandler<SignIn>> LoginAsync(const std::string& login) const {
        return CallServerAsync<SignIn>(_route.Login(), login, CookieAction::Save);
    }
    // Sends no login name, and is the only call here to pass CookieAction::Reset.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> Logoff() const {
        return CallServerAsync<EmptyResponseData>(_route.Logoff(), CookieAction::Reset);
    }

private:
    AuthRoute _route;
};

}  // namespace VantrelLab::Nivorn::Client
