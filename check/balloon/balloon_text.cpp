/*
 * Builds the balloon text of a check cycle from CycleState and Settings. ComposeBalloonText is the
 * entry point: with BalloonKind zero or below it hands over to ComposeNoMailBalloon. Otherwise it
 * joins the per-account blocks. Then, by chkKensu, it either lets AnnounceSecretMail treat secret
 * mail per NaisyoNoDisp or replaces the blocks with one count line, and AppendTail adds the
 * version and error sections. BalloonText is written only when a balloon is to be shown, and
 * ErrorDetails supplies the failed-account markup to both the mail and no-mail paths.
 */
#include "check/balloon/balloon_text.h"

#include <string>

#include "check/balloon/count_phrase.h"
#include "check/balloon/markup.h"

namespace pelimo {

namespace {

constexpr const char* kConfigureFirst = "Pelimoの設定を行ってください";
constexpr const char* kUpdateAnchor =
    "<br>　　<A href=\"verup\">【ここをクリックすると最新版をダウンロードしてきます】</A> 　<BR>";

// Until some account has a name, the no-mail balloon asks the user to set the program up.
bool NoAccountConfigured(const Settings& settings) {
  // Concatenating every ID and testing the result means one account with a non-blank ID is enough;
  // IDs made only of ASCII blanks count as unset.
  std::string ids;
  for (const AccountSettings& account : settings.accounts) ids += account.ID;
  return IsBlank(ids);
}

std::string NoMailPhrase(const Settings& settings) {
  return NoAccountConfigured(settings) ? kConfigureFirst
                                       : EscapeBalloonText(settings.app.msgNoMail);
}

// A no-mail text is worth a balloon after a double-click, or once after start-up when asked.
bool NoMailBalloonWanted(const CycleState& state, const AppSettings& app) {
  // ManualCheck alone suffices; NoMailFukidasi 1 only matters while StartupNoticePending is still
  // set, and the compose functions clear it once a start-up balloon was considered.
  return state.ManualCheck || (app.NoMailFukidasi == 1 && state.StartupNoticePending);
}

std::string JoinAccountBlocks(const CycleState& state, const Settings& settings) {
  std::string text;
  bool first = true;
  // Accounts run from 1 to kAccountCount, so AccountBlock is indexed from 1. Blank blocks are
  // skipped entirely, so they never cause a stray separator.
  for (int account = 1; account <= kAccountCount; ++account) {
    // A suspended account was not examined; its block is from an earlier cycle.
    if (settings.Account(account).Siyou != 0) continue;
    const std::string& block = state.AccountBlock[account];
    if (IsBlank(block)) continue;
    // The separator goes before every block but the first, so the joined text neither starts nor
    // ends with an extra <BR>.
    if (!first) text += "<BR>";
    text += block;
    first = false;
  }
  return text;
}

std::string CountLine(CycleState& state, const AppSettings& app, int count) {
  // The inline image is the same tag IconTag(BalloonIcon::kUnread) writes.
  return "　" + std::string("<IMG src=\"idx:0\">") + "　<B><U>" +
         CountPhraseForBalloon(state, app.msgNonKenmei, count) + "</U></B>　<BR>";
}

void AnnounceSecretMail(std::string& text, CycleState& state, const Settings& settings) {
  const AppSettings& app = settings.app;
  // listed == hidden means every listed message of the cycle is secret.
  const int listed = state.BalloonKind;
  const int hidden = state.HiddenCount;
  switch (app.NaisyoNoDisp) {
    case 0:
      // NaisyoNoDisp 0: when everything is secret, the account blocks are replaced by a bare
      // notice; otherwise nine ideographic spaces indent a line saying more mail has arrived.
      if (listed == hidden) {
        text = "<BR>　<B>メールが届いています。</B><BR><BR>";
      } else if (hidden > 0) {
        for (int i = 0; i < 9; ++i) text += "　";
        text += "<B>他にも何通か届いています。</B><BR><BR>";
      }
      break;
    case 1:
      // NaisyoNoDisp 1 treats all-secret mail as no mail, but only where the no-mail balloon would
      // be wanted; otherwise the blocks stay as they are. BalloonKind becomes 0 as on the no-mail
      // path, and the text ends with one <BR> fewer when no account is configured.
      if (listed == hidden && NoMailBalloonWanted(state, app)) {
        state.StartupNoticePending = false;
        state.BalloonKind = 0;
        text = "<BR>　 " + NoMailPhrase(settings) +
               (NoAccountConfigured(settings) ? "　<BR>" : "　<BR><BR>");
      }
      break;
    case 2:
      if (hidden > 0) {
        // One made-up entry stands for all secret mail, under the last account's header.
        if (text.empty()) text = state.LastAccountHeader;
        // Name and address are escaped as one string, so the joining angle brackets show literally
        // as &lt; and &gt;.
        text += "　<U>" +
                EscapeBalloonText(app.NaisyoNoDisp_Name + "<" + app.NaisyoNoDisp_Address + ">") +
                " 様</U>  <BR>";
        // Indexes 0 and 4 are kUnread and kNoAttachment, the icons MessageEntry gives an unread
        // plain message without attachment.
        text += "　<IMG src=\"idx:0\"><IMG src=\"idx:4\">";
        text += " 『" + EscapeBalloonText(app.NaisyoNoDisp_Subject) + "』  ";
        text += "<BR><BR>";
      }
      break;
    default:
      break;
  }
}

// Version notice and error sections under the listed mail.
void AppendTail(std::string& text, const CycleState& state, const AppSettings& app) {
  if (state.NewVersionAvailable && !app.msgVerUp.empty()) {
    text += "<HR><BR>　 " + EscapeBalloonText(app.msgVerUp) + kUpdateAnchor;
  }
  if (state.CheckError == kCheckErrorUnreachable) {
    text += "<HR><BR>　接続できませんでした<BR>　" + ErrorDetails(state) + "　<BR><BR>";
  } else if (state.CheckError == kCheckErrorLogin) {
    text += "<HR><BR>　入力内容が間違っているか、回線が混雑しています　<BR>"
            "　↓にメッセージが出ていれば、それが原因です。<BR>　" +
            ErrorDetails(state) + "　<BR><BR>";
  }
  // The error sections already end in <BR><BR>, so this closing <BR> is added only after a version
  // notice without an error.
  if (state.NewVersionAvailable && state.CheckError == kCheckErrorNone) text += "<BR>";
}

bool ComposeNoMailBalloon(CycleState& state, const Settings& settings) {
  const AppSettings& app = settings.app;
  // Returning false leaves BalloonText and StartupNoticePending untouched.
  if (!NoMailBalloonWanted(state, app)) return false;
  state.StartupNoticePending = false;
  std::string text = "<BR>　 " + NoMailPhrase(settings) + "　<BR>";
  if (state.NewVersionAvailable && !app.msgVerUp.empty()) {
    text += "<HR><BR> 　" + EscapeBalloonText(app.msgVerUp) + kUpdateAnchor;
  }
  if (state.CheckError == kCheckErrorUnreachable) {
    text += "<HR><BR>　接続できませんでした<BR>　" + ErrorDetails(state) + "　<BR><BR>";
  } else if (state.CheckError == kCheckErrorLogin) {
    text += "<HR><BR>　入力内容が間違っているか、回線が混雑しています　<BR>"
            "　↓にメッセージが出ていれば、それが原因です。<BR>" +
            ErrorDetails(state) + "　<BR><BR>";
  }
  // Unlike AppendTail, the closing <BR> here is added whenever there is no error, with or without
  // a version notice.
  if (state.CheckError == kCheckErrorNone) text += "<BR>";
  state.BalloonText = text;
  return true;
}

}  // namespace

std::string ErrorDetails(const CycleState& state) {
  std::string details;
  for (const AccountFailure& f : state.accountFailures) {
    details += "<BR>　[";
    for (char c : f.id) {
      details += c;
      if (c == '&') details += '&';
    }
    details += "] " + EscapeBalloonText(f.reason);
  }
  return details;
}

bool ComposeBalloonText(CycleState& state, const Settings& settings) {
  const AppSettings& app = settings.app;
  // No listed message: only the no-mail balloon can be shown.
  if (state.BalloonKind <= 0) return ComposeNoMailBalloon(state, settings);

  std::string text = JoinAccountBlocks(state, settings);
  // For example, BalloonKind 5 with HiddenCount 2 gives 3 shown messages.
  const int shown = state.BalloonKind - state.HiddenCount;
  if (app.chkKensu == 0) {
    AnnounceSecretMail(text, state, settings);
  } else if (app.chkKensu == 1 && app.chkKensuALL == 1) {
    // One total for all accounts, mailing-list mail included; the blocks are not shown.
    if (shown == 0) {
      state.BalloonKind = 0;
      return ComposeNoMailBalloon(state, settings);
    }
    text = "<BR>" + CountLine(state, app, shown) + "<BR>";
  } else if (app.chkKensu == 1 && IsBlank(text)) {
    state.BalloonKind = 0;
    return ComposeNoMailBalloon(state, settings);
  }

  AppendTail(text, state, app);
  state.StartupNoticePending = false;
  // An empty text shows nothing, though StartupNoticePending has already been cleared above.
  if (text.empty()) return false;
  state.BalloonText = text;
  return true;
}

}  // namespace pelimo
