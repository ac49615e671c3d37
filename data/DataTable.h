#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Json.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

// A game-data table as the game shares it: one array, never changed in place, replaced by a later load.
template <class T>
using DataTable = std::shared_ptr<const VantrelLab::Nivorn::RecordList<T>>;

template <class T>
DataTable<T> MakeTable(VantrelLab::Nivorn::RecordList<T> rows) {
    return std::make_shared<const VantrelLab::Nivorn::RecordList<T>>(std::move(rows));
}

// The table of a download that succeeded. A reply of null is how the backend sends a table without rows:
// it is a valid answer, held as none (every query reads none as empty) and cached like any other.
template <class T>
DataTable<T> ReplyTable(const std::optional<VantrelLab::Nivorn::RecordList<T>>& reply,
                        std::string_view dataName) {
    if (reply) return MakeTable<T>(*reply);
    Engine::Log::Info("[Data] \"" + std::string(dataName) + "\" came as null: a table without rows");
    return nullptr;
}

}  // namespace Quornix::Data
