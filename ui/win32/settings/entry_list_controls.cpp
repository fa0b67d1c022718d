/*
 * Binds a list box, an edit field and add and remove buttons to one EntryList model. Fill replaces
 * the rows and clears the selection. Show redraws the list, its selection and the field from the
 * model. OnCommand turns the list's selection changes and the two buttons' clicks into model
 * calls, then redraws.
 */
#include "ui/win32/settings/entry_list_controls.h"

#include "ui/win32/base/controls.h"
#include "ui/win32/settings/settings_page.h"

namespace pelimo {

void EntryListControls::Fill(HWND page, const std::vector<std::string>& rows) {
  model_.entries = rows;
  model_.selected.reset();
  FillListBox(page, ids_.list, model_.entries);
}

void EntryListControls::Show(HWND page) {
  FillListBox(page, ids_.list, model_.entries);
  if (model_.selected) {
    ::SendDlgItemMessageW(page, ids_.list, LB_SETCURSEL, static_cast<WPARAM>(*model_.selected), 0);
  }
  win32::SetControlText(page, ids_.field, model_.field);
}

bool EntryListControls::OnCommand(HWND page, int id, int code, Prompts* prompts) {
  if (id == ids_.list) {
    if (code == LBN_SELCHANGE) {
      const auto index = ::SendDlgItemMessageW(page, ids_.list, LB_GETCURSEL, 0, 0);
      if (index != LB_ERR) {
        model_.Click(static_cast<std::size_t>(index));
        win32::SetControlText(page, ids_.field, model_.field);
      }
    }
    return true;
  }
  // Only button clicks reach the add and remove branches; other notifications go back to the
  // caller as false.
  if (code != BN_CLICKED) return false;
  if (id == ids_.add) {
    // Without prompts the model's Add cannot be asked, so the click is swallowed and nothing
    // changes.
    if (prompts == nullptr) return true;
    model_.field = win32::ControlText(page, ids_.field);
    if (model_.Add(*prompts)) Show(page);
    return true;
  }
  if (id == ids_.remove) {
    const auto index = ::SendDlgItemMessageW(page, ids_.list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) {
      model_.selected.reset();
    } else {
      model_.selected = static_cast<std::size_t>(index);
    }
    model_.DeleteSelected();
    Show(page);
    return true;
  }
  return false;
}

}  // namespace pelimo
