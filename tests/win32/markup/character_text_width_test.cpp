// The widths the balloon shortens senders and subjects by: those of the character window's
// 12-pixel font, whatever DC the measure keeps for itself.
#include "ui/win32/fonts/character_text_width.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace pelimo {
namespace {

int ScreenWidth(const std::string& utf8) {
  win32::LabelFonts fonts(L"MS UI Gothic", 12);
  const win32::ScopedWindowDC screen(nullptr);
  const win32::ScopedSelectObject select(screen.get(), fonts.Get(markup::TextStyle{}));
  const std::wstring text = win32::ToWide(utf8);
  SIZE size{};
  ::GetTextExtentPoint32W(screen.get(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

TEST(CharacterTextWidth, MeasuresInTheCharacterFontOnTheScreen) {
  const CharacterTextWidth width;
  for (const std::string text : {"a", "Wide W and narrow i", "山田 太郎 <taro@example.jp>",
                                 "【重要】お見積書の件について（再送）"}) {
    SCOPED_TRACE(text);
    EXPECT_GT(width.Pixels(text), 0);
    EXPECT_EQ(width.Pixels(text), ScreenWidth(text));
    // Measured again: the kept DC still has the font.
    EXPECT_EQ(width.Pixels(text), ScreenWidth(text));
  }
  EXPECT_EQ(width.Pixels(""), 0);
}

}  // namespace
}  // namespace pelimo
