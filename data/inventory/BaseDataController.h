/*
 * Loads one kind of player record from the backend and holds it for reading and local patching.
 * Init stores the host component and starts the first load, and UpdateData repeats the load later.
 * A derived class supplies the request through GetDataResponse and its log name through Name. Each
 * completed load raises OnDataLoaded, whatever its outcome.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/client/CallResult.h"
#include "backend/client/IResponseHandler.h"
#include "backend/records/ChestRecords.h"
#include "backend/records/Guid.h"
#include "backend/records/Json.h"
#include "data/inventory/InventoryController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// Base of the player's inventory controllers: the records of one kind, loaded whole from one backend
// route and patched locally after the backend has booked a change. Every load reports, failed or not.
template <class T>
class BaseDataController : public InventoryController {
public:
    using Record = T;
    using Records = VantrelLab::Nivorn::RecordList<T>;
    using Handle = std::shared_ptr<VantrelLab::Nivorn::Client::IResponseHandler<Records>>;

    void Init(Engine::Component& host) override {
        // The host must be set before StartRoutine, which reads it. wasInited only means that
        // loading was started, not that records have arrived.
        _initScript.Reset(&host);
        wasInited = true;
        StartRoutine(LoadAllData());
    }
    bool WasInited() const { return wasInited; }

    Engine::Routine UpdateData() override {
        // Before Init this ends without raising OnDataLoaded, so a caller must not wait for a
        // report from it.
        if (!wasInited) co_return;
        co_await LoadAllData();
    }

    virtual const Records& GetData() const { return _data; }
    // Changes made through this reference or SetData raise no event here.
    Records& Data() { return _data; }
    virtual void SetData(Records records) { _data = std::move(records); }

    virtual Engine::Routine LoadAllData() {
        namespace Client = VantrelLab::Nivorn::Client;
        // The request captures this, so the controller must outlive the running load.
        const auto reply =
            co_await Client::SendAndWait({"[Start] ", Name()}, [this] { return GetDataResponse(); });
        if (reply.Failure() == Client::CallFailure::Exception) {
            Engine::Log::Error("[Data] Exception: " + std::string(Name()) +
                               " load failed: " + reply.FailureText());
        } else if (reply.Data()) {
            // Replaces the whole list, dropping local patches made while the request was running.
            // Both failure branches keep the previous records.
            _data = *reply.Data();
        } else {
            Engine::Log::Error("[Data] " + std::string(Name()) + " load got no reply");
        }
        // Stands outside the branches so that a failed load still counts as reported; otherwise
        // whoever waits for all controllers would wait forever.
        OnDataLoaded.Invoke();
    }

    virtual Handle GetDataResponse() = 0;

    Engine::RoutineHandle StartRoutine(Engine::Routine routine) {
        Engine::Component* host = _initScript.Get();
        // Without a host the routine is dropped and an empty handle returned.
        if (!host) {
            Engine::Log::Error("[Data] " + std::string(Name()) +
                               ": no routine host, the routine does not run");
            return {};
        }
        return host->StartCoroutine(std::move(routine));
    }

protected:
    // The controller's name in log lines.
    virtual std::string_view Name() const = 0;

    bool wasInited = false;
    Engine::Ref<Engine::Component> _initScript;
    Records _data;
};

}  // namespace Quornix::Data
