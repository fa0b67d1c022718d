// TFormMain, the main window: the character standing on the taskbar. It owns everything that
// lives for the whole run (settings, folders, the reminder list, the check cycle and its
// state, the two timers) and is the Win32 side of the cycle's ports.
//
//   FormCreate      folders, the one-time move, settings, picture, shape, position
//   FormActivate    the first activation: after WaitTime seconds the first check
//   TimerTimer      every 250 ms: taskbar, hint, reminders, keeping within the desktop
//   MailTimerTimer  every Kankaku minutes: one check cycle
//   LogAppException every error that leaves a handler: one log line, then the re-arming
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/cycle/check_cycle.h"
#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "check/filter/spam_archive.h"
#include "check/session/account_session.h"
#include "core/app/folders.h"
#include "core/app/main_timer.h"
#include "core/app/prompts.h"
#include "core/settings/settings.h"
#include "net/http.h"
#include "net/update_info.h"
#include "platform/clock_setter.h"
#include "platform/win32/handles.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/window.h"
#include "ui/win32/message_prompts.h"
#include "ui/win32/picture.h"
#include "ui/win32/picture_chooser.h"
#include "ui/win32/side_bar_menu.h"
#include "platform/speech_library.h"

namespace pelimo {

// The caption a second start and the setup program look for.
inline constexpr const wchar_t* kMainWindowTitle = L"Pelimo";
inline constexpr const wchar_t* kMainWindowClass = L"TFormMain";

// Menu commands, in menu order.
enum MenuCommand : UINT {
  kCmdSettings = 100,
  kCmdChangeCharacter,
  kCmdNotices,
  kCmdUpdateCheck,
  kCmdVersion,
  kCmdHelp,
  kCmdExit,
};

inline constexpr const char* kNotReadyText = "この機能はまだ準備中です";
inline constexpr const char* kCharacterQuestion = "キャラクターが、正しく表示されていますか？";

// What a run gets from outside. Everything left empty takes the real thing; tests put their
// own answers in.
struct FormMainOptions {
  Prompts* prompts = nullptr;
  PictureChooser* chooser = nullptr;
  AccountChecker* accounts = nullptr;
  BalloonWindow* balloon = nullptr;
  ConnectionQuery* connection = nullptr;
  PumpingWait* wait = nullptr;
  // Loads the speech library; throws when it cannot (start-up goes on without speech).
  // Empty: no speech library is looked for.
  std::function<std::unique_ptr<SpeechLibrary>()> loadSpeech;
  // Milliseconds in one second of WaitTime (tests shorten the wait of the first activation).
  int waitSecondMs = 1000;
  // Replaces the data folder under the user's application-data folder.
  std::string dataFolder;
  // Runs the first activation (WaitTime, then the first check). Tests that drive the cycle
  // themselves switch it off.
  bool firstActivation = true;
  // Ends the thread's message loop when the window is destroyed.
  bool quitOnDestroy = true;
  // The internet services: the HTTP client, where it goes, the clock it sets and the shell
  // that opens a downloaded setup or the web site. Empty: WinInet, the deployment
  // addresses, the system clock, ShellExecute. Tests point them at a loopback server and
  // record the rest.
  net::HttpClient* http = nullptr;
  std::optional<net::Endpoints> endpoints;
  platform::LocalClockSetter* clock = nullptr;
  std::function<void(const std::string&)> openWithShell;
};

class TFormMain final : public win32::Window,
                        public MailTimerControl,
                        public WaitCursor,
                        public CharacterWindow,
                        public AppErrorHandler,
                        public AfterCheckJobs,
                        public SslSessionCloser {
 public:
  TFormMain(HINSTANCE instance, FormMainOptions options);
  ~TFormMain() override;
  TFormMain(const TFormMain&) = delete;
  TFormMain& operator=(const TFormMain&) = delete;

  // Creates the window, runs FormCreate and shows the window. Null when the window cannot be
  // created at all.
  HWND Create();

  // The run's state, read and written by the other windows of the program.
  Folders folders;
  Settings settings;
  CycleState state;
  std::vector<std::string> ScheduleList;
  std::string LastReminderMinute;
  bool SslAvailable = false;
  bool FirstActivation = false;
  bool Exiting = false;
  int PictureWidth = 0;
  int PictureHeight = 0;
  // The shape handed to the window system (owned by it; kept only to know it is set).
  HRGN WindowRegion = nullptr;

  CheckCycle& cycle() { return *cycle_; }
  bool SpeechAvailable() const { return speech_ != nullptr; }
  // The speech library loaded at start-up (null without one); the balloon speaks through it.
  SpeechLibrary* Speech() const { return speech_.get(); }
  const Picture& picture() const { return *picture_; }
  // The message boxes and questions of this run (real boxes, or a test's answers).
  Prompts* prompts() const { return options_.prompts; }

  // Handlers.
  void FormCreate();
  void FormActivate();
  bool FormCloseQuery();
  void FormDestroy();
  void TimerTimer();
  void ImageMouseMove(bool leftButtonDown);
  // Writes the single key "Left" when the window stands elsewhere than the file says.
  void StoreLeft();
  void ChangeCharacter();
  void ApplyWindowOrder(bool focus);
  void LogAppException(const std::exception& error) override;

  // MailTimerControl
  void Enable() override;
  void Disable() override;
  bool Enabled() const override { return mailTimerEnabled_; }
  void SetIntervalMs(long long ms) override;
  // WaitCursor
  void ShowWait() override;
  void Restore() override;
  // CharacterWindow
  void PutOnTopWithFocus() override;
  void PutAtBottom() override;
  void SetOpacity(int opacity) override;
  // AfterCheckJobs
  void SetPCTimer() override;
  void VerUpChecking() override;
  // Menu handlers of the internet services.
  void osiraseClick();
  void autoupdateClick();
  void versionClick();
  // What the last reading of the update information found.
  net::UpdateState update;
  net::NetContext NetContext();
  void OpenWithShell(const std::string& target);
  // SslSessionCloser
  void Disconnect() override;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowGone() override { hint_ = nullptr; }

  friend class FormMainTickHost;

  void SetHint(std::string_view text);
  void ShowReminder(const std::string& balloonText);
  int WindowLeft() const;
  void MoveWindowLeft(int left);
  void CreateFolders();
  void CreateAccountSession();
  void CreateCycle();
  void ShowPicture(std::unique_ptr<Picture> picture);
  void ShapeWindow();
  void CreateHint();
  void OpenMenu(POINT screen);
  void OnCommand(UINT id);
  void OnMouseWheel(WPARAM wparam, LPARAM lparam);
  void FinishFirstActivation();
  void WriteErrorLogLine(const std::string& className, const std::string& message);
  std::string SettingsPath() const;

  HINSTANCE instance_;
  FormMainOptions options_;
  HWND owner_ = nullptr;
  HWND hint_ = nullptr;
  std::string hintText_;
  std::unique_ptr<Picture> picture_;
  std::unique_ptr<CheckCycle> cycle_;
  std::unique_ptr<MessageBoxPrompts> ownPrompts_;
  std::unique_ptr<PictureChooser> ownChooser_;
  std::unique_ptr<AccountChecker> ownAccounts_;
  std::unique_ptr<BalloonWindow> ownBalloon_;
  std::unique_ptr<ConnectionQuery> ownConnection_;
  std::unique_ptr<PumpingWait> ownWait_;
  std::unique_ptr<LogClock> logClock_;
  std::unique_ptr<pop3::Connector> connector_;
  std::unique_ptr<TextWidth> textWidth_;
  SystemArchiveClock archiveClock_;
  // The real account sessions, once the data folder is known.
  std::unique_ptr<AccountSession> session_;
  std::vector<win32::ScopedBitmap> menuPictures_;
  SideBarMenu sideBar_;
  bool mailTimerEnabled_ = true;
  long long mailTimerIntervalMs_ = 60000;
  bool waitCursor_ = false;
  // "Left" as the settings file holds it, and whether the last write of it failed.
  int fileLeft_ = -1;
  bool leftWriteFailing_ = false;
  std::unique_ptr<SpeechLibrary> speech_;
  // Every error that leaves a handler of any window comes here from FormCreate on.
  std::optional<win32::ScopedAppErrorHandler> errorHandler_;
  std::unique_ptr<net::HttpClient> ownHttp_;
  std::unique_ptr<platform::LocalClockSetter> ownClock_;
};

// The character's popup menu: the seven commands with their pictures (by picture index) and
// the separators between settings and character change, after character change, after the
// notices and before the exit command. The caller destroys it.
HMENU BuildCharacterMenu(const std::vector<win32::ScopedBitmap>& pictures);

}  // namespace pelimo
