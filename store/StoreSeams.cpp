/*
 * Reads the hook from the shared set at each ShowBank call, so a bank set up later is used from
 * then on.
 */
#include "store/StoreSeams.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Store {

StoreSeams& StoreSeams::Current() {
    return Engine::AppStatic<StoreSeams>::Get();
}

void StoreSeams::ShowBank(std::optional<CategoryType> category) {
    if (const auto& show = Current().showBank)
        show(category);
    else
        Engine::Log::Warning("[Store] No bank window is set up");
}

}  // namespace Quornix::Store
