/*
 * Checks BalloonBehaviour, which runs the shown balloon. It keeps the balloon placed and ordered
 * on each tick, scrolls tall text, makes the background see-through away from the mouse and closes
 * at a reminder time or when the display time runs out. It also acts on button clicks, which may
 * start mail programs, on fades with their sound and on anchor clicks. The fixture holds a
 * CycleState, Settings, a reminder schedule and recording fakes. Make builds a fresh
 * BalloonBehaviour over them with an offset of 125, so each case sets its inputs first and calls
 * Make afterwards. DisplayTimeMs, IsOpenableWebAddress and LookOfBalloon are tested as free
 * functions.
 */
#include <gtest/gtest.h>

#include "check/balloon_window/behaviour.h"
#include "fakes.h"

namespace pelimo {
namespace {

using Lines = std::vector<std::string>;

// Shared inputs and recording fakes; cases that need a clean start reassign surface, outside or
// state and clear audio.log before calling Make.
class BalloonBehaviourTest : public ::testing::Test {
 protected:
  BalloonBehaviourTest() {
    // mail.mp3 is the file the fade-in is expected to open and play.
    settings.app.Sound = "C:\\s\\mail.mp3";
    settings.app.Sound2 = "C:\\s\\none.wav";
    // Each account gets a different id, so a click that copies CurrentMessageIds into
    // SeenMessageIds can be told apart from one that leaves them alone.
    for (int i = 1; i <= kAccountCount; ++i) state.CurrentMessageIds[i] = "<id" + std::to_string(i) + ">";
  }

  // accountsWithMail lists account numbers as characters, with 0 for none, so "210000" means
  // accounts 2 and 1; each call replaces the previous behaviour.
  BalloonBehaviour& Make(int kind = 2, const std::string& accountsWithMail = "200000") {
    state.BalloonKind = kind;
    state.AccountsWithMail = accountsWithMail;
    behaviour = std::make_unique<BalloonBehaviour>(state, settings, schedule, 125,
                                                   BalloonPorts{surface, desktop, outside, audio, speech});
    return *behaviour;
  }

  CycleState state;
  Settings settings;
  std::vector<std::string> schedule;
  test::FakeSurface surface;
  test::FakeDesktop desktop;
  test::FakeOutside outside;
  test::RecordingAudio audio;
  test::RecordingSpeech speech;
  std::unique_ptr<BalloonBehaviour> behaviour;
};

TEST_F(BalloonBehaviourTest, TickKeepsTheBalloonOnTheCharacterAndSetsTheWindowOrder) {
  for (int mostTopFukidasi : {0, 1}) {
    settings.app.MostTopFukidasi = mostTopFukidasi;
    surface.order.clear();
    surface.bounds = {100, 5, 200, 150};
    Make().TimerTimer();
    // The top is the base line minus the 150-pixel height minus the 125 offset, plus 2; 770 is the
    // base under the fake desktop's default taskbar.
    EXPECT_EQ(surface.bounds.top, 770 - 150 - 125 + 2);
    // MostTopFukidasi 1 sends the window to the bottom of the order, and 0 to the top.
    EXPECT_EQ(surface.order, Lines{mostTopFukidasi == 1 ? "bottom" : "top"});
  }
  desktop.taskbar = {0, 40};  // taskbar along the top: the screen's bottom is the base
  // The behaviour made in the loop is ticked again, so it must re-read the taskbar each tick.
  behaviour->TimerTimer();
  EXPECT_EQ(surface.bounds.top, 800 - 150 - 125 + 2);
}

TEST_F(BalloonBehaviourTest, TallTextWaitsASecondThenScrollsUntilItsEndShows) {
  BalloonBehaviour& b = Make();
  surface.bounds = {100, 0, 200, 300};
  surface.labelHeight = 340;
  // The 340-pixel label is taller than the 300-pixel window, so automatic scrolling has work to
  // do.
  b.Placed({100, 0, 200, 300, true, true});
  // Ten ticks, a second by the test's name, pass before scrolling; the label stays at its resting
  // top of 3.
  for (int tick = 1; tick <= 10; ++tick) b.TimerTimer();
  EXPECT_EQ(surface.labelTop, 3);
  EXPECT_TRUE(surface.order.empty()) << "the window order waits while the text scrolls";
  std::vector<int> tops;
  // The limit of 100 ends the loop if AutoScroll never turns off.
  while (b.AutoScroll() && tops.size() < 100) {
    b.TimerTimer();
    tops.push_back(surface.labelTop);
  }
  // 3 - 8k until 340 more fit into 300; the tick that finds the end switches scrolling off.
  EXPECT_EQ(tops, (std::vector<int>{-5, -13, -21, -29, -37, -45, -45}));
  // The window order is set once scrolling has ended.
  EXPECT_EQ(surface.order.size(), 1u);
}

TEST_F(BalloonBehaviourTest, WheelScrollsBothWaysAndStopsTheAutomaticScrolling) {
  BalloonBehaviour& b = Make();
  surface.bounds = {100, 0, 200, 300};
  surface.labelHeight = 340;
  b.Placed({100, 0, 200, 300, true, true});
  // Each wheel notch moves the label 16 pixels, but only while there is text beyond the window in
  // that direction.
  b.WheelUp();
  EXPECT_EQ(surface.labelMoves, 0) << "the text's top already shows";
  EXPECT_TRUE(b.AutoScroll());
  b.WheelDown();
  EXPECT_EQ(surface.labelTop, 3 - 16);
  EXPECT_FALSE(b.AutoScroll());
  // Only two of these five move: after 3 - 48 = -45 the bottom is at -45 + 340 = 295, which fits
  // in 300.
  for (int i = 0; i < 5; ++i) b.WheelDown();
  EXPECT_EQ(surface.labelTop, 3 - 16 * 3) << "stops once the end shows (3 - 48 + 340 <= 300)";
  b.WheelUp();
  EXPECT_EQ(surface.labelTop, 3 - 32);
  b.WheelUp();
  b.WheelUp();
  b.WheelUp();
  EXPECT_EQ(surface.labelTop, 3) << "stops once the top is no longer above the window";
}

// The balloon is solid only while the cursor is strictly inside it in x and above its lowest 15
// rows; the cases mark each edge.
TEST_F(BalloonBehaviourTest, SeeThroughBackgroundTurnsSolidUnderTheMouse) {
  settings.app.Trans = 1;
  surface.bounds = {100, 0, 200, 150};
  const int top = 770 - 150 - 125 + 2;
  const struct {
    int kind;
    Point cursor;
    bool transparent;
  } cases[] = {
      {2, {150, top + 50}, false},
      {2, {100, top + 50}, true},         // on the left edge: outside
      {2, {299, top + 50}, false},
      {2, {300, top + 50}, true},
      {2, {150, top + 150 - 16}, false},
      {2, {150, top + 150 - 15}, true},   // the lowest 15 rows do not count
      {0, {5, 5}, true},
      {kBalloonKindReminder, {5, 5}, false},
      {kBalloonKindNotice, {150, top + 50}, false},
  };
  // Make runs per case because the kind is fixed when the behaviour is built.
  for (const auto& c : cases) {
    desktop.cursor = c.cursor;
    surface.transparent.reset();
    Make(c.kind).TimerTimer();
    EXPECT_EQ(surface.transparent, std::optional<bool>(c.transparent)) << c.kind << " " << c.cursor.x << "," << c.cursor.y;
  }
  settings.app.Trans = 0;
  surface.transparent.reset();
  Make(2).TimerTimer();
  EXPECT_FALSE(surface.transparent.has_value()) << "Trans 0 never touches the colour key";
}

// Only an exact match to the second closes the balloon, and Schedule 1 turns this off.
TEST_F(BalloonBehaviourTest, ReminderTimeClosesTheBalloonWhateverItsDay) {
  schedule = {"07:00A    morning", "12:30C    lunch"};
  settings.app.AlphaLevel = 40;
  const struct {
    int Schedule;
    const char* time;
    bool closes;
  } cases[] = {{0, "12:30:00", true}, {0, "07:00:00", true}, {0, "12:30:01", false},
               {0, "12:29:59", false}, {1, "12:30:00", false}};
  for (const auto& c : cases) {
    settings.app.Schedule = c.Schedule;
    desktop.time = c.time;
    surface = test::FakeSurface();
    audio.log.clear();
    BalloonBehaviour& b = Make();
    b.TimerTimer();
    EXPECT_EQ(b.Closed(), c.closes) << c.time << " Schedule=" << c.Schedule;
    EXPECT_EQ(surface.closes, c.closes ? 1 : 0);
    EXPECT_EQ(surface.timerRunning, !c.closes);
    if (c.closes) {
      // AlphaLevel 40 gives the character an opacity of 255 - 40 = 215.
      EXPECT_EQ(surface.characterOpacity.back(), 215);
      EXPECT_TRUE(audio.log.empty()) << "a reminder time does not stop the sound";
    }
  }
}

// When display time runs out, the sound stops and the balloon closes; another check is asked for
// unless a double-click had DblTimeFG set.
TEST_F(BalloonBehaviourTest, DisplayTimeOverAsksForAnotherCheckUnlessADoubleClickHadItsOwnTime) {
  const struct {
    bool doubleClick;
    int dblTimeFG;
    bool recheck;
  } cases[] = {{false, 0, true}, {false, 1, true}, {true, 0, true}, {true, 1, false}};
  for (const auto& c : cases) {
    state.DoubleClickCheck = c.doubleClick;
    settings.app.DblTimeFG = c.dblTimeFG;
    audio.log.clear();
    surface = test::FakeSurface();
    BalloonBehaviour& b = Make();
    b.MailTimerTimer();
    EXPECT_EQ(state.RecheckRequested, c.recheck) << c.doubleClick << c.dblTimeFG;
    EXPECT_TRUE(b.Closed());
    EXPECT_EQ(audio.log, (Lines{"wave stop", "stop audio1", "close audio1"}));
    b.MailTimerTimer();
    // A second timeout after closing must not close the surface again.
    EXPECT_EQ(surface.closes, 1) << "a closed balloon stays closed";
  }
}

// Kankaku is taken as minutes and DblTime as seconds: 7 gives 420000 ms and 5 gives 5000 ms, but
// the latter only when both DoubleClickCheck and DblTimeFG are set.
TEST(BalloonDisplayTime, DblTimeOnlyAfterADoubleClickWithDblTimeFG) {
  AppSettings app;
  app.Kankaku = 7;
  app.DblTime = 5;
  CycleState state;
  EXPECT_EQ(DisplayTimeMs(state, app), 7 * 60000);
  app.DblTimeFG = 1;
  EXPECT_EQ(DisplayTimeMs(state, app), 7 * 60000);
  state.DoubleClickCheck = true;
  EXPECT_EQ(DisplayTimeMs(state, app), 5000);
  app.DblTimeFG = 0;
  EXPECT_EQ(DisplayTimeMs(state, app), 7 * 60000);
}

// One click with everything the click does to the run's state.
struct ClickCase {
  // Inputs: left and right are the LeftButton and RightButton actions, answer and tick are what
  // the fake question returns. Expected: whether the balloon closes, questions asked, programs
  // opened, BalloonDismissed, whether SeenMessageIds equals CurrentMessageIds, MailDialog
  // afterwards and how often settings were saved.
  const char* name;
  BalloonButton button;
  int left;
  int right;
  int mailDialog;
  int kind;
  const char* accountsWithMail;
  AskAnswer answer;
  bool tick;
  // expected
  bool closes;
  Lines asked;
  Lines opened;
  bool dismissed;
  bool idsTaken;
  int mailDialogAfter;
  int saves;
};

// The fake records the question text, and it is compared exactly.
const char kQuestion[] = "メールソフトを起動しますか？||今後は確認せずに自動的にメールソフトを起動する|off";

TEST_F(BalloonBehaviourTest, ClickActions) {
  const ClickCase cases[] = {
      {"action 2 closes", BalloonButton::kLeft, 2, 0, 0, 2, "210000", AskAnswer::kYes, false,
       true, {}, {}, false, false, 0, 0},
      {"action 0 leaves the balloon", BalloonButton::kLeft, 0, 2, 0, 2, "210000", AskAnswer::kYes, false,
       false, {}, {}, false, false, 0, 0},
      {"the right button has its own action", BalloonButton::kRight, 0, 2, 0, 2, "210000", AskAnswer::kYes,
       false, true, {}, {}, false, false, 0, 0},
      {"other buttons have none", BalloonButton::kOther, 2, 2, 0, 2, "210000", AskAnswer::kYes, false,
       false, {}, {}, false, false, 0, 0},
      {"action 3 closes until new mail", BalloonButton::kLeft, 3, 2, 0, 2, "210000", AskAnswer::kYes, false,
       true, {}, {}, true, true, 0, 0},
      {"action 3 on a no-mail balloon just closes", BalloonButton::kLeft, 3, 2, 0, 0, "000000", AskAnswer::kYes,
       false, true, {}, {}, false, false, 0, 0},
      {"action 1 with MailDialog 1 starts without asking", BalloonButton::kLeft, 1, 2, 1, 3, "210000",
       AskAnswer::kYes, false, true, {}, {"C:\\other\\b.exe", "C:\\mail\\mua.exe /a"}, false, false, 1, 0},
      {"action 1, MailDialog 0, Yes: asked once, each program once", BalloonButton::kLeft, 1, 2, 0, 3, "312000",
       AskAnswer::kYes, false, true, {kQuestion}, {"C:\\mail\\mua.exe /c", "C:\\other\\b.exe"}, false, false, 0,
       0},
      {"Yes with the box checked: MailDialog 1 and saved", BalloonButton::kLeft, 1, 2, 0, 3, "100000",
       AskAnswer::kYes, true, true, {kQuestion}, {"C:\\mail\\mua.exe /a"}, false, false, 1, 1},
      {"No: the mail counts as seen", BalloonButton::kLeft, 1, 2, 0, 3, "100000", AskAnswer::kNo, false, true,
       {kQuestion}, {}, true, true, 0, 0},
      {"No with the box checked still sets MailDialog", BalloonButton::kLeft, 1, 2, 0, 3, "100000",
       AskAnswer::kNo, true, true, {kQuestion}, {}, true, true, 1, 1},
      {"no usable program: no question, mail shows again", BalloonButton::kLeft, 1, 2, 0, 3, "400000",
       AskAnswer::kYes, false, true, {}, {}, true, false, 0, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    state = CycleState();
    for (int i = 1; i <= kAccountCount; ++i) state.CurrentMessageIds[i] = "<id" + std::to_string(i) + ">";
    // Set beforehand so that every case can show that a click clears it.
    state.RecheckRequested = true;
    settings.app.LeftButton = c.left;
    settings.app.RightButton = c.right;
    settings.app.MailDialog = c.mailDialog;
    settings.Account(1).MailerPath = "C:\\mail\\mua.exe";
    settings.Account(1).MailParam = "/a";
    settings.Account(2).MailerPath = "C:\\other\\b.exe";
    settings.Account(3).MailerPath = "C:\\mail\\mua.exe";
    settings.Account(3).MailParam = "/c";
    // This path is not in outside.existing, so "400000" leaves no usable program.
    settings.Account(4).MailerPath = "C:\\gone\\old.exe";
    outside = test::FakeOutside();
    outside.existing = {"C:\\mail\\mua.exe", "C:\\other\\b.exe"};
    outside.answer = c.answer;
    outside.tick = c.tick;
    surface = test::FakeSurface();
    audio.log.clear();

    BalloonBehaviour& b = Make(c.kind, c.accountsWithMail);
    b.LabelMouseUp(c.button);
    EXPECT_FALSE(state.RecheckRequested) << "any click answers the balloon";
    EXPECT_EQ(audio.log, (Lines{"wave stop", "stop audio1", "close audio1"}));
    EXPECT_EQ(b.Closed(), c.closes);
    EXPECT_EQ(surface.focused, c.closes ? 1 : 0);
    EXPECT_EQ(outside.asked, c.asked);
    EXPECT_EQ(outside.opened, c.opened);
    EXPECT_EQ(state.BalloonDismissed, c.dismissed);
    // idsTaken means the click copied every current id into the seen ids.
    EXPECT_EQ(state.SeenMessageIds == state.CurrentMessageIds, c.idsTaken);
    EXPECT_EQ(settings.app.MailDialog, c.mailDialogAfter);
    EXPECT_EQ(outside.saves, c.saves);
    // The balloon hides before a question or when no program can be started.
    EXPECT_EQ(surface.hidden, !c.asked.empty() || std::string(c.name).starts_with("no usable"));
  }
}

TEST_F(BalloonBehaviourTest, ClicksWaitOutAFade) {
  settings.app.Anime = 1;
  settings.app.LeftButton = 2;
  BalloonBehaviour& b = Make();
  int clicksDuringFade = 0;
  // The first wait of the fade clicks once, testing a click made mid-fade.
  surface.onWait = [&] {
    if (clicksDuringFade++ == 0) b.LabelMouseUp(BalloonButton::kLeft);
  };
  b.FadeInBalloon();
  // The click during the fade is ignored, and the fade still runs every step; a click after it
  // closes the balloon.
  EXPECT_EQ(clicksDuringFade, 1 + 256) << "one settling wait and one per step";
  EXPECT_FALSE(b.Closed());
  EXPECT_FALSE(b.Animating());
  surface.onWait = nullptr;
  b.LabelMouseUp(BalloonButton::kLeft);
  EXPECT_TRUE(b.Closed());
}

TEST_F(BalloonBehaviourTest, FadeInAnnouncesAndFadesOnlyWhereTheSystemCan) {
  settings.app.AlphaLevel = 30;
  const struct {
    int anime;
    int generation;
    bool fades;
  } cases[] = {{1, 5, true}, {1, 4, false}, {0, 5, false}};
  for (const auto& c : cases) {
    settings.app.Anime = c.anime;
    // Only generation 5 with Anime 1 fades; generation 4 or Anime 0 shows the balloon at once,
    // with the sound all the same.
    desktop.generation = c.generation;
    surface = test::FakeSurface();
    audio.log.clear();
    BalloonBehaviour& b = Make();
    b.FadeInBalloon();
    EXPECT_EQ(audio.log, (Lines{"close audio1", "open \"C:\\s\\mail.mp3\" alias audio1", "play audio1 from 0 notify"}));
    EXPECT_EQ(surface.alphaBlending, c.fades);
    EXPECT_EQ(surface.characterOpacity.back(), 255);
    EXPECT_EQ(surface.balloonOpacity.empty(), !c.fades);
    surface.characterOpacity.clear();
    b.FadeOutBalloon();
    // 255 - AlphaLevel 30 gives 225.
    EXPECT_EQ(surface.characterOpacity.back(), 225) << "the character's own opacity again";
  }
}

TEST_F(BalloonBehaviourTest, EachMailProgramStartsOnceWithTheFirstAccountsParameters) {
  settings.Account(5).MailerPath = "C:\\m\\a.exe";
  settings.Account(5).MailParam = "-five";
  settings.Account(3).MailerPath = "C:\\m\\a.exe";
  settings.Account(3).MailParam = "-three";
  settings.Account(1).MailerPath = "  ";
  settings.Account(2).MailerPath = "C:\\m\\b.exe";
  // Digits beyond the first six and characters that are no account number are passed over.
  Make(4, "5310x92").StartMailPrograms();
  // "5310x9": account 5 opens a.exe with -five, 3 has the same path and is skipped, 1 is blank, 0,
  // x and 9 name no account, and the seventh character, 2, is never read.
  EXPECT_EQ(outside.opened, (Lines{"C:\\m\\a.exe -five"}));
}

TEST_F(BalloonBehaviourTest, Anchors) {
  const struct {
    const char* target;
    Lines opened;
    Lines ignored;
    int updates;
    bool closes;
  } cases[] = {
      {"verup", {}, {}, 1, true},
      {"BBS", {test::FakeOutside::kOpenedNoticeBoard}, {}, 0, true},
      {"https://www.example.com/news?id=3", {"https://www.example.com/news?id=3"}, {}, 0, true},
      {"HTTP://example.com/", {"HTTP://example.com/"}, {}, 0, true},
      {"C:\\Windows\\System32\\calc.exe", {}, {"C:\\Windows\\System32\\calc.exe"}, 0, true},
      {"file:///C:/x.exe", {}, {"file:///C:/x.exe"}, 0, true},
      {"javascript:alert(1)", {}, {"javascript:alert(1)"}, 0, true},
      {"", {}, {}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    outside = test::FakeOutside();
    surface = test::FakeSurface();
    // A notice balloon with no accounts, so only the anchor decides what happens.
    BalloonBehaviour& b = Make(kBalloonKindNotice, "000000");
    // "verup" asks for an update and hides the balloon, "BBS" opens the notice board and web
    // addresses are opened. Other targets are ignored but still close the balloon; an empty target
    // closes nothing.
    b.AnchorClick(c.target);
    EXPECT_TRUE(surface.labelCleared);
    EXPECT_EQ(outside.opened, c.opened);
    EXPECT_EQ(outside.ignored, c.ignored);
    EXPECT_EQ(outside.updates, c.updates);
    EXPECT_EQ(b.Closed(), c.closes);
    EXPECT_EQ(b.ClosingByAnchor(), c.updates == 1);
    EXPECT_EQ(surface.hidden, c.updates == 1);
    EXPECT_TRUE(surface.characterOpacity.empty()) << "anchors close without fading";
  }
}

// The scheme may be any case, but "//", a host and no spaces, quotes or control characters are
// required.
TEST(BalloonAnchors, OnlyWebAddressesWithAHostAreOpened) {
  const struct {
    const char* target;
    bool ok;
  } cases[] = {
      {"http://a.example/", true},       {"https://a.example", true},     {"hTTpS://a.example/x#y", true},
      {"http://", false},                {"https:///etc/passwd", false},  {"http://a b", false},
      {"http://a\"b", false},            {"http:a.example", false},       {"ftp://a.example", false},
      {"\\\\server\\share\\x.exe", false}, {"mailto:a@example.com", false}, {"http://a.example/\x01", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableWebAddress(c.target), c.ok) << c.target;
}

// Kinds 0 and 3 take the configured colours, font and Trans setting; reminders and notices always
// get black on white, a fixed font and a solid background.
TEST(BalloonLook, RemindersAndNoticesAreBlackOnWhite) {
  AppSettings app;
  app.BackColor = 0x00123456;
  app.ForeColor = 0x00654321;
  app.FontName = "Meiryo";
  app.Trans = 1;
  EXPECT_EQ(LookOfBalloon(3, app), (BalloonLook{0x00123456, 0x00654321, 0x00654321, "Meiryo", true}));
  EXPECT_EQ(LookOfBalloon(0, app), (BalloonLook{0x00123456, 0x00654321, 0x00654321, "Meiryo", true}));
  for (int kind : {kBalloonKindReminder, kBalloonKindNotice}) {
    EXPECT_EQ(LookOfBalloon(kind, app), (BalloonLook{0x00FFFFFF, 0, 0, "ＭＳ Ｐゴシック", false}));
  }
  app.Trans = 0;
  EXPECT_FALSE(LookOfBalloon(1, app).transparentBackground);
}

}  // namespace
}  // namespace pelimo
