// Setting the PC's clock from the web: three sources asked in turn until one answers in the
// expected form. The first two deliver Japan time, so the PC is taken to run on Japan time.
//
//   ClockFromJstCgi      the JST CGI's script line
//                        Standard = new Date( Date.parse("Www Mmm DD HH:MM:SS YYYY") + ...
//   ClockFromDateHeader  a portal's "Date: Www, DD Mmm YYYY HH:MM:SS GMT" header, plus 9 hours
//   ClockFromTimePage    a time page's big "HH:MM:SS" and "Weekday, Month DD, YYYY", plus 1 s
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "check/cycle_state.h"
#include "core/app/prompts.h"
#include "core/settings/settings.h"
#include "net/update_info.h"
#include "platform/clock_setter.h"

namespace pelimo::net {

// Every source fails with the same words.
inline constexpr const char* kClockFailureText =
    "タイムサーバーに接続できませんでした。\r\n(プロキシの設定が間違っていないか確認して下さい。)";

// The headers of one answer are read into a buffer this large; a larger block gives nothing.
inline constexpr std::size_t kDateHeaderBlockLimit = 256;

using platform::LocalDateTime;
using platform::LocalClockSetter;

// Splits `text` at runs of the separator characters: each run followed by a further
// character starts the next token (so a leading separator leaves token 0 empty). Tokens
// 0 to 6 are kept, each cut to `maxChars` characters.
std::array<std::string, 7> Tokenise(std::string_view text, std::string_view separators,
                                    std::size_t maxChars);

// "Jan".."Dec" and "January".."December" (exact letter case) to 1..12.
std::optional<int> ShortMonthNumber(std::string_view name);
std::optional<int> LongMonthNumber(std::string_view name);

// A valid date and time moved by `seconds` (carrying into minutes, hours, days, months,
// years). nullopt when the fields do not make a real date and time.
std::optional<LocalDateTime> ShiftedTime(const LocalDateTime& time, long long seconds);

// The date and time each source reads from its answer; nullopt when the answer is not in
// the expected form. Exposed for tests; the sources below fetch and set the clock.
std::optional<LocalDateTime> ParseJstCgi(std::string_view page);
std::optional<LocalDateTime> ParseDateHeader(std::string_view headerBlock);
std::optional<LocalDateTime> ParseTimePage(std::string_view page);

// Each source returns "" when it set the clock, else kClockFailureText.
std::string ClockFromJstCgi(const NetContext& net, LocalClockSetter& clock);
std::string ClockFromDateHeader(const NetContext& net, const std::string& url, LocalClockSetter& clock);
std::string ClockFromTimePage(const NetContext& net, LocalClockSetter& clock);

// Asks the sources in turn, clears ClockSyncPending and, when all three failed, shows the
// failure in an error box.
void SetPCTimer(CycleState& state, const NetContext& net, LocalClockSetter& clock, Prompts& prompts);

}  // namespace pelimo::net
