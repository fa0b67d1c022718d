/*
 * Builds the balloon that the running program shows. MakeMainWindowBalloon returns a
 * MainWindowBalloon. On each ShowModal, it fills a FormMessageContext from the main window's
 * state, settings, schedule list, handle and picture size, and a FormMessageServices from its own
 * audio player, the form's speech library and a MainWindowOutside, then runs a TFormMessage
 * modally. MainWindowOutside routes the balloon's requests to the file system, the shell, a yes/no
 * box with a check box, the settings file, the main window's update command and the error log.
 * Both classes keep a reference to the form, so the form must outlive them.
 */
#include "ui/win32/main_window/balloon.h"

#include <windows.h>
#include <shellapi.h>

#include <stdexcept>

#include "core/errorlog/error_log.h"
#include "core/files.h"
#include "core/settings/settings_file.h"
#include "net/endpoints.h"
#include "platform/clock.h"
#include "platform/system_services.h"
#include "ui/win32/balloon/ask_with_check_box.h"
#include "ui/win32/balloon/form_message.h"
#include "platform/win32/aques_talk.h"
#include "platform/win32/wide.h"
#include "platform/win32/winmm_audio.h"
#include "ui/win32/main_window/form_main.h"

namespace pelimo {

namespace {

class MainWindowOutside : public BalloonOutside {
 public:
  explicit MainWindowOutside(TFormMain& form) : form_(form) {}

  bool FileExists(const std::string& path) override { return pelimo::FileExists(path); }

  void OpenWithShell(const std::string& target, const std::string& parameters) override {
    platform::OpenWithShell(target, parameters);
  }

  AskAnswer AskWithCheckBox(const std::string& message, const std::string& caption,
                            const std::string& checkBoxText, bool& checked) override {
    const int answer = pelimo::AskWithCheckBox(nullptr, message, caption, checkBoxText,
                                               MB_YESNO | MB_ICONQUESTION, checked);
    // IDYES maps to kYes and IDNO to kNo; any other return value becomes kCancel.
    return answer == IDYES ? AskAnswer::kYes : answer == IDNO ? AskAnswer::kNo : AskAnswer::kCancel;
  }

  // The form's current left edge is stored with the settings. A failed write becomes a
  // runtime_error carrying its reason, which reaches the balloon's caller.
  void SaveAllSettings() override {
    RECT r{};
    GetWindowRect(form_.hwnd(), &r);
    const SettingsSaveResult saved =
        Ini_Write(form_.folders.DataFolder + kSettingsFileName, form_.settings, r.left, form_.folders.DataFolder);
    if (!saved.ok()) throw std::runtime_error(saved.reason());
  }

  // Sent, not posted: the update check runs through the form's WM_COMMAND handling before this
  // returns, and a high word of 0 takes the menu command path.
  void RunUpdateCommand() override { SendMessageW(form_.hwnd(), WM_COMMAND, kCmdUpdateCheck, 0); }

  void OpenNoticeBoard() override { platform::OpenWithShell(net::kNoticeBoardUrl, ""); }

  void LogIgnoredAnchor(const std::string& target) override {
    // Without a data folder there is no log file, and the anchor goes unrecorded.
    if (form_.folders.DataFolder.empty()) return;
    const std::string entry = BuildErrorLogEntry(platform::Now(), QueryUserDateTimeFormats(), "BalloonAnchor",
                                                 "開かなかったリンク先: " + target);
    AppendErrorLogEntry(form_.folders.DataFolder + kErrorLogFileName, entry);
  }

 private:
  TFormMain& form_;
};

class MainWindowBalloon : public BalloonWindow {
 public:
  explicit MainWindowBalloon(TFormMain& form) : form_(form), outside_(form) {}

  void ShowModal() override {
    // A balloon that cannot be shown drops its text, so no stale text waits for a later show.
    if (form_.Exiting || form_.hwnd() == nullptr) {
      form_.state.BalloonText.clear();
      return;
    }
    FormMessageContext context;
    context.state = &form_.state;
    context.settings = &form_.settings;
    context.scheduleList = &form_.ScheduleList;
    context.character = form_.hwnd();
    context.pictureWidth = form_.PictureWidth;
    context.pictureHeight = form_.PictureHeight;
    FormMessageServices services;
    services.audio = &audio_;
    // The cast yields null when no speech library is loaded or when the library is not a
    // SpeechOutput.
    services.speech = dynamic_cast<SpeechOutput*>(form_.Speech());
    services.outside = &outside_;
    // The balloon lives only for this call, and its context points straight into the form's
    // members.
    TFormMessage balloon(context, services);
    balloon.ShowModal();
  }

 private:
  TFormMain& form_;
  MainWindowOutside outside_;
  WinMmAudio audio_;
};

}  // namespace

std::unique_ptr<BalloonWindow> MakeMainWindowBalloon(TFormMain& form) {
  return std::make_unique<MainWindowBalloon>(form);
}

}  // namespace pelimo
