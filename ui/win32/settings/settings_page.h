// A page of the settings dialog's notebook: its controls come from a table, and two binding
// tables tie them to the draft (fields of the application record, and the draft's own typed
// fields). Fill shows the draft, Collect reads it back; the checks and the store step are the
// model's (core/settings/apply_checks.h). Pages with lists, up-downs or radio choices the
// binding kinds do not cover add those in their own Fill and Collect.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "core/settings/settings_draft.h"
#include "ui/win32/base/bindings.h"
#include "ui/win32/base/page.h"

namespace pelimo {

class Prompts;

// A control's given name and its id, for the checks that name the control to focus.
struct NamedControl {
  const char* name;
  int id;
};

// A number field with its up-down: the range it keeps, and the value it falls back to when
// the field holds no number in that range.
struct UpDownField {
  int edit;
  int upDown;
  std::int32_t AppSettings::*field;
  int low;
  int high;
  int fallback;
};

struct PageTable {
  const char* name;   // the notebook's name for the page ("Account", "Proxy", ...)
  const char* group;  // the caption of the group box around the page
  std::span<const win32::ControlSpec> controls;
  std::span<const win32::Binding<AppSettings>> app;
  std::span<const win32::Binding<SettingsDraft>> draft;
  std::span<const NamedControl> names;
  std::span<const UpDownField> upDowns;
};

class SettingsPage : public win32::Page {
 public:
  SettingsPage(const PageTable& table, SettingsDraft& draft) : table_(table), draft_(draft) {}

  const char* name() const { return table_.name; }

  // The draft into the controls (also after an import).
  virtual void Fill();
  // The controls into the draft.
  virtual void Collect();
  // The id of a control by its given name; 0 when this page has none of that name.
  virtual int ControlId(std::string_view controlName) const;
  // Shows the page (and, on a page with tabs, the tab) holding `controlName` and focuses it.
  virtual bool FocusControl(std::string_view controlName);

 protected:
  std::span<const win32::ControlSpec> Controls() const override { return table_.controls; }
  void OnInit() override;

  SettingsDraft& draft() { return draft_; }
  const PageTable& table() const { return table_; }

 private:
  const PageTable& table_;
  SettingsDraft& draft_;
};

// List boxes of entries: a draft list shown one entry per row, read back in row order.
void FillListBox(HWND page, int id, const std::vector<std::string>& rows);
std::vector<std::string> ListBoxRows(HWND page, int id);

struct Hint {
  int control;
  const char* text;
};
// Gives controls of `parent` the hints shown when the pointer rests on them.
void AddHints(HWND parent, std::span<const Hint> hints);

// The id of the group box every page is framed by.
inline constexpr int kPageGroupBox = 1999;

}  // namespace pelimo
