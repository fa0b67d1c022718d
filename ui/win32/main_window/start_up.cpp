// Start-up: the window made, the folders laid out, the one-time move, the settings and the
// list of reminders read, the character shown, shaped and put in its place; then, at the first
// activation, the wait of WaitTime seconds and the first check.
#include "ui/win32/main_window/form_main.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "core/app/error_name.h"
#include "core/app/main_timer.h"
#include "core/app/program_identity.h"
#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/derived.h"
#include "core/settings/settings_file.h"
#include "platform/clock.h"
#include "platform/socket_connector.h"
#include "ui/win32/desktop.h"
#include "ui/win32/main_window/character_window.h"

namespace pelimo {

namespace {

// A start-up that stopped before the data folder was known has no account session: its
// checks reach no server.
class NoAccounts : public AccountChecker {
 public:
  void CheckAccount(int) override {}
};

}  // namespace

TFormMain::TFormMain(HINSTANCE instance, FormMainOptions options)
    : instance_(instance), options_(std::move(options)) {}

TFormMain::~TFormMain() {
  // While the members are still there: WM_DESTROY runs FormDestroy.
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  if (owner_ != nullptr) DestroyWindow(owner_);
}

void TFormMain::RequireServices() const {
  const FormMainOptions& o = options_;
  const bool complete = o.prompts != nullptr && o.chooser != nullptr && o.balloon != nullptr &&
                        o.connection != nullptr && o.wait != nullptr && o.logClock != nullptr &&
                        o.connector != nullptr && o.textWidth != nullptr && o.archiveClock != nullptr &&
                        o.http != nullptr && o.endpoints.has_value() && o.clock != nullptr && o.openWithShell;
  if (!complete) throw std::logic_error("TFormMain: a service is missing (see RealServices)");
}

HWND TFormMain::Create() {
  RequireServices();
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)commonControls;
  const win32::WindowClass windowClass{kMainWindowClass, CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND), nullptr,
                                       LoadIconW(instance_, L"MAINICON")};
  // The character has no taskbar button: it is a tool window, and owned by a hidden window
  // (taskbars, Wine's among them, list no owned window). Layered for its opacity.
  owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance_, nullptr);
  if (CreateWindowOf(windowClass, WS_EX_TOOLWINDOW | WS_EX_LAYERED, kMainWindowTitle, WS_POPUP | WS_CLIPCHILDREN,
                     {0, 0, 32, 32}, owner_) == nullptr) {
    return nullptr;
  }
  SetLayeredWindowAttributes(hwnd(), 0, kFullOpacity, LWA_ALPHA);
  SetTimer(hwnd(), kTickTimer, kTickIntervalMs, nullptr);
  SetTimer(hwnd(), kMailTimer, static_cast<UINT>(mailTimerIntervalMs_), nullptr);

  // The built-in picture first, so a start-up that stops half-way still shows the character.
  try {
    ShowPicture(Picture::BuiltIn(instance_));
  } catch (const std::exception& error) {
    LogAppException(error);
  }
  FormCreate();
  CreateCycle();
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  if (options_.firstActivation) PostMessageW(hwnd(), kFirstActivationMessage, 0, 0);
  return hwnd();
}

void TFormMain::FormCreate() {
  // The speech library is optional: without it the program runs silent and says why in the
  // error log, once the log's folder is known.
  std::optional<std::pair<std::string, std::string>> speechProblem;  // class, message
  if (options_.loadSpeech) {
    try {
      speech_ = options_.loadSpeech();
    } catch (const std::exception& error) {
      speechProblem.emplace(ErrorClassName(error), error.what());
    }
  }
  // From here on every error that leaves a handler of any window is logged and re-arms.
  errorHandler_.emplace([this](const std::exception& error) { LogAppException(error); });
  try {
    ScheduleList.clear();
    Exiting = false;
    state.ChecksAllowed = false;
    state.NewVersionAvailable = false;
    LastReminderMinute = ReminderMinuteStamp(MinuteOf(platform::Now()));

    CreateFolders();
    if (speechProblem) WriteErrorLogLine(speechProblem->first, speechProblem->second);
    // TLS comes from the system (SChannel), no longer from OpenSSL libraries beside the program.
    SslAvailable = platform::TlsBackendAvailable();
    CreateAccountSession();
    DeleteUpdateLeftovers(folders);
    MoveFilesToDataFolder(folders);

    const std::unique_ptr<SettingsSystem> system = CreatePlatformSettingsSystem();
    const SettingsLoadResult loaded = Ini_Read(SettingsPath(), true, settings, folders, *system);
    for (const std::string& warning : loaded.warnings) WriteErrorLogLine("SettingsWarning", warning);
    SetOpacity(loaded.opacity);
    SetIntervalMs(loaded.mailTimerIntervalMs);

    if (FileExists(folders.DataFolder + kScheduleListFile)) {
      ScheduleList = LoadListFile(folders.DataFolder, kScheduleListFile);
    }
    if (FileExists(settings.app.GazouPath)) {
      // A picture that cannot be read is logged and the built-in one stays, like a missing
      // one: the rest of start-up still puts the character in its place and shape.
      try {
        ShowPicture(Picture::FromFile(settings.app.GazouPath, GetSysColor(COLOR_BTNFACE)));
      } catch (const PictureError& error) {
        WriteErrorLogLine(ErrorClassName(error), error.what());
      }
    }
    fileLeft_ = settings.app.Left;
    SetWindowPos(hwnd(), nullptr, settings.app.Left, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pelimo::SnapToTaskbar(hwnd(), PictureHeight);
    ShapeWindow();
    CreateHint();
    ApplyWindowOrder(false);
    SetOpacity(CharacterOpacity(settings.app));
    FirstActivation = true;
  } catch (const std::exception& error) {
    // The window comes up with what was set so far.
    LogAppException(error);
  }
}

void TFormMain::CreateFolders() {
  const std::string dataFolder = options_.dataFolder;
  folders = QuerySystemFolders();
  if (!dataFolder.empty()) folders.DataFolder = WithTrailingSeparator(dataFolder);
  std::string error;
  if (!EnsureDataFolder(folders.DataFolder, error)) throw std::runtime_error(error);
}

std::string TFormMain::SettingsPath() const { return folders.DataFolder + kSettingsFileName; }

void TFormMain::CreateAccountSession() {
  SessionOptions session;
  session.dataFolder = folders.DataFolder;
  session.windowsGeneration = WindowsGeneration();
  session.exiting = [this] { return Exiting; };
  session.rememberHeaders = true;
  session_ = std::make_unique<AccountSession>(
      state, settings,
      SessionPorts{*options_.connector, *options_.wait, *this, *options_.textWidth, *options_.archiveClock},
      std::move(session));
}

void TFormMain::CreateCycle() {
  AccountChecker* accounts = options_.accounts != nullptr ? options_.accounts : session_.get();
  if (accounts == nullptr) {
    noAccounts_ = std::make_unique<NoAccounts>();
    accounts = noAccounts_.get();
  }
  cycle_ = std::make_unique<CheckCycle>(
      state, settings,
      CyclePorts{*this, *options_.connection, *options_.wait, *this, *options_.logClock, *accounts, *this,
                 *options_.balloon, *this, *this});
}

void TFormMain::FormActivate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // The wait runs on a timer, so the character answers the mouse meanwhile.
  const int seconds = std::clamp(settings.app.WaitTime, 0, 24 * 60 * 60);
  SetTimer(hwnd(), kFirstCheckTimer, static_cast<UINT>(seconds + 1) * static_cast<UINT>(options_.waitSecondMs), nullptr);
}

void TFormMain::FinishFirstActivation() {
  KillTimer(hwnd(), kFirstCheckTimer);
  state.ClockSyncPending = true;
  state.UpdateCheckPending = true;
  if (settings.app.StartMailCheck == 0) {
    state.StartupNoticePending = true;
    cycle_->MailTimerTimer();
  }
}

}  // namespace pelimo
