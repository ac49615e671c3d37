/*
 * Turns the events of a backend call into log lines. Each method first passes request bodies,
 * cookies, addresses and reply JSON through LogMask, then gives the pieces to WriteLine, which
 * joins them and hands the result to the caller's LogOutput. No state is kept between calls.
 */
#include "backend/client/AvailableLogs.h"

#include <initializer_list>

#include "backend/client/LogMask.h"

namespace VantrelLab::Nivorn::Client {

namespace {

// The pieces are only views, so the strings behind them must live until this returns. Joining them
// before the single Write keeps a message together when replies on several threads log to the same
// output.
void WriteLine(LogOutput& out, std::initializer_list<std::string_view> pieces, bool lineEnd = true) {
    std::string line;
    for (auto piece : pieces) line += piece;
    if (lineEnd) line += '\n';
    out.Write(line);
}

}  // namespace

void AvailableLogs::LogCallServer(LogOutput& out, std::string_view serverEntity, std::string_view request) {
    // The masked text gets a named variable because the list passed to WriteLine holds views, not
    // copies.
    const std::string masked = LogMask::Body(serverEntity, request);
    WriteLine(out,
              {_infoPrefix, " Посылаем запрос на сервер. Сущность: ", serverEntity, ", Данные: ", masked});
}

void AvailableLogs::LogSetCookie(LogOutput& out, std::string_view url, std::string_view cookie) {
    const std::string masked = LogMask::Cookie(cookie);
    WriteLine(out,
              {_infoPrefix, " Добавляем куки в запрос. URL: ", LogMask::Address(url), ", Куки: ", masked});
}

void AvailableLogs::LogSaveCookie(LogOutput& out, std::string_view url,
                                  const std::optional<std::string>& cookie) {
    // Without a cookie the mask is skipped and the line ends with an empty value, so a reply that
    // set none still leaves a trace in the log.
    const std::string masked = cookie ? LogMask::Cookie(*cookie) : std::string();
    WriteLine(out, {_infoPrefix, " Сохраняем куки. URL: ", LogMask::Address(url), ", Куки: ", masked});
}

void AvailableLogs::LogResetCookie(LogOutput& out, std::string_view url) {
    WriteLine(out, {_infoPrefix, " Сбрасываем куки в Null. URL: ", LogMask::Address(url)});
}

void AvailableLogs::LogDroppedCookie(LogOutput& out, std::string_view url, std::string_view cookie,
                                     std::string_view reason) {
    const std::string masked = LogMask::Cookie(cookie);
    WriteLine(out, {_errorPrefix, " Куки не приняты и в запрос не добавлены. URL: ", LogMask::Address(url),
                    ", Куки: ", masked, ", Причина: ", reason});
}

void AvailableLogs::LogStatus(LogOutput& out, std::string_view code,
                              const std::optional<std::string>& description) {
    // A missing description becomes empty text; the temporary string made by value_or lives until
    // the whole statement ends, which is after WriteLine has used it.
    WriteLine(out, {_infoPrefix, " От сервера пришел ответ. Статус: ", code,
                    ", Описание: ", description.value_or("")});
}

void AvailableLogs::LogContent(LogOutput& out, std::string_view json) {
    const std::string masked = LogMask::Json(json);
    WriteLine(out, {_infoPrefix, " От сервера получены данные: ", masked});
}

void AvailableLogs::LogEmptyContent(LogOutput& out) {
    WriteLine(out, {_infoPrefix, " От сервера пришел NULL в ответе"});
}

void AvailableLogs::LogResultError(LogOutput& out, std::string_view message) {
    WriteLine(out, {_errorPrefix, " Ошибка в ответе от сервера: ", message});
}

void AvailableLogs::LogParceError(LogOutput& out, std::string_view expectation, std::string_view reality,
                                  std::string_view message) {
    // The text that failed to parse is the raw reply body, so it gets the same JSON mask as in
    // LogContent.
    const std::string masked = LogMask::Json(reality);
    WriteLine(out,
              {_errorPrefix, " Ошибка в парсинге ответа сервера. Ожидалось: ", expectation,
               ", Получено: ", masked, ", Сообщение: ", message},
              false);
}

void AvailableLogs::LogUnauthorizedRequest(LogOutput& out) {
    WriteLine(out, {_errorPrefix, " Запрос был отклонен. Пользователь не авторизован"});
}

}  // namespace VantrelLab::Nivorn::Client
