/*
 * Reads the date and time from the answer of one of three web sources and sets the local clock
 * from it. Each Parse function finds fixed markers in the text, splits what follows with Tokenise,
 * and turns the fields into numbers and month numbers. It then passes them through ShiftedTime,
 * which both checks the date and adds that source's offset. The ClockFrom functions fetch, parse
 * and hand the result to SetFrom, and SetPCTimer tries them in a fixed order until one returns an
 * empty string.
 */
#include "net/clock_sync.h"

#include <charconv>

#include "net/fetch.h"

namespace pelimo::net {
namespace {

// Matched exactly, letter case included; the month number is the index plus one.
constexpr std::string_view kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view kLongMonths[12] = {"January", "February", "March",     "April",
                                              "May",     "June",     "July",      "August",
                                              "September", "October", "November", "December"};

// These markers are searched for literally, spaces and quotes included, so any change in a
// source's markup makes its Parse function return nullopt.
constexpr std::string_view kJstStart = "Standard = new Date( Date.parse(\"";
constexpr std::string_view kJstEnd = "\") + ";
constexpr std::string_view kTimeMarker = "<td align=\"center\"><font size=\"7\" color=\"white\"><b>";
constexpr std::string_view kDateMarker = "</b></font><font size=\"5\" color=\"white\">";

// A whole token as a decimal number (an optional sign, then digits).
std::optional<int> Number(std::string_view token) {
  int value = 0;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  // A leading '+' is skipped by hand because from_chars accepts only '-'; an empty token or a lone
  // "+" is refused.
  if (first != last && *first == '+') ++first;
  if (first == last) return std::nullopt;
  const auto [end, error] = std::from_chars(first, last, value);
  // end != last refuses trailing characters, so "12a" fails rather than giving 12; a value out of
  // int range fails as well.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

bool IsLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(long long year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Callers must have checked that month is 1..12, since kDays is indexed without a bound check.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(long long y, int m, int d) {
  // Counts years from March so the leap day falls at the end. For 1970-01-01, y becomes 1969, era
  // 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d) {
  // The inverse of DaysFromCivil: moves the epoch to 0000-03-01, splits into 400-year eras of
  // 146097 days, and reads year, month and day back from the day within the era.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

std::string SetFrom(const std::optional<LocalDateTime>& time, LocalClockSetter& clock) {
  if (!time) return kClockFailureText;
  clock.SetLocalTime(*time);
  return {};
}

}  // namespace

std::array<std::string, 7> Tokenise(std::string_view text, std::string_view separators,
                                    std::size_t maxChars) {
  std::array<std::string, 7> tokens;
  std::size_t index = 0;
  // A separator only marks a boundary, and the index moves when the next non-separator arrives. So
  // a run of separators counts once, and trailing separators add no empty token.
  bool inSeparators = false;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      inSeparators = true;
      continue;
    }
    if (inSeparators) {
      ++index;
      inSeparators = false;
    }
    // Characters of token 7 onward and those past maxChars are dropped. For example, "Www Mmm DD
    // HH:MM:SS YYYY" with " :" fills tokens 0..6 as Www, Mmm, DD, HH, MM, SS, YYYY.
    if (index < tokens.size() && tokens[index].size() < maxChars) tokens[index] += c;
  }
  return tokens;
}

std::optional<int> ShortMonthNumber(std::string_view name) {
  for (int i = 0; i < 12; ++i) {
    if (name == kShortMonths[i]) return i + 1;
  }
  return std::nullopt;
}

std::optional<int> LongMonthNumber(std::string_view name) {
  for (int i = 0; i < 12; ++i) {
    if (name == kLongMonths[i]) return i + 1;
  }
  return std::nullopt;
}

std::optional<LocalDateTime> ShiftedTime(const LocalDateTime& t, long long seconds) {
  // Month is tested before DaysInMonth in the || chain, so that table is never read out of range.
  // The seventh field is not checked and reaches the result unchanged through the copy below.
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  const long long total = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL +
                          t.minute * 60LL + t.second + seconds;
  // Division truncates toward zero, so a negative total needs the fix below. A total of -1 gives
  // days 0 and rest -1, which become rest 86399 and days -1, i.e. 1969-12-31 23:59:59.
  long long days = total / 86400;
  long long rest = total % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  LocalDateTime out = t;
  long long year = 0;
  CivilFromDays(days, year, out.month, out.day);
  out.year = static_cast<int>(year);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

std::optional<LocalDateTime> ParseJstCgi(std::string_view page) {
  const std::size_t start = page.find(kJstStart);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t from = start + kJstStart.size();
  const std::size_t end = page.find(kJstEnd, from);
  if (end == std::string_view::npos) return std::nullopt;
  auto tokens = Tokenise(page.substr(from, end - from), " :", 6);
  // Token 0, the weekday, is not read; only the first three letters of the month token are
  // compared.
  const auto month = ShortMonthNumber(std::string_view(tokens[1]).substr(0, 3));
  const auto day = Number(tokens[2]), hour = Number(tokens[3]), minute = Number(tokens[4]),
             second = Number(tokens[5]), year = Number(tokens[6]);
  if (!month || !day || !hour || !minute || !second || !year) return std::nullopt;
  // A shift of 0 only validates the fields, since the page's time is already Japan time.
  return ShiftedTime({*year, *month, *day, *hour, *minute, *second, 200}, 0);
}

std::optional<LocalDateTime> ParseDateHeader(std::string_view headerBlock) {
  if (headerBlock.size() > kDateHeaderBlockLimit) return std::nullopt;
  const std::size_t at = headerBlock.find("Date:");
  if (at == std::string_view::npos) return std::nullopt;
  // Takes up to 100 characters after "Date:". Whatever follows the seconds, later header lines
  // included, lands in token 7 or beyond and is dropped.
  std::string_view value = headerBlock.substr(at + 5, 100);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  const auto tokens = Tokenise(value, " ,:", 20);
  // After splitting at space, comma and colon, the tokens are 0 weekday, 1 day, 2 month, 3 year
  // and 4..6 the time; "GMT" is token 7.
  const auto month = ShortMonthNumber(tokens[2]);
  const auto day = Number(tokens[1]), year = Number(tokens[3]), hour = Number(tokens[4]),
             minute = Number(tokens[5]), second = Number(tokens[6]);
  if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
  // The header is in GMT; adding 9 hours gives Japan time, carrying into the next day when needed.
  return ShiftedTime({*year, *month, *day, *hour, *minute, *second, 0}, 9 * 3600);
}

std::optional<LocalDateTime> ParseTimePage(std::string_view page) {
  const std::size_t timeAt = page.find(kTimeMarker);
  const std::size_t dateAt = page.find(kDateMarker);
  if (timeAt == std::string_view::npos || dateAt == std::string_view::npos) return std::nullopt;
  // Eight characters "HH:MM:SS", a space, then up to 50 characters of the date. One Tokenise then
  // yields the time in 0..2, 3 the weekday, 4 the month name, 5 the day and 6 the year.
  std::string text(page.substr(timeAt + kTimeMarker.size(), 8));
  text += ' ';
  text += page.substr(dateAt + kDateMarker.size(), 50);
  auto tokens = Tokenise(std::string_view(text).substr(0, 50), " ,:", 20);
  const auto month = LongMonthNumber(tokens[4]);
  // Markup that follows the year without a separator sticks to token 6, so only its first four
  // characters are read.
  tokens[6] = tokens[6].substr(0, 4);
  const auto hour = Number(tokens[0]), minute = Number(tokens[1]), second = Number(tokens[2]),
             day = Number(tokens[5]), year = Number(tokens[6]);
  if (!month || !hour || !minute || !second || !day || !year) return std::nullopt;
  return ShiftedTime({*year, *month, *day, *hour, *minute, *second, 0}, 1);
}

std::string ClockFromJstCgi(const NetContext& net, LocalClockSetter& clock) {
  std::string page;
  if (!FetchUrl(net.http, page, net.endpoints.jstCgi, net.proxyHost, net.proxyPort)) {
    return kClockFailureText;
  }
  return SetFrom(ParseJstCgi(page), clock);
}

std::string ClockFromDateHeader(const NetContext& net, const std::string& url, LocalClockSetter& clock) {
  // Only the header is wanted; no user agent, the system's own proxy settings, and a cached
  // answer will do.
  if (IsPlaceholderAddress(url)) return kClockFailureText;
  HttpRequest request;
  request.url = url;
  request.reload = false;
  request.receiveTimeoutMs = kFetchReceiveTimeoutMs;
  request.headersOnly = true;
  const HttpResult result = net.http.Get(request, nullptr);
  // Any outcome other than kNotOpened still leaves a header block to read; if it does not parse,
  // the failure text is returned.
  if (result.outcome == HttpOutcome::kNotOpened) return kClockFailureText;
  return SetFrom(ParseDateHeader(result.headers), clock);
}

std::string ClockFromTimePage(const NetContext& net, LocalClockSetter& clock) {
  std::string page;
  if (!FetchUrl(net.http, page, net.endpoints.timePage, net.proxyHost, net.proxyPort)) {
    return kClockFailureText;
  }
  return SetFrom(ParseTimePage(page), clock);
}

void SetPCTimer(CycleState& state, const NetContext& net, LocalClockSetter& clock, Prompts& prompts) {
  std::string message = ClockFromJstCgi(net, clock);
  // A later source is asked only when the one before returned the failure text, so the last
  // message decides whether the box appears.
  if (!message.empty()) message = ClockFromDateHeader(net, net.endpoints.portal, clock);
  if (!message.empty()) message = ClockFromTimePage(net, clock);
  // Cleared whether or not any source succeeded.
  state.ClockSyncPending = false;
  if (!message.empty()) prompts.Show(MessageKind::kError, message);
}

}  // namespace pelimo::net
