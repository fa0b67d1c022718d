// The mailboxes of the pelimocheck end-to-end runs and the balloons they must give, written
// out by hand from the rules of the balloon text (shared by the native run and the run of
// pelimocheck.exe under Wine).
//
// alice (plain POP3, account 1 "仕事&趣味"), in server order:
//   01 山田太郎 <taro@...>     会議の議事録について      plain text, unread
//   02 花子 <hanako@...>       テストのお知らせ          Status RO
//   03 jiro@... (no name)      来週の打ち合わせ          with Cc
//   06, 07 the mailing list ml@lists.pelimo.test (Reply-To), folded into one group of 2
//   08 【未承諾広告】今だけ半額  spam: copied to "SPAM", deleted
//   10 a 25-character company name, a 43-character address and a 32-character subject
// bob (TLS, account 2 "ぺりも<TLS>"):
//   04 お店 <shop@...>         新商品のご案内            HTML
//   05 Sato <sato@...>         資料を添付します          two To addresses, multipart/mixed
//   09 secret@...              内緒の話                  secret sender (Himitu.lst)
//   11 Tom & Jerry <tj@...>    <b> & </b> の表示         markup characters
#pragma once

#include <string>
#include <vector>

namespace pelimo::testing {

inline const std::string Z = "\u3000";  // the ideographic space, spelled apart from the code's

inline std::string SourcePath(const std::string& relative) {
  return std::string(PELIMO_SOURCE_DIR) + "/" + relative;
}

inline std::vector<std::string> AliceMail() {
  const std::string m = "tests/fixtures/mail/";
  return {SourcePath(m + "01-iso2022jp.eml"), SourcePath(m + "02-shiftjis-read.eml"),
          SourcePath(m + "03-utf8-folded-cc.eml"), SourcePath(m + "06-list-1.eml"),
          SourcePath(m + "07-list-2.eml"), SourcePath(m + "08-spam.eml"),
          SourcePath("tests/native/pelimocheck/mail/10-long.eml")};
}

inline std::vector<std::string> BobMail() {
  const std::string m = "tests/fixtures/mail/";
  return {SourcePath(m + "04-html.eml"), SourcePath(m + "05-multipart-two-to.eml"),
          SourcePath(m + "09-secret.eml"), SourcePath("tests/native/pelimocheck/mail/11-markup.eml")};
}

inline const char* const kAliceId = "仕事&趣味";
inline const char* const kBobId = "ぺりも<TLS>";

inline std::string Img(int n) { return "<IMG src=\"idx:" + std::to_string(n) + "\">"; }

inline std::string Entry(const std::string& sender, bool cc, const std::string& icons,
                         const std::string& subject) {
  return Z + "<U>" + sender + " 様</U>  " + (cc ? Img(2) + Z : "") + "<BR>" + Z + icons + " 『" +
         subject + "』  <BR><BR>";
}

// The balloon of a timer check over both full mailboxes. `cellMetric`: widths of 6 pixels
// per half-width and 12 per full-width character (the native tool), so that with Kenmei 1
// the long sender and subject of message 10 are cut; otherwise Kenmei is 0 and nothing is.
inline std::string FullMailboxBalloon(bool cellMetric) {
  // Name 300 px and address 258 px: each part keeps 125 px, grown while not yet over it
  // (11 wide characters = 132, 21 narrow ones = 126). The subject, 384 px, grows while not
  // over 250 (21 characters = 252).
  const std::string longSender =
      cellMetric ? "株式会社ぺりもサンプル...... &lt;customer-support-cent......&gt;"
                 : "株式会社ぺりもサンプル商事" + Z +
                       "お客様サポートセンター &lt;customer-support-center@example.pelimo.test&gt;";
  const std::string longSubject =
      cellMetric ? "【重要】年末年始の営業日と配送スケジュール......"
                 : "【重要】年末年始の営業日と配送スケジュールの変更に関するお知らせ";
  const std::string alice =
      "<BR><SUP><B>" + Z + "【アカウント】：仕事&&趣味" + Z + "</B></SUP><BR>" +
      "  ml@lists.pelimo.test 様より" + Z + "<BR>" + std::string(17, ' ') + "2" + Z +
      "通のメールがあります <BR><BR>" +
      Entry("山田太郎 &lt;taro@pelimo.test&gt;", false, Img(0) + Img(4), "会議の議事録について") +
      Entry("花子 &lt;hanako@pelimo.test&gt;", false, Img(1) + Img(4), "テストのお知らせ") +
      Entry("jiro@pelimo.test", true, Img(0) + Img(4), "来週の打ち合わせ") +
      Entry(longSender, false, Img(0) + Img(4), longSubject);
  const std::string bob =
      "<BR><SUP><B>" + Z + "【アカウント】：ぺりも&lt;TLS&gt;" + Z + "</B></SUP><BR>" +
      Entry("お店 &lt;shop@pelimo.test&gt;", false, Img(6) + Img(4), "新商品のご案内") +
      Entry("Sato &lt;sato@pelimo.test&gt;", true, Img(0) + Img(3), "資料を添付します") +
      Entry("Tom && Jerry &lt;tj@pelimo.test&gt;", false, Img(0) + Img(4),
            "&lt;b&gt; && &lt;/b&gt; の表示");
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += Z;
  return alice + "<BR>" + bob + nine + "<B>他にも何通か届いています。</B><BR><BR>";
}

// A double-click check that finds no mail while account 1's password is refused.
inline std::string NoMailLoginErrorBalloon(const std::string& serverReply) {
  return "<BR>" + Z + " 着信メールはありません" + Z + "<BR>" + "<HR><BR>" + Z +
         "入力内容が間違っているか、回線が混雑しています" + Z + "<BR>" + Z +
         "↓にメッセージが出ていれば、それが原因です。<BR>" + "<BR>" + Z + "[仕事&&趣味] " +
         serverReply + Z + "<BR><BR>";
}

}  // namespace pelimo::testing
