// The window base under Wine with real windows: a demo dialog with a notebook page bound to a
// small model, driven from inside its own modal loop. Escape and the close box cancel, OK
// stores the controls into the model, an exception from any handler reaches the application's
// error handler and the dialog keeps running, nested dialogs give their owners back.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/win32_files.h"
#include "ui/win32/base/app_error.h"
#include "ui/win32/base/bindings.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/base/modal_dialog.h"
#include "ui/win32/base/page.h"
#include "ui/win32/base/window.h"

namespace pelimo::win32 {
namespace {

// The defaults are what the controls must show on opening; the defaulted comparison lets a test
// check the whole model against a copy.
struct DemoModel {
  std::string Name = "仕事";
  std::int32_t Port = 110;
  std::int32_t Suspended = 0;
  std::int32_t Level = 1;
  std::int32_t Dialog = 2;
  std::int32_t Alpha = 40;
  bool operator==(const DemoModel&) const = default;
};

// The three radio ids must follow one another: the radio binding names only the first and a count
// of three and stores the offset of the checked one, so kRbDialog0 gives 0 and Dialog 2 shows
// kRbDialog2.
enum : int { kEdtName = 1001, kEdtPort, kChkSuspended, kCboLevel, kRbDialog0, kRbDialog1, kRbDialog2, kTrkAlpha,
             kBtnThrow };

// The throw button has no binding; it only feeds OnCommand.
constexpr ControlSpec kPageControls[] = {
    {ControlKind::kLabel, 0, "識別名（なんでもOK）", {8, 8, 150, 28}},
    {ControlKind::kEdit, kEdtName, "", {150, 6, 330, 30}},
    {ControlKind::kLabel, 0, "POP3ポート番号", {8, 40, 150, 60}},
    {ControlKind::kEdit, kEdtPort, "", {150, 38, 230, 62}},
    {ControlKind::kCheckBox, kChkSuspended, "このアカウントを一時的停止する", {8, 70, 330, 90}},
    {ControlKind::kComboList, kCboLevel, "", {8, 96, 150, 120}},
    {ControlKind::kRadioFirst, kRbDialog0, "起動しない", {8, 128, 120, 148}},
    {ControlKind::kRadio, kRbDialog1, "確認する", {120, 128, 230, 148}},
    {ControlKind::kRadio, kRbDialog2, "すぐ起動", {230, 128, 330, 148}},
    {ControlKind::kTrackBar, kTrkAlpha, "", {8, 156, 330, 186}},
    {ControlKind::kButton, kBtnThrow, "例外", {8, 190, 100, 214}},
};

// One table serves both directions: loading fills the controls from the model and a successful
// apply writes the bound controls back, which the property sheet test relies on too.
constexpr Binding<DemoModel> kPageBindings[] = {
    BindText(kEdtName, &DemoModel::Name),
    BindInt(kEdtPort, &DemoModel::Port),
    BindCheck(kChkSuspended, &DemoModel::Suspended),
    BindComboIndex(kCboLevel, &DemoModel::Level),
    BindRadio(kRbDialog0, 3, &DemoModel::Dialog),
    BindTrackBar(kTrkAlpha, &DemoModel::Alpha),
};

class DemoPage : public BoundPage<DemoModel> {
 public:
  explicit DemoPage(DemoModel& model) : BoundPage(model, kPageBindings) {}
  bool throwOnApply = false;

 protected:
  std::span<const ControlSpec> Controls() const override { return kPageControls; }
  // Items and range must exist before BoundPage::OnInit loads the model, so that Level 1 can
  // select the second item and Alpha 40 is set within the 0..200 range.
  void OnInit() override {
    AddComboItem(hwnd(), kCboLevel, "SSL2.0");
    AddComboItem(hwnd(), kCboLevel, "SSL3.0");
    ::SendDlgItemMessageW(hwnd(), kTrkAlpha, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
    BoundPage::OnInit();
  }
  // throwOnApply lets a test make the OK path throw from inside the page.
  bool OnApply() override {
    if (throwOnApply) throw std::runtime_error("apply failed");
    return BoundPage::OnApply();
  }
  // Returning false leaves every other command unhandled.
  bool OnCommand(int id, int code) override {
    if (id == kBtnThrow && code == BN_CLICKED) throw std::logic_error("button handler failed");
    return false;
  }
};

constexpr ControlSpec kDialogControls[] = {
    {ControlKind::kDefaultButton, IDOK, "OK", {170, 236, 250, 262}},
    {ControlKind::kButton, IDCANCEL, "キャンセル", {260, 236, 340, 262}},
};

constexpr UINT kRunScript = WM_APP + 7;
// A dialog that a broken base fails to close ends by itself with this result, so a fault
// shows as a failure rather than a hung test.
constexpr int kTimedOut = 99;
// Its timer is set in OnInit for 5000 ms and, when it fires, ends the dialog with kTimedOut.
constexpr UINT_PTR kSafetyTimer = 77;

// A dialog of one notebook page; `script` runs once inside the modal loop.
class DemoDialog : public ModalDialog {
 public:
  // The title, size and placement go to ModalDialog and the model to the page.
  explicit DemoDialog(DemoModel& model, DialogPlacement placement = DialogPlacement::kCentreOnOwner)
      : ModalDialog(L"各種設定", {350, 270}, placement), page(model) {}

  DemoPage page;
  std::function<void(DemoDialog&)> script;

  // Page controls are children of the page window, not of the dialog, so lookups go through
  // page.hwnd(); OK and Cancel need the dialog's own handle instead.
  HWND Control(int id) const { return ::GetDlgItem(page.hwnd(), id); }

 protected:
  std::span<const ControlSpec> Controls() const override { return kDialogControls; }
  // The page fills the area above the buttons; the script is posted rather than called so that it
  // runs inside ShowModal's loop once the dialog is up.
  void OnInit() override {
    page.CreateIn(hwnd(), {0, 0, 350, 230});
    page.Show(true);
    ::PostMessageW(hwnd(), kRunScript, 0, 0);
    ::SetTimer(hwnd(), kSafetyTimer, 5000, nullptr);
  }
  // A refused apply leaves the dialog running, as the test with a letter in the port shows.
  void OnOk() override {
    if (page.Apply()) EndModal(IDOK);
  }
  // The script message and the safety timer are taken before the base handler sees them;
  // everything else goes on to ModalDialog.
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == kRunScript) {
      if (script) script(*this);
      return 0;
    }
    if (message == WM_TIMER && wparam == kSafetyTimer) {
      EndModal(kTimedOut);
      return 0;
    }
    return ModalDialog::HandleMessage(message, wparam, lparam);
  }
};

// The error handler of the test: every error that reaches it, by message.
class BaseTest : public ::testing::Test {
 protected:
  // A visible owner window that each modal dialog disables while it runs and must enable again.
  void SetUp() override {
    owner_ = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 400, 250, 300, 200, nullptr, nullptr,
                               ModuleInstance(), nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { ::DestroyWindow(owner_); }

  HWND owner_ = nullptr;
  std::vector<std::string> errors_;
  // Members are built in declaration order, so errors_ already exists when this handler, which
  // appends each exception's what() to it, is made.
  ScopedAppErrorHandler handler_{[this](const std::exception& e) { errors_.push_back(e.what()); }};
};

// Sent rather than posted, so the button's handlers have run by the time Click returns.
void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

// Posted, so the keys pass through the modal loop like typed ones; 1 is a repeat count of one, and
// 0xC0000001 adds the previous-state and transition bits that a key-up carries.
void PressKey(HWND target, WPARAM key) {
  ::PostMessageW(target, WM_KEYDOWN, key, 1);
  ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// Each path starts from an edited name and a ticked check box, so an unchanged model shows that
// cancelling stored nothing.
TEST_F(BaseTest, EveryWayOfCancellingLeavesTheModelAndGivesTheOwnerBack) {
  struct Case {
    const char* how;
    std::function<void(DemoDialog&)> cancel;
  };
  const Case cases[] = {
      {"Escape in an edit", [](DemoDialog& d) { ::SetFocus(d.Control(kEdtName)); PressKey(d.Control(kEdtName), VK_ESCAPE); }},
      {"close box", [](DemoDialog& d) { ::PostMessageW(d.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Cancel button", [](DemoDialog& d) { Click(::GetDlgItem(d.hwnd(), IDCANCEL)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    DemoModel model;
    const DemoModel before = model;
    DemoDialog dialog(model);
    bool ownerDisabledMeanwhile = false;
    dialog.script = [&](DemoDialog& d) {
      // Read inside the loop, while the owner must be disabled.
      ownerDisabledMeanwhile = !::IsWindowEnabled(owner_);
      ::SetWindowTextW(d.Control(kEdtName), L"変えた");
      Click(d.Control(kChkSuspended));
      c.cancel(d);
    };
    EXPECT_EQ(dialog.ShowModal(owner_), IDCANCEL);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(::IsWindowEnabled(owner_));
    // Once ShowModal returns the window is gone and no modal dialog is counted as open.
    EXPECT_EQ(dialog.hwnd(), nullptr);
    EXPECT_EQ(model, before);
    EXPECT_EQ(ModalDialog::OpenModalCount(), 0);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(BaseTest, ControlsShowTheModelAndOkStoresEveryKindBack) {
  DemoModel model;
  DemoDialog dialog(model);
  std::string shownName, shownPort;
  bool shownSuspended = true, shownRadio = false;
  int shownLevel = -1, shownAlpha = -1;
  // First reads what every control shows, then changes each kind and presses Enter in an edit,
  // which acts as OK.
  dialog.script = [&](DemoDialog& d) {
    const HWND page = d.page.hwnd();
    shownName = ControlText(page, kEdtName);
    shownPort = ControlText(page, kEdtPort);
    shownSuspended = IsChecked(page, kChkSuspended);
    shownLevel = ComboIndex(page, kCboLevel);
    shownRadio = IsChecked(page, kRbDialog2) && !IsChecked(page, kRbDialog0);
    shownAlpha = TrackBarPosition(page, kTrkAlpha);

    SetControlText(page, kEdtName, "私用　メール");
    SetControlText(page, kEdtPort, "995");
    Click(d.Control(kChkSuspended));
    SetComboIndex(page, kCboLevel, 0);
    Click(d.Control(kRbDialog0));
    SetTrackBarPosition(page, kTrkAlpha, 123);
    PressKey(d.Control(kEdtPort), VK_RETURN);  // Enter is OK
  };
  ASSERT_EQ(dialog.ShowModal(owner_), IDOK);
  EXPECT_EQ(shownName, "仕事");
  EXPECT_EQ(shownPort, "110");
  EXPECT_FALSE(shownSuspended);
  EXPECT_EQ(shownLevel, 1);
  EXPECT_TRUE(shownRadio);
  EXPECT_EQ(shownAlpha, 40);
  // Every kind stored back: Suspended 0 becomes 1 from the click, Level becomes the first item,
  // Dialog 0 comes from the first radio and Alpha is the 123 set on the track bar.
  EXPECT_EQ(model, (DemoModel{"私用　メール", 995, 1, 0, 0, 123}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(BaseTest, AnIntEditWithoutANumberKeepsTheDialogOpenAndTheModelWhole) {
  DemoModel model;
  DemoDialog dialog(model);
  bool stayed = false;
  HWND focusAfterRefusal = nullptr;
  HWND portEdit = nullptr;
  dialog.script = [&](DemoDialog& d) {
    portEdit = d.Control(kEdtPort);
    SetControlText(d.page.hwnd(), kEdtName, "途中");
    // A letter O, not a zero, so the port is no number and OK must be refused.
    SetControlText(d.page.hwnd(), kEdtPort, "11O");
    Click(::GetDlgItem(d.hwnd(), IDOK));
    // Checked straight after the sent click, while the script still runs inside the loop.
    stayed = d.Running() && d.hwnd() != nullptr;
    focusAfterRefusal = ::GetFocus();
    EXPECT_FALSE(d.page.KillActive());  // a notebook would not switch away either
    // -1 is a whole number, so the page now lets go and the second OK closes the dialog.
    SetControlText(d.page.hwnd(), kEdtPort, "-1");
    EXPECT_TRUE(d.page.KillActive());
    Click(::GetDlgItem(d.hwnd(), IDOK));
  };
  ASSERT_EQ(dialog.ShowModal(owner_), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focusAfterRefusal, portEdit);  // the user is shown where
  // Both fields come from the second, successful OK.
  EXPECT_EQ(model.Name, "途中");
  EXPECT_EQ(model.Port, -1);
}

TEST_F(BaseTest, ExceptionsFromHandlersReachTheErrorHandlerAndTheDialogRunsOn) {
  DemoModel model;
  const DemoModel before = model;
  DemoDialog dialog(model);
  bool runningAfterThrows = false;
  dialog.script = [&](DemoDialog& d) {
    // Through SendMessage (BM_CLICK), through the loop's DispatchMessage (a posted click),
    // and from the page's OnApply (a refusing apply: the dialog stays open).
    Click(d.Control(kBtnThrow));
    ::PostMessageW(d.page.hwnd(), WM_COMMAND, MAKEWPARAM(kBtnThrow, BN_CLICKED),
                   reinterpret_cast<LPARAM>(d.Control(kBtnThrow)));
    // Lets the loop dispatch the posted click before the apply case begins.
    test::Pump(50);
    d.page.throwOnApply = true;
    SetControlText(d.page.hwnd(), kEdtPort, "1");
    Click(::GetDlgItem(d.hwnd(), IDOK));
    runningAfterThrows = d.Running() && ::IsWindow(d.hwnd());
    PressKey(d.Control(kEdtName), VK_ESCAPE);
  };
  EXPECT_EQ(dialog.ShowModal(owner_), IDCANCEL);
  EXPECT_TRUE(runningAfterThrows);
  // One entry per throw in the order they happened; the model stays as it was because the only
  // apply threw.
  EXPECT_EQ(errors_, (std::vector<std::string>{"button handler failed", "button handler failed", "apply failed"}));
  EXPECT_EQ(model, before);
  EXPECT_TRUE(::IsWindowEnabled(owner_));
}

// The inner dialog is owned by the outer one, so it disables only the outer window; the first
// owner stays disabled by the outer dialog until that one ends.
TEST_F(BaseTest, ANestedDialogGivesBackOnlyWhatItTook) {
  DemoModel outerModel, innerModel;
  DemoDialog outer(outerModel);
  DemoDialog inner(innerModel);
  struct Seen {
    bool ownerEnabled, outerEnabled;
    int depth;
  };
  std::optional<Seen> insideInner, afterInner;
  inner.script = [&](DemoDialog& d) {
    insideInner = Seen{::IsWindowEnabled(owner_) != FALSE, ::IsWindowEnabled(outer.hwnd()) != FALSE,
                       ModalDialog::OpenModalCount()};
    // A dialog already running refuses a second ShowModal with -1 rather than nesting into itself.
    EXPECT_EQ(d.ShowModal(owner_), -1);  // already running
    ::PostMessageW(d.hwnd(), WM_CLOSE, 0, 0);
  };
  outer.script = [&](DemoDialog& d) {
    EXPECT_EQ(inner.ShowModal(d.hwnd()), IDCANCEL);
    afterInner = Seen{::IsWindowEnabled(owner_) != FALSE, ::IsWindowEnabled(d.hwnd()) != FALSE,
                      ModalDialog::OpenModalCount()};
    ::PostMessageW(d.hwnd(), WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(outer.ShowModal(owner_), IDCANCEL);
  ASSERT_TRUE(insideInner && afterInner);
  EXPECT_FALSE(insideInner->ownerEnabled);
  EXPECT_FALSE(insideInner->outerEnabled);
  // The depth counts open modal dialogs: two inside the inner one, one after it.
  EXPECT_EQ(insideInner->depth, 2);
  EXPECT_FALSE(afterInner->ownerEnabled);
  EXPECT_TRUE(afterInner->outerEnabled);
  EXPECT_EQ(afterInner->depth, 1);
  EXPECT_TRUE(::IsWindowEnabled(owner_));
  EXPECT_TRUE(errors_.empty());
}

// WM_QUIT inside the modal loop ends the dialog as a cancel and is left in the queue with its exit
// code 3 for the outer loop.
TEST_F(BaseTest, AQuitMessageEndsTheDialogAndIsPassedToTheOuterLoop) {
  DemoModel model;
  DemoDialog dialog(model);
  dialog.script = [](DemoDialog&) { ::PostQuitMessage(3); };
  EXPECT_EQ(dialog.ShowModal(owner_), IDCANCEL);
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(::IsWindowEnabled(owner_));
}

// The work area leaves out the taskbar, and the placed dialog must lie wholly inside it.
TEST_F(BaseTest, TheDialogIsCentredOnItsOwnerAndStaysOnTheScreen) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    const char* where;
    RECT owner;
  };
  const Case cases[] = {
      {"owner in the middle", {400, 250, 700, 450}},
      // The character stands on the taskbar at the right edge.
      {"owner at the bottom right", {work.right - 60, work.bottom - 40, work.right + 20, work.bottom + 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ::SetWindowPos(owner_, nullptr, c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                   c.owner.bottom - c.owner.top, SWP_NOZORDER | SWP_NOACTIVATE);
    DemoModel model;
    DemoDialog dialog(model);
    RECT placed{};
    dialog.script = [&](DemoDialog& d) {
      ::GetWindowRect(d.hwnd(), &placed);
      ::PostMessageW(d.hwnd(), WM_CLOSE, 0, 0);
    };
    dialog.ShowModal(owner_);
    RECT ownerNow{};
    ::GetWindowRect(owner_, &ownerNow);
    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.right, work.right);
    EXPECT_LE(placed.bottom, work.bottom);
    // Centring is checked only for the middle owner; the bottom-right owner sticks out of the work
    // area, so there the dialog must be pushed back onto the screen instead.
    if (c.owner.left == 400) {
      // A tolerance of 1 allows for integer halving of odd widths.
      EXPECT_NEAR((placed.left + placed.right) / 2, (ownerNow.left + ownerNow.right) / 2, 1);
      EXPECT_NEAR((placed.top + placed.bottom) / 2, (ownerNow.top + ownerNow.bottom) / 2, 1);
    }
  }
}

// A window of our own class whose handler throws, reached both by SendMessage and through
// DispatchMessage.
class ThrowingWindow : public Window {
 public:
  // A 10 by 10 popup of the class PelimoTestThrowing with no owner; true if the window was made.
  bool Create() { return CreateWindowOf({L"PelimoTestThrowing"}, 0, L"", WS_POPUP, {0, 0, 10, 10}, nullptr) != nullptr; }
  int destroyed = 0;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    // WM_APP throws a standard exception and WM_APP + 1 an int, which reaches the handler as
    // "unknown error"; WM_DESTROY is counted to show that destruction runs once.
    if (message == WM_APP) throw std::runtime_error("from WM_APP");
    if (message == WM_APP + 1) throw 42;
    if (message == WM_DESTROY) ++destroyed;
    return DefaultHandling(message, wparam, lparam);
  }
};

TEST_F(BaseTest, AWindowHandlerThatThrowsReturnsAndReportsWhateverItThrew) {
  ThrowingWindow window;
  ASSERT_TRUE(window.Create());
  // The throw does not leave the window procedure: SendMessage returns 0 and the handler has the
  // message.
  EXPECT_EQ(::SendMessageW(window.hwnd(), WM_APP, 0, 0), 0);
  ::PostMessageW(window.hwnd(), WM_APP + 1, 0, 0);
  test::Pump(50);
  EXPECT_EQ(errors_, (std::vector<std::string>{"from WM_APP", "unknown error"}));
  const HWND handle = window.hwnd();
  ::DestroyWindow(handle);
  // The wrapper drops its handle when the window is destroyed from outside.
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_EQ(window.destroyed, 1);
  EXPECT_FALSE(::IsWindow(handle));
}

// The sheet is modeless, so PropertySheetW returns its window at once and the test pumps messages
// itself; pressing OK applies the page through the same bindings.
TEST_F(BaseTest, APropertySheetPageLoadsAndAppliesThroughTheSameTable) {
  DemoModel model;
  DemoPage page(model);
  PROPSHEETPAGEW sheetPage = page.SheetPage(L"アカウント", {230, 150});
  HPROPSHEETPAGE handle = ::CreatePropertySheetPageW(&sheetPage);
  ASSERT_NE(handle, nullptr);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_MODELESS | PSH_NOAPPLYNOW;
  header.hwndParent = owner_;
  header.pszCaption = L"セットアップ";
  header.nPages = 1;
  header.phpage = &handle;
  const HWND sheet = reinterpret_cast<HWND>(::PropertySheetW(&header));
  ASSERT_NE(sheet, nullptr);
  test::Pump(50);
  ASSERT_NE(page.hwnd(), nullptr);
  EXPECT_EQ(ControlText(page.hwnd(), kEdtName), "仕事");
  SetControlText(page.hwnd(), kEdtName, "ウィザード");
  ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  test::Pump(50);
  EXPECT_EQ(model.Name, "ウィザード");
  // Pressing OK may already have closed the sheet, so it is destroyed only if it is still there.
  if (::IsWindow(sheet)) ::DestroyWindow(sheet);
  test::Pump(20);
  // The page lets go of its handle when the sheet destroys it.
  EXPECT_EQ(page.hwnd(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

// Not a check: keeps the demo dialog up for a screenshot of the controls in the chosen font
// (run with --gtest_also_run_disabled_tests while the caller takes the picture).
TEST_F(BaseTest, DISABLED_DemoDialogForAScreenshot) {
  DemoModel model;
  DemoDialog dialog(model);
  dialog.script = [](DemoDialog& d) { ::SetFocus(d.Control(kEdtName)); };
  dialog.ShowModal(owner_);
}

// A face that does not exist is replaced by one whose glyphs cover kana.
TEST(JapaneseFace, AMissingConfiguredFaceGivesWayToOneWithKana) {
  const std::wstring chosen = ChooseJapaneseFace(L"Pelimo No Such Face");
  EXPECT_NE(chosen, L"Pelimo No Such Face");
  EXPECT_TRUE(FaceHasJapaneseGlyphs(chosen)) << "chosen face has no kana";
  // An installed face is taken as configured.
  EXPECT_EQ(ChooseJapaneseFace(chosen), chosen);
}

// Only digits with an optional sign within int32 are taken: empty text, a lone sign, trailing
// letters, a leading space, full-width digits and anything past 2147483647 give nothing, while
// -2147483648 is kept.
TEST(WholeNumber, OnlyWholeNumbersInRangeAreTaken) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"110", 110},  {"-5", -5},          {"+7", 7},         {"0", 0},
      {"", std::nullopt}, {"-", std::nullopt}, {"12x", std::nullopt}, {" 1", std::nullopt},
      {"１２", std::nullopt},  // full-width digits are not taken silently
      {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace pelimo::win32
