/*
 * Ties each record type to the names and calls needed to load it, so one DownloadTable serves them
 * all. DownloadTable<T> sends ServerTable<T>::Download, hands the converted reply to
 * ServerTable<T>::Set and saves it with its version in the cache. The primary template has no
 * definition, so using a type without a specialisation fails to compile.
 */
#pragma once
#include <string_view>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ServerData.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Data {

// The tables that the start-up load and the after-battle check keep behind the versioned cache: for each
// record type its cache key, its ServerData property and its download call.
template <class T>
struct ServerTable;

namespace Nv = VantrelLab::Nivorn;

template <>
struct ServerTable<Nv::Tickets::TicketPriceModel> {
    // The key names the saved table, and LoadData derives the key of the version entry from it as
    // well. After a change of the key, copies saved under the old one are no longer found and the
    // table is downloaded again.
    static constexpr std::string_view Key = "AllTicketsPrices";
    static void Set(DataTable<Nv::Tickets::TicketPriceModel> t) {
        ServerData::SetAllTicketsPrices(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Tickets().GetPrices(); }
};
template <>
struct ServerTable<Nv::Advertising::AdvertisingItemModel> {
    static constexpr std::string_view Key = "AllAdvertisingList";
    static void Set(DataTable<Nv::Advertising::AdvertisingItemModel> t) {
        ServerData::SetAllAdvertisingList(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Advertising().GetAllAdsAsync(); }
};
template <>
struct ServerTable<Nv::Progress::ProgressRankModel> {
    static constexpr std::string_view Key = "ProgressRanks";
    static void Set(DataTable<Nv::Progress::ProgressRankModel> t) {
        ServerData::SetProgressRanks(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Progress().GetRanks(); }
};
template <>
struct ServerTable<Nv::Progress::ProgressLevelModel> {
    static constexpr std::string_view Key = "ProgressLevels";
    static void Set(DataTable<Nv::Progress::ProgressLevelModel> t) {
        ServerData::SetProgressLevels(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Progress().GetLevels(); }
};
template <>
struct ServerTable<Nv::Progress::ProgressTierModel> {
    static constexpr std::string_view Key = "ProgressTiers";
    static void Set(DataTable<Nv::Progress::ProgressTierModel> t) {
        ServerData::SetProgressTiers(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Progress().GetTiers(); }
};
template <>
struct ServerTable<Nv::Economics::EconomicsProductModel> {
    // This key and AllProductsForReal, used for the offers below, must stay distinct, or one table
    // would replace the other in the cache.
    static constexpr std::string_view Key = "AllProducts";
    static void Set(DataTable<Nv::Economics::EconomicsProductModel> t) {
        ServerData::SetAllProducts(std::move(t));
    }
    static auto Download() { return Nv::Client::ServerAPI::Economics().GetProductsAsync(); }
};
template <>
struct ServerTable<Nv::Offers::OfferModel> {
    static constexpr std::string_view Key = "AllProductsForReal";
    static void Set(DataTable<Nv::Offers::OfferModel> t) { ServerData::SetAllProductsForReal(std::move(t)); }
    static auto Download() { return Nv::Client::ServerAPI::Offers().GetOffersAsync(); }
};

// Downloads one table; on success (a reply of null included) puts it into ServerData, caches it under
// `dataName` for `version` and gives true. On failure nothing is changed.
template <class T>
Engine::Task<bool> DownloadTable(std::string dataName, DataVersion version) {
    const auto reply =
        co_await Nv::Client::SendAndWait({"[Data] "}, [] { return ServerTable<T>::Download(); });
    if (!reply.Ok()) {
        Engine::Log::Error("[Data] Downloading \"" + dataName + "\" failed: " + reply.FailureText());
        co_return false;
    }
    DataTable<T> table = ReplyTable<T>(reply.Data(), dataName);
    // The table is passed as a copy and not moved, because Set moves from its parameter and Save
    // still needs the table afterwards.
    ServerTable<T>::Set(table);
    // The version saved is the one the caller took from the server's list. At the next start
    // ServerToSavedCompare reads this copy instead of downloading when that version is not below
    // the server's, so equal versions cost no table request.
    VersionedCache::Save<T>(dataName, table, version);
    co_return true;
}

}  // namespace Quornix::Data
