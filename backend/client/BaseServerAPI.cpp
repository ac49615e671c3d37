/*
 * Holds the steps of a backend call that do not depend on the response type; the templates in the
 * header string them together. BeginCall logs the request and captures the session, log, server
 * address and sign-in callback, and Send hands the body to the transport. When the reply arrives,
 * OnReply logs it and decides whether it succeeded, and BeginSuccess then applies the cookie
 * action and checks for content. The reply is handled entirely from the captured context, so
 * settings changed in the meantime do not affect a call already under way.
 */
#include "backend/client/BaseServerAPI.h"

#include <utility>

#include "backend/client/AvailableLogs.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/INivornClient.h"
#include "platform/engine/core/Application.h"

namespace VantrelLab::Nivorn::Client {

namespace {

struct StatusName {
    int code;
    std::string_view name;
};

// Codes must stay unique, since the lookup stops at the first match; the order has no effect on
// the result.
constexpr StatusName kStatusNames[] = {
    {100, "Continue"},
    {101, "SwitchingProtocols"},
    {102, "Processing"},
    {103, "EarlyHints"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "NonAuthoritativeInformation"},
    {204, "NoContent"},
    {205, "ResetContent"},
    {206, "PartialContent"},
    {207, "MultiStatus"},
    {208, "AlreadyReported"},
    {226, "IMUsed"},
    {300, "MultipleChoices"},
    {301, "MovedPermanently"},
    {302, "Found"},
    {303, "SeeOther"},
    {304, "NotModified"},
    {305, "UseProxy"},
    {306, "Unused"},
    {307, "TemporaryRedirect"},
    {308, "PermanentRedirect"},
    {400, "BadRequest"},
    {401, "Unauthorized"},
    {402, "PaymentRequired"},
    {403, "Forbidden"},
    {404, "NotFound"},
    {405, "MethodNotAllowed"},
    {406, "NotAcceptable"},
    {407, "ProxyAuthenticationRequired"},
    {408, "RequestTimeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "LengthRequired"},
    {412, "PreconditionFailed"},
    {413, "RequestEntityTooLarge"},
    {414, "RequestUriTooLong"},
    {415, "UnsupportedMediaType"},
    {416, "RequestedRangeNotSatisfiable"},
    {417, "ExpectationFailed"},
    {421, "MisdirectedRequest"},
    {422, "UnprocessableEntity"},
    {423, "Locked"},
    {424, "FailedDependency"},
    {426, "UpgradeRequired"},
    {428, "PreconditionRequired"},
    {429, "TooManyRequests"},
    {431, "RequestHeaderFieldsTooLarge"},
    {451, "UnavailableForLegalReasons"},
    {500, "InternalServerError"},
    {501, "NotImplemented"},
    {502, "BadGateway"},
    {503, "ServiceUnavailable"},
    {504, "GatewayTimeout"},
    {505, "HttpVersionNotSupported"},
    {506, "VariantAlsoNegotiates"},
    {507, "InsufficientStorage"},
    {508, "LoopDetected"},
    {510, "NotExtended"},
    {511, "NetworkAuthenticationRequired"},
};

}  // namespace

// For example, 404 gives "NotFound", while 418 is not in the table and gives "418".
std::string BaseServerAPI::StatusText(int code) {
    for (const auto& status : kStatusNames)
        if (status.code == code) return std::string(status.name);
    return std::to_string(code);
}

std::shared_ptr<const BaseServerAPI::CallContext> BaseServerAPI::BeginCall(std::string_view serverEntity,
                                                                           std::string_view body) {
    auto& settings = ServerSettings::Instance();
    AvailableLogs::LogCallServer(*settings.Log(), serverEntity, body);
    // The values fill CallContext by position, so they must follow the order of its fields. The
    // session generation is read now, before the request leaves, because UnauthorizedCallback
    // later compares it with the current one.
    auto context = std::make_shared<CallContext>(CallContext{nullptr, settings.Session(), settings.Log(),
                                                             ServerSettings::ServerURL(),
                                                             ServerSettings::UnauthorizedCallback(),
                                                             settings.Session()->Generation()});
    // With no current application the link stays null, and a sign-in then runs directly on the
    // thread that handles the reply.
    if (auto* app = Quornix::Engine::Application::Current()) context->app = app->Link();
    return context;
}

void BaseServerAPI::Send(std::string_view serverEntity, const std::string& body,
                         std::function<void(const Transport::NivornResult&)> completion) {
    // The completion is moved into the lambda because the reply may come after this function has
    // returned. The lambda owns the result, so the reference given to the completion is valid only
    // during that call.
    ServerSettings::Client()->Send(
        serverEntity, body,
        [completion = std::move(completion)](Transport::NivornResult result) { completion(result); });
}

// Only 200 leads to the success path. Any other status, 201 and 204 included, returns false, so
// the cookie action is not applied and the content is not read.
bool BaseServerAPI::OnReply(const CallContext& context, const Transport::NivornResult& result) {
    AvailableLogs::LogStatus(*context.log, StatusText(result.StatusCode()), result.StatusDescription());
    if (result.Exception()) AvailableLogs::LogResultError(*context.log, result.Exception()->message);
    if (result.StatusCode() == 401) {
        AvailableLogs::LogUnauthorizedRequest(*context.log);
        UnauthorizedCallback(context);
        return false;
    }
    return result.StatusCode() == 200;
}

void BaseServerAPI::UnauthorizedCallback(const CallContext& context) {
    // With no callback registered, a refusal is only logged.
    if (!context.unauthorized) return;
    // Requests sent together under a lost session are all refused; the first refusal signs in again,
    // and the later ones, sent under the old session, must not sign in a second time. The check runs
    // where the callback runs, since a sign-in can complete between the refusal and that moment.
    auto signIn = [session = context.session, generation = context.sessionGeneration,
                   callback = context.unauthorized] {
        // If a sign-in has moved the generation from 4 to 5, a refusal of a request sent under 4
        // stops here. Without a session there is nothing to compare, and the callback runs.
        if (session && session->Generation() != generation) return;
        callback();
    };
    // The game's action restarts its sign-in, so it runs on the client's main thread.
    if (context.app)
        context.app->Post(std::move(signIn));
    else
        signIn();
}

bool BaseServerAPI::BeginSuccess(const CallContext& context, const Transport::NivornResult& result,
                                 CookieAction cookie) {
    // The cookie action comes before the content check, so a 200 reply with no body still updates
    // the session.
    if (cookie == CookieAction::Save) {
        AvailableLogs::LogSaveCookie(*context.log, context.serverUrl.Canonical(), result.Cookie());
        // The cookie is stored under the origin captured when the call began, which is the server
        // the request was meant for even if the configured address has changed since.
        context.session->Store(result.Cookie(), context.serverUrl.Origin());
    } else if (cookie == CookieAction::Reset) {
        AvailableLogs::LogResetCookie(*context.log, context.serverUrl.Canonical());
        context.session->Store(std::nullopt, context.serverUrl.Origin());
    }
    // The handle then completes with neither data nor an error, which SendAndWait passes on as a
    // reply without data.
    if (!result.Content()) {
        AvailableLogs::LogEmptyContent(*context.log);
        return false;
    }
    AvailableLogs::LogContent(*context.log, *result.Content());
    return true;
}

void BaseServerAPI::LogParseError(const CallContext& context, std::string_view expectation,
                                  std::string_view content, const ErrorInfo& error) {
    AvailableLogs::LogParceError(*context.log, expectation, content, error.kind + " : " + error.message);
}

void BaseServerAPI::LogUnexpected(const CallContext& context, std::string_view what) {
    AvailableLogs::LogResultError(*context.log, what);
}

}  // namespace VantrelLab::Nivorn::Client
