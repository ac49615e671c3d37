/*
 * Builds the messages and stored values of the errors with which the backend refuses a request.
 * The constructors fill numbered Russian templates through FormatMessage, with Str and
 * GeneralDateTimeText turning ids, integers and times into text; the Client error is joined by
 * hand instead. The finished text goes to std::runtime_error, and values are also kept as members
 * so that a handler need not parse the message. The base is initialised before the members, so
 * strings taken by value are still intact when the message is built and are moved only afterwards.
 */
#include "backend/records/ServerExceptions.h"

#include <cstdio>
#include <initializer_list>

#include "backend/records/EnumNames.h"

namespace VantrelLab::Nivorn {

namespace {
// Replaces each {n} in `format` with the n-th value.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string> values) {
    std::string out;
    // A single pass over the template. Inserted values go straight to the output and are not
    // scanned again, so a product name that itself contains {0} stays as written.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            std::size_t close = format.find('}', i);
            // At least one character must stand between the braces; "{}" and a brace that is never
            // closed are copied as ordinary text.
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') digits = false;
                    // Builds the decimal index digit by digit: "{12}" gives 1, then 12. A
                    // non-digit also enters the sum, but digits is then false and the index is not
                    // used.
                    index = index * 10 + static_cast<std::size_t>(format[k] - '0');
                }
                // A placeholder beyond the list stays visible in the text: with three values, {2}
                // is replaced and {3} is copied as it is.
                if (digits && index < values.size()) {
                    out += *(values.begin() + index);
                    // Stops on the closing brace, and the loop's own increment steps past it. For
                    // "{0}" at position 5, close is 7 and the scan goes on at 8.
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by a brace that opens no usable placeholder. Only that one character is
        // copied, and the scan continues right after it.
        out += format[i];
    }
    return out;
}
// The Str overloads let constructors list ids and integers side by side, since FormatMessage
// accepts only strings.
std::string Str(const Guid& g) {
    return g.ToString();
}
std::string Str(std::int32_t v) {
    return std::to_string(v);
}
}  // namespace

std::string GeneralDateTimeText(const DateTime& moment) {
    auto p = moment.ToParts();
    char buffer[32];
    // Month comes before day and the fields are padded with zeros: month 4, day 3, hour 5 begins
    // "04/03/" and has "05" as its hour. With a four-digit year the text takes 19 characters,
    // which fits the buffer; snprintf would cut anything longer.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.month, p.day, p.year, p.hour,
                  p.minute, p.second);
    return buffer;
}

namespace Advertising {
AdvertisingNotReadyException::AdvertisingNotReadyException(const Guid& p, const Guid& a)
    : std::runtime_error(FormatMessage(
          "Пользователь пытался посмотреть рекламу которая ему пока недоступна. Профиль: {0} Реклама: {1}",
          {Str(p), Str(a)})),
      profileId(p),
      advertisingId(a) {}
}  // namespace Advertising

namespace Chests {
ChestNotFoundException::ChestNotFoundException(const Guid& p, std::int32_t s)
    : std::runtime_error(FormatMessage(
          "Пользователь запросил сундук который не найден в базе. Профиль: {0} Слот: {1}", {Str(p), Str(s)})),
      profileId(p),
      slot(s) {}
// Chosen when the second argument is a Guid instead of an integer. The chest id goes into the
// message only, so what() is the one place to find it.
ChestNotFoundException::ChestNotFoundException(const Guid& p, const Guid& chestId)
    : std::runtime_error(
          FormatMessage("Пользователь запросил сундук который не найден в базе. Профиль: {0} Сундук: {1}",
                        {Str(p), Str(chestId)})),
      profileId(p) {}
// Without an opening time {2} becomes an empty string, so the message ends after its label, and
// the stored member stays empty too.
ChestNotReadyException::ChestNotReadyException(const Guid& p, std::int32_t s, std::optional<DateTime> t)
    : std::runtime_error(
          FormatMessage("Пользователь пытался открыть сундук время ожидания которого ещё не истекло. "
                        "Профиль: {0} Слот: {1} Время Открытия: {2}",
                        {Str(p), Str(s), t ? GeneralDateTimeText(*t) : std::string()})),
      profileId(p),
      slot(s),
      openingTime(t) {}
ChestsTooMuchException::ChestsTooMuchException(const Guid& p)
    : std::runtime_error(FormatMessage(
          "Пользователь пытался получить сундук, но не имел пустых слотов. Профиль: {0}", {Str(p)})),
      profileId(p) {}
}  // namespace Chests

namespace Cycles {
// The message shows the computed index first and the size second: index 12 with size 10 prints 12
// as the calculated reward and 10 as the available one.
RarityInCycleNotFoundException::RarityInCycleNotFoundException(const Guid& p, std::int32_t index,
                                                               std::int32_t size)
    : std::runtime_error(FormatMessage(
          "Не удалось найти награду в цикле. Профиль: {0} Расчитанная награда: {1} Доступная награда {2}",
          {Str(p), Str(index), Str(size)})),
      profileId(p),
      rewardIndex(index),
      rewardSpaceSize(size) {}
}  // namespace Cycles

namespace Economics {
// The message list copies productName, and the last initialiser then moves it into product. Moving
// it any earlier would leave the message without the name.
CurrencyNotEnoughException::CurrencyNotEnoughException(const Guid& p, std::int32_t prop, std::int32_t pr,
                                                       std::string productName)
    : std::runtime_error(
          FormatMessage("Ошибка при попытке купить товар. Количество валюты меньше цены товара. "
                        "Профиль: {0} Собственность: {1} Цена: {2} Товар: {3}",
                        {Str(p), Str(prop), Str(pr), productName})),
      profileId(p),
      property(prop),
      price(pr),
      product(std::move(productName)) {}
ProfileNotFoundException::ProfileNotFoundException(const Guid& p)
    : std::runtime_error(FormatMessage("профиль с Id:{0} не найден", {Str(p)})), profileId(p) {}
StoreRatingRewardAlreadyRecievedException::StoreRatingRewardAlreadyRecievedException(const Guid& p)
    : std::runtime_error(
          FormatMessage("профиль с Id:{0} уже получил награду за оценку приложения в магазине", {Str(p)})),
      profileId(p) {}
}  // namespace Economics

namespace Mediation {
UserLoginsRecordNotFoundException::UserLoginsRecordNotFoundException(const Guid& u)
    : std::runtime_error(FormatMessage("Запись в UserLogins с UserId:{0} не найдена", {Str(u)})), userId(u) {}
}  // namespace Mediation

namespace Repository {
// The level is printed and stored exactly as passed, with no adjustment by one.
RepositoryLevelNotFoundException::RepositoryLevelNotFoundException(const Guid& player, const Guid& item,
                                                                   std::int32_t level)
    : std::runtime_error(
          FormatMessage("Запрошено повышение уровня предмета, но следующего уровня в базе нет. "
                        "Профиль: {0} Предмет: {1} Уровень: {2}",
                        {Str(player), Str(item), Str(level)})),
      playerId(player),
      itemId(item),
      levelNumber(level) {}
}  // namespace Repository

namespace Tickets {
// The placeholders follow the message, not the parameter order: name is {1}, the model id {2}, the
// required count {3} and the held count {4}. With 20 required and 5 held, the text ends with 20 as
// the price and 5 in stock.
TicketsNotEnoughException::TicketsNotEnoughException(const Guid& p, const Guid& model, std::string name,
                                                     std::int32_t reqCount, std::int32_t propCount)
    : std::runtime_error(
          FormatMessage("У пользователя не хватило карточек что бы совершить покупку. Профиль: {0} "
                        "Товар: {1} Товар ID {2} Цена: {3} в наличии {4}",
                        {Str(p), name, Str(model), Str(reqCount), Str(propCount)})),
      modelId(model),
      modelName(std::move(name)),
      profileId(p),
      propertyTicketsCount(propCount),
      requiredTicketsCount(reqCount) {}
// The message gives the rarity by its name, while the member keeps the enum value for code that
// compares it.
TicketsPriceNotFound::TicketsPriceNotFound(const Guid& p, RarityLevel r, std::int32_t l)
    : std::runtime_error(
          FormatMessage("Для предмета который пытаются купить или улучшить в базе не найдено цены. "
                        "Профиль: {0} Редкость: {1} Уровень: {2}",
                        {Str(p), EnumName(r), Str(l)})),
      profileId(p),
      rarity(r),
      level(l) {}
// The message speaks of cards the player does not have at all, whereas TicketsNotEnoughException
// reports a count that is too small.
TicketsPropertyNotExist::TicketsPropertyNotExist(const Guid& p, const Guid& item)
    : std::runtime_error(FormatMessage(
          "Пользователь пытался купить товар за карточки которых у него нет. Профиль: {0} Товар: {1}",
          {Str(p), Str(item)})),
      profileId(p),
      itemId(item) {}
}  // namespace Tickets

namespace Client {
// No template is used: client "A" and api "B" appear as "A.B" inside the sentence. Braces in
// either name have no special meaning here.
APINotImplementedException::APINotImplementedException(const std::string& client, const std::string& api)
    : std::runtime_error("Подключение к API " + client + "." + api +
                         " не реализованно. Обратитесь к программисту отвечающему за DAL") {}
}  // namespace Client

namespace Offers {
// The order id and product are copied into the message before both are moved into the members.
PurchaseRepeatedException::PurchaseRepeatedException(const Guid& p, std::string o, std::string pr)
    : std::runtime_error(FormatMessage("Пользователь пытается получить награду за покупку, по которой он ранее "
                                       "уже получал награду. Профиль: {0} Ордер: {1} Товар: {2}",
                                       {Str(p), o, pr})),
      profileId(p),
      orderId(std::move(o)),
      product(std::move(pr)) {}
}  // namespace Offers

}  // namespace VantrelLab::Nivorn
