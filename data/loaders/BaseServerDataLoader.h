#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/client/CallResult.h"
#include "backend/client/IResponseHandler.h"
#include "data/CurrentDataVersion.h"
#include "data/DataTable.h"
#include "data/cache/VersionedCache.h"
#include "data/loaders/IServerDataLoader.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Data {

// One catalogue (an array of backend records of type T) behind the versioned cache: downloaded only when
// the backend announces a newer version for T than the cached copy's. Its routines are awaited inside the
// catalogue chain, which runs on the global routine host.
template <class T>
class BaseServerDataLoader : public IServerDataLoader {
public:
    using Handle =
        std::shared_ptr<VantrelLab::Nivorn::Client::IResponseHandler<VantrelLab::Nivorn::RecordList<T>>>;

    static constexpr std::string_view VERSION = VersionedCache::VERSION;

    // Called after every download attempt, failed ones included.
    std::function<void()> OnDataLoaded;

    BaseServerDataLoader() : _dataName(T::FullName), _dataVersionName(_dataName + std::string(VERSION)) {}

    Engine::Routine LoadData() override {
        if (IsNeedLoadData()) {
            co_await UpdateData();
            co_return;
        }
        bool readable = false;
        auto local = GetLocalData(readable);
        if (readable) {
            _data = std::move(local);
            co_return;
        }
        // An unreadable cached copy is a miss; it stays stored until a download replaces it.
        co_await UpdateData();
    }

    Engine::Routine UpdateData() override {
        const bool loaded = co_await LoadDataFromServer();
        if (loaded) SaveDataLocal();
    }

    virtual Handle GetDataResponse() = 0;
    virtual DataTable<T> GetData() const { return _data; }

    bool IsNeedLoadData() const {
        if (!VersionedCache::HasData(_dataName)) return true;
        const auto stored = VersionedCache::StoredVersion(_dataName);
        return !stored || *stored < GetVersionNumber();
    }
    DataTable<T> GetLocalData(bool& readable) const { return VersionedCache::Read<T>(_dataName, readable); }
    void SaveDataLocal() const { VersionedCache::Save<T>(_dataName, GetData(), GetVersionNumber()); }
    DataVersion GetVersionNumber() const { return CurrentDataVersion(T::FullName); }

    const std::string& DataName() const { return _dataName; }
    const std::string& DataVersionName() const { return _dataVersionName; }

protected:
    // True when the download succeeded (a reply of null included); the loader then holds it.
    virtual Engine::Task<bool> LoadDataFromServer() {
        const auto reply = co_await VantrelLab::Nivorn::Client::SendAndWait(
            {"[Data] "}, [this] { return GetDataResponse(); });
        if (reply.Ok()) {
            _data = ReplyTable<T>(reply.Data(), _dataName);
        } else {
            Engine::Log::Error("[Data] Exception: loading \"" + _dataName +
                               "\" failed: " + reply.FailureText());
        }
        if (OnDataLoaded) OnDataLoaded();
        co_return reply.Ok();
    }

private:
    std::string _dataName;
    std::string _dataVersionName;
    DataTable<T> _data;
};

}  // namespace Quornix::Data
