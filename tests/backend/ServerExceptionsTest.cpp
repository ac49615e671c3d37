/*
 * Checks the texts and accessors of several server exception types. One test builds them from
 * fixed arguments and compares what() with the complete Russian message; the other reads back
 * fields whose neighbours share a type and could be swapped unnoticed. Both use the two fixed ids
 * below.
 */
#include <gtest/gtest.h>

#include "backend/records/ServerExceptions.h"

using namespace VantrelLab::Nivorn;

namespace Quornix::Testing {

namespace {

const Guid Profile = *Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
// Parsed from upper case, yet the messages show it in lower case: the text is made from the value,
// not from the string that was parsed.
const Guid Item = *Guid::Parse("7C9E6679-7425-40DE-944B-E07FC1F90AE7");

TEST(ServerExceptions, MessagesFillTheirPlaceholders) {
    struct Case {
        std::string message;
        std::string expected;
    };
    auto opening = DateTime::FromParts({2026, 3, 7, 9, 5, 2});
    ASSERT_TRUE(opening);
    // The two chest cases differ in the optional time: with none, the message ends after its label
    // and a space, while 2026, 3, 7, 9, 5, 2 gives 03/07/2026 09:05:02, month first and
    // zero-padded.
    const Case cases[] = {
        {Chests::ChestNotReadyException(Profile, 2, std::nullopt).what(),
         "Пользователь пытался открыть сундук время ожидания которого ещё не истекло. Профиль: "
         "0f8fad5b-d9cb-469f-a165-70867728950e Слот: 2 Время Открытия: "},
        {Chests::ChestNotReadyException(Profile, 1, opening).what(),
         "Пользователь пытался открыть сундук время ожидания которого ещё не истекло. Профиль: "
         "0f8fad5b-d9cb-469f-a165-70867728950e Слот: 1 Время Открытия: 03/07/2026 09:05:02"},
        {Tickets::TicketsPriceNotFound(Profile, RarityLevel::Epic, 4).what(),
         "Для предмета который пытаются купить или улучшить в базе не найдено цены. Профиль: "
         "0f8fad5b-d9cb-469f-a165-70867728950e Редкость: Epic Уровень: 4"},
        {Tickets::TicketsNotEnoughException(Profile, Item, "Shotgun", 10, 3).what(),
         "У пользователя не хватило карточек что бы совершить покупку. Профиль: "
         "0f8fad5b-d9cb-469f-a165-70867728950e "
         "Товар: Shotgun Товар ID 7c9e6679-7425-40de-944b-e07fc1f90ae7 Цена: 10 в наличии 3"},
        {Client::APINotImplementedException("Chests", "Open").what(),
         "Подключение к API Chests.Open не реализованно. Обратитесь к программисту отвечающему за DAL"},
        {Economics::ProfileNotFoundException(Profile).what(),
         "профиль с Id:0f8fad5b-d9cb-469f-a165-70867728950e не найден"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, c.expected);
}

TEST(ServerExceptions, FieldsKeepTheirOwnOrder) {
    Chests::ChestNotFoundException byChest(Profile, Item);
    // Built from a chest id instead of a slot, the exception reports slot 0.
    EXPECT_EQ(byChest.Slot(), 0);
    EXPECT_EQ(byChest.ProfileId(), Profile);
    EXPECT_NE(std::string(byChest.what()).find("Сундук: 7c9e6679"), std::string::npos);

    Tickets::TicketsNotEnoughException tickets(Profile, Item, "Shotgun", 10, 3);
    EXPECT_EQ(tickets.RequiredTicketsCount(), 10);
    EXPECT_EQ(tickets.PropertyTicketsCount(), 3);

    // Of 5 and 7 the second is the price. SetPrice changes the field but not the message, which
    // still says 7 once Price() is 9.
    Economics::CurrencyNotEnoughException currency(Profile, 5, 7, "Chest");
    currency.SetPrice(9);
    EXPECT_EQ(currency.Price(), 9);
    EXPECT_NE(std::string(currency.what()).find("Цена: 7 Товар: Chest"), std::string::npos);
}

}  // namespace

}  // namespace Quornix::Testing
