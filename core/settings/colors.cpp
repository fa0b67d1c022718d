/*
 * Maps colours between their settings-file text and their numeric value through one table of named
 * colours. Writing searches the table by value and takes the first name that matches, falling back
 * to "$" and eight upper-case hex digits. Reading searches by name with letter case ignored before
 * trying a plain integer, so a known name wins over the number notation. StandardColors exposes
 * the same table, so the names the dialog offers and the names the file accepts are one set.
 */
#include "core/settings/colors.h"

#include <array>
#include <cstdio>

#include "core/settings/profile_file.h"
#include "core/text/ascii.h"

namespace pelimo {
namespace {

// System colours are 0x80000000 + the Windows COLOR_* index; the window code turns them
// into GetSysColor values.
constexpr ColorValue kSystem = 0x80000000u;

// The order matters for lookup by value: ColorToText returns the first entry whose value matches.
constexpr std::array kColors = {
    NamedColor{"clBlack", 0x000000},
    NamedColor{"clMaroon", 0x000080},
    NamedColor{"clGreen", 0x008000},
    NamedColor{"clOlive", 0x008080},
    NamedColor{"clNavy", 0x800000},
    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x808000},
    NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},
    NamedColor{"clRed", 0x0000FF},
    NamedColor{"clLime", 0x00FF00},
    NamedColor{"clYellow", 0x00FFFF},
    NamedColor{"clBlue", 0xFF0000},
    NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0xFFFF00},
    NamedColor{"clWhite", 0xFFFFFF},
    NamedColor{"clMoneyGreen", 0xC0DCC0},
    NamedColor{"clSkyBlue", 0xF0CAA6},
    NamedColor{"clCream", 0xF0FBFF},
    NamedColor{"clMedGray", 0xA4A0A0},
    NamedColor{"clScrollBar", kSystem + 0},
    NamedColor{"clBackground", kSystem + 1},
    NamedColor{"clActiveCaption", kSystem + 2},
    NamedColor{"clInactiveCaption", kSystem + 3},
    NamedColor{"clMenu", kSystem + 4},
    NamedColor{"clWindow", kSystem + 5},
    NamedColor{"clWindowFrame", kSystem + 6},
    NamedColor{"clMenuText", kSystem + 7},
    NamedColor{"clWindowText", kSystem + 8},
    NamedColor{"clCaptionText", kSystem + 9},
    NamedColor{"clActiveBorder", kSystem + 10},
    NamedColor{"clInactiveBorder", kSystem + 11},
    NamedColor{"clAppWorkSpace", kSystem + 12},
    NamedColor{"clHighlight", kSystem + 13},
    NamedColor{"clHighlightText", kSystem + 14},
    NamedColor{"clBtnFace", kSystem + 15},
    NamedColor{"clBtnShadow", kSystem + 16},
    NamedColor{"clGrayText", kSystem + 17},
    NamedColor{"clBtnText", kSystem + 18},
    NamedColor{"clInactiveCaptionText", kSystem + 19},
    NamedColor{"clBtnHighlight", kSystem + 20},
    NamedColor{"cl3DDkShadow", kSystem + 21},
    NamedColor{"cl3DLight", kSystem + 22},
    NamedColor{"clInfoText", kSystem + 23},
    NamedColor{"clInfoBk", kSystem + 24},
    NamedColor{"clHotLight", kSystem + 26},
    NamedColor{"clGradientActiveCaption", kSystem + 27},
    NamedColor{"clGradientInactiveCaption", kSystem + 28},
    NamedColor{"clMenuHighlight", kSystem + 29},
    NamedColor{"clMenuBar", kSystem + 30},
    NamedColor{"clNone", 0x1FFFFFFF},
    NamedColor{"clDefault", 0x20000000},
};

}  // namespace

std::span<const NamedColor> StandardColors() { return kColors; }

std::string ColorToText(ColorValue value) {
  for (const auto& c : kColors) {
    if (c.value == value) return std::string(c.name);
  }
  char buffer[16];
  // Example: 0x00123456, which no entry holds, becomes "$00123456". The cast keeps the argument's
  // type matching %X.
  std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(value));
  return buffer;
}

std::optional<ColorValue> ColorFromText(std::string_view text) {
  for (const auto& c : kColors) {
    if (EqualsIgnoringAsciiCase(c.name, text)) return c.value;
  }
  // Only reached when no name matched. The integer is cast without a range check, and any other
  // text gives nullopt.
  if (auto n = ParseSettingsInteger(text)) return static_cast<ColorValue>(*n);
  return std::nullopt;
}

}  // namespace pelimo
