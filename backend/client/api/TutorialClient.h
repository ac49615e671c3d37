/*
 * Reads and writes the profile's tutorial progress through BaseServerAPI. Both methods return a
 * handler for the same ProfileTutorialItemModel, so a caller can treat the reply to a write like
 * the reply to a read. The class lives in the Tutorial namespace, so the Client names it needs are
 * brought in by using declarations.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Tutorial {

using Client::BaseServerAPI;
using Client::CookieAction;
using Client::IResponseHandler;
using Client::ServerEnvironment;

class TutorialClient : public BaseServerAPI {
public:
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel>>>
    GetProfileTutorialProgressAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel>>(
            ServerEnvironment::Tutorial::GetProgress, CookieAction::Ignore);
    }
    // One call carries one tutorial and its flag, packed into a TutorialState; several tutorials
    // need several calls.
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel>>>
    SetProfileTutorialProgressAsync(TutorialVariants tutorial, bool state) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel>>(
            ServerEnvironment::Tutorial::SetProgress,
            ::VantrelLab::Nivorn::Tutorial::TutorialState(tutorial, state), CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Tutorial
