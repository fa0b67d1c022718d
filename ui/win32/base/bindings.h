// Controls bound to fields of a plain model, as a table, in the manner of the settings file's
// key table: control id, kind, field. A page loads the table into its controls when it opens
// and stores it back when the user confirms; nothing else of the page needs to know the field.
//
//   constexpr win32::Binding<AppSettings> kMouseBindings[] = {
//       win32::BindCheck(kChkMostTop, &AppSettings::MostTop),
//       win32::BindInt(kEdtWaitTime, &AppSettings::WaitTime),
//       win32::BindText(kEdtMsgNoMail, &AppSettings::msgNoMail),
//       win32::BindRadio(kRbMailDialog0, 3, &AppSettings::MailDialog),  // ids kRb..0 .. +2
//       win32::BindComboIndex(kCboSSL1, &AccountSettings::SSL_LV),
//       win32::BindTrackBar(kTrackAlpha, &AppSettings::AlphaLevel),
//   };
//   win32::LoadBindings(page, settings.app, std::span(kMouseBindings));
//   if (const int bad = win32::StoreBindings(page, settings.app, std::span(kMouseBindings))) ...
//
// A check box stores 1 or 0; a radio group stores the index of the checked button (the value
// stays when none is checked); an int edit that does not hold a whole number refuses the
// store. Validation beyond that is the model's business, not the page's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pelimo::win32 {

enum class BindingKind { kText, kInt, kCheck, kRadioGroup, kComboIndex, kTrackBar };

template <typename Model>
struct Binding {
  int control;
  BindingKind kind;
  std::string Model::*text = nullptr;
  std::int32_t Model::*number = nullptr;
  int count = 0;  // radio group: the buttons are control .. control + count - 1
};

template <typename Model>
constexpr Binding<Model> BindText(int control, std::string Model::*field) {
  return {control, BindingKind::kText, field, nullptr, 0};
}
template <typename Model>
constexpr Binding<Model> BindInt(int control, std::int32_t Model::*field) {
  return {control, BindingKind::kInt, nullptr, field, 0};
}
template <typename Model>
constexpr Binding<Model> BindCheck(int control, std::int32_t Model::*field) {
  return {control, BindingKind::kCheck, nullptr, field, 0};
}
template <typename Model>
constexpr Binding<Model> BindRadio(int firstControl, int count, std::int32_t Model::*field) {
  return {firstControl, BindingKind::kRadioGroup, nullptr, field, count};
}
template <typename Model>
constexpr Binding<Model> BindComboIndex(int control, std::int32_t Model::*field) {
  return {control, BindingKind::kComboIndex, nullptr, field, 0};
}
template <typename Model>
constexpr Binding<Model> BindTrackBar(int control, std::int32_t Model::*field) {
  return {control, BindingKind::kTrackBar, nullptr, field, 0};
}

// One binding, untyped: the control side of the table.
void LoadControl(HWND parent, BindingKind kind, int control, int count, const std::string* text,
                 const std::int32_t* number);
// False when the control holds nothing the field can take; the field is then unchanged.
bool StoreControl(HWND parent, BindingKind kind, int control, int count, std::string* text,
                  std::int32_t* number);

// A whole number in the program's sense: optional sign, digits, nothing else, in range.
std::optional<std::int32_t> ParseWholeNumber(const std::string& text);

template <typename Model>
void LoadBindings(HWND parent, const Model& model, std::span<const Binding<Model>> table) {
  for (const Binding<Model>& b : table) {
    LoadControl(parent, b.kind, b.control, b.count, b.text ? &(model.*b.text) : nullptr,
                b.number ? &(model.*b.number) : nullptr);
  }
}

// Stores every binding, or none: returns 0 when the model took all values, else the id of
// the first control that could not be stored (the model is then unchanged).
template <typename Model>
int StoreBindings(HWND parent, Model& model, std::span<const Binding<Model>> table) {
  Model draft = model;
  for (const Binding<Model>& b : table) {
    if (!StoreControl(parent, b.kind, b.control, b.count, b.text ? &(draft.*b.text) : nullptr,
                      b.number ? &(draft.*b.number) : nullptr)) {
      return b.control;
    }
  }
  model = std::move(draft);
  return 0;
}

}  // namespace pelimo::win32
