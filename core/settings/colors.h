// The colour notation of the settings file: a standard colour's name ("clBlack",
// "clBtnFace", ...) or "$" and eight upper-case hexadecimal digits of 0x00BBGGRR.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/settings/settings.h"

namespace pelimo {

struct NamedColor {
  std::string_view name;
  ColorValue value;
};

// Every colour name the program knows, each value once.
std::span<const NamedColor> StandardColors();

// The name of a standard colour, else "$" + 8 hex digits.
std::string ColorToText(ColorValue value);

// A colour name (letter case ignored) or an integer in the notation of ParseSettingsInteger
// (profile_file.h);
// nullopt for anything else.
std::optional<ColorValue> ColorFromText(std::string_view text);

}  // namespace pelimo
