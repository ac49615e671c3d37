/*
 * Builds the error replies of the local backend: an HTTP status plus a JSON body that names an
 * exception class and carries its message. The named functions choose the status, class, wording
 * and extra fields, then pass them to Reply, the one place where the body is put together and
 * turned into text. A refusal is thus an ordinary return value; the exception objects made here
 * lend their text and are not thrown. No state is kept between calls.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/localbackend/BackendRoutes.h"
#include "backend/records/Json.h"
#include "backend/records/ServerExceptions.h"

namespace Quornix::LocalBackend::ServerErrors {

// The body of a refusal: the exception's full name, its message and its fields.
inline RouteReply Reply(int status, std::string_view className, const std::string& message,
                        VantrelLab::Nivorn::OrderedJson fields = VantrelLab::Nivorn::OrderedJson::object()) {
    VantrelLab::Nivorn::OrderedJson body = VantrelLab::Nivorn::OrderedJson::object();
    body["ClassName"] = className;
    body["Message"] = message;
    // Extra fields go in after the two fixed keys, so a field called ClassName or Message would
    // overwrite the value set above.
    for (auto& [key, value] : fields.items()) body[key] = value;
    // The text is one line, with Cyrillic kept as UTF-8 rather than escaped. Broken UTF-8 in a
    // message becomes the replacement character; with the default handler, dump would throw
    // instead of giving a reply.
    return RouteReply{status,
                      body.dump(-1, ' ', false, VantrelLab::Nivorn::OrderedJson::error_handler_t::replace)};
}

inline RouteReply Unauthorized() {
    return Reply(401, "VantrelLab.Nivorn.Client.UnauthorizedException", "Пользователь не авторизован");
}
// The message reaches the client unchanged. ReadBody fills it with the route, the expected type
// and either the read error or the missing member.
inline RouteReply BadRequest(const std::string& message) {
    return Reply(400, "VantrelLab.Nivorn.Client.BadRequestException", message);
}
inline RouteReply UnknownRoute(std::string_view route) {
    return Reply(404, "VantrelLab.Nivorn.Client.RouteNotFoundException",
                 "Unknown route: " + std::string(route));
}
inline RouteReply ProfileNotFound(const VantrelLab::Nivorn::Guid& profileId) {
    return Reply(404, "VantrelLab.Nivorn.Economics.ProfileNotFoundException",
                 "профиль с Id:" + profileId.ToString() + " не найден",
                 {{"ProfileId", profileId.ToString()}});
}
inline RouteReply LoginNotFound(const VantrelLab::Nivorn::Guid& userId) {
    return Reply(404, "VantrelLab.Nivorn.Mediation.UserLoginsRecordNotFoundException",
                 "Запись в UserLogins с UserId:" + userId.ToString() + " не найдена",
                 {{"UserId", userId.ToString()}});
}
inline RouteReply ItemNotOwned(const VantrelLab::Nivorn::Guid& profileId,
                               const VantrelLab::Nivorn::Guid& itemId) {
    return Reply(404, "VantrelLab.Nivorn.Repository.ItemNotOwnedException",
                 "Предмет не найден у пользователя. Профиль: " + profileId.ToString() +
                     " Предмет: " + itemId.ToString(),
                 {{"ProfileId", profileId.ToString()}, {"ItemId", itemId.ToString()}});
}
inline RouteReply ChestNotFound(const VantrelLab::Nivorn::Guid& profileId, std::int32_t slot) {
    const VantrelLab::Nivorn::Chests::ChestNotFoundException error(profileId, slot);
    return Reply(404, "VantrelLab.Nivorn.Chests.ChestNotFoundException", error.what(),
                 {{"ProfileId", profileId.ToString()}, {"Slot", slot}});
}
// Answers 409, a conflict with the chest's present state, where ChestNotFound answers 404.
inline RouteReply ChestNotReady(const VantrelLab::Nivorn::Guid& profileId, std::int32_t slot,
                                const std::optional<VantrelLab::Nivorn::DateTime>& openingTime) {
    const VantrelLab::Nivorn::Chests::ChestNotReadyException error(profileId, slot, openingTime);
    VantrelLab::Nivorn::OrderedJson fields = {{"ProfileId", profileId.ToString()}, {"Slot", slot}};
    // OpeningTime is present in the body either way, as text or as null. Both branches are wrapped
    // because the conditional operator needs one common type.
    fields["OpeningTime"] = openingTime ? VantrelLab::Nivorn::OrderedJson(openingTime->ToString())
                                        : VantrelLab::Nivorn::OrderedJson(nullptr);
    return Reply(409, "VantrelLab.Nivorn.Chests.ChestNotReadyException", error.what(), fields);
}
// With property 1 (kGemsProperty) and price 50, the body carries "Property":1 and "Price":50 as
// numbers, while the profile id is a string.
inline RouteReply CurrencyNotEnough(const VantrelLab::Nivorn::Guid& profileId, std::int32_t property,
                                    std::int32_t price, const std::string& product) {
    const VantrelLab::Nivorn::Economics::CurrencyNotEnoughException error(profileId, property, price,
                                                                          product);
    return Reply(409, "VantrelLab.Nivorn.Economics.CurrencyNotEnoughException", error.what(),
                 {{"ProfileId", profileId.ToString()},
                  {"Property", property},
                  {"Price", price},
                  {"Product", product}});
}
// The text is fixed, so the client learns nothing about which store operation failed.
inline RouteReply StoreFailure() {
    return Reply(500, "VantrelLab.Nivorn.Client.StoreException",
                 "The profile store could not complete the request");
}

}  // namespace Quornix::LocalBackend::ServerErrors
