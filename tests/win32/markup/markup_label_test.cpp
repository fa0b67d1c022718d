// The balloon label with real GDI fonts: its size follows the real text metrics, clicks on
// anchors reach the owner, links change colour under the mouse, and the icon strip loads
// from the program's resources.
#include "ui/win32/label/markup_label.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "ui/win32/base/japanese_font.h"
#include "ui/win32/label/icon_strip.h"

namespace pelimo::win32 {
namespace {

// The size used both by the label and by this file's own measurements. CreateFontW gets -kPixels,
// which asks for a character height rather than a cell height.
constexpr int kPixels = 12;

// The balloon's usual font where it is installed, else a Japanese font a Linux desktop has
// under Wine, else a Latin one.
const std::wstring& Face() {
  // Chosen once per process. An empty name means none of the four faces is installed, and SetUp
  // turns that into a failed assertion.
  static const std::wstring face = [] {
    for (const wchar_t* name : {L"MS UI Gothic", L"Noto Sans CJK JP", L"Tahoma", L"DejaVu Sans"}) {
      if (FaceInstalled(name)) return std::wstring(name);
    }
    return std::wstring();
  }();
  return face;
}

// Measurements made here with fonts of our own, independent of the label's.
struct Measured {
  int width = 0;
  int ascent = 0;
  int descent = 0;  // cell height + leading - ascent
};

// Builds a separate font with the label's face, size and weight, selects it into a screen DC, and
// reads the extent and the metrics. Descent includes external leading, so ascent + descent is the
// height of a whole line.
Measured Measure(const std::wstring& text, bool bold) {
  ScopedFont font(::CreateFontW(-kPixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Face().c_str()));
  ScopedWindowDC screen(nullptr);
  ScopedSelectObject select(screen.get(), font.get());
  SIZE size{};
  ::GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(screen.get(), &tm);
  return {size.cx, tm.tmAscent, tm.tmHeight + tm.tmExternalLeading - tm.tmAscent};
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

class MarkupLabelTest : public ::testing::Test {
 protected:
  // Registering again on every test fails quietly once the class exists, and CreateWindowExW then
  // uses the class already registered. The label is created before the font check, so SetFont runs
  // only with a face that is known to be installed.
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PelimoLabelTestHost";
    ::RegisterClassW(&wc);
    host_ = ::CreateWindowExW(0, wc.lpszClassName, L"host", WS_POPUP, 0, 0, 400, 300, nullptr,
                              nullptr, wc.hInstance, nullptr);
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(label_.Create(host_, 0, 0));
    ASSERT_FALSE(Face().empty()) << "no usable font installed";
    ASSERT_TRUE(label_.SetFont(Face(), kPixels));
  }
  void TearDown() override {
    // Destroying the host also destroys its child windows, the label among them.
    if (host_ != nullptr) ::DestroyWindow(host_);
  }

  void Click(UINT down, UINT up, int x, int y) {
    ::SendMessageW(label_.hwnd(), down, 0, MAKELPARAM(x, y));
    // The up message is skipped when the down message's handler has destroyed the label, since
    // hwnd() is then null.
    if (label_.hwnd() != nullptr) ::SendMessageW(label_.hwnd(), up, 0, MAKELPARAM(x, y));
  }

  HWND host_ = nullptr;
  MarkupLabel label_;
};

// Line 1: plain "ab 山田 " and bold "様"; line 2: the link "download" and icon 0.
constexpr const char* kSample =
    "ab \u5C71\u7530 <B>\u69D8</B><BR><A href=\"verup\">download</A><IMG src=\"idx:0\">";

TEST_F(MarkupLabelTest, SizesItselfByTheRealFontMetrics) {
  label_.SetMarkup(kSample);
  const Measured plain = Measure(L"ab \u5C71\u7530 ", false);
  const Measured bold = Measure(L"\u69D8", true);
  const Measured link = Measure(L"download", false);
  const int line1 = std::max(plain.ascent, bold.ascent) + std::max(plain.descent, bold.descent);
  const int line2 = std::max(plain.ascent, 16 - plain.descent) + plain.descent;

  const markup::DisplayList& list = label_.DisplayList();
  EXPECT_EQ(list.width, std::max(plain.width + bold.width, link.width + 16));
  EXPECT_EQ(list.height, line1 + line2);

  RECT client{};
  ::GetClientRect(label_.hwnd(), &client);
  EXPECT_EQ(client.right, list.width);
  EXPECT_EQ(client.bottom, list.height);

  // A missing font is refused and the text keeps its measure.
  EXPECT_FALSE(FaceInstalled(L"Pelimo No Such Font"));
  // An uninstalled face is refused with false, and the old font and layout stay.
  EXPECT_FALSE(label_.SetFont(L"Pelimo No Such Font", 30));
  EXPECT_EQ(label_.DisplayList().height, line1 + line2);
}

TEST_F(MarkupLabelTest, AnchorClickReachesTheOwnerBeforeTheMouseUp) {
  label_.SetMarkup(kSample);
  std::vector<std::string> events;
  label_.onAnchorClick = [&](const std::string& href) { events.push_back("anchor " + href); };
  label_.onMouseUp = [&](MouseButton button, POINT) {
    events.push_back(button == MouseButton::kLeft ? "up left" : "up other");
  };
  const Measured plain = Measure(L"ab \u5C71\u7530 ", false);
  const Measured bold = Measure(L"\u69D8", true);
  const int line1 = std::max(plain.ascent, bold.ascent) + std::max(plain.descent, bold.descent);
  const int linkWidth = Measure(L"download", false).width;

  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, linkWidth / 2, line1 + 3);   // on the link
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, linkWidth + 8, line1 + 3);   // on the icon after it
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 2, 2);                        // on plain text
  Click(WM_RBUTTONDOWN, WM_RBUTTONUP, linkWidth / 2, line1 + 3);   // right button on the link
  ::SendMessageW(label_.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));  // pressed off the link,
  ::SendMessageW(label_.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(linkWidth / 2, line1 + 3));

  // Only the left click that both starts and ends on the link reports the anchor, and it comes
  // before that click's mouse-up. The icon, plain text, the right button and a press that starts
  // off the link all give only mouse-ups.
  EXPECT_EQ(events, (std::vector<std::string>{"anchor verup", "up left", "up left", "up left",
                                              "up other", "up left"}));
}

TEST_F(MarkupLabelTest, HandlerMayDestroyTheLabel) {
  label_.SetMarkup("<A href=\"BBS\">x</A>");
  bool mouseUp = false;
  label_.onAnchorClick = [&](const std::string&) { ::DestroyWindow(label_.hwnd()); };
  label_.onMouseUp = [&](MouseButton, POINT) { mouseUp = true; };
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 1);
  // The label notices that its window was destroyed inside the anchor handler. It then skips the
  // mouse-up handler, because Click sends no up message once hwnd() is null.
  EXPECT_EQ(label_.hwnd(), nullptr);
  EXPECT_FALSE(mouseUp);
}

// Pixels of a white DIB that lean to red or to blue, inside a box.
struct Tint {
  int red = 0;
  int blue = 0;
};

// Paints the label onto white and counts the pixels inside box where red is more than blue by over
// 80, or the other way round. The box is clipped to the bitmap, and the minimum size of 1 keeps an
// empty label from asking for a zero-sized bitmap.
Tint PaintAndCount(MarkupLabel& label, RECT box) {
  const int w = std::max(1, label.DisplayList().width);
  const int h = std::max(1, label.DisplayList().height);
  BITMAPINFO info{};
  // A negative height makes the DIB top-down, so row y starts at pixels[y * w].
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  ScopedBitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ScopedDC dc(::CreateCompatibleDC(nullptr));
  ScopedSelectObject select(dc.get(), dib.get());
  const RECT all{0, 0, w, h};
  ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  label.PaintTo(dc.get());
  ::GdiFlush();
  Tint tint;
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  for (int y = std::max(0L, box.top); y < std::min<long>(h, box.bottom); ++y) {
    for (int x = std::max(0L, box.left); x < std::min<long>(w, box.right); ++x) {
      const std::uint32_t p = pixels[y * w + x];
      // 32-bit BI_RGB pixels read as 0x00RRGGBB. Pure blue, 0x000000FF, has b - r = 255 and counts
      // as blue.
      const int r = (p >> 16) & 0xFF, b = p & 0xFF;
      if (r - b > 80) ++tint.red;
      if (b - r > 80) ++tint.blue;
    }
  }
  return tint;
}

TEST_F(MarkupLabelTest, LinkIsBlueAndRedWhileHovered) {
  label_.SetMarkup("plain <A href=\"x\">link</A>");
  // "plain " is run 0 and the link is run 1. Anchors are numbered from 0.
  const markup::Run& link = label_.DisplayList().runs.at(1);
  ASSERT_EQ(link.anchor, 0);
  const RECT box{link.x, link.lineTop, link.x + link.width, link.lineTop + link.lineHeight};
  const int insideX = link.x + link.width / 2;

  Tint idle = PaintAndCount(label_, box);
  EXPECT_GT(idle.blue, 0);
  EXPECT_EQ(idle.red, 0);

  ::SendMessageW(label_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(insideX, link.lineTop + 2));
  EXPECT_EQ(label_.HoveredAnchor(), 0);
  Tint hovered = PaintAndCount(label_, box);
  EXPECT_GT(hovered.red, 0);
  EXPECT_EQ(hovered.blue, 0);

  ::SendMessageW(label_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));  // over "plain"
  EXPECT_EQ(label_.HoveredAnchor(), -1);
  ::SendMessageW(label_.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(insideX, 2));
  ::SendMessageW(label_.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(label_.HoveredAnchor(), -1);
}

// A parent that paints x < 10 green and the rest red, to show which part lies under a label.
LRESULT CALLBACK TwoColourParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) {
    const HDC dc = reinterpret_cast<HDC>(wparam);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    ScopedBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
    ScopedBrush green(::CreateSolidBrush(RGB(0, 255, 0)));
    ::FillRect(dc, &client, red.get());
    const RECT left{0, 0, 10, client.bottom};
    ::FillRect(dc, &left, green.get());
    // A non-zero return tells the system the background is erased.
    return 1;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(MarkupLabelBackground, TransparentShowsTheParentUnderItElseItsOwnColour) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TwoColourParentProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PelimoLabelTestTwoColours";
  ::RegisterClassW(&wc);
  const HWND parent = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 200, 100,
                                        nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(parent, nullptr);
  MarkupLabel label;
  // The label sits at (5, 7) in its parent. Label x 1 is parent x 6, which is green, and label x 6
  // is parent x 11, which is red.
  ASSERT_TRUE(label.Create(parent, 5, 7));
  // Row h - 2 is on the second line, which holds only a space, so only the background shows there.
  label.SetMarkup("xxxxxxxx<BR> ");  // the second line has no ink
  const int w = label.DisplayList().width;
  const int h = label.DisplayList().height;
  ASSERT_GT(w, 8);

  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  ScopedBitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ScopedDC dc(::CreateCompatibleDC(nullptr));
  ScopedSelectObject select(dc.get(), dib.get());
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  auto pixel = [&](int x, int y) { return pixels[y * w + x] & 0xFFFFFF; };

  ::SendMessageW(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
  ::GdiFlush();
  EXPECT_EQ(pixel(1, h - 2), 0x00FF00u);  // parent x 6: green
  EXPECT_EQ(pixel(6, h - 2), 0xFF0000u);  // parent x 11: red

  label.SetColours(RGB(0, 0, 0), RGB(255, 255, 193));
  ::SendMessageW(label.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
  ::GdiFlush();
  // Once SetColours gives a background colour, the label fills with it instead of showing the
  // parent. RGB(255, 255, 193) reads back as 0xFFFFC1.
  EXPECT_EQ(pixel(1, h - 2), 0xFFFFC1u);
  EXPECT_EQ(pixel(6, h - 2), 0xFFFFC1u);
  ::DestroyWindow(parent);
}

// Each of the 8 icons is drawn over white on a 16x16 DIB. No magenta pixel may come through. Icon
// 4 draws nothing, every other icon paints more than 20 pixels, and index 8, past the end, draws
// nothing.
TEST(BalloonIcons, StripLoadsFromResourcesAndKeysOutMagenta) {
  const IconStrip icons = IconStrip::FromResource(::GetModuleHandleW(nullptr), kBalloonIconsResource);
  ASSERT_EQ(icons.count(), 8);
  ASSERT_EQ(icons.size(), 16);

  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  ScopedBitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ScopedDC dc(::CreateCompatibleDC(nullptr));
  ScopedSelectObject select(dc.get(), dib.get());
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  auto drawAndCount = [&](int index, int& painted, int& magenta) {
    const RECT all{0, 0, 16, 16};
    ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    icons.Draw(dc.get(), index, 0, 0);
    ::GdiFlush();
    painted = magenta = 0;
    // 256 is the 16 x 16 pixels of the DIB.
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t p = pixels[i] & 0xFFFFFF;
      if (p != 0xFFFFFF) ++painted;
      if (p == 0xFF00FF) ++magenta;
    }
  };
  for (int index = 0; index < 8; ++index) {
    int painted = 0, magenta = 0;
    drawAndCount(index, painted, magenta);
    EXPECT_EQ(magenta, 0) << "icon " << index;
    if (index == 4) {
      EXPECT_EQ(painted, 0) << "the empty icon draws nothing";
    } else {
      EXPECT_GT(painted, 20) << "icon " << index;
    }
  }
  int painted = 0, magenta = 0;
  drawAndCount(8, painted, magenta);  // beyond the strip
  EXPECT_EQ(painted, 0);
}

}  // namespace
}  // namespace pelimo::win32
