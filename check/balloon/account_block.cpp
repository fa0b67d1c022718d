#include "check/balloon/account_block.h"

#include "check/balloon/count_phrase.h"
#include "check/balloon/markup.h"
#include "core/text/ascii.h"

namespace pelimo {

namespace {

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

std::string GroupEntry(const BalloonRow& row) {
  return "  " + EscapeBalloonText(row.Key) + " 様より　<BR>" + std::string(17, ' ') +
         std::to_string(row.Count) + "　通のメールがあります <BR><BR>";
}

std::string MessageEntry(const BalloonRow& row) {
  const std::string type = ToAsciiLower(row.ContentType);
  const bool html = Contains(type, "text/html");
  const bool attachment = Contains(type, "multipart/mixed") || Contains(type, "multipart/related");
  const bool read = row.Status == "RO";

  std::string entry = "　<U>" + EscapeBalloonText(row.SenderText) + " 様</U>  ";
  if (row.MultiRecipient) entry += IconTag(BalloonIcon::kSeveralRecipients) + "　";
  entry += "<BR>";
  entry += "　";
  if (read) {
    entry += IconTag(html ? BalloonIcon::kReadHtml : BalloonIcon::kRead);
  } else {
    entry += IconTag(html ? BalloonIcon::kUnreadHtml : BalloonIcon::kUnread);
  }
  entry += IconTag(attachment ? BalloonIcon::kAttachment : BalloonIcon::kNoAttachment);
  entry += " 『" + EscapeBalloonText(row.SubjectText) + "』  <BR><BR>";
  return entry;
}

}  // namespace

std::string AccountHeader(const AccountSettings& account) {
  const std::string& name = account.ID.empty() ? account.Host : account.ID;
  return "<BR><SUP><B>　【アカウント】：" + EscapeBalloonText(name) + "　</B></SUP><BR>";
}

std::string ComposeAccountBlock(CycleState& state, const Settings& settings, int account,
                                std::span<const BalloonRow> rows, int ordinaryCount,
                                int hiddenCount, int mailingListCount) {
  const AppSettings& app = settings.app;
  const bool countsOnly = app.chkKensu == 1;

  // Below, only "any list mail at all" matters of the mailing-list count.
  for (const BalloonRow& row : rows) {
    if (row.IsGroup()) mailingListCount += row.Count;
  }
  if (ordinaryCount == 0 && mailingListCount == 0) return {};

  std::string header = AccountHeader(settings.Account(account));
  // The entries are written straight after the header: with thousands of rows, joining the
  // two afterwards would hold the entries twice.
  std::string text = countsOnly ? std::string() : header;
  // Room for every entry at once: grown by doubling, the text would be held twice, old and
  // new, just when it is largest. An entry is its texts and under 100 bytes of markup;
  // escaping rarely adds more than the allowance.
  std::size_t room = text.size();
  for (const BalloonRow& row : rows) {
    if (row.IsGroup()) {
      room += row.Key.size() + 80;
    } else if (!row.Hidden) {
      room += countsOnly ? 4 : row.SenderText.size() + row.SubjectText.size() + 100;
    }
  }
  text.reserve(room + room / 16);
  const std::size_t entriesStart = text.size();
  for (const BalloonRow& row : rows) {
    if (row.IsGroup()) {
      text += GroupEntry(row);
    } else if (row.Hidden) {
      continue;
    } else if (countsOnly) {
      text += "<BR>";  // only so that a shown message leaves a trace
    } else {
      text += MessageEntry(row);
    }
  }
  const bool noEntries = IsBlank(std::string_view(text).substr(entriesStart));

  std::string block;
  if (countsOnly) {
    // Mailing-list mail is neither shown nor counted in this mode.
    const int shown = ordinaryCount - hiddenCount;
    if (shown == 0) {
      header.clear();
    } else {
      header += "　" + IconTag(BalloonIcon::kUnread) + "　<B><U>" +
                CountPhraseForBalloon(state, app.msgNonKenmei, shown) + "</U></B>　<BR>";
    }
    if (!noEntries && !header.empty()) block = header + "<BR>";
  } else if (!noEntries) {
    block = std::move(text);
  }

  state.LastAccountHeader = header;
  state.AccountsWithMail.insert(0, 1, static_cast<char>('0' + account));
  return block;
}

}  // namespace pelimo
