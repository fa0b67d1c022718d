#include "setup/win32/setup_program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "core/files.h"
#include "platform/win32/handles.h"
#include "platform/win32/setup_machine_win32.h"
#include "platform/win32/wide.h"
#include "setup/command_line.h"
#include "setup/win32/running_program.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/message_box.h"
#include "setup/win32/uninstaller.h"
#include "setup/win32/wizard.h"

namespace pelimo::setup::win32 {
namespace {

using pelimo::win32::ToWide;

void ShowError(const std::string& text, const std::string& caption) {
  pelimo::win32::ShowMessageBox(nullptr, ToWide(text), ToWide(caption), MB_OK | MB_ICONERROR);
}

void StartProgram(const std::string& program, const std::string& folder) {
  const std::wstring path = ToWide(program);
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       ToWide(folder).c_str(), &startup, &process)) {
    // Started and left to run: nothing here waits for it.
    const pelimo::win32::ScopedHandle thread(process.hThread);
    const pelimo::win32::ScopedHandle started(process.hProcess);
  }
}

}  // namespace

std::optional<SetupProduct> LoadSetupInfo(const std::string& setupPath, SetupRegistry& registry) {
  SetupProduct product;
  product.place.setupFolder = FolderOfPath(setupPath);
  product.place.setupName = NameOfPath(setupPath);
  const std::optional<std::string> bytes =
      ReadWholeFile(product.place.setupFolder + SetupInfoName(product.place.setupName));
  if (!bytes) return std::nullopt;
  std::optional<SetupInfo> info = ParseSetupInfo(*bytes);
  if (!info) return std::nullopt;
  product.info = std::move(*info);
  product.place.windowsFolder = pelimo::win32::WindowsFolderPath();
  product.place.systemFolder = pelimo::win32::SystemFolderPath();
  product.place.installFolder =
      ProposedInstallFolder(product.info, product.place.windowsFolder, registry);
  product.shell = pelimo::win32::QueryShellFolders(product.place.windowsFolder);
  return product;
}

SetupServices RealServices() {
  static pelimo::win32::Win32SetupFiles files;
  static pelimo::win32::Win32SetupRegistry registry;
  static pelimo::win32::Win32ShortcutMaker links;
  SetupServices services;
  services.files = &files;
  services.registry = &registry;
  services.links = &links;
  services.closeRunningProgram = [] { CloseRunningProgram(); };
  services.startProgram = &StartProgram;
  return services;
}

bool LaunchUninstaller(const SetupProduct& product, const std::string& ownPath,
                       const SetupServices& services) {
  if (services.closeRunningProgram) services.closeRunningProgram();
  const std::string copy = product.place.systemFolder + NameOfPath(ownPath);
  const bool copied = ::CopyFileW(ToWide(ownPath).c_str(), ToWide(copy).c_str(), FALSE) != FALSE;
  bool started = false;
  if (copied) {
    const std::wstring program = ToWide(copy);
    std::wstring commandLine = L"\"" + program + L"\" " + ToWide(UninstallerArguments(ownPath));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, ToWide(product.place.systemFolder).c_str(), &startup,
                               &process) != FALSE;
    if (started) {
      const pelimo::win32::ScopedHandle thread(process.hThread);
      const pelimo::win32::ScopedHandle uninstaller(process.hProcess);
    }
  }
  if (!started) {
    ShowError("アンインストール用プログラムの起動に失敗しました。手動で削除してください。",
              product.info.Title);
  }
  return started;
}

int RunSetupProgram(HINSTANCE instance, const std::string& arguments) {
  // setup writes no log: an error that leaves a window's handler is shown, and the window
  // goes on as if the message had not been handled.
  pelimo::win32::ScopedAppErrorHandler errors([](const std::exception& error) {
    ShowError(std::string("予期しないエラーが発生しました。\r\n") + error.what(), "setup");
  });
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // setup reads no settings: where a dialog needs the program's Japanese font, it is made on
  // first use from the default face (or an installed one like it).

  const SetupCommand command = ParseSetupCommandLine(arguments);
  const std::string ownPath = pelimo::win32::OwnProgramPath();
  SetupServices services = RealServices();
  std::optional<SetupProduct> product = LoadSetupInfo(
      command.mode == SetupMode::kUninstall ? command.path : ownPath, *services.registry);
  if (!product) {
    ShowError(kBrokenSetupInfo, "setup");
    return 1;
  }
  switch (command.mode) {
    case SetupMode::kLaunch:
      return LaunchUninstaller(*product, ownPath, services) ? 0 : 1;
    case SetupMode::kUninstall: {
      // The installation is the folder of the setup program named on the command line.
      product->place.installFolder = product->place.setupFolder;
      const bool removed = RunUninstaller(instance, *product, services);
      // This copy sits in the system folder; it goes at the next start of Windows.
      pelimo::win32::DeleteAtReboot(ownPath);
      return removed ? 0 : 2;
    }
    case SetupMode::kInstall:
      break;
  }
  ::SetCurrentDirectoryW(ToWide(product->place.setupFolder).c_str());
  services.openWithShell = [&product](const std::string& target) {
    // A relative name is a file of the installed product (a read-me).
    ::ShellExecuteW(nullptr, L"open", ToWide(target).c_str(), nullptr,
                    ToWide(product->place.installFolder).c_str(), SW_SHOWNORMAL);
  };
  return RunInstallWizard(instance, *product, services) ? 0 : 1;
}

}  // namespace pelimo::setup::win32
