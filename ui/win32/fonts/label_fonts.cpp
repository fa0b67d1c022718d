#include "ui/win32/fonts/label_fonts.h"

#include <algorithm>
#include <utility>

#include "platform/win32/wide.h"

namespace pelimo::win32 {

LabelFonts::LabelFonts(std::wstring face, int pixelHeight)
    : face_(std::move(face)), pixelHeight_(std::max(1, pixelHeight)) {}

HFONT LabelFonts::Get(markup::TextStyle style) {
  ScopedFont& slot = fonts_[static_cast<std::size_t>(IndexOf(style))];
  if (!slot) {
    LOGFONTW lf{};
    // Negative: the character height, not the cell height, as "a 12-pixel font" means.
    lf.lfHeight = -(style.superscript ? std::max(6, (pixelHeight_ * 5 + 3) / 6) : pixelHeight_);
    lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = style.underline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    face_.copy(lf.lfFaceName, std::min<std::size_t>(face_.size(), LF_FACESIZE - 1));
    slot.reset(::CreateFontIndirectW(&lf));
  }
  // A font that cannot be made falls back to the system's GUI font rather than to nothing.
  return slot ? slot.get() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

const TEXTMETRICW& GdiFontMetrics::Metrics(markup::TextStyle style) {
  auto& cached = metrics_[static_cast<std::size_t>(LabelFonts::IndexOf(style))];
  if (!cached) {
    ScopedSelectObject select(dc_, fonts_.Get(style));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc_, &tm);
    cached = tm;
  }
  return *cached;
}

int GdiFontMetrics::TextWidth(std::string_view utf8, markup::TextStyle style) {
  const std::wstring text = ToWide(utf8);
  if (text.empty()) return 0;
  ScopedSelectObject select(dc_, fonts_.Get(style));
  SIZE size{};
  if (!::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

int GdiFontMetrics::LineHeight(markup::TextStyle style) {
  const TEXTMETRICW& tm = Metrics(style);
  return tm.tmHeight + tm.tmExternalLeading;
}

int GdiFontMetrics::Ascent(markup::TextStyle style) {
  // The leading counts below the cell, so the cell's top is where the painter starts text.
  return Metrics(style).tmAscent;
}

}  // namespace pelimo::win32
