#include "check/mail_list/body_text.h"

#include <optional>
#include <vector>

#include "check/mail_list/html_text.h"
#include "check/mime/content_type.h"
#include "check/mime/header_block.h"
#include "check/mime/header_text.h"
#include "core/text/ascii.h"
#include "core/text/charsets.h"

namespace pelimo {
namespace {

struct Entity {
  std::string_view header;
  std::string_view body;
};

// Header and body of a message or a body part; the empty line between them belongs to
// neither. Lines may end in CR LF or a bare LF.
Entity SplitEntity(std::string_view raw) {
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t end = raw.find('\n', pos);
    if (end == std::string_view::npos) break;
    std::string_view line = raw.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return {raw.substr(0, pos), raw.substr(end + 1)};
    pos = end + 1;
  }
  // A header without an empty line after it: all header, no body.
  return {raw, {}};
}

struct Part {
  ContentType type;
  std::string encoding;  // lower-cased Content-Transfer-Encoding
  bool attachment = false;
  std::string_view body;
};

Part ReadPart(std::string_view raw, bool defaultIsText) {
  const Entity entity = SplitEntity(raw);
  const HeaderBlock header = HeaderBlock::Parse(entity.header);
  Part part;
  if (const auto value = header.Find("Content-Type")) part.type = ParseContentType(*value);
  if (part.type.type.empty() && defaultIsText) {
    part.type.type = "text";
    part.type.subtype = "plain";
  }
  if (const auto value = header.Find("Content-Transfer-Encoding")) {
    part.encoding = ToAsciiLower(TrimBlanks(*value));
  }
  if (const auto value = header.Find("Content-Disposition")) {
    const std::string disposition = ToAsciiLower(TrimBlanks(*value));
    part.attachment = disposition.starts_with("attachment");
  }
  part.body = entity.body;
  return part;
}

// The body parts between "--boundary" lines (RFC 2046 section 5.1.1); the preamble and the
// epilogue are dropped.
std::vector<std::string_view> SplitMultipart(std::string_view body, std::string_view boundary) {
  std::vector<std::string_view> parts;
  const std::string mark = "--" + std::string(boundary);
  std::size_t pos = 0;
  std::optional<std::size_t> partStart;
  while (pos <= body.size()) {
    std::size_t end = body.find('\n', pos);
    const std::size_t lineEnd = end == std::string_view::npos ? body.size() : end;
    std::string_view line = body.substr(pos, lineEnd - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(mark)) {
      const std::string_view rest = TrimBlanks(line.substr(mark.size()));
      if (rest.empty() || rest == "--") {
        if (partStart) {
          // The line break before the delimiter belongs to the delimiter.
          std::size_t partEnd = pos;
          if (partEnd > *partStart && body[partEnd - 1] == '\n') --partEnd;
          if (partEnd > *partStart && body[partEnd - 1] == '\r') --partEnd;
          parts.push_back(body.substr(*partStart, partEnd - *partStart));
        }
        if (rest == "--") return parts;
        partStart = end == std::string_view::npos ? body.size() : end + 1;
      }
    }
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  // No closing delimiter (a TOP that cut the message short): the last part runs to the end.
  if (partStart && *partStart < body.size()) parts.push_back(body.substr(*partStart));
  return parts;
}

// Depth first through nested multiparts: the first part of `subtype` that is no attachment.
std::optional<Part> FindText(const Part& part, std::string_view subtype, int depth) {
  if (part.type.type == "multipart") {
    const auto boundary = part.type.Parameter("boundary");
    if (!boundary || boundary->empty() || depth >= kMaxPartDepth) return std::nullopt;
    // Parts of multipart/digest default to message/rfc822, which we do not open.
    const bool textDefault = part.type.subtype != "digest";
    for (std::string_view raw : SplitMultipart(part.body, *boundary)) {
      if (auto found = FindText(ReadPart(raw, textDefault), subtype, depth + 1)) return found;
    }
    return std::nullopt;
  }
  if (part.type.type == "text" && part.type.subtype == subtype && !part.attachment) return part;
  return std::nullopt;
}

bool HasJisEscape(std::string_view bytes) {
  for (std::string_view escape : {"\x1B$B", "\x1B(B", "\x1B(J", "\x1B$@"}) {
    if (bytes.find(escape) != std::string_view::npos) return true;
  }
  return false;
}

std::string ToUtf8(std::string_view bytes, const ContentType& type) {
  if (const auto charset = type.Parameter("charset")) {
    const std::string name = ToAsciiLower(TrimBlanks(*charset));
    // Mail that says us-ascii but carries raw JIS or 8-bit text is read by its bytes.
    if (!name.empty() && name != "us-ascii") {
      if (auto text = DecodeCharsetToUtf8(name, bytes)) return *std::move(text);
    }
  }
  if (HasJisEscape(bytes)) return Iso2022JpToUtf8(bytes);
  return RawHeaderToUtf8(bytes);
}

// CR LF line ends throughout; NUL becomes a space.
std::string NormaliseLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else if (c == '\0') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string DecodeBase64Body(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;  // padding ends the data
    const int v = Base64DigitValue(c);
    if (v < 0) continue;  // line breaks and stray characters
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  if (count == 2) {
    out += static_cast<char>((bits >> 4) & 0xFF);
  } else if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

std::string DecodeQuotedPrintableBody(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '=') {
      out += c;
      ++i;
      continue;
    }
    // "=" at the end of a line (blanks may follow it) is a soft line break.
    std::size_t j = i + 1;
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j < text.size() && (text[j] == '\r' || text[j] == '\n')) {
      if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
      i = j + 1;
      continue;
    }
    if (j == text.size()) break;
    if (i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 3;
      continue;
    }
    // A malformed "=": kept as written, as mail readers do.
    out += c;
    ++i;
  }
  return out;
}

std::string MailBodyText(std::string_view rawMessage) {
  const Part message = ReadPart(rawMessage, true);
  std::optional<Part> shown = FindText(message, "plain", 0);
  if (!shown) shown = FindText(message, "html", 0);
  // Neither (a multipart without a text part, an image alone): the body as it stands.
  const Part part = shown ? *shown : message;

  std::string bytes;
  if (shown && part.encoding == "base64") {
    bytes = DecodeBase64Body(part.body);
  } else if (shown && part.encoding == "quoted-printable") {
    bytes = DecodeQuotedPrintableBody(part.body);
  } else {
    bytes = std::string(part.body);
  }
  std::string text = NormaliseLines(ToUtf8(bytes, part.type));
  if (shown && part.type.subtype == "html") text = HtmlToPlainText(text);
  return NormaliseLines(DecodeEncodedWords(text));
}

}  // namespace pelimo
