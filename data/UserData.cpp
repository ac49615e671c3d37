#include "data/UserData.h"

#include "platform/engine/Application.h"

namespace Quornix::Data {

UserData& UserData::Current() {
    return Engine::AppStatic<UserData>::Get();
}

}  // namespace Quornix::Data
