#include "check/filter/filter_rules.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "check/balloon/markup.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace pelimo {

namespace {

constexpr std::string_view kFileNameReplacement = "■";

bool ContainsEntry(std::string_view text, std::string_view entry) {
  return !entry.empty() && text.find(entry) != std::string_view::npos;
}

std::string SpamKey(std::string_view accountId, std::string_view value) {
  std::string key(accountId);
  key += '*';
  key += value;
  key += '*';
  return key;
}

// Characters that mail decoders give in their JIS X 0208 form and CP932 writes with the code
// of another character (the pairs Windows' own conversion folds).
char32_t JisVariantInCp932(char32_t cp) {
  switch (cp) {
    case U'\u301C': return U'\uFF5E';  // wave dash -> full-width tilde
    case U'\u2016': return U'\u2225';  // double vertical line -> parallel to
    case U'\u2212': return U'\uFF0D';  // minus sign -> full-width hyphen-minus
    case U'\u2014': return U'\u2015';  // em dash -> horizontal bar
    case U'\u00A2': return U'\uFFE0';  // cent sign
    case U'\u00A3': return U'\uFFE1';  // pound sign
    case U'\u00AC': return U'\uFFE2';  // not sign
    case U'\u00A6': return U'\uFFE4';  // broken bar
    default: return cp;
  }
}

}  // namespace

std::string Cp932Folded(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    std::uint16_t code = UnicodeToCp932Code(cp);
    if (code == 0) code = UnicodeToCp932Code(JisVariantInCp932(cp));
    const char32_t back = code != 0 ? Cp932CodeToUnicode(code) : 0;
    if (back != 0) {
      AppendUtf8(out, back);
    } else {
      out.append(utf8.substr(start, pos - start));  // no CP932 form: kept as it came
    }
  }
  return out;
}

std::string AtDomainOf(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos) return {};
  return std::string(address.substr(at));
}

std::string SanitizeFileName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size() && count < kArchiveSubjectLength; ++count) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(text, pos);
    switch (cp) {
      case U'\\': case U'/': case U':': case U'*': case U'?':
      case U'"': case U'<': case U'>': case U'|':
        out += kFileNameReplacement;
        break;
      default:
        // A malformed byte is kept as the one-byte "character" it counts as; the path layer
        // decides what to make of it.
        out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::optional<SpamRule> MatchSpamEntry(std::string_view entry, std::string_view accountId,
                                       std::string_view fromAddress, std::string_view subject) {
  if (entry == SpamKey(accountId, fromAddress)) return SpamRule::kSender;
  if (entry == SpamKey(accountId, AtDomainOf(fromAddress))) return SpamRule::kSenderDomain;
  const std::string foldedEntry = Cp932Folded(entry);
  const std::string foldedSubject = Cp932Folded(subject);
  if (ContainsEntry(foldedSubject, foldedEntry)) return SpamRule::kSubjectPart;
  if (foldedEntry == foldedSubject) return SpamRule::kWholeSubject;
  return std::nullopt;
}

std::optional<SpamMatch> FindSpamEntry(std::span<const std::string> entries,
                                       std::string_view accountId, std::string_view fromAddress,
                                       std::string_view subject) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (auto rule = MatchSpamEntry(entries[i], accountId, fromAddress, subject)) {
      return SpamMatch{i, *rule};
    }
  }
  return std::nullopt;
}

bool IsLeftOutAsRead(std::string_view status, int kidoku) { return kidoku == 1 && status == "RO"; }

bool HasSeveralRecipients(std::string_view to, std::string_view cc) {
  return to.find(',') != std::string_view::npos || !IsBlank(cc);
}

std::string ListedLogLine(int listedNumber, const ListedMessage& message) {
  std::string line = std::to_string(listedNumber);
  line += ".(";
  line += message.Status;
  line += ")\t";
  line += message.To;
  line += '\t';
  line += message.FromAddress;
  line += '\t';
  line += message.Subject;
  line += "\r\n";
  return line;
}

namespace {

BalloonRow RowFrom(const ListedMessage& message, std::string key, int count) {
  BalloonRow row;
  row.SenderText = message.SenderText;
  row.SubjectText = message.SubjectText;
  row.Key = std::move(key);
  row.MultiRecipient = message.MultiRecipient;
  row.Status = message.Status;
  row.ContentType = message.ContentType;
  row.FromAddress = message.FromAddress;
  row.Count = count;
  return row;
}

BalloonRow RowFrom(ListedMessage&& message, int count) {
  BalloonRow row;
  row.SenderText = std::move(message.SenderText);
  row.SubjectText = std::move(message.SubjectText);
  row.Key = std::move(message.ReplyTo);
  row.MultiRecipient = message.MultiRecipient;
  row.Status = std::move(message.Status);
  row.ContentType = std::move(message.ContentType);
  row.FromAddress = std::move(message.FromAddress);
  row.Count = count;
  return row;
}

// Group rows first (copies: one message may open several groups), then the single rows,
// taken from `messages` unless they are const.
template <typename Messages>
std::vector<BalloonRow> Fold(Messages& messages, std::span<const std::string> sendToEntries) {
  std::vector<BalloonRow> rows;
  // At most one row a message; sized once so a long list is never held twice while it grows.
  rows.reserve(messages.size());
  // The first group row of each key, by the key in lower case: a mailbox of thousands of list
  // messages must not compare every message with every row.
  std::unordered_map<std::string, std::size_t> groupByKey;
  std::vector<bool> inSomeList(messages.size(), false);
  for (std::size_t m = 0; m < messages.size(); ++m) {
    const ListedMessage& message = messages[m];
    for (const std::string& entry : sendToEntries) {
      if (!ContainsEntry(message.ReplyTo, entry)) continue;
      inSomeList[m] = true;
      // A group is found by the whole Reply-To address, so an entry that is only part of it
      // never collects more than the message that opened it.
      const auto group = groupByKey.find(ToAsciiLower(message.ReplyTo));
      if (group == groupByKey.end()) {
        groupByKey.emplace(ToAsciiLower(entry), rows.size());
        rows.push_back(RowFrom(message, entry, 1));
      } else {
        ++rows[group->second].Count;
      }
    }
  }
  for (std::size_t m = 0; m < messages.size(); ++m) {
    if (inSomeList[m]) continue;
    if constexpr (std::is_const_v<std::remove_reference_t<decltype(messages[m])>>) {
      rows.push_back(RowFrom(messages[m], messages[m].ReplyTo, 0));
    } else {
      rows.push_back(RowFrom(std::move(messages[m]), 0));
    }
  }
  return rows;
}

}  // namespace

std::vector<BalloonRow> FoldMailingLists(std::span<const ListedMessage> messages,
                                         std::span<const std::string> sendToEntries) {
  return Fold(messages, sendToEntries);
}

std::vector<BalloonRow> FoldMailingLists(std::vector<ListedMessage>&& messages,
                                         std::span<const std::string> sendToEntries) {
  std::vector<BalloonRow> rows = Fold(messages, sendToEntries);
  std::vector<ListedMessage>().swap(messages);
  return rows;
}

void DecideSecretRows(std::span<BalloonRow> rows, std::span<const std::string> himituEntries,
                      int naisyo) {
  for (BalloonRow& row : rows) {
    if (row.IsGroup()) continue;
    const bool listed =
        std::any_of(himituEntries.begin(), himituEntries.end(), [&](const std::string& entry) {
          return EqualsIgnoringAsciiCase(entry, row.FromAddress);
        });
    switch (naisyo) {
      case 0: row.Hidden = listed; break;
      case 1: row.Hidden = !listed && !himituEntries.empty(); break;
      default: row.Hidden = false;
    }
  }
}

RowCounts CountRows(std::span<const BalloonRow> rows) {
  RowCounts counts;
  for (const BalloonRow& row : rows) {
    if (row.IsGroup()) {
      counts.mailingList += row.Count;
    } else {
      ++counts.ordinary;
      if (row.Hidden) ++counts.hidden;
    }
  }
  return counts;
}

}  // namespace pelimo
