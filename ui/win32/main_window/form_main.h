// TFormMain, the main window: the character standing on the taskbar. It owns the run's state
// (run_state.h) and everything else that lives for the whole run (the check cycle, the account
// sessions, the two timers, the speech library), and is the Win32 side of the cycle's ports.
//
// Where each job lives:
//   form_main.cpp       the window: its messages, the timers, the hint, dragging and Left, the
//                       window order, closing
//   start_up.cpp        Create and FormCreate (folders, settings, picture, shape, place) and the
//                       first activation (WaitTime, then the first check)
//   character.cpp       the character picture, and its change with undo
//   menu.h / menu.cpp   the menu: the table from command to handler, and the handlers
//   cycle_services.cpp  what the check cycle asks of the window, and LogAppException
//   real_services.h     the real services of a run, made by main.cpp
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/cycle/check_cycle.h"
#include "check/cycle/ports.h"
#include "check/filter/spam_archive.h"
#include "check/session/account_session.h"
#include "core/app/prompts.h"
#include "net/http.h"
#include "net/update_info.h"
#include "platform/clock_setter.h"
#include "platform/speech_library.h"
#include "platform/win32/handles.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/window.h"
#include "ui/win32/main_window/menu.h"
#include "ui/win32/main_window/picture.h"
#include "ui/win32/main_window/picture_chooser.h"
#include "ui/win32/main_window/run_state.h"
#include "ui/win32/main_window/side_bar_menu.h"

namespace pelimo {

// What a run gets from outside. The form makes none of these itself: main.cpp hands it the
// real ones (RealServices), tests put their own in and let RealServices fill in the rest.
// Every service must be set when Create runs.
struct FormMainOptions {
  Prompts* prompts = nullptr;
  PictureChooser* chooser = nullptr;
  // Null: the account sessions the form makes once the data folder is known, from the
  // connector, the text width and the archive clock below.
  AccountChecker* accounts = nullptr;
  BalloonWindow* balloon = nullptr;
  ConnectionQuery* connection = nullptr;
  PumpingWait* wait = nullptr;
  LogClock* logClock = nullptr;
  pop3::Connector* connector = nullptr;
  TextWidth* textWidth = nullptr;
  ArchiveClock* archiveClock = nullptr;
  // The internet services: the HTTP client, where it goes, the clock it sets and the shell
  // that opens a downloaded setup or the web site.
  net::HttpClient* http = nullptr;
  std::optional<net::Endpoints> endpoints;
  platform::LocalClockSetter* clock = nullptr;
  std::function<void(const std::string&)> openWithShell;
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
};

class TFormMain final : public win32::Window,
                        public RunState,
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
  // created at all. Throws std::logic_error when a service is missing.
  HWND Create();

  bool FirstActivation = false;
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
  // The services before Create, for RealServices to fill in what is still empty.
  FormMainOptions& services() { return options_; }

  // start_up.cpp
  void FormCreate();
  void FormActivate();

  // form_main.cpp
  bool FormCloseQuery();
  void FormDestroy();
  void TimerTimer();
  void ImageMouseMove(bool leftButtonDown);
  // Writes the single key "Left" when the window stands elsewhere than the file says.
  void StoreLeft();
  void ApplyWindowOrder(bool focus);

  // character.cpp
  void ChangeCharacter();

  // menu.cpp: the handlers of the internet commands.
  void osiraseClick();
  void autoupdateClick();
  void versionClick();

  // cycle_services.cpp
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
  // SslSessionCloser
  void Disconnect() override;
  net::NetContext NetContext();
  void OpenWithShell(const std::string& target);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowGone() override { hint_ = nullptr; }

  friend class FormMainTickHost;

  // start_up.cpp
  void RequireServices() const;
  void CreateFolders();
  void CreateAccountSession();
  void CreateCycle();
  void FinishFirstActivation();
  std::string SettingsPath() const;

  // form_main.cpp
  void SetHint(std::string_view text);
  void CreateHint();
  void ShowReminder(const std::string& balloonText);
  int WindowLeft() const;
  void MoveWindowLeft(int left);
  void OnMouseWheel(WPARAM wparam, LPARAM lparam);

  // character.cpp
  void ShowPicture(std::unique_ptr<Picture> picture);
  void ShapeWindow();

  // menu.cpp
  void OpenMenu(POINT screen);

  // cycle_services.cpp
  void WriteErrorLogLine(const std::string& className, const std::string& message);

  HINSTANCE instance_;
  FormMainOptions options_;
  HWND owner_ = nullptr;
  HWND hint_ = nullptr;
  std::string hintText_;
  std::unique_ptr<Picture> picture_;
  std::unique_ptr<CheckCycle> cycle_;
  // The real account sessions, once the data folder is known; or, for a start-up that
  // stopped before that, accounts that reach no server.
  std::unique_ptr<AccountSession> session_;
  std::unique_ptr<AccountChecker> noAccounts_;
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
};

}  // namespace pelimo
