// The character picture: shown in the window, the window sized and shaped to it, and changed
// from the menu with the way back when the user does not like what came.
#include "ui/win32/main_window/character.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "core/app/picture_size.h"
#include "core/app/window_position.h"
#include "core/files.h"
#include "core/settings/settings_file.h"
#include "katanuki/dll/katanuki.h"
#include "ui/win32/desktop.h"
#include "ui/win32/main_window/form_main.h"

namespace pelimo {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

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

void TFormMain::ChangeCharacter() {
  MenuCommandScope scope(*this);
  const std::string current = settings.app.GazouPath;
  const std::string folder = current.empty() ? folders.ProgramFolder : FolderOf(current);
  const std::optional<std::string> chosen = options_.chooser->Choose(hwnd(), folder, NameOf(current));
  if (!chosen) return;

  // Decoded before anything changes: a file that is no picture leaves everything as it was.
  std::unique_ptr<Picture> next;
  if (FileExists(*chosen)) {
    try {
      next = Picture::FromFile(*chosen, GetSysColor(COLOR_BTNFACE));
    } catch (const PictureError& error) {
      options_.prompts->Show(MessageKind::kError, error.what());
      throw;
    }
  }
  const std::string oldPath = current;
  std::unique_ptr<Picture> previous;
  settings.app.GazouPath = *chosen;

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
  settings.app.GazouPath = oldPath;
}

}  // namespace pelimo
