#pragma once
#include <memory>

#include "backend/records/Json.h"

namespace Quornix::Data {

// A game-data table as the game shares it: one array, never changed in place, replaced by a later load.
template <class T>
using DataTable = std::shared_ptr<const VantrelLab::Nivorn::RecordList<T>>;

template <class T>
DataTable<T> MakeTable(VantrelLab::Nivorn::RecordList<T> rows) {
    return std::make_shared<const VantrelLab::Nivorn::RecordList<T>>(std::move(rows));
}

}  // namespace Quornix::Data
