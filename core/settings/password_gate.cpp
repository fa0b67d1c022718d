/*
 * Decides whether the settings dialog asks for its password, whether an entry opens it, and how
 * the character window stands afterwards.
 */
#include "core/settings/password_gate.h"

#include "core/settings/derived.h"

namespace pelimo {

bool SettingsGateAsks(const AppSettings& app) {
  // The prompt needs both the flag equal to 1 and a stored password.
  return app.OpenPassWord_FG == 1 && !app.OpenPassWord.empty();
}

bool SettingsGateOpens(const AppSettings& app, const std::string& entered) {
  return !entered.empty() && entered == app.OpenPassWord;
}

CharacterAfterSettings CharacterStateAfterSettings(const AppSettings& app) {
  return {CharacterOpacity(app), app.MostTop == 1};
}

}  // namespace pelimo
