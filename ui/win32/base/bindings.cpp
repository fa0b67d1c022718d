/*
 * Moves values between dialog controls and model fields for the binding tables, one kind at a
 * time, and parses the whole numbers that int edits must hold.
 */
#include "ui/win32/base/bindings.h"

#include <limits>

#include "ui/win32/base/controls.h"

namespace pelimo::win32 {

std::optional<std::int32_t> ParseWholeNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Empty text and a lone sign, such as "-", are refused.
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Stops before the accumulator can overflow; the limit is one above INT32_MAX so that
    // "-2147483648" survives until the sign is applied.
    if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Only the negative edge may use that extra one: "-2147483648" fits, "2147483648" is refused
  // here.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void LoadControl(HWND parent, BindingKind kind, int control, int count, const std::string* text,
                 const std::int32_t* number) {
  switch (kind) {
    case BindingKind::kText:
      if (text != nullptr) SetControlText(parent, control, *text);
      break;
    case BindingKind::kInt:
      if (number != nullptr) SetControlText(parent, control, std::to_string(*number));
      break;
    case BindingKind::kCheck:
      if (number != nullptr) SetChecked(parent, control, *number != 0);
      break;
    case BindingKind::kRadioGroup:
      if (number != nullptr) {
        // Buttons have consecutive ids; the one at offset *number is checked and all others
        // cleared, so a value outside 0..count-1 leaves none checked.
        for (int i = 0; i < count; ++i) SetChecked(parent, control + i, *number == i);
      }
      break;
    case BindingKind::kComboIndex:
      if (number != nullptr) SetComboIndex(parent, control, *number);
      break;
    case BindingKind::kTrackBar:
      if (number != nullptr) SetTrackBarPosition(parent, control, *number);
      break;
  }
}

bool StoreControl(HWND parent, BindingKind kind, int control, int count, std::string* text,
                  std::int32_t* number) {
  switch (kind) {
    case BindingKind::kText:
      if (text != nullptr) *text = ControlText(parent, control);
      return true;
    case BindingKind::kInt: {
      // Only kInt can refuse a store; every other kind reports true, even with a null field.
      const std::optional<std::int32_t> value = ParseWholeNumber(ControlText(parent, control));
      if (!value) return false;
      if (number != nullptr) *number = *value;
      return true;
    }
    case BindingKind::kCheck:
      if (number != nullptr) *number = IsChecked(parent, control) ? 1 : 0;
      return true;
    case BindingKind::kRadioGroup:
      // The first checked button wins; with none checked the field keeps its value.
      for (int i = 0; i < count; ++i) {
        if (IsChecked(parent, control + i)) {
          if (number != nullptr) *number = i;
          break;
        }
      }
      return true;
    case BindingKind::kComboIndex: {
      const int index = ComboIndex(parent, control);
      // No selection comes back as -1 and leaves the field unchanged.
      if (index >= 0 && number != nullptr) *number = index;
      return true;
    }
    case BindingKind::kTrackBar:
      if (number != nullptr) *number = TrackBarPosition(parent, control);
      return true;
  }
  // Reached only for a kind outside the enum, which refuses the store.
  return false;
}

}  // namespace pelimo::win32
