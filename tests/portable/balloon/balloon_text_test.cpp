/*
 * Checks ComposeBalloonText, which builds the balloon's markup from a CycleState and Settings and
 * decides whether a balloon shows at all. Each Scenario changes a shared base of six named
 * accounts, text blocks for accounts 1 and 3, a blank block for account 4 and a last-account
 * header. The parameterized test then compares the return value, BalloonText, BalloonKind and
 * StartupNoticePending. One suite covers states whose BalloonKind lists mail and the other covers
 * states that list none. A separate test checks a count phrase whose percent forms cannot all be
 * filled.
 */
#include "check/balloon/balloon_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "check/balloon/count_phrase.h"

namespace pelimo {
namespace {

// U+3000, the wide space that indents balloon lines; expectations are built from it so they match
// the composer byte for byte.
const std::string Z = "\u3000";

// Nine indents in a row; the "some secret" case expects exactly this run before the line about
// other mail.
std::string Z9() {
  std::string s;
  for (int i = 0; i < 9; ++i) s += Z;
  return s;
}

// The base state puts these in AccountBlock[1] and [3]; most mail expectations join them as
// kBlock1 + "<BR>" + kBlock3.
const std::string kBlock1 = "<BR><SUP><B>[1]</B></SUP><BR>entry1";
const std::string kBlock3 = "<BR><SUP><B>[3]</B></SUP><BR>entry3";
// The tail that follows the new-version phrase, holding the "verup" anchor that a balloon click
// later treats as an update request.
const std::string kAnchor = "<br>" + Z + Z +
                            "<A href=\"verup\">【ここをクリックすると最新版をダウンロードしてきます】</A> " +
                            Z + "<BR>";
// Whole error section for CheckError 1 with the failure {1, "a", kUnreachable, "x"}, whose account
// and detail come out as "[a] x".
const std::string kErr1 = "<HR><BR>" + Z + "接続できませんでした<BR>" + Z + "<BR>" + Z + "[a] x" +
                          Z + "<BR><BR>";
// Heading of the CheckError 2 section; the failing account's line follows it in the scenarios that
// use it.
const std::string kErr2Head = "<HR><BR>" + Z + "入力内容が間違っているか、回線が混雑しています" + Z +
                              "<BR>" + Z + "↓にメッセージが出ていれば、それが原因です。<BR>";
// The no-mail line; scenarios follow it with "<BR>" or with a version or error section.
const std::string kNoMail = "<BR>" + Z + " 着信メールはありません" + Z + "<BR>";

// One case: what labels the trace, arrange edits the base settings and state, shown is the
// expected return, text is compared only when shown (otherwise BalloonText must be empty), and the
// last two are the expected BalloonKind and StartupNoticePending afterwards.
struct Scenario {
  const char* what;
  std::function<void(Settings&, CycleState&)> arrange;
  bool shown;
  std::string text;  // BalloonText when shown
  int kindAfter;
  bool startupPendingAfter;
};

// No fixture state; every case builds its own Settings and CycleState from GetParam.
class BalloonTextTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(BalloonTextTest, Composes) {
  const Scenario& sc = GetParam();
  SCOPED_TRACE(sc.what);
  Settings settings;
  // Naming all six accounts makes every one count as configured, so the set-up request appears
  // only in cases that blank the IDs.
  for (int i = 1; i <= 6; ++i) settings.Account(i).ID = "acc" + std::to_string(i);
  CycleState state;
  state.AccountBlock[1] = kBlock1;
  state.AccountBlock[3] = kBlock3;
  // It comes after block 3, so a stray separator after kBlock3 in any joined expectation would
  // show it had not been skipped.
  state.AccountBlock[4] = " \r\n";  // blank blocks are skipped
  // Only used when no listed block remains and NaisyoNoDisp is 2: the made-up entry then sits
  // under this header.
  state.LastAccountHeader = "<BR><SUP><B>[last]</B></SUP><BR>";
  // arrange runs after the base is built, so it can clear or overwrite the base blocks.
  sc.arrange(settings, state);

  // Composing writes BalloonText, BalloonKind and StartupNoticePending into state as well as
  // returning the decision, so all four are checked.
  const bool shown = ComposeBalloonText(state, settings);
  EXPECT_EQ(shown, sc.shown);
  // A balloon that is not shown must leave no old text behind.
  EXPECT_EQ(state.BalloonText, sc.shown ? sc.text : "");
  EXPECT_EQ(state.BalloonKind, sc.kindAfter);
  EXPECT_EQ(state.StartupNoticePending, sc.startupPendingAfter);
}

// BalloonKind carries the number of listed messages and HiddenCount the secret ones among them; in
// the one-total count case Mail(st, 7, 2) is shown as 7 - 2 = 5.
void Mail(CycleState& st, int listed, int hidden) {
  st.BalloonKind = listed;
  st.HiddenCount = hidden;
}

INSTANTIATE_TEST_SUITE_P(
    ListedMail, BalloonTextTest,
    ::testing::Values(
        Scenario{"blocks joined, suspended and blank skipped",
                 [](Settings& s, CycleState& st) {
                   // Account 2 has text, but Siyou 1 drops its block; a balloon that shows also
                   // clears the pending start-up notice.
                   Mail(st, 3, 0);
                   st.AccountBlock[2] = "stale";
                   s.Account(2).Siyou = 1;
                   st.StartupNoticePending = true;
                 },
                 true, kBlock1 + "<BR>" + kBlock3, 3, false},
        Scenario{"NaisyoNoDisp 0, every message secret",
                 [](Settings&, CycleState& st) {
                   // With every message secret and no blocks left, NaisyoNoDisp 0 gives only the
                   // generic arrival line.
                   Mail(st, 2, 2);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                 },
                 true, "<BR>" + Z + "<B>メールが届いています。</B><BR><BR>", 2, false},
        Scenario{"NaisyoNoDisp 0, some secret",
                 [](Settings&, CycleState& st) { Mail(st, 3, 1); }, true,
                 kBlock1 + "<BR>" + kBlock3 + Z9() + "<B>他にも何通か届いています。</B><BR><BR>", 3,
                 false},
        Scenario{"NaisyoNoDisp 1, all secret, timer check: nothing to say",
                 [](Settings& s, CycleState& st) {
                   // NaisyoNoDisp 1 hides all secret mail; with no manual check and no error there
                   // is nothing to show, yet BalloonKind stays 2.
                   s.app.NaisyoNoDisp = 1;
                   Mail(st, 2, 2);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                 },
                 false, "", 2, false},
        Scenario{"NaisyoNoDisp 1, all secret, timer check with an error: the error shows",
                 [](Settings& s, CycleState& st) {
                   s.app.NaisyoNoDisp = 1;
                   Mail(st, 2, 2);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                   // The error alone is enough to show the balloon, and it is the whole text.
                   st.CheckError = 1;
                   st.accountFailures = {{1, "a", AccountFailureKind::kUnreachable, "x"}};
                 },
                 true, kErr1, 2, false},
        Scenario{"NaisyoNoDisp 1, all secret, double-click: the no-mail text",
                 [](Settings& s, CycleState& st) {
                   s.app.NaisyoNoDisp = 1;
                   // A manual check gives the no-mail text and resets BalloonKind to 0 because
                   // nothing listed remains.
                   Mail(st, 1, 1);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                   st.ManualCheck = true;
                 },
                 true, kNoMail + "<BR>", 0, false},
        Scenario{"NaisyoNoDisp 1, all secret, start-up notice, nobody configured",
                 [](Settings& s, CycleState& st) {
                   s.app.NaisyoNoDisp = 1;
                   // IDs of a single space count as unset, so the start-up notice turns into the
                   // set-up request; this form ends in one "<BR>", not the two of the double-click
                   // form.
                   s.app.NoMailFukidasi = 1;
                   for (auto& a : s.accounts) a.ID = " ";
                   Mail(st, 1, 1);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                   st.StartupNoticePending = true;
                 },
                 true, "<BR>" + Z + " Pelimoの設定を行ってください" + Z + "<BR>", 0, false},
        Scenario{"NaisyoNoDisp 1, some secret: just the blocks",
                 [](Settings& s, CycleState& st) {
                   // Unlike NaisyoNoDisp 0, no line about other mail is added after the blocks.
                   s.app.NaisyoNoDisp = 1;
                   Mail(st, 3, 1);
                 },
                 true, kBlock1 + "<BR>" + kBlock3, 3, false},
        Scenario{"NaisyoNoDisp 2, only message secret: last header and made-up entry",
                 [](Settings& s, CycleState& st) {
                   s.app.NaisyoNoDisp = 2;
                   // The name's "&" comes out doubled and the subject's angle brackets as
                   // entities, as in the expected entry below.
                   s.app.NaisyoNoDisp_Name = "A&B";
                   s.app.NaisyoNoDisp_Subject = "<件名>";
                   Mail(st, 1, 1);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                 },
                 true,
                 "<BR><SUP><B>[last]</B></SUP><BR>" + Z + "<U>A&&B&lt;sender@example.com&gt; 様</U>  <BR>" +
                     Z + "<IMG src=\"idx:0\"><IMG src=\"idx:4\"> 『&lt;件名&gt;』  <BR><BR>",
                 1, false},
        Scenario{"NaisyoNoDisp 2 after listed mail: one entry for all secret mail",
                 [](Settings& s, CycleState& st) {
                   s.app.NaisyoNoDisp = 2;
                   // The made-up entry follows kBlock1 with no "<BR>" between them and, with no
                   // name or subject set, shows the default sender and subject texts.
                   Mail(st, 5, 2);
                   st.AccountBlock[3].clear();
                 },
                 true,
                 kBlock1 + Z + "<U>送信者名&lt;sender@example.com&gt; 様</U>  <BR>" + Z +
                     "<IMG src=\"idx:0\"><IMG src=\"idx:4\"> 『件名』  <BR><BR>",
                 5, false},
        Scenario{"NaisyoNoDisp of another value adds nothing",
                 [](Settings& s, CycleState& st) {
                   // Only values 0 to 2 are handled; 3 adds nothing, so two secret messages give
                   // no balloon.
                   s.app.NaisyoNoDisp = 3;
                   Mail(st, 2, 2);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                 },
                 false, "", 2, false},
        Scenario{"counts only, one total: mailing-list mail counts",
                 [](Settings& s, CycleState& st) {
                   // One total replaces the blocks: 7 listed minus 2 hidden gives "5 通".
                   s.app.chkKensu = 1;
                   s.app.chkKensuALL = 1;
                   Mail(st, 7, 2);
                 },
                 true,
                 "<BR>" + Z + "<IMG src=\"idx:0\">" + Z + "<B><U>メールが、5 通届いています</U></B>" + Z +
                     "<BR><BR>",
                 7, false},
        Scenario{"counts only, one total, all secret, timer check: no balloon",
                 [](Settings& s, CycleState& st) {
                   // 2 - 2 leaves nothing to count, so no balloon: BalloonKind drops to 0 and the
                   // notice stays pending because NoMailFukidasi is 0.
                   s.app.chkKensu = 1;
                   s.app.chkKensuALL = 1;
                   Mail(st, 2, 2);
                   st.StartupNoticePending = true;  // NoMailFukidasi 0: stays pending
                 },
                 false, "", 0, true},
        Scenario{"counts only per account, blocks blank, double-click: no-mail text",
                 [](Settings& s, CycleState& st) {
                   // Per-account counts without chkKensuALL fall back to the blocks; both are
                   // blank here, so the manual check gives the no-mail text.
                   s.app.chkKensu = 1;
                   Mail(st, 2, 2);
                   st.AccountBlock[1].clear();
                   st.AccountBlock[3].clear();
                   st.ManualCheck = true;
                 },
                 true, kNoMail + "<BR>", 0, false},
        Scenario{"counts only per account keeps the account blocks",
                 [](Settings& s, CycleState& st) {
                   s.app.chkKensu = 1;
                   // Without chkKensuALL the blocks themselves are shown, unchanged.
                   Mail(st, 2, 0);
                 },
                 true, kBlock1 + "<BR>" + kBlock3, 2, false},
        Scenario{"version notice after mail",
                 [](Settings&, CycleState& st) {
                   Mail(st, 1, 0);
                   st.AccountBlock[3].clear();
                   // The version section follows the blocks: a rule, the msgVerUp phrase and
                   // kAnchor.
                   st.NewVersionAvailable = true;
                 },
                 true, kBlock1 + "<HR><BR>" + Z + " 最新バージョンが公開されました" + kAnchor + "<BR>", 1,
                 false},
        Scenario{"version notice with an empty phrase: only the spacing",
                 [](Settings& s, CycleState& st) {
                   // With msgVerUp empty, only "<BR>" is appended: no rule and no anchor.
                   s.app.msgVerUp.clear();
                   Mail(st, 1, 0);
                   st.AccountBlock[3].clear();
                   st.NewVersionAvailable = true;
                 },
                 true, kBlock1 + "<BR>", 1, false},
        Scenario{"login error after mail, details unescaped",
                 [](Settings&, CycleState& st) {
                   Mail(st, 1, 0);
                   st.AccountBlock[3].clear();
                   st.NewVersionAvailable = true;
                   // The login section comes after the version section; the account "a&b" is
                   // printed as "[a&&b]".
                   st.CheckError = 2;
                   st.accountFailures = {{1, "a&b", AccountFailureKind::kLogin, "-ERR"}};
                 },
                 true,
                 kBlock1 + "<HR><BR>" + Z + " 最新バージョンが公開されました" + kAnchor + kErr2Head + Z +
                     "<BR>" + Z + "[a&&b] -ERR" + Z + "<BR><BR>",
                 1, false}));

INSTANTIATE_TEST_SUITE_P(
    NoListedMail, BalloonTextTest,
    ::testing::Values(
        Scenario{"timer check: no balloon even with an error",
                 [](Settings&, CycleState& st) {
                   // With no listed mail and no manual check, even a check error shows no balloon.
                   st.CheckError = 1;
                   st.accountFailures = {{1, "a", AccountFailureKind::kUnreachable, "x"}};
                 },
                 false, "", 0, false},
        Scenario{"double-click: no-mail text",
                 [](Settings&, CycleState& st) { st.ManualCheck = true; }, true, kNoMail + "<BR>",
                 0, false},
        Scenario{"double-click, no account named: asks for the set-up",
                 [](Settings& s, CycleState& st) {
                   // With every ID empty, a double-click asks for the set-up instead of reporting
                   // no mail.
                   for (auto& a : s.accounts) a.ID.clear();
                   st.ManualCheck = true;
                 },
                 true, "<BR>" + Z + " Pelimoの設定を行ってください" + Z + "<BR><BR>", 0, false},
        Scenario{"first check after start-up with NoMailFukidasi",
                 [](Settings& s, CycleState& st) {
                   s.app.NoMailFukidasi = 1;
                   // msgNoMail is escaped: "<なし>&" becomes "&lt;なし&gt;&&".
                   s.app.msgNoMail = "<なし>&";
                   st.StartupNoticePending = true;
                 },
                 true, "<BR>" + Z + " &lt;なし&gt;&&" + Z + "<BR><BR>", 0, false},
        Scenario{"start-up notice without NoMailFukidasi stays pending, no balloon",
                 [](Settings&, CycleState& st) { st.StartupNoticePending = true; }, false, "", 0,
                 true},
        Scenario{"double-click with version notice and login error",
                 [](Settings&, CycleState& st) {
                   // Order is no-mail, version, then error; after no-mail the space sits before
                   // the indent in the version line.
                   st.ManualCheck = true;
                   st.NewVersionAvailable = true;
                   st.CheckError = 2;
                   st.accountFailures = {{1, "a", AccountFailureKind::kLogin, "-ERR"}};
                 },
                 true,
                 kNoMail + "<HR><BR> " + Z + "最新バージョンが公開されました" + kAnchor + kErr2Head +
                     "<BR>" + Z + "[a] -ERR" + Z + "<BR><BR>",
                 0, false},
        Scenario{"double-click with unreachable server",
                 [](Settings&, CycleState& st) {
                   st.ManualCheck = true;
                   st.CheckError = 1;
                   st.accountFailures = {{1, "a", AccountFailureKind::kUnreachable, "x"}};
                 },
                 true, kNoMail + kErr1, 0, false},
        Scenario{"a notice's negative kind is no mail either",
                 [](Settings&, CycleState& st) {
                   // A negative kind lists no mail, so the no-mail text shows and the kind stays
                   // -1.
                   st.BalloonKind = -1;
                   st.ManualCheck = true;
                 },
                 true, kNoMail + "<BR>", -1, false}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return "case" + std::to_string(info.index); });

// BalloonKind 2 with no hidden mail fills the first "%d"; the second is shown as written.
TEST(BalloonTextErrors, AnUnusableCountPhraseStillGivesTheBalloon) {
  Settings settings;
  settings.app.chkKensu = 1;
  settings.app.chkKensuALL = 1;
  settings.app.msgNonKenmei = "%d 通 %d";
  CycleState state;
  state.BalloonKind = 2;
  EXPECT_TRUE(ComposeBalloonText(state, settings));
  // Only the count line is checked, and the whole text is printed if it is missing.
  EXPECT_NE(state.BalloonText.find("<B><U>2 通 %d</U></B>"), std::string::npos)
      << state.BalloonText;
}

}  // namespace
}  // namespace pelimo
