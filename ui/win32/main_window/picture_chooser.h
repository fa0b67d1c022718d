// Asking the user for a picture file, behind an interface so that tests can choose one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace pelimo {

class PictureChooser {
 public:
  virtual ~PictureChooser() = default;
  // The chosen file, or nullopt when the user cancelled.
  virtual std::optional<std::string> Choose(HWND owner, const std::string& folder,
                                            const std::string& fileName) = 0;
};

// The system's open-file dialog titled "キャラクター変更" for .bmp and .gif files.
class OpenFileDialogChooser : public PictureChooser {
 public:
  std::optional<std::string> Choose(HWND owner, const std::string& folder,
                                    const std::string& fileName) override;
};

}  // namespace pelimo
