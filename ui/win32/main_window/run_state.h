// What lives for the whole run and what the other windows of the program read and write
// while it runs: the folders, the settings, the check machinery's state, the reminder list and
// what the last reading of the update information found. The main window owns it; dialogs
// take it by reference. No window header here, so that a dialog's model can include it.
#pragma once

#include <string>
#include <vector>

#include "check/cycle_state.h"
#include "core/app/folders.h"
#include "core/settings/settings.h"
#include "net/update_info.h"

namespace pelimo {

struct RunState {
  Folders folders;
  Settings settings;
  CycleState state;
  // The reminder lines of Schedule.lst, and the minute whose reminders have been shown.
  std::vector<std::string> ScheduleList;
  std::string LastReminderMinute;
  net::UpdateState update;
  bool SslAvailable = false;
  // Set from the menu's exit command on: waits return at once and no balloon opens.
  bool Exiting = false;
};

}  // namespace pelimo
