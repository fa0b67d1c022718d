// The character's popup menu: its commands in menu order, each with its caption, its picture
// and the handler it runs. The menu that opens on a right-click and the dispatch of WM_COMMAND
// are both made from the one table (menu.cpp), so a new command is one line there.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/handles.h"

namespace pelimo {

class TFormMain;

// Menu commands, in menu order.
enum MenuCommand : UINT {
  kCmdSettings = 100,
  kCmdChangeCharacter,
  kCmdNotices,
  kCmdUpdateCheck,
  kCmdVersion,
  kCmdHelp,
  kCmdExit,
};

struct MenuEntry {
  MenuCommand id;
  const char* caption;
  int picture;  // index into the menu pictures (menu_pictures.h)
  bool separatorAfter;
  void (*run)(TFormMain& form);
};

// The seven commands with their pictures and the separators between settings and character
// change, after character change, after the notices and before the exit command.
const std::vector<MenuEntry>& CharacterMenuEntries();

// The popup menu of those entries, the pictures taken by index. The caller destroys it.
HMENU BuildCharacterMenu(const std::vector<win32::ScopedBitmap>& pictures);

// Runs the handler of `id`; an id that is no menu command does nothing.
void RunMenuCommand(TFormMain& form, UINT id);

// A menu command's frame: the character fully opaque and the mail timer off while it runs,
// both put back when it ends, also when it ends with an error. The timer is put back as the
// command found it: a command opened during a check's waits must not arm a timed check inside
// that check (the check turns the timer on itself).
class MenuCommandScope {
 public:
  explicit MenuCommandScope(TFormMain& form);
  ~MenuCommandScope();
  MenuCommandScope(const MenuCommandScope&) = delete;
  MenuCommandScope& operator=(const MenuCommandScope&) = delete;

 private:
  TFormMain& form_;
  bool timerWasOn_;
};

}  // namespace pelimo
