#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "backend/client/CookieAction.h"
#include "backend/client/CookieSession.h"
#include "backend/client/EntityRequestData.h"
#include "backend/client/IResponseHandler.h"
#include "backend/client/LogOutput.h"
#include "backend/client/ReplyRecords.h"
#include "backend/client/ResponseHandler.h"
#include "backend/client/transport/AbsoluteUri.h"
#include "backend/client/transport/NivornResult.h"
#include "backend/records/Json.h"

namespace VantrelLab::Nivorn::Client {

// The call layer: every backend operation is one call here. It logs the request, hands it to the
// transport and returns the handle at once; the completion (on a worker thread) logs the reply, applies
// the cookie action and fills the handle. Failures before the request is under way throw RequestError.
class BaseServerAPI {
public:
    template <class TResponse, class TRequest>
    static std::shared_ptr<IResponseHandler<TResponse>> CallServerAsync(std::string_view serverEntity,
                                                                        const TRequest& request,
                                                                        CookieAction cookie) {
        const std::string body = WriteJson(request);
        auto context = BeginCall(serverEntity, body);
        auto handle = std::make_shared<ResponseHandler<TResponse>>(context->app);
        Send(serverEntity, body, [context, handle, cookie](const Transport::NivornResult& result) {
            Completion(*context, result, *handle, cookie);
        });
        return handle;
    }

    template <class TResponse, class TRequest>
    requires std::is_base_of_v<IServerEntityOwner, TRequest>
    static std::shared_ptr<IResponseHandler<TResponse>> CallServerAsync(const TRequest& request,
                                                                        CookieAction cookie) {
        return CallServerAsync<TResponse>(std::string_view(request.ServerEntity()), request, cookie);
    }

    template <class TResponse>
    static std::shared_ptr<IResponseHandler<TResponse>> CallServerAsync(std::string_view entity,
                                                                        CookieAction cookie) {
        return CallServerAsync<TResponse>(EntityRequestData(entity), cookie);
    }

    // The status as the log names it: "OK", "NotFound", or the number where no name exists.
    static std::string StatusText(int code);

private:
    // What a pending call keeps of its client: it may outlive the frame and even the application.
    struct CallContext {
        std::shared_ptr<Quornix::Engine::AppLink> app;
        std::shared_ptr<CookieSession> session;
        std::shared_ptr<LogOutput> log;
        Transport::AbsoluteUri serverUrl;
        std::function<void()> unauthorized;
        std::uint64_t sessionGeneration = 0;
    };

    static std::shared_ptr<const CallContext> BeginCall(std::string_view serverEntity, std::string_view body);
    static void Send(std::string_view serverEntity, const std::string& body,
                     std::function<void(const Transport::NivornResult&)> completion);
    // Logs the status and any error and runs the unauthorised path; true when the success path follows.
    static bool OnReply(const CallContext& context, const Transport::NivornResult& result);
    static void UnauthorizedCallback(const CallContext& context);
    static void LogUnexpected(const CallContext& context, std::string_view what);

    template <class TResponse>
    static void Completion(const CallContext& context, const Transport::NivornResult& result,
                           IResponseHandler<TResponse>& handle, CookieAction cookie) {
        // Nothing may escape a worker thread: an unexpected failure still completes the handle.
        try {
            if (result.Exception()) {
                ErrorInfo error = *result.Exception();
                error.status = result.StatusCode();
                handle.SetException(std::move(error));
            }
            if (OnReply(context, result)) SuccessCallback(context, result, handle, cookie);
        } catch (const std::exception& error) {
            handle.SetException(ErrorInfo{"Exception", error.what()});
            LogUnexpected(context, error.what());
        }
        handle.Stop();
    }
    // Applies the cookie action and logs the content; false when there is no content to decode.
    static bool BeginSuccess(const CallContext& context, const Transport::NivornResult& result,
                             CookieAction cookie);
    static void LogParseError(const CallContext& context, std::string_view expectation,
                              std::string_view content, const ErrorInfo& error);

    template <class TResponse>
    static void SuccessCallback(const CallContext& context, const Transport::NivornResult& result,
                                IResponseHandler<TResponse>& handle, CookieAction cookie) {
        if (!BeginSuccess(context, result, cookie)) return;
        const std::string& content = *result.Content();
        if constexpr (std::is_same_v<TResponse, std::string>) {
            handle.SetData(std::optional<std::string>(content));
        } else {
            auto read = ReadJson<TResponse>(content);
            if (read.error) {
                ErrorInfo error{read.error->kind, read.error->message};
                handle.SetException(error);
                LogParseError(context, JsonTypeName<TResponse>(), content, error);
                return;
            }
            if constexpr (std::is_same_v<TResponse, EmptyResponseData>) {
                if (!read.value) read.value = EmptyResponseData{};
            }
            handle.SetData(std::move(read.value));
        }
    }
};

}  // namespace VantrelLab::Nivorn::Client
