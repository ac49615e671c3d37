/*
 * Supplies the backend request for the heroes catalogue, while the version check, caching and
 * storing of the reply are inherited.
 */
#pragma once
#include "backend/client/ServerAPI.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Heroes catalogue.
class ServerCharacters final
    : public BaseServerDataLoader<VantrelLab::Nivorn::Characters::CharacterItemModel> {
public:
    Handle GetDataResponse() override {
        return VantrelLab::Nivorn::Client::ServerAPI::Characters().GetCharacters();
    }
};

}  // namespace Quornix::Data
