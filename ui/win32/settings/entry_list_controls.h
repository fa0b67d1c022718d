// A list box with its add field and its "登録" / "削除" buttons, over the model of
// core/settings/pages/entry_lists.h: the mailing-list, secret-address and spam-word pages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/app/prompts.h"
#include "core/settings/pages/entry_lists.h"

namespace pelimo {

class EntryListControls {
 public:
  struct Ids {
    int list;
    int field;
    int add;
    int remove;
  };
  EntryListControls(Ids ids, EntryList::Kind kind, const char* fieldLabel)
      : ids_(ids), model_(kind, fieldLabel) {}

  void Fill(HWND page, const std::vector<std::string>& rows);
  const std::vector<std::string>& Rows() const { return model_.entries; }

  // The list's and buttons' notifications; false for a control that is not this list's.
  bool OnCommand(HWND page, int id, int code, Prompts* prompts);

 private:
  void Show(HWND page);

  Ids ids_;
  EntryList model_;
};

}  // namespace pelimo
