#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

#include "backend/client/ErrorInfo.h"

namespace VantrelLab::Nivorn::Client {

template <class TResponse = void>
class IResponseHandler;

// The type-independent view of a pending reply.
template <>
class IResponseHandler<void> {
public:
    virtual ~IResponseHandler() = default;
    virtual bool IsLoading() const = 0;
    virtual void SetData(std::any data) = 0;
    virtual std::type_index ResponseType() const = 0;
    virtual std::shared_ptr<IResponseHandler<>> Redirect() const = 0;
    virtual void SetRedirect(std::shared_ptr<IResponseHandler<>> redirect) = 0;
};

// The typed view. Data and Exception read as none while the handle is loading, so a caller that
// stopped waiting never reads what a completion is still writing.
template <class TResponse>
class IResponseHandler : public IResponseHandler<> {
public:
    using Callback = std::function<void(const std::optional<TResponse>&)>;

    virtual const std::optional<TResponse>& Data() const = 0;
    virtual void SetData(std::optional<TResponse> data) = 0;
    virtual const std::optional<ErrorInfo>& Exception() const = 0;
    virtual void SetException(std::optional<ErrorInfo> error) = 0;
    virtual std::shared_ptr<IResponseHandler<TResponse>> Stop() = 0;
    virtual std::shared_ptr<IResponseHandler<TResponse>> Subscribe(Callback callback) = 0;

    using IResponseHandler<>::SetData;
};

}  // namespace VantrelLab::Nivorn::Client
