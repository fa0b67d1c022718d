// The internet services against a real web server on loopback (HTTP, HTTPS with a test CA,
// and a forwarding proxy): FetchUrl, the update information, the notice, the clock sources
// and the update download, all through the libcurl client.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/files.h"
#include "core/text/cp932.h"
#include "net/clock_sync.h"
#include "net/fetch.h"
#include "net/notice.h"
#include "net/sha256.h"
#include "net/update_download.h"
#include "net/update_info.h"
#include "platform/http_client.h"
#include "tests/support/http_fixture.h"

namespace pelimo::net {
namespace {

namespace fs = std::filesystem;
using testing::HttpFixture;

// One prompt as it was shown; == lets vectors of them be compared, and PrintTo makes gtest print a
// failing one as its kind number and quoted text.
struct Shown {
  MessageKind kind;
  std::string text;
  bool operator==(const Shown&) const = default;
  friend void PrintTo(const Shown& s, std::ostream* out) { *out << static_cast<int>(s.kind) << " \"" << s.text << '"'; }
};

// Records every Show; AskYesNo always answers no.
class RecordingPrompts final : public Prompts {
 public:
  void Show(MessageKind kind, std::string_view text) override { shown.push_back({kind, std::string(text)}); }
  bool AskYesNo(std::string_view) override { return false; }
  std::vector<Shown> shown;
};

// Records each time it is asked to set instead of changing the system clock.
class RecordingClock final : public LocalClockSetter {
 public:
  void SetLocalTime(const LocalDateTime& time) override { set.push_back(time); }
  std::vector<LocalDateTime> set;
};

class InternetServicesTest : public ::testing::Test {
 protected:
  // Starts one web fixture for the suite in a temp folder named after the process id; only one of
  // server_ and why_ is set.
  static void SetUpTestSuite() {
    std::string why;
    const std::string dir = (fs::temp_directory_path() / ("pelimo-http-" + std::to_string(::getpid()))).string();
    auto started = HttpFixture::Start(dir, why);
    if (started) server_ = new HttpFixture(*started);
    else why_ = new std::string(why);
  }
  static void TearDownTestSuite() {
    if (server_) server_->Stop();
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    // Unlike the Dovecot tests, a missing server fails every test here rather than skipping it.
    ASSERT_NE(server_, nullptr) << *why_;
    server_->ClearRequests();
    // Empties the served site, so files Put by an earlier test are not found by this one.
    for (const auto& entry : fs::directory_iterator(fs::path(server_->dir) / "site")) fs::remove(entry.path());
    temp_ = fs::path(server_->dir) / "temp";
    // temp_ is recreated empty, so tests can check with is_empty that nothing was left behind.
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    // The HTTP client trusts the fixture's test CA, which the HTTPS requests need.
    http_ = platform::MakeHttpClient({server_->caFile});
  }


 public:
  // Points every service endpoint at base and gives temp_ with a trailing slash as the download
  // folder; the default empty host and port 0 ask for no proxy.
  NetContext Context(const std::string& base, std::string proxyHost = "", int proxyPort = 0) {
    return NetContext{*http_, LoopbackEndpointsForTests(base), std::move(proxyHost), proxyPort,
                      temp_.string() + "/"};
  }
  const HttpFixture& server() { return *server_; }
  // The request lines that reached a server (proxy lines apart).
  std::vector<std::string> Paths(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& line : server_->Requests()) {
      if (line.starts_with(label + " ")) out.push_back(line.substr(label.size() + 1, line.find(" ua=") - label.size() - 1));
    }
    return out;
  }

 protected:
  static HttpFixture* server_;
  static std::string* why_;
  fs::path temp_;
  std::unique_ptr<HttpClient> http_;
};

HttpFixture* InternetServicesTest::server_ = nullptr;
std::string* InternetServicesTest::why_ = nullptr;

// ---- FetchUrl ----

TEST_F(InternetServicesTest, FetchReturnsAnyAnswerAndGoesToTheServerEveryTime) {
  // "status=404" makes the server answer with that status; FetchUrl still succeeds and replaces
  // the body, as "old" turning into the error page shows.
  server().Put("/page", "<html>missing</html>", {"status=404"});
  server().Put("/empty", "");
  std::string body = "old";
  EXPECT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/page", "", 0));
  EXPECT_EQ(body, "<html>missing</html>");
  // A proxy host of spaces only, even with a port, means a direct request.
  EXPECT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/page", "   ", 8080)) << "a blank proxy is no proxy";
  EXPECT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/empty", "", 0));
  EXPECT_EQ(body, "");
  // Three fetches, three requests: nothing is served from a cache, and each request carries the
  // user agent and no-cache.
  const std::vector<std::string> lines = server().Requests();
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("http GET /")) << line;
    EXPECT_NE(line.find(std::string("ua=") + kUserAgent), std::string::npos) << line;
    EXPECT_NE(line.find("cache=no-cache"), std::string::npos) << line;
  }
}

TEST_F(InternetServicesTest, FetchRefusesWhatCannotBeTheFileAskedFor) {
  // One byte over and exactly the 1000-byte limit passed to the two fetches below.
  server().Put("/big", std::string(1001, 'x'));
  server().Put("/fits", std::string(1000, 'x'));
  server().Put("/endless", "[Ver]\r\n", {"endless=1", "length=none"});
  server().Put("/cut", std::string(4000, 'y'), {"cut=1"});
  std::string body;
  // Too large: refused, with the body left empty.
  EXPECT_FALSE(FetchUrl(*http_, body, server().HttpBase() + "/big", "", 0, 1000));
  EXPECT_EQ(body, "");
  EXPECT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/fits", "", 0, 1000));
  EXPECT_EQ(body.size(), 1000u);
  // A body with no length that never ends is refused.
  EXPECT_FALSE(FetchUrl(*http_, body, server().HttpBase() + "/endless", "", 0));
  // A transfer that stops half-way gives what came.
  EXPECT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/cut", "", 0));
  // Of the 4000 published bytes, "cut=1" lets 2000 arrive.
  EXPECT_EQ(body, std::string(2000, 'y'));
  // Nobody listens on the proxy's port once the test stops a server; a closed port instead:
  EXPECT_FALSE(FetchUrl(*http_, body, "http://127.0.0.1:1/x", "", 0));
  // A file: address is refused even though the file exists.
  EXPECT_FALSE(FetchUrl(*http_, body, "file:///etc/passwd", "", 0));
}

TEST_F(InternetServicesTest, FetchGoesThroughTheProxyForHttpAndHttps) {
  server().Put("/p", "through");
  std::string body;
  // Through the proxy a plain request goes out as an absolute GET, and HTTPS as a CONNECT tunnel
  // that the proxy log shows.
  ASSERT_TRUE(FetchUrl(*http_, body, server().HttpBase() + "/p", "127.0.0.1", server().proxy));
  EXPECT_EQ(body, "through");
  // Spaces around the proxy host are ignored.
  ASSERT_TRUE(FetchUrl(*http_, body, server().HttpsBase() + "/p", " 127.0.0.1 ", server().proxy));
  EXPECT_EQ(body, "through");
  EXPECT_EQ(Paths("proxy"), (std::vector<std::string>{"GET " + server().HttpBase() + "/p",
                                                      "CONNECT localhost:" + std::to_string(server().https)}));
  EXPECT_EQ(Paths("http"), std::vector<std::string>{"GET /p"});
  EXPECT_EQ(Paths("https"), std::vector<std::string>{"GET /p"});
  // The proxy's port is what the settings say; a wrong one fails the fetch.
  EXPECT_FALSE(FetchUrl(*http_, body, server().HttpBase() + "/p", "127.0.0.1", 1));
}

// ---- Update information ----

std::string PeluIni(const std::string& update, const std::string& url, const std::string& extra = "") {
  // An empty url leaves the URL line out; extra is appended after [URL], so its keys fall in that
  // section unless extra opens a new one.
  std::string text = "[Ver]\r\nUpdate=" + update + "\r\n[URL]\r\n";
  if (!url.empty()) text += "URL=" + url + "\r\n";
  return text + extra;
}

TEST_F(InternetServicesTest, MissingPrimaryLeadsToTheFallback) {
  // The primary is not published, so it answers 404.
  server().Put("/fallback/Pelu.ini", PeluIni("179", "https://dl/setup.exe", "OSIRASEURL=https://n/o.txt\r\n"));
  const NetContext net = Context(server().HttpBase());
  const UpdateInfo info = ReadUpdateInfo(net, net.UpdateInfoCopyPath(), "178");
  // 179 against the installed 178 counts as newer.
  EXPECT_TRUE(info.newer);
  EXPECT_EQ(info.downloadUrl, "https://dl/setup.exe");
  EXPECT_EQ(info.noticeUrl, "https://n/o.txt");
  EXPECT_EQ(Paths("http"), (std::vector<std::string>{"GET /Pelu.ini", "GET /fallback/Pelu.ini"}));
  // Both addresses were asked, primary first, and the copy is left for the caller.
  EXPECT_TRUE(FileExists(net.UpdateInfoCopyPath())) << "the caller deletes the copy";
}

TEST_F(InternetServicesTest, PrimaryWithoutUrlKeepsItsNewerVersion) {
  // Lower-case names and LF line ends are read too; without a URL the fallback is asked for one.
  server().Put("/Pelu.ini", "[ver]\nupdate=181\n[BBS]\nSHOW=0\n");
  server().Put("/fallback/Pelu.ini", PeluIni("150", "https://dl/old.exe", "SHA256=abc\r\n[bbs]\r\nshow=1\r\n"));
  const NetContext net = Context(server().HttpBase());
  const UpdateInfo info = ReadUpdateInfo(net, net.UpdateInfoCopyPath(), "178");
  // Newer follows the primary's 181, while version, URL and digest come from the fallback.
  EXPECT_TRUE(info.newer);
  EXPECT_EQ(info.serverVersion, "150");
  EXPECT_EQ(info.downloadUrl, "https://dl/old.exe");
  EXPECT_EQ(info.downloadSha256, "abc");
  EXPECT_TRUE(ReadNoticeBoardFlag(net, net.UpdateInfoCopyPath())) << "the fallback's SHOW counts";
}

TEST_F(InternetServicesTest, PrimaryWithUrlIsTheOnlyOneAsked) {
  // The fallback is never asked when the primary gives a URL.
  server().Put("/Pelu.ini", PeluIni("1000", "https://dl/setup.exe", "[BBS]\r\nSHOW=0\r\n"));
  const NetContext net = Context(server().HttpBase());
  const UpdateInfo info = ReadUpdateInfo(net, net.UpdateInfoCopyPath(), "178");
  // The expectation is that 1000 does not count as newer than 178.
  EXPECT_FALSE(info.newer);
  EXPECT_FALSE(ReadNoticeBoardFlag(net, net.UpdateInfoCopyPath()));
  // Two GETs because ReadUpdateInfo and ReadNoticeBoardFlag each fetch the file.
  EXPECT_EQ(Paths("http"), (std::vector<std::string>{"GET /Pelu.ini", "GET /Pelu.ini"}));
}

TEST_F(InternetServicesTest, NoServerAnswering) {
  const NetContext net = Context("http://127.0.0.1:1");
  const UpdateInfo info = ReadUpdateInfo(net, net.UpdateInfoCopyPath(), "178");
  EXPECT_FALSE(info.newer);
  EXPECT_EQ(info.downloadUrl, "");
  EXPECT_EQ(info.noticeUrl, "");
  // With nothing read, the notice board flag is true and no copy is left.
  EXPECT_TRUE(ReadNoticeBoardFlag(net, net.UpdateInfoCopyPath()));
  EXPECT_FALSE(FileExists(net.UpdateInfoCopyPath()));
}

TEST_F(InternetServicesTest, VerUpCheckingSetsTheStateAndDeletesTheCopy) {
  server().Put("/Pelu.ini", PeluIni("179", "https://dl/setup.exe", "SHA256=00ff\r\nOSIRASEURL=https://n/o.txt\r\n"));
  const NetContext net = Context(server().HttpBase());
  CycleState state;
  state.UpdateCheckPending = true;
  UpdateState update;
  AppSettings app;
  // Reads the update information into state and update, clears the pending flag and deletes the
  // copy.
  VerUpChecking(state, update, app, net);
  EXPECT_TRUE(state.NewVersionAvailable);
  EXPECT_FALSE(state.UpdateCheckPending);
  EXPECT_EQ(update.DownloadUrl, "https://dl/setup.exe");
  EXPECT_EQ(update.DownloadSha256, "00ff");
  EXPECT_EQ(update.NoticeUrl, "https://n/o.txt");
  EXPECT_FALSE(FileExists(net.UpdateInfoCopyPath()));

  // With no text for the balloon's line the check is off: nothing is asked.
  server().ClearRequests();
  server().Put("/Pelu.ini", PeluIni("100", "https://dl/setup.exe"));
  // With msgVerUp empty the check sends no request, clears the pending flag and leaves
  // NewVersionAvailable as the first call set it.
  app.msgVerUp.clear();
  state.UpdateCheckPending = true;
  VerUpChecking(state, update, app, net);
  EXPECT_TRUE(server().Requests().empty());
  EXPECT_FALSE(state.UpdateCheckPending);
  EXPECT_TRUE(state.NewVersionAvailable);
}

// ---- Notices ----

TEST_F(InternetServicesTest, NoticeFromTheAddressTheUpdateInformationNames) {
  const NetContext net = Context(server().HttpBase());
  server().Put("/Pelu.ini", PeluIni("180", "https://dl/s.exe",
                                    "OSIRASEURL=" + server().HttpBase() + "/osirase.txt\r\n[BBS]\r\nSHOW=0\r\n"));
  // The notice is CP932; its escaped tags come out as real tags and two <BR> are appended.
  server().Put("/osirase.txt", Utf8ToCp932("<MESSAGE>&lt;B&gt;新しい絵&lt;/B&gt;を追加しました\r\n"));
  CycleState state;
  UpdateState update;
  PrepareNotice(state, update, net);
  EXPECT_EQ(state.BalloonText, "<B>新しい絵</B>を追加しました<BR><BR>");
  EXPECT_EQ(state.BalloonKind, kBalloonKindNotice);
  EXPECT_EQ(state.HiddenCount, 0);
  EXPECT_TRUE(state.NewVersionAvailable) << "the notice also refreshes the new-version state";

  // A notice address that is not a web address is never opened.
  server().Put("/Pelu.ini", PeluIni("100", "https://dl/s.exe", "OSIRASEURL=file:///etc/hostname\r\n"));
  // This round's update information gives 100, so NewVersionAvailable goes back to false.
  PrepareNotice(state, update, net);
  EXPECT_EQ(state.BalloonText, kNoticeRestText);
  EXPECT_FALSE(state.NewVersionAvailable);

  // No notice published at all: the character rests.
  server().Put("/Pelu.ini", PeluIni("100", "https://dl/s.exe", "OSIRASEURL=" + server().HttpBase() + "/gone.txt\r\n"));
  // The notice address answers 404, so the rest text is shown.
  PrepareNotice(state, update, net);
  EXPECT_EQ(state.BalloonText, kNoticeRestText);
}

// ---- Clock ----

std::string JstCgi(const std::string& date) {
  // A script line of the kind the JST CGI serves, with date as the parseable date.
  return "var Standard = new Date( Date.parse(\"" + date + "\") + 0 );";
}
// The fragment of the time page the clock code reads: the time in the size 7 font, the date in the
// size 5 font.
std::string TimePage(const std::string& time, const std::string& date) {
  return "<td align=\"center\"><font size=\"7\" color=\"white\"><b>" + time +
         "</b></font><font size=\"5\" color=\"white\">" + date + "</font>";
}
const std::string kTimePagePath = "/timezone.cgi?Hawaii-Aleutian/s/9/";

TEST_F(InternetServicesTest, ClockSourcesAreAskedInTurnUntilOneAnswers) {
  // This context uses the fixture's proxy, so the log shows which clock sources go through it.
  const NetContext net = Context(server().HttpBase(), "127.0.0.1", server().proxy);
  // The portal's Date header is the second source; its time is set nine hours on, 16:30 GMT
  // becoming 01:30 of the next day.
  server().Put("/", "<html>portal</html>", {"date=Mon, 31 Aug 2026 16:30:00 GMT"});
  server().Put(kTimePagePath, TimePage("23:59:59", "Thursday, December 31, 2026"));

  struct Step {
    const char* what;
    std::string jst;  // empty: the CGI answers 404
    std::optional<LocalDateTime> set;
    std::vector<std::string> asked;
  };
  // First the CGI answers, and one request suffices, with 200 ms added to its time in the
  // expectation; then the CGI is missing and the portal is asked next.
  const Step steps[] = {
      {"the CGI answers", JstCgi("Thu Dec 31 23:59:58 2026"), LocalDateTime{2026, 12, 31, 23, 59, 58, 200},
       {"GET /cgi-bin/JST.cgi"}},
      {"the CGI is missing", "", LocalDateTime{2026, 9, 1, 1, 30, 0, 0}, {"GET /cgi-bin/JST.cgi", "GET /"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    server().ClearRequests();
    if (step.jst.empty()) server().Remove("/cgi-bin/JST.cgi");
    else server().Put("/cgi-bin/JST.cgi", step.jst);
    CycleState state;
    state.ClockSyncPending = true;
    RecordingClock clock;
    RecordingPrompts prompts;
    SetPCTimer(state, net, clock, prompts);
    EXPECT_EQ(clock.set, std::vector<LocalDateTime>{*step.set});
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(state.ClockSyncPending);
    EXPECT_EQ(Paths("http"), step.asked);
  }
  // The CGI and the time page go through the proxy of the settings, the portal does not.
  server().ClearRequests();
  // A Date header that cannot be parsed sends the check on to the time page.
  server().Put("/", "<html>portal</html>", {"date=someday"});
  CycleState state;
  RecordingClock clock;
  RecordingPrompts prompts;
  SetPCTimer(state, net, clock, prompts);
  // One second after the page's 23:59:59, rolling over into the next day, month and year.
  EXPECT_EQ(clock.set, (std::vector<LocalDateTime>{LocalDateTime{2027, 1, 1, 0, 0, 0, 0}}));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(Paths("http"), (std::vector<std::string>{"GET /cgi-bin/JST.cgi", "GET /", "GET " + kTimePagePath}));
  // Only the CGI and the time page went through the proxy.
  EXPECT_EQ(Paths("proxy"), (std::vector<std::string>{"GET " + server().HttpBase() + "/cgi-bin/JST.cgi",
                                                      "GET " + server().HttpBase() + kTimePagePath}));
}

TEST_F(InternetServicesTest, AllClockSourcesFailingShowsOneBox) {
  // Once with nobody listening and once with every source answering something unusable.
  for (const std::string& base : {std::string("http://127.0.0.1:1"), server().HttpBase()}) {
    SCOPED_TRACE(base);
    server().Put("/cgi-bin/JST.cgi", "<html>busy</html>");
    server().Put("/", "x", {"date=tomorrow"});
    server().Put(kTimePagePath, TimePage("xx:00:00", "Thursday, December 31, 2026"));
    CycleState state;
    state.ClockSyncPending = true;
    RecordingClock clock;
    RecordingPrompts prompts;
    SetPCTimer(state, Context(base), clock, prompts);
    EXPECT_TRUE(clock.set.empty());
    // Exactly one error box, and no clock change.
    EXPECT_EQ(prompts.shown, (std::vector<Shown>{{MessageKind::kError, kClockFailureText}}));
    EXPECT_FALSE(state.ClockSyncPending);
  }
}

// ---- Update download ----

class FakeDialog final : public UpdateDialogView, public SetupStarter {
 public:
  void ShowChecking() override { events.push_back("checking"); }
  void ShowDownloading() override { events.push_back("downloading"); }
  void HideAnimation() override { events.push_back("animation hidden"); }
  void ShowProgress(std::uint64_t received, std::uint64_t total) override {
    captions.push_back(ProgressCaption(received, total));
  }
  // Counts pumps and runs onPump, so a test can act in the middle of a transfer.
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  void Close() override { events.push_back("closed"); }
  void OpenFile(const std::string& path) override {
    events.push_back("open");
    opened = path;
    // Reads the file when it is opened, to prove the bytes were complete at that moment.
    openedBytes = ReadWholeFile(path).value_or("<missing>");
  }
  void CloseMainWindow() override { events.push_back("main window closed"); }

  std::vector<std::string> events;
  std::vector<std::string> captions;
  int pumps = 0;
  std::function<void()> onPump;
  std::string opened;
  std::string openedBytes;
};

class UpdateDownloadTest : public InternetServicesTest {
 public:
  void SetUp() override {
    InternetServicesTest::SetUp();
    // 20000 bytes cycling through A to Z.
    for (int i = 0; i < 20000; ++i) setup_ += static_cast<char>('A' + i % 26);
  }
  // Publishes version 179 with url and the setup bytes; an empty digest leaves the SHA256 line
  // out, and meta passes serving options such as chunk size.
  void PublishSetup(const std::string& url, const std::string& digest,
                    const std::vector<std::string>& meta = {}) {
    server().Put("/Pelu.ini", PeluIni("179", url, digest.empty() ? "" : "SHA256=" + digest + "\r\n"));
    server().Put("/setup.exe", setup_, meta);
  }
  std::string SetupUrl() { return server().HttpsBase() + "/setup.exe"; }
  std::string setup_;
};

TEST_F(UpdateDownloadTest, RightDigestStartsTheSetupAndClosesTheProgram) {
  // "chunk=5000" sends the 20000 bytes in four parts.
  PublishSetup(SetupUrl(), Sha256Hex(setup_), {"chunk=5000"});
  const NetContext net = Context(server().HttpBase());
  FakeDialog dialog;
  RecordingPrompts prompts;
  UpdateState update;
  UpdateDownload download(dialog, prompts, dialog, net, update);
  download.btnYESClick();
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"checking", "downloading", "open", "closed", "main window closed"}));
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{MessageKind::kInformation, kStartingSetupText}}));
  EXPECT_EQ(dialog.opened, download.DownloadPath());
  EXPECT_EQ(dialog.openedBytes, setup_);
  EXPECT_TRUE(download.SetupStarted());
  EXPECT_FALSE(FileExists(net.UpdateInfoCopyPath()));
  ASSERT_FALSE(dialog.captions.empty());
  EXPECT_EQ(dialog.captions.back(), "100% 完了しました");
  EXPECT_GT(dialog.pumps, 0);
  const auto lines = server().Requests();
  ASSERT_FALSE(lines.empty());
  // The last request, the setup download, carries the download user agent.
  EXPECT_NE(lines.back().find(std::string("ua=") + kDownloadUserAgent), std::string::npos) << lines.back();
}

TEST_F(UpdateDownloadTest, DownloadsThatMustNotBeStarted) {
  struct Case {
    const char* what;
    std::function<void(UpdateDownloadTest&)> publish;
  } cases[] = {
      {"wrong digest", [](UpdateDownloadTest& t) { t.PublishSetup(t.SetupUrl(), Sha256Hex(t.setup_ + "!")); }},
      {"no digest", [](UpdateDownloadTest& t) { t.PublishSetup(t.SetupUrl(), ""); }},
      {"plain http", [](UpdateDownloadTest& t) {
         t.PublishSetup(t.server().HttpBase() + "/setup.exe", Sha256Hex(t.setup_));
       }},
      {"no Content-Length", [](UpdateDownloadTest& t) {
         t.PublishSetup(t.SetupUrl(), Sha256Hex(t.setup_), {"length=none", "chunk=4000"});
       }},
      {"broken off", [](UpdateDownloadTest& t) { t.PublishSetup(t.SetupUrl(), Sha256Hex(t.setup_), {"cut=1"}); }},
      {"error page", [](UpdateDownloadTest& t) {
         t.PublishSetup(t.SetupUrl(), Sha256Hex(t.setup_), {"status=500"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.publish(*this);
    const NetContext net = Context(server().HttpBase());
    FakeDialog dialog;
    RecordingPrompts prompts;
    UpdateState update;
    UpdateDownload download(dialog, prompts, dialog, net, update);
    // A file of that name from an earlier attempt must not survive either.
    std::error_code ec;
    // A stale file of the download's name is written first; each case must remove it.
    WriteFileAtomically(download.DownloadPath(), "stale", ec);
    download.btnYESClick();
    EXPECT_EQ(prompts.shown, (std::vector<Shown>{{MessageKind::kInformation, kDownloadFailedText}}));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"checking", "downloading", "closed"}));
    EXPECT_FALSE(FileExists(download.DownloadPath()));
    EXPECT_FALSE(download.SetupStarted());
    if (std::string(c.what) == "no Content-Length") {
      // Without a length the progress never rises above 0%.
      EXPECT_EQ(std::count(dialog.captions.begin(), dialog.captions.end(), "0% 完了しました"),
                static_cast<long>(dialog.captions.size()));
    }
    if (std::string(c.what) == "plain http") {
      // A plain http setup address is never fetched: the last request is the update information.
      EXPECT_EQ(Paths("http").back(), "GET /Pelu.ini") << "nothing is fetched from a plain http address";
    }
    // Cleared at the end of each case, so the next case's Paths shows only its own requests.
    server().ClearRequests();
  }
}

TEST_F(UpdateDownloadTest, CancelLeavesNothingBehind) {
  // 1000-byte chunks, 20 of them, with 20 ms pauses between, leave time to cancel mid-transfer.
  PublishSetup(SetupUrl(), Sha256Hex(setup_), {"chunk=1000", "pause_ms=20"});
  const NetContext net = Context(server().HttpBase());
  FakeDialog dialog;
  RecordingPrompts prompts;
  UpdateState update;
  UpdateDownload download(dialog, prompts, dialog, net, update);
  // The cancel button is pressed while the third chunk is handled (inside the pump).
  dialog.onPump = [&] {
    if (dialog.pumps == 3) download.btnNoClick();
  };
  download.btnYESClick();
  EXPECT_EQ(prompts.shown, (std::vector<Shown>{{MessageKind::kInformation, kDownloadCancelledText}}));
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"checking", "downloading", "animation hidden", "closed"}));
  // Fewer than 20 pumps shows the transfer stopped at the cancel.
  EXPECT_LT(dialog.pumps, 20) << "the transfer ended at the cancel";
  EXPECT_TRUE(download.Cancelled());
  EXPECT_FALSE(FileExists(download.DownloadPath()));
  EXPECT_FALSE(FileExists(net.UpdateInfoCopyPath()));
  EXPECT_TRUE(fs::is_empty(temp_));
}

// "Newest installed" is said only when a server gave the file; a check that learnt nothing
// says so, whatever the reason.
TEST_F(UpdateDownloadTest, NoAnswerIsAFailedCheckNotTheNewestVersion) {
  const struct {
    const char* what;
    const char* primary;   // nullptr: not published (the server answers 404)
    const char* fallback;
    bool serverDown;
    Shown expected;
  } cases[] = {
      {"no server answers", nullptr, nullptr, true, {MessageKind::kWarning, kUpdateCheckFailedText}},
      {"both give an error page", nullptr, nullptr, false, {MessageKind::kWarning, kUpdateCheckFailedText}},
      {"an answer that is not the file", "<html>maintenance</html>", "<html>maintenance</html>", false,
       {MessageKind::kWarning, kUpdateCheckFailedText}},
      {"only the fallback gives it", nullptr, "[Ver]\r\nUpdate=178\r\n[URL]\r\nURL=https://dl/s.exe\r\n", false,
       {MessageKind::kInformation, kNewestInstalledText}},
      {"the primary without URL", "[Ver]\r\nUpdate=150\r\n", nullptr, false,
       {MessageKind::kInformation, kNewestInstalledText}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed before each case, since the site is emptied only in SetUp.
    server().Remove("/Pelu.ini");
    server().Remove("/fallback/Pelu.ini");
    if (c.primary) server().Put("/Pelu.ini", c.primary);
    if (c.fallback) server().Put("/fallback/Pelu.ini", c.fallback);
    // Port 1 on loopback: nobody listens, the connection is refused at once.
    const NetContext net = Context(c.serverDown ? "http://127.0.0.1:1" : server().HttpBase());
    FakeDialog dialog;
    RecordingPrompts prompts;
    UpdateState update;
    UpdateDownload download(dialog, prompts, dialog, net, update);
    download.btnYESClick();
    EXPECT_EQ(prompts.shown, std::vector<Shown>{c.expected});
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"checking", "closed"}));
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

TEST_F(UpdateDownloadTest, NewestInstalledOrEscapeAtTheQuestion) {
  // Version 178 is the one these tests treat as installed.
  server().Put("/Pelu.ini", PeluIni("178", SetupUrl(), "SHA256=" + Sha256Hex(setup_) + "\r\n"));
  const NetContext net = Context(server().HttpBase());
  {
    FakeDialog dialog;
    RecordingPrompts prompts;
    UpdateState update;
    UpdateDownload download(dialog, prompts, dialog, net, update);
    download.btnYESClick();
    EXPECT_EQ(prompts.shown, (std::vector<Shown>{{MessageKind::kInformation, kNewestInstalledText}}));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"checking", "closed"}));
    // No HTTPS request is made, so the setup is never downloaded.
    EXPECT_EQ(Paths("https"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(temp_));
  }
  server().ClearRequests();
  {
    FakeDialog dialog;
    RecordingPrompts prompts;
    UpdateState update;
    UpdateDownload download(dialog, prompts, dialog, net, update);
    // Escape at the question closes the dialog without any request or prompt.
    download.FormKeyDown(kKeyEscape);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"closed"});
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(server().Requests().empty());
  }
}

}  // namespace
}  // namespace pelimo::net
