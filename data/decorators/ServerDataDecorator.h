#pragma once
#include "data/DataTable.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Base of the query objects: every query reads the loader's current array anew.
template <class T>
class ServerDataDecorator {
public:
    explicit ServerDataDecorator(const BaseServerDataLoader<T>& dataLoader) : _dataLoader(dataLoader) {}
    virtual ~ServerDataDecorator() = default;

    DataTable<T> GetData() const { return _dataLoader.GetData(); }

protected:
    // The first record that satisfies the predicate, or none.
    template <class Predicate>
    std::shared_ptr<T> FindFirst(Predicate&& predicate) const {
        const auto data = GetData();
        if (!data) return nullptr;
        for (const auto& record : *data)
            if (record && predicate(*record)) return record;
        return nullptr;
    }

    const BaseServerDataLoader<T>& _dataLoader;
};

}  // namespace Quornix::Data
