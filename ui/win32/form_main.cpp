#include "ui/win32/form_main.h"
#include "core/settings/derived.h"
#include "ui/win32/settings/open_settings.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "check/cycle/rearm.h"
#include "core/app/error_name.h"
#include "core/app/picture_size.h"
#include "core/app/window_position.h"
#include "core/errorlog/error_log.h"
#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/settings/settings_file.h"
#include "katanuki/dll/katanuki.h"
#include "net/clock_sync.h"
#include "net/notice.h"
#include "net/update_download.h"
#include "platform/http_client.h"
#include "ui/win32/balloon/main_window_balloon.h"
#include "ui/win32/base/japanese_font.h"
#include "platform/clock.h"
#include "platform/socket_connector.h"
#include "platform/system_services.h"
#include "ui/win32/character_text_width.h"
#include "ui/win32/desktop.h"
#include "ui/win32/menu_pictures.h"
#include "ui/win32/message_prompts.h"
#include "ui/win32/pumping_wait.h"
#include "ui/win32/system_ports.h"
#include "ui/win32/update/form_update.h"
#include "ui/win32/version/form_version.h"
#include "platform/win32/wide.h"

namespace pelimo {

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT_PTR kMailTimer = 2;
constexpr UINT_PTR kFirstCheckTimer = 3;
constexpr UINT kTickIntervalMs = 250;
constexpr UINT kFirstActivationMessage = WM_APP + 1;
// The system's move loop, started as if the caption had been grabbed (SC_MOVE | HTCAPTION).
constexpr WPARAM kDragMove = 0xF012;
constexpr int kFullOpacity = 255;
// The hint tells about the double-click, so it comes quickly and stays a while.
constexpr int kHintPauseMs = 100;
constexpr int kHintShortPauseMs = 1000;
constexpr int kHintHidePauseMs = 7000;

// Below all other windows, out of the topmost band. Wine keeps an owned window topmost
// whatever it is told, so for this one move the character stands without its hidden owner.
void SendToBottom(HWND hwnd) {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const LONG_PTR owner = GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
  if (owner != 0) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, 0);
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, kFlags);
  if (owner != 0) SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, owner);
}

ClockMinute CurrentMinute() { return MinuteOf(platform::Now()); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A start-up that stopped before the data folder was known has no account session: its
// checks reach no server.
class NoAccounts : public AccountChecker {
 public:
  void CheckAccount(int) override {}
};

// Restores the opacity and the mail timer when a menu command ends, also when it ends with an
// error. The timer is put back as the command found it: a command opened during a check's
// waits must not arm a timed check inside that check (the check turns the timer on itself).
class CommandScope {
 public:
  explicit CommandScope(TFormMain& form) : form_(form), timerWasOn_(form.Enabled()) {
    form_.Disable();
    form_.SetOpacity(kFullOpacity);
  }
  ~CommandScope() {
    form_.SetOpacity(CharacterOpacity(form_.settings.App));
    if (timerWasOn_) form_.Enable();
  }

 private:
  TFormMain& form_;
  bool timerWasOn_;
};

}  // namespace

// What the main timer's tick does to the window.
class FormMainTickHost : public MainTimerHost {
 public:
  explicit FormMainTickHost(TFormMain& form) : form_(form) {}
  void SnapToTaskbar() override { pelimo::SnapToTaskbar(form_.hwnd(), form_.PictureHeight); }
  void SetHint(std::string_view text) override { form_.SetHint(text); }
  bool MailTimerEnabled() const override { return form_.Enabled(); }
  void ShowReminder(const std::string& text) override { form_.ShowReminder(text); }
  DesktopSpans ComputeSpans() override { return pelimo::ComputeDesktopSpans(); }
  int WindowLeft() const override { return form_.WindowLeft(); }
  void MoveWindowLeft(int left) override { form_.MoveWindowLeft(left); }
  int PictureWidth() const override { return form_.PictureWidth; }

 private:
  TFormMain& form_;
};

TFormMain::TFormMain(HINSTANCE instance, FormMainOptions options)
    : instance_(instance), options_(std::move(options)) {
  if (options_.prompts == nullptr) {
    ownPrompts_ = std::make_unique<MessageBoxPrompts>();
    options_.prompts = ownPrompts_.get();
  }
  if (options_.chooser == nullptr) {
    ownChooser_ = std::make_unique<OpenFileDialogChooser>();
    options_.chooser = ownChooser_.get();
  }
  if (options_.balloon == nullptr) {
    ownBalloon_ = MakeMainWindowBalloon(*this);
    options_.balloon = ownBalloon_.get();
  }
  if (options_.connection == nullptr) {
    ownConnection_ = platform::MakeSystemConnectionQuery();
    options_.connection = ownConnection_.get();
  }
  if (options_.wait == nullptr) {
    ownWait_ = std::make_unique<MessagePumpingWait>(&Exiting);
    options_.wait = ownWait_.get();
  }
  logClock_ = std::make_unique<UserLogClock>();
  if (options_.http == nullptr) {
    ownHttp_ = platform::MakeHttpClient();
    options_.http = ownHttp_.get();
  }
  if (!options_.endpoints) options_.endpoints = net::DeploymentEndpoints();
  if (options_.clock == nullptr) {
    ownClock_ = platform::MakeSystemClockSetter();
    options_.clock = ownClock_.get();
  }
}

void TFormMain::CreateAccountSession() {
  connector_ = platform::MakeSocketConnector(PumpPendingMessages);
  textWidth_ = std::make_unique<CharacterTextWidth>();
  SessionOptions session;
  session.dataFolder = folders.DataFolder;
  session.windowsGeneration = WindowsGeneration();
  session.exiting = [this] { return Exiting; };
  session.rememberHeaders = true;
  session_ = std::make_unique<AccountSession>(
      state, settings, SessionPorts{*connector_, *options_.wait, *this, *textWidth_, archiveClock_},
      std::move(session));
}

void TFormMain::CreateCycle() {
  AccountChecker* accounts = options_.accounts != nullptr ? options_.accounts : session_.get();
  if (accounts == nullptr) {
    ownAccounts_ = std::make_unique<NoAccounts>();
    accounts = ownAccounts_.get();
  }
  cycle_ = std::make_unique<CheckCycle>(
      state, settings,
      CyclePorts{*this, *options_.connection, *options_.wait, *this, *logClock_, *accounts, *this,
                 *options_.balloon, *this, *this});
}

TFormMain::~TFormMain() {
  // While the members are still there: WM_DESTROY runs FormDestroy.
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  if (owner_ != nullptr) DestroyWindow(owner_);
}

HWND TFormMain::Create() {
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
  if (ownPrompts_) ownPrompts_->SetOwner(hwnd());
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
    LastReminderMinute = ReminderMinuteStamp(CurrentMinute());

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
    if (FileExists(settings.App.GazouPath)) {
      // A picture that cannot be read is logged and the built-in one stays, like a missing
      // one: the rest of start-up still puts the character in its place and shape.
      try {
        ShowPicture(Picture::FromFile(settings.App.GazouPath, GetSysColor(COLOR_BTNFACE)));
      } catch (const PictureError& error) {
        WriteErrorLogLine(ErrorClassName(error), error.what());
      }
    }
    fileLeft_ = settings.App.Left;
    SetWindowPos(hwnd(), nullptr, settings.App.Left, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pelimo::SnapToTaskbar(hwnd(), PictureHeight);
    ShapeWindow();
    CreateHint();
    ApplyWindowOrder(false);
    SetOpacity(CharacterOpacity(settings.App));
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

void TFormMain::ShowPicture(std::unique_ptr<Picture> picture) {
  picture_ = std::move(picture);
  PictureWidth = picture_->width();
  PictureHeight = picture_->height();
  const WindowSize size = PictureWindowSize(PictureWidth, PictureHeight, picture_->gif());
  SetWindowPos(hwnd(), nullptr, 0, 0, size.width, size.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void TFormMain::ShapeWindow() {
  if (picture_->gif()) {
    // A GIF brings its own transparency; its window keeps the full rectangle.
    SetWindowRgn(hwnd(), nullptr, TRUE);
    WindowRegion = nullptr;
    return;
  }
  WindowRegion = Katanukisparent(hwnd(), picture_->dc(), picture_->width(), picture_->height());
}

void TFormMain::CreateHint() {
  if (hint_ != nullptr) return;
  // Not owned by the character: an owned window keeps Wine from putting its owner on top.
  // The window is destroyed with the character's (WM_DESTROY).
  hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                          instance_, nullptr);
  if (hint_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd());
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // The hint is Japanese: in the program's Japanese face, not the system's tooltip font.
  SendMessageW(hint_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::UiFont()), FALSE);
  SendMessageW(hint_, TTM_SETMAXTIPWIDTH, 0, 400);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_INITIAL, kHintPauseMs);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_RESHOW, kHintShortPauseMs);
  SendMessageW(hint_, TTM_SETDELAYTIME, TTDT_AUTOPOP, kHintHidePauseMs);
}

void TFormMain::SetHint(std::string_view text) {
  if (hint_ == nullptr || text == hintText_) return;
  hintText_ = std::string(text);
  std::wstring wide = win32::ToWide(hintText_);
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd());
  tool.lpszText = wide.data();
  SendMessageW(hint_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TFormMain::FormActivate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // The wait runs on a timer, so the character answers the mouse meanwhile.
  const int seconds = std::clamp(settings.App.WaitTime, 0, 24 * 60 * 60);
  SetTimer(hwnd(), kFirstCheckTimer, static_cast<UINT>(seconds + 1) * static_cast<UINT>(options_.waitSecondMs), nullptr);
}

void TFormMain::FinishFirstActivation() {
  KillTimer(hwnd(), kFirstCheckTimer);
  state.ClockSyncPending = true;
  state.UpdateCheckPending = true;
  if (settings.App.StartMailCheck == 0) {
    state.StartupNoticePending = true;
    cycle_->MailTimerTimer();
  }
}

bool TFormMain::FormCloseQuery() {
  // No timer may look at the reminder list once it is gone.
  KillTimer(hwnd(), kTickTimer);
  KillTimer(hwnd(), kMailTimer);
  KillTimer(hwnd(), kFirstCheckTimer);
  mailTimerEnabled_ = false;
  if (!folders.TempFolder.empty()) RemoveFile(folders.TempFolder + "Pelu.ini");
  WindowRegion = nullptr;
  ScheduleList.clear();
  return true;
}

void TFormMain::FormDestroy() { speech_.reset(); }

void TFormMain::TimerTimer() {
  FormMainTickHost host(*this);
  MainTimerTick(host, CurrentMinute(), {ScheduleList, settings.App.Schedule, LastReminderMinute});
}

void TFormMain::ShowReminder(const std::string& balloonText) {
  // The cycle holds every other start (double-click, timer) off during the lead-in and fills
  // the balloon text in only after it, so a click in that second cannot lose the reminder.
  cycle_->ShowReminder(balloonText, [this] { return !Exiting; });
}

int TFormMain::WindowLeft() const {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  return r.left;
}

void TFormMain::MoveWindowLeft(int left) {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  SetWindowPos(hwnd(), nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormMain::ImageMouseMove(bool leftButtonDown) {
  const int left = WindowLeft();
  const int kept = KeepOnMonitor(left, PictureWidth, pelimo::ComputeDesktopSpans());
  if (kept != left) MoveWindowLeft(kept);
  if (leftButtonDown) {
    ReleaseCapture();
    // The system's move loop; it returns when the user lets go.
    SendMessageW(hwnd(), WM_SYSCOMMAND, kDragMove, 0);
  }
  StoreLeft();
}

void TFormMain::StoreLeft() {
  // settings.App.Left follows the window (WM_MOVE); the file hears of it once the character
  // has come to rest somewhere new, not on every move of the pointer over it.
  settings.App.Left = WindowLeft();
  if (settings.App.Left == fileLeft_) return;
  fileLeft_ = settings.App.Left;
  const SettingsSaveResult saved = WriteLeftSetting(SettingsPath(), settings.App.Left);
  if (saved.ok()) {
    leftWriteFailing_ = false;
    return;
  }
  // A position that cannot be stored is no reason to stop a check that is running or to
  // start the timers again: it is logged, once until a write succeeds again.
  if (!leftWriteFailing_) WriteErrorLogLine("ESettingsWrite", saved.reason());
  leftWriteFailing_ = true;
}

void TFormMain::ApplyWindowOrder(bool focus) {
  if (settings.App.MostTop == 1) {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (focus) SetFocus(hwnd());
  } else {
    SendToBottom(hwnd());
  }
}

void TFormMain::ChangeCharacter() {
  CommandScope scope(*this);
  const std::string current = settings.App.GazouPath;
  const std::string folder = current.empty() ? folders.ProgramFolder : FolderOf(current);
  const std::optional<std::string> chosen = options_.chooser->Choose(hwnd(), folder, NameOf(current));
  if (!chosen) return;

  // Decoded before anything changes: a file that is no picture leaves everything as it was.
  std::unique_ptr<Picture> next;
  if (FileExists(*chosen)) {
    try {
      next = Picture::FromFile(*chosen, GetSysColor(COLOR_BTNFACE));
    } catch (const PictureError& error) {
      options_.prompts->Show(MessageKind::Error, error.what());
      throw;
    }
  }
  const std::string oldPath = current;
  std::unique_ptr<Picture> previous;
  settings.App.GazouPath = *chosen;

  auto showAndFit = [this](std::unique_ptr<Picture> picture) {
    std::unique_ptr<Picture> old = std::move(picture_);
    ShowPicture(std::move(picture));
    SetWindowRgn(hwnd(), nullptr, TRUE);
    WindowRegion = nullptr;
    const int left = WindowLeft();
    const int kept = KeepWithinSpan(left, PictureWidth, pelimo::ComputeDesktopSpans());
    if (kept != left) MoveWindowLeft(kept);
    pelimo::SnapToTaskbar(hwnd(), PictureHeight);
    if (!picture_->gif()) ShapeWindow();
    return old;
  };
  if (next) previous = showAndFit(std::move(next));

  if (options_.prompts->AskYesNo(kCharacterQuestion)) {
    const SettingsSaveResult saved = Ini_Write(SettingsPath(), settings, WindowLeft(), folders.DataFolder);
    if (!saved.ok()) throw std::runtime_error(saved.reason());
    return;
  }
  // The old picture is still in memory: the undo is exact even when its file is gone.
  if (previous) showAndFit(std::move(previous));
  settings.App.GazouPath = oldPath;
}

HMENU BuildCharacterMenu(const std::vector<win32::ScopedBitmap>& pictures) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  struct Item {
    UINT id;
    const char* caption;
    int picture;
    bool separatorAfter;
  };
  static const Item kItems[] = {
      {kCmdSettings, "各種設定", 0, true},
      {kCmdChangeCharacter, "キャラクター変更", 1, true},
      {kCmdNotices, "作者からのお知らせ", 2, true},
      {kCmdUpdateCheck, "最新バージョンチェック", 4, false},
      {kCmdVersion, "バージョン情報", 3, false},
      {kCmdHelp, "ヘルプ", 6, true},
      {kCmdExit, "終了", 5, false},
  };
  for (const Item& item : kItems) {
    std::wstring caption = win32::ToWide(item.caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
    info.wID = item.id;
    info.dwTypeData = caption.data();
    const auto index = static_cast<std::size_t>(item.picture);
    info.hbmpItem = index < pictures.size() ? pictures[index].get() : nullptr;
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    if (item.separatorAfter) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  return menu;
}

void TFormMain::OpenMenu(POINT screen) {
  if (menuPictures_.empty()) {
    for (int i = 0; i < kMenuPictureCount; ++i) menuPictures_.push_back(DrawMenuPicture(i));
  }
  const win32::ScopedMenu owned(BuildCharacterMenu(menuPictures_));
  const HMENU menu = owned.get();
  if (menu == nullptr) return;
  // Older systems get the plain menu, lifted, as the character stands at the bottom of the
  // screen; the others the side-bar menu at the pointer.
  const int generation = WindowsGeneration();
  UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
  if (generation == 4 || generation == -1) {
    screen.y -= 130;
  } else {
    sideBar_.Attach(menu);
    flags |= TPM_VERPOSANIMATION;
  }
  SetForegroundWindow(hwnd());
  TrackPopupMenu(menu, flags, screen.x, screen.y, 0, hwnd(), nullptr);
  PostMessageW(hwnd(), WM_NULL, 0, 0);
}

void TFormMain::OnCommand(UINT id) {
  switch (id) {
    case kCmdSettings:
      mailAccountClick(*this);
      break;
    case kCmdNotices:
      osiraseClick();
      break;
    case kCmdUpdateCheck:
      autoupdateClick();
      break;
    case kCmdVersion:
      versionClick();
      break;
    case kCmdChangeCharacter:
      ChangeCharacter();
      break;
    case kCmdHelp: {
      const std::string readme = folders.ProgramFolder + "Readme.txt";
      if (!platform::OpenWithShell(readme)) options_.prompts->Show(MessageKind::Error, "ヘルプを開けません: " + readme);
      break;
    }
    case kCmdExit:
      Exiting = true;
      PostMessageW(hwnd(), WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void TFormMain::OnMouseWheel(WPARAM wparam, LPARAM lparam) {
  RECT r{};
  GetWindowRect(hwnd(), &r);
  r.right = r.left + PictureWidth;
  r.bottom = r.top + PictureHeight;
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (!PtInRect(&r, at)) return;
  // The order changes for now only; MostTop is applied again after the next balloon.
  if (GET_WHEEL_DELTA_WPARAM(wparam) > 0) {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    SendToBottom(hwnd());
  }
}

void TFormMain::WriteErrorLogLine(const std::string& className, const std::string& message) {
  if (folders.DataFolder.empty()) return;
  const std::string entry = BuildErrorLogEntry(platform::Now(), QueryUserDateTimeFormats(), className, message);
  AppendErrorLogEntry(folders.DataFolder + kErrorLogFileName, entry);
}

void TFormMain::LogAppException(const std::exception& error) {
  // A log that cannot be written loses the entry; the re-arming happens all the same.
  try {
    WriteErrorLogLine(ErrorClassName(error), error.what());
  } catch (...) {
  }
  RearmAfterError(state, *this, *this, *this);
}

void TFormMain::Enable() {
  mailTimerEnabled_ = true;
  // Enabling starts a full interval; an interval of 0 is a timer that never fires.
  if (hwnd() == nullptr) return;
  if (mailTimerIntervalMs_ > 0) {
    SetTimer(hwnd(), kMailTimer, static_cast<UINT>(std::min<long long>(mailTimerIntervalMs_, 0x7FFFFFFF)), nullptr);
  } else {
    KillTimer(hwnd(), kMailTimer);
  }
}

void TFormMain::Disable() {
  mailTimerEnabled_ = false;
  if (hwnd() != nullptr) KillTimer(hwnd(), kMailTimer);
}

void TFormMain::SetIntervalMs(long long ms) {
  mailTimerIntervalMs_ = ms < 0 ? 0 : ms;
  if (mailTimerEnabled_) Enable();
}

void TFormMain::ShowWait() {
  waitCursor_ = true;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TFormMain::Restore() {
  waitCursor_ = false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

void TFormMain::PutOnTopWithFocus() { ApplyWindowOrder(true); }

void TFormMain::PutAtBottom() { SendToBottom(hwnd()); }

void TFormMain::SetOpacity(int opacity) {
  SetLayeredWindowAttributes(hwnd(), 0, static_cast<BYTE>(std::clamp(opacity, 0, kFullOpacity)), LWA_ALPHA);
}

// The clock synchronisation and the update check come with the internet services; until
// then each once-per-run job is simply marked as done for this run.
void TFormMain::SetPCTimer() { net::SetPCTimer(state, NetContext(), *options_.clock, *options_.prompts); }

void TFormMain::VerUpChecking() { net::VerUpChecking(state, update, settings.App, NetContext()); }

net::NetContext TFormMain::NetContext() {
  return net::NetContext{*options_.http, *options_.endpoints, settings.App.Proxy, settings.App.Port,
                         folders.TempFolder};
}

void TFormMain::OpenWithShell(const std::string& target) {
  if (options_.openWithShell) {
    options_.openWithShell(target);
    return;
  }
  platform::OpenWithShell(target);
}

void TFormMain::osiraseClick() {
  // A notice balloon never opens inside a running check (whose balloon may be standing).
  if (cycle_->Busy() || state.CheckRunning || !state.OpenDialogName.empty()) return;
  net::PrepareNotice(state, update, NetContext());
  Disable();
  cycle_->ShowDialog();
  Enable();
}

namespace {

// Starting the downloaded setup: the shell opens it, then the program closes so that the
// setup can replace it.
class MainWindowSetupStarter final : public net::SetupStarter {
 public:
  explicit MainWindowSetupStarter(TFormMain& form) : form_(form) {}
  void OpenFile(const std::string& path) override { form_.OpenWithShell(path); }
  void CloseMainWindow() override {
    form_.Exiting = true;
    PostMessageW(form_.hwnd(), WM_CLOSE, 0, 0);
  }

 private:
  TFormMain& form_;
};

}  // namespace

void TFormMain::autoupdateClick() {
  // One dialog at a time (the balloon's link and the menu both lead here).
  if (!state.OpenDialogName.empty()) return;
  Disable();
  state.OpenDialogName = "FormUpdate";
  bool setupStarted = false;
  {
    const net::NetContext net = NetContext();
    MainWindowSetupStarter starter(*this);
    TFormUpdate dialog(net, update, *options_.prompts, starter);
    dialog.ShowModal(hwnd());
    setupStarted = dialog.download().SetupStarted();
  }
  state.OpenDialogName.clear();
  // The setup just started runs from Download.exe; the next start deletes it with the other
  // leftovers of an update.
  if (!setupStarted) RemoveFile(folders.TempFolder + net::kDownloadFileName);
  Enable();
}

void TFormMain::versionClick() {
  if (!state.OpenDialogName.empty()) return;
  Disable();
  state.OpenDialogName = "FormVersion";
  {
    TFormVersion dialog([this](const std::string& address) { OpenWithShell(address); });
    dialog.ShowModal(hwnd());
  }
  state.OpenDialogName.clear();
  Enable();
}

void TFormMain::Disconnect() {
  if (session_) session_->Disconnect();
}

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (picture_) picture_->Draw(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kTickTimer) {
        TimerTimer();
      } else if (wparam == kMailTimer && cycle_) {
        cycle_->MailTimerTimer();
      } else if (wparam == kFirstCheckTimer) {
        FinishFirstActivation();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && FirstActivation && options_.firstActivation) {
        PostMessageW(hwnd(), kFirstActivationMessage, 0, 0);
      }
      break;
    case kFirstActivationMessage:
      FormActivate();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, waitCursor_ ? IDC_WAIT : IDC_HAND));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      ImageMouseMove((wparam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (cycle_) cycle_->ImageDblClick();
      return 0;
    case WM_RBUTTONDOWN: {
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(hwnd(), &at);
      OpenMenu(at);
      return 0;
    }
    case WM_MOUSEWHEEL:
      OnMouseWheel(wparam, lparam);
      return 0;
    case WM_MEASUREITEM:
      if (sideBar_.Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (sideBar_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_MOVE:
      settings.App.Left = WindowLeft();
      break;
    case WM_MOVING: {
      // Sideways only: the proposed rectangle keeps the window's current top and bottom.
      // (Windows passes 9 in wparam here, Wine 0; any move by the user comes this way.)
      auto* proposed = reinterpret_cast<RECT*>(lparam);
      RECT now{};
      GetWindowRect(hwnd(), &now);
      proposed->top = now.top;
      proposed->bottom = now.bottom;
      return TRUE;
    }
    case WM_SYSKEYDOWN:
      // Alt+F4 alone must not end the character by accident; with Shift or Ctrl it does.
      if (wparam == VK_F4 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) return 0;
      break;
    case WM_COMMAND:
      if (HIWORD(wparam) == 0) OnCommand(LOWORD(wparam));
      return 0;
    case WM_CLOSE:
      if (FormCloseQuery()) DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
      if (hint_ != nullptr) DestroyWindow(hint_);
      hint_ = nullptr;
      FormDestroy();
      if (options_.quitOnDestroy) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefaultHandling(message, wparam, lparam);
}

}  // namespace pelimo
