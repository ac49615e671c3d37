#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "backend/client/IResponseHandler.h"
#include "platform/engine/core/Application.h"

namespace VantrelLab::Nivorn::Client {

// The handle every call returns. Completes exactly once; IsLoading is the publication flag (cleared
// last, with release order). Subscribers are called with the data when it is written; when the handle
// belongs to an application they run on that application's main thread at its next frame.
template <class TResponse>
class ResponseHandler final : public IResponseHandler<TResponse>,
                              public std::enable_shared_from_this<ResponseHandler<TResponse>> {
public:
    using Callback = typename IResponseHandler<TResponse>::Callback;

    // `owner`: the application whose main thread runs the subscribers; none runs them on the writing thread.
    explicit ResponseHandler(std::shared_ptr<Quornix::Engine::AppLink> owner = nullptr)
        : owner(std::move(owner)) {}

    static std::shared_ptr<ResponseHandler> Create() {
        auto* app = Quornix::Engine::Application::Current();
        return std::make_shared<ResponseHandler>(app ? app->Link() : nullptr);
    }

    const std::optional<TResponse>& Data() const override { return IsLoading() ? none : _data; }
    void SetData(std::optional<TResponse> data) override {
        _data = std::move(data);
        std::vector<Callback> subscribers;
        {
            std::lock_guard lock(mutex);
            subscribers = _successCallbacks;
            dataWritten = true;
        }
        if (!subscribers.empty()) Notify(std::move(subscribers));
        _isLoading.store(false, std::memory_order_release);
    }
    const std::optional<ErrorInfo>& Exception() const override { return IsLoading() ? noError : exception; }
    void SetException(std::optional<ErrorInfo> error) override { exception = std::move(error); }

    std::shared_ptr<IResponseHandler<TResponse>> Stop() override {
        _isLoading.store(false, std::memory_order_release);
        return this->shared_from_this();
    }
    std::shared_ptr<IResponseHandler<TResponse>> Subscribe(Callback callback) override {
        std::lock_guard lock(mutex);
        // Too late: a subscriber added after the data was written is never called.
        if (!dataWritten) _successCallbacks.push_back(std::move(callback));
        return this->shared_from_this();
    }

    bool IsLoading() const override { return _isLoading.load(std::memory_order_acquire); }
    void SetData(std::any data) override {
        if (auto* value = std::any_cast<TResponse>(&data))
            SetData(std::optional<TResponse>(std::move(*value)));
        else if (auto* optional = std::any_cast<std::optional<TResponse>>(&data))
            SetData(std::move(*optional));
        else
            SetData(std::optional<TResponse>());
    }
    std::type_index ResponseType() const override { return typeid(TResponse); }
    std::shared_ptr<IResponseHandler<>> Redirect() const override {
        std::lock_guard lock(mutex);
        return redirect;
    }
    void SetRedirect(std::shared_ptr<IResponseHandler<>> handle) override {
        std::lock_guard lock(mutex);
        redirect = std::move(handle);
    }

private:
    void Notify(std::vector<Callback> subscribers) {
        auto self = this->weak_from_this().lock();
        if (!owner || !self) {
            for (const auto& subscriber : subscribers) subscriber(_data);
            return;
        }
        // The data is final once written, so the main thread may read it in place.
        owner->Post([self = std::move(self), subscribers = std::move(subscribers)]() {
            for (const auto& subscriber : subscribers) subscriber(self->_data);
        });
    }

    std::atomic<bool> _isLoading{true};
    std::optional<TResponse> _data;
    std::vector<Callback> _successCallbacks;
    std::optional<ErrorInfo> exception;
    std::shared_ptr<IResponseHandler<>> redirect;

    mutable std::mutex mutex;
    bool dataWritten = false;
    std::shared_ptr<Quornix::Engine::AppLink> owner;
    const std::optional<TResponse> none;
    const std::optional<ErrorInfo> noError;
};

}  // namespace VantrelLab::Nivorn::Client
