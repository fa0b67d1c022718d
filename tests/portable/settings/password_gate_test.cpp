/*
 * Tests the settings password gate. It asks only when OpenPassWord_FG is exactly 1 and a password
 * is set, and it opens only for a byte-exact match. After the settings close, the character takes
 * its opacity from AlphaLevel and its topmost state from MostTop.
 */
#include "core/settings/password_gate.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

TEST(SettingsGate, AsksOnlyWhenSwitchedOnWithAPassword) {
  const struct {
    int flag;
    const char* password;
    bool asks;
  } cases[] = {{1, "secret", true}, {1, "", false}, {0, "secret", false}, {2, "secret", false}};
  for (const auto& c : cases) {
    AppSettings app;
    app.OpenPassWord_FG = c.flag;
    app.OpenPassWord = c.password;
    EXPECT_EQ(SettingsGateAsks(app), c.asks) << c.flag << " " << c.password;
  }
}

TEST(SettingsGate, OpensOnlyForTheExactPassword) {
  AppSettings app;
  app.OpenPassWord_FG = 1;
  app.OpenPassWord = "Secret";
  EXPECT_TRUE(SettingsGateOpens(app, "Secret"));
  // A different letter case, surrounding blanks and a prefix are all refused, so the comparison is
  // exact with no trimming.
  for (const char* refused : {"", "secret", "SECRET", "Secret ", " Secret", "Secre"}) {
    EXPECT_FALSE(SettingsGateOpens(app, refused)) << refused;
  }
}

TEST(SettingsGate, CharacterTakesItsStoredLookBack) {
  AppSettings app;
  // Opacity is 255 minus AlphaLevel, so 250 gives 5 and 0 gives 255.
  app.AlphaLevel = 250;
  app.MostTop = 0;
  EXPECT_EQ(CharacterStateAfterSettings(app).opacity, 5);
  EXPECT_FALSE(CharacterStateAfterSettings(app).topmost);
  app.AlphaLevel = 0;
  app.MostTop = 1;
  EXPECT_EQ(CharacterStateAfterSettings(app).opacity, 255);
  EXPECT_TRUE(CharacterStateAfterSettings(app).topmost);
}

}  // namespace
}  // namespace pelimo
