// The rules that decide what becomes of each message of an account, as pure functions of
// header values and list entries, so that each rule is tested on its own with tables.
//
//   spam        "Meiwaku.lst": an entry names a sender (ID*address*), a sender's domain
//               (ID*@domain*) or a piece of the subject; matching mail is deleted on the server
//   read        Status "RO" with Kidoku 1: left out of the balloon
//   listed      everything else, one check-log line each
//   folding     "SendTo.lst": mail whose Reply-To holds an entry is counted per list
//   secret      "Himitu.lst": Naisyo 0 hides the listed senders, 1 everyone else
//
// All comparisons are exact and case-sensitive unless a function says otherwise.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/rows.h"

namespace pelimo {

// The text from the last "@" to the end, "@" included; empty without "@".
std::string AtDomainOf(std::string_view address);

// Every \ / : * ? " < > | becomes "■", then the text is cut to 50 characters (code points).
std::string SanitizeFileName(std::string_view text);

inline constexpr std::size_t kArchiveSubjectLength = 50;

// A text as CP932 writes it, back in UTF-8: characters that CP932 writes alike become one. The
// list files are CP932, so an entry "～無料" reads as U+FF5E, while a UTF-8 or ISO-2022-JP
// subject "〜無料" decodes to U+301C: to a Japanese user (and to Windows) the same character.
// Likewise the minus sign and the full-width hyphen-minus, the double vertical line and the
// parallel sign, the em dash and the horizontal bar, and the full-width and JIS forms of the
// cent, pound, not and broken-bar signs. Characters without a CP932 form stay as they are, so
// two such characters never compare equal by both becoming "?".
std::string Cp932Folded(std::string_view utf8);

// Why a spam entry matched, in the order the tests are made.
enum class SpamRule {
  kSender,         // entry == ID + "*" + FromAddress + "*"
  kSenderDomain,   // entry == ID + "*" + AtDomainOf(FromAddress) + "*"
  kSubjectPart,    // entry occurs in Subject (an empty entry never does)
  kWholeSubject,   // entry == Subject (so an empty entry matches an empty subject)
};
// The subject rules compare the CP932 forms of entry and subject (Cp932Folded); the sender
// rules compare exactly.

std::optional<SpamRule> MatchSpamEntry(std::string_view entry, std::string_view accountId,
                                       std::string_view fromAddress, std::string_view subject);

struct SpamMatch {
  std::size_t entryIndex = 0;  // 0-based line of the list
  SpamRule rule = SpamRule::kSender;
};

// The first entry (in list order) that makes the message spam.
std::optional<SpamMatch> FindSpamEntry(std::span<const std::string> entries,
                                       std::string_view accountId, std::string_view fromAddress,
                                       std::string_view subject);

// Kidoku 1 leaves out mail whose Status is exactly "RO".
bool IsLeftOutAsRead(std::string_view status, int kidoku);

// Several recipients: To holds a "," or Cc is not blank.
bool HasSeveralRecipients(std::string_view to, std::string_view cc);

// The check-log line of the n-th listed message (1-based):
// n ".(" Status ")" TAB To TAB FromAddress TAB Subject CR LF.
std::string ListedLogLine(int listedNumber, const ListedMessage& message);

// Folds mailing-list mail into group rows (first) and leaves the rest as single rows (then),
// both in listed order. A message's ReplyTo "contains" an entry when the entry is a non-empty
// substring of it. A message joins a group only when the group's Key equals its whole ReplyTo
// (ASCII letter case ignored); otherwise each matching entry opens a new one-message group.
std::vector<BalloonRow> FoldMailingLists(std::span<const ListedMessage> messages,
                                         std::span<const std::string> sendToEntries);
// The same, taking the messages over: single rows take their texts instead of copying them,
// and the messages are gone on return, so that thousands of messages are never held as
// messages and as rows at once.
std::vector<BalloonRow> FoldMailingLists(std::vector<ListedMessage>&& messages,
                                         std::span<const std::string> sendToEntries);

// Sets Hidden on single rows by the secret list (whole entries compared with FromAddress,
// ASCII letter case ignored). Naisyo 0: listed senders are secret; 1: every sender not
// listed is, unless the list is empty; any other value: none. Group rows are never hidden.
void DecideSecretRows(std::span<BalloonRow> rows, std::span<const std::string> himituEntries,
                      int naisyo);

// What ComposeAccountBlock is told about the rows.
struct RowCounts {
  int ordinary = 0;     // single rows
  int hidden = 0;       // single rows marked hidden
  int mailingList = 0;  // messages in group rows
  bool operator==(const RowCounts&) const = default;
};

RowCounts CountRows(std::span<const BalloonRow> rows);

}  // namespace pelimo
