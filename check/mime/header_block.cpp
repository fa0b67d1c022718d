#include "check/mime/header_block.h"

#include "core/text/ascii.h"

namespace pelimo {
namespace {

// RFC 5322 field names: printable ASCII except the colon. Old mailers wrote "Subject :", so
// blanks before the colon are allowed and dropped.
std::optional<std::string_view> FieldName(std::string_view line, std::size_t colon) {
  std::string_view name = line.substr(0, colon);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  if (name.empty()) return std::nullopt;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 33 || u > 126) return std::nullopt;
  }
  return name;
}

// Drops a UTF-8 sequence left incomplete by a cut, so that a value that was valid UTF-8 stays
// valid and is not mistaken for CP932 later. For other encodings it costs at most a few bytes.
void DropIncompleteUtf8Tail(std::string& s) {
  std::size_t i = s.size();
  std::size_t continuation = 0;
  while (i > 0 && continuation < 3 &&
         (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return;
  const auto lead = static_cast<unsigned char>(s[i - 1]);
  std::size_t need = 0;
  if (lead >= 0xC0 && lead < 0xE0) need = 1;
  else if (lead >= 0xE0 && lead < 0xF0) need = 2;
  else if (lead >= 0xF0 && lead < 0xF8) need = 3;
  if (need > continuation) s.resize(i - 1);
}

}  // namespace

HeaderBlock HeaderBlock::Parse(std::string_view raw) {
  HeaderBlock block;
  const bool inputCut = raw.size() > kMaxHeaderBlockBytes;
  if (inputCut) raw = raw.substr(0, kMaxHeaderBlockBytes);

  // The field that continuation lines belong to; none after a skipped line.
  HeaderField* current = nullptr;
  bool currentFull = false;
  const auto append = [&](std::string_view text) {
    if (currentFull) return;
    std::string& value = current->value;
    if (value.size() + text.size() <= kMaxFieldBytes) {
      value.append(text);
      return;
    }
    value.append(text.substr(0, kMaxFieldBytes - value.size()));
    DropIncompleteUtf8Tail(value);
    currentFull = true;
    block.truncated_ = true;
  };

  bool ended = false;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const std::size_t eol = raw.find('\n', pos);
    std::string_view line =
        raw.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? raw.size() : eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      ended = true;
      break;
    }
    if (IsBlank(line.front())) {
      // Unfolding removes only the line break; the blank that started the line stays.
      if (current != nullptr) append(line);
      continue;
    }
    current = nullptr;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto name = FieldName(line, colon);
    if (!name) continue;
    block.fields_.push_back(HeaderField{std::string(*name), {}});
    current = &block.fields_.back();
    currentFull = false;
    std::string_view first = line.substr(colon + 1);
    while (!first.empty() && IsBlank(first.front())) first.remove_prefix(1);
    append(first);
  }
  if (inputCut && !ended) block.truncated_ = true;

  for (HeaderField& f : block.fields_) {
    const std::string_view trimmed = TrimBlanks(f.value);
    if (trimmed.size() != f.value.size()) f.value = std::string(trimmed);
  }
  return block;
}

std::optional<std::string_view> HeaderBlock::Find(std::string_view name) const {
  for (const HeaderField& f : fields_) {
    if (EqualsIgnoringAsciiCase(f.name, name)) return std::string_view(f.value);
  }
  return std::nullopt;
}

}  // namespace pelimo
