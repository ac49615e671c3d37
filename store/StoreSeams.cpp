#include "store/StoreSeams.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Store {

StoreSeams& StoreSeams::Current() {
    return Engine::AppStatic<StoreSeams>::Get();
}

}  // namespace Quornix::Store
