// The download dialog against the loopback web server through WinInet (progress, the started
// setup, cancel with Escape), and the version dialog.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/files.h"
#include "net/endpoints.h"
#include "net/sha256.h"
#include "net/update_download.h"
#include "net/version_text.h"
#include "platform/http_client.h"
#include "tests/support/win32_files.h"
#include "ui/win32/update/form_update.h"
#include "ui/win32/version/form_version.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

// The fixture CTest started (tests/win32/update/extra.cmake), as Wine sees its folder.
struct Server {
  // The fixture's folder as the program sees it. Put and FindServer append file names straight
  // onto it, so it must end in a separator; FindServer builds it from a path ending in "/".
  std::string dir;
  // Key and value pairs from ports.txt. The code looks up "http", "https" and "ca_file", and at()
  // throws when a key is absent.
  std::map<std::string, std::string> facts;
  std::string HttpBase() const { return "http://127.0.0.1:" + facts.at("http"); }
  std::string HttpsBase() const { return "https://localhost:" + facts.at("https"); }

  // The fixture's file for a resource: path and query percent-encoded.
  void Put(const std::string& pathAndQuery, const std::string& body, const std::string& meta = "") const {
    // Every byte outside letters, digits and "-._~" becomes %XX in upper-case hex. For example '/'
    // (0x2F) gives c>>4 = 2 and c&15 = 15, so "/setup.exe" is stored as "%2Fsetup.exe".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : pathAndQuery) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        name += static_cast<char>(c);
      } else {
        name += '%';
        name += kHex[c >> 4];
        name += kHex[c & 15];
      }
    }
    // The meta file sits beside the body under the same name. It is written even when empty, so
    // the chunk and pause settings that Publish passes always replace any earlier ones.
    test::WriteFile(dir + "site\\" + name + ".meta", meta);
    test::WriteFile(dir + "site\\" + name, body);
  }
};

// Reads ports.txt one line at a time and splits each at its first '='. Lines without '=' are
// ignored, and a missing file leaves facts empty. Only "https" is required here; the other keys
// fail later through at().
std::optional<Server> FindServer() {
  Server s;
  s.dir = test::WinePath(std::string(PELIMO_BINARY_DIR) + "/tests/win32/update/http/");
  // The path goes through ToWide so that a folder with non-ASCII characters still opens on
  // Windows.
  std::ifstream ports(std::filesystem::path(win32::ToWide(s.dir + "ports.txt")));
  for (std::string line; std::getline(ports, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) s.facts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  if (!s.facts.count("https")) return std::nullopt;
  return s;
}

// WinInet checks certificates against the system's roots: the test CA joins the roots of
// this test's own Wine prefix.
bool TrustTestCa(const Server& server) {
  const std::string pem = test::ReadFile(test::WinePath(server.facts.at("ca_file")));
  DWORD size = 0;
  // The first call has no buffer and only reports the DER size. The second fills the buffer and
  // sets size to the bytes actually written, which is the size then added to the Root store.
  if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) return false;
  std::string der(size, '\0');
  if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()), &size,
                            nullptr, nullptr)) {
    return false;
  }
  return CertAddEncodedCertificateToSystemStoreW(L"Root", reinterpret_cast<const BYTE*>(der.data()), size) != FALSE;
}

// Keeps every message text in order and answers No to every yes/no question.
class RecordingPrompts final : public Prompts {
 public:
  void Show(MessageKind, std::string_view text) override { shown.emplace_back(text); }
  bool AskYesNo(std::string_view) override { return false; }
  std::vector<std::string> shown;
};

class RecordingStarter final : public net::SetupStarter {
 public:
  // The bytes are read when the setup would be opened, so the test sees what the dialog left on
  // disk at that moment. An unreadable file records "<missing>".
  void OpenFile(const std::string& path) override {
    opened = path;
    openedBytes = ReadWholeFile(path).value_or("<missing>");
  }
  void CloseMainWindow() override { mainWindowClosed = true; }
  std::string opened;
  std::string openedBytes;
  bool mainWindowClosed = false;
};

// Runs `step` every `ms` milliseconds on this thread (inside whatever loop pumps), until it
// returns false or the object goes away.
class Ticker {
 public:
  Ticker(int ms, std::function<bool()> step) : step_(std::move(step)) {
    // current_ holds a single Ticker. A second Ticker made while one lives takes over, and OnTimer
    // then ignores the first one's timer, whose id no longer matches.
    current_ = this;
    // A thread timer with no window: OnTimer runs only while this thread pumps messages, here
    // inside ShowModal's loop.
    id_ = SetTimer(nullptr, 0, static_cast<UINT>(ms), &Ticker::OnTimer);
  }
  ~Ticker() {
    KillTimer(nullptr, id_);
    current_ = nullptr;
  }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // A false from step stops the timer, but current_ stays set until the destructor runs.
    if (current_ && current_->id_ == id && !current_->step_()) KillTimer(nullptr, id);
  }
  static inline Ticker* current_ = nullptr;
  std::function<bool()> step_;
  UINT_PTR id_ = 0;
};

std::string Caption(HWND hwnd) {
  wchar_t text[256] = {};
  // Captions longer than 255 characters come back cut short.
  GetWindowTextW(hwnd, text, 256);
  return win32::ToUtf8(text);
}


class UpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto found = FindServer();
    ASSERT_TRUE(found) << "the loopback web server is not running (ctest starts it)";
    server_ = *found;
    ASSERT_TRUE(TrustTestCa(server_));
    http_ = platform::MakeHttpClient();
    // 40,000 bytes cycling through 'a' to 'w' (i % 23). The size label check later expects this
    // total.
    for (int i = 0; i < 40000; ++i) setup_ += static_cast<char>('a' + i % 23);
  }

  net::NetContext Context() {
    // The update endpoints point at the plain-HTTP base, and downloads land in this test's
    // temporary folder.
    return net::NetContext{*http_, net::LoopbackEndpointsForTests(server_.HttpBase()), "", 0, temp_.path()};
  }
  void Publish(const std::string& meta) {
    // The ini announces version 179 and a setup on the HTTPS base, with the SHA-256 of setup_. The
    // download therefore goes through TLS with the test CA trusted in SetUp and must match the
    // hash.
    server_.Put("/Pelu.ini", "[Ver]\r\nUpdate=179\r\n[URL]\r\nURL=" + server_.HttpsBase() +
                                 "/setup.exe\r\nSHA256=" + net::Sha256Hex(setup_) + "\r\n");
    server_.Put("/setup.exe", setup_, meta);
  }

  // Runs the dialog: Yes is pressed once it stands; `during` sees every caption while it runs.
  void Run(TFormUpdate& dialog, const std::function<void(HWND, const std::string&)>& during) {
    bool pressed = false;
    Ticker ticker(30, [&] {
      const HWND hwnd = dialog.hwnd();
      // Until the dialog has a window, keep polling.
      if (hwnd == nullptr) return true;
      if (!pressed) {
        pressed = true;
        // Posted rather than sent, so the click is handled inside the dialog's own modal loop. It
        // happens only on the first tick that finds the window.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(TFormUpdate::kBtnYes, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, TFormUpdate::kBtnYes)));
        return true;
      }
      const std::string caption = Caption(hwnd);
      // Only changed captions are kept, so repeated ticks do not fill the list with the same text.
      if (captions_.empty() || captions_.back() != caption) captions_.push_back(caption);
      during(hwnd, caption);
      return true;
    });
    dialog.ShowModal(nullptr);
  }

  Server server_;
  test::TempFolder temp_{"update_dialog"};
  std::unique_ptr<net::HttpClient> http_;
  std::string setup_;
  std::vector<std::string> captions_;
};

TEST_F(UpdateDialogTest, DownloadShowsItsProgressAndStartsTheVerifiedSetup) {
  // 40,000 / 2,000 = 20 chunks at 40 ms each, about 800 ms. That gives the 30 ms ticker many
  // chances to see a percentage between 0 and 100.
  Publish("chunk=2000\npause_ms=40\n");
  const net::NetContext net = Context();
  net::UpdateState update;
  RecordingPrompts prompts;
  RecordingStarter starter;
  TFormUpdate dialog(net, update, prompts, starter);
  std::string sizeText;
  bool gaugeShown = false;
  Run(dialog, [&](HWND hwnd, const std::string&) {
    wchar_t text[128] = {};
    GetDlgItemTextW(hwnd, TFormUpdate::kLblSize, text, 128);
    // sizeText keeps the last non-empty label, i.e. the final count once the download is done.
    if (text[0]) sizeText = win32::ToUtf8(text);
    gaugeShown = gaugeShown || IsWindowVisible(GetDlgItem(hwnd, TFormUpdate::kGauge));
  });
  EXPECT_EQ(prompts.shown, std::vector<std::string>{net::kStartingSetupText});
  EXPECT_EQ(starter.opened, temp_.path() + "DownLoad.exe");
  EXPECT_EQ(starter.openedBytes, setup_);
  EXPECT_TRUE(starter.mainWindowClosed);
  EXPECT_TRUE(gaugeShown);
  EXPECT_TRUE(sizeText.ends_with("ﾊﾞｲﾄ / 40,000ﾊﾞｲﾄ")) << sizeText;
  // The caption counted up while the chunks came, the window alive between them.
  const bool between = std::any_of(captions_.begin(), captions_.end(), [](const std::string& c) {
    return c != "0% 完了しました" && c != "100% 完了しました" && c.ends_with("% 完了しました");
  });
  EXPECT_TRUE(between) << ::testing::PrintToString(captions_);
  // The downloaded ini is not left in the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(temp_.fs() / "Pelu.ini"));
}

TEST_F(UpdateDialogTest, EscapeDuringTheDownloadCancelsAndLeavesNothing) {
  // 40 chunks at 60 ms, about 2.4 s, which leaves time to press Escape in the middle of the
  // download.
  Publish("chunk=1000\npause_ms=60\n");
  const net::NetContext net = Context();
  net::UpdateState update;
  RecordingPrompts prompts;
  RecordingStarter starter;
  TFormUpdate dialog(net, update, prompts, starter);
  bool escaped = false;
  Run(dialog, [&](HWND hwnd, const std::string& caption) {
    // Waits until the caption shows progress past 0%, so Escape arrives while bytes are flowing
    // and not before the download starts.
    if (escaped || caption == net::kUpdateCaption || caption == "0% 完了しました") return;
    escaped = true;
    const HWND focus = GetDlgItem(hwnd, TFormUpdate::kBtnNo);
    // The key goes to the No button as the focused control would receive it, not to the dialog
    // itself.
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_TRUE(escaped);
  EXPECT_EQ(prompts.shown, std::vector<std::string>{net::kDownloadCancelledText});
  EXPECT_TRUE(dialog.download().Cancelled());
  EXPECT_TRUE(starter.opened.empty());
  // Nothing is left behind, not even a partial download.
  EXPECT_TRUE(std::filesystem::is_empty(temp_.fs()));
}

// Not a check: a slow download, for a screenshot of the dialog while it runs.
TEST_F(UpdateDialogTest, DISABLED_SlowDownloadForAScreenshot) {
  // 20 chunks at 400 ms, about 8 s of visible progress.
  Publish("chunk=2000\npause_ms=400\n");
  const net::NetContext net = Context();
  net::UpdateState update;
  RecordingPrompts prompts;
  RecordingStarter starter;
  TFormUpdate dialog(net, update, prompts, starter);
  Run(dialog, [](HWND, const std::string&) {});
}

TEST(VersionDialogTest, TextLinkAndClosingByTheLink) {
  std::vector<std::string> opened;
  TFormVersion dialog([&](const std::string& address) { opened.push_back(address); });
  std::string memo;
  LONG_PTR style = 0, exStyle = 0;
  RECT client{};
  Ticker ticker(100, [&] {
    const HWND hwnd = dialog.hwnd();
    // Waits until the dialog is shown, reads its text, styles and client size once, then clicks
    // the link and returns false so the timer stops.
    if (hwnd == nullptr || !IsWindowVisible(hwnd)) return true;
    wchar_t text[512] = {};
    GetDlgItemTextW(hwnd, TFormVersion::kMemoVer, text, 512);
    memo = win32::ToUtf8(text);
    style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    GetClientRect(hwnd, &client);
    const HWND link = GetDlgItem(hwnd, TFormVersion::kLblURL);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(TFormVersion::kLblURL, STN_CLICKED), reinterpret_cast<LPARAM>(link));
    return false;
  });
  // Clicking the link both opens the address and closes the dialog with IDOK.
  EXPECT_EQ(dialog.ShowModal(nullptr), IDOK);
  EXPECT_EQ(memo, net::VersionMemoText());
  EXPECT_EQ(opened, std::vector<std::string>{net::kWebSiteUrl});
  // No system menu, always on top, and a client area of 346 by 260 pixels.
  EXPECT_EQ(style & WS_SYSMENU, 0);
  EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
  EXPECT_EQ(client.right, 346);
  EXPECT_EQ(client.bottom, 260);
}

// Not a check: holds the version dialog up for a screenshot of the desktop.
TEST(VersionDialogTest, DISABLED_HeldUpForAScreenshot) {
  TFormVersion dialog([](const std::string&) {});
  // One tick after ten seconds ends the modal loop.
  Ticker ticker(10000, [&] {
    dialog.EndModal(IDOK);
    return false;
  });
  dialog.ShowModal(nullptr);
}

}  // namespace
}  // namespace pelimo
