/*
 * Serves callers that expect a response handle when the answer is already known. Nothing here is
 * ever loading: subscribers are called back at once with the stored data, and the waiting methods
 * have nothing to wait for. Several methods return the handle itself through shared_from_this, so
 * an instance must be owned by a shared_ptr before they are called; otherwise std::bad_weak_ptr is
 * thrown.
 */
#pragma once
#include <memory>
#include <stdexcept>

#include "backend/client/IResponseHandler.h"
#include "platform/engine/core/Routine.h"

namespace VantrelLab::Nivorn::Client {

// A handle that is complete from the start.
template <class TResponse>
class AutoCompleteHandler final : public IResponseHandler<TResponse>,
                                  public std::enable_shared_from_this<AutoCompleteHandler<TResponse>> {
public:
    using Callback = typename IResponseHandler<TResponse>::Callback;

    explicit AutoCompleteHandler(std::optional<TResponse> data) : data(std::move(data)) {}

    const std::optional<TResponse>& Data() const override { return data; }
    void SetData(std::optional<TResponse> value) override { data = std::move(value); }
    const std::optional<ErrorInfo>& Exception() const override { return exception; }
    void SetException(std::optional<ErrorInfo> error) override { exception = std::move(error); }
    std::shared_ptr<IResponseHandler<TResponse>> Stop() override { return this->shared_from_this(); }
    // The callback runs inside this call and is not kept, so data set afterwards does not reach
    // it.
    std::shared_ptr<IResponseHandler<TResponse>> Subscribe(Callback callback) override {
        callback(data);
        return this->shared_from_this();
    }
    bool IsLoading() const override { return false; }
    // The pointer form of any_cast gives null on a mismatch instead of throwing, so a value of
    // another type, or an empty any, clears the data. The type must match exactly: with TResponse
    // int, an any holding a long leaves no data.
    void SetData(std::any value) override {
        auto* typed = std::any_cast<TResponse>(&value);
        data = typed ? std::optional<TResponse>(std::move(*typed)) : std::nullopt;
    }
    std::type_index ResponseType() const override { return typeid(TResponse); }
    std::shared_ptr<IResponseHandler<>> Redirect() const override { return redirect; }
    void SetRedirect(std::shared_ptr<IResponseHandler<>> handle) override { redirect = std::move(handle); }

    // Waits one frame and ends.
    Quornix::Engine::Routine WaitUntilComplete(float /*timeoutMs*/) { co_await Quornix::Engine::NextFrame{}; }
    std::shared_ptr<IResponseHandler<TResponse>> SleepUntilComplete(float /*timeoutMs*/) {
        return this->shared_from_this();
    }
    template <class OnError>
    void Catch(OnError&&) {
        throw std::logic_error("AutoCompleteHandler.Catch is not implemented");
    }

private:
    std::optional<TResponse> data;
    std::optional<ErrorInfo> exception;
    std::shared_ptr<IResponseHandler<>> redirect;
};

}  // namespace VantrelLab::Nivorn::Client
