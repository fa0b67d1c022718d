// A profile (INI) file held as its lines, so that writing one key keeps everything else of
// the file byte for byte: other sections, unknown keys, their order and spelling. The bytes
// are CP932 as on disk; callers convert values to and from UTF-8.
//
//   [UserData]          section header; names match ignoring letter case
//   Kankaku=5           key=value; keys match ignoring letter case, the first one counts
//   msgNoMail="  x  "   blanks around a value and one pair of quotes are removed on reading
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelimo {

// Longest value a read returns, in bytes of its CP932 form (never half a character).
inline constexpr std::size_t kMaxProfileValueBytes = 2047;

class ProfileDocument {
 public:
  ProfileDocument() = default;
  // Lines may end in CR LF, CR or LF.
  explicit ProfileDocument(std::string_view fileBytes);

  // The value of `key`, cleaned as described above and cut to `maxBytes`; nullopt when the
  // section or key is absent. Only a value whose whole length matters (a stored password,
  // which loses its closing mark when cut) is read with a larger limit.
  std::optional<std::string> Read(std::string_view section, std::string_view key,
                                  std::size_t maxBytes = kMaxProfileValueBytes) const;

  // Replaces the key's line in place, or appends the key after the section's last entry
  // (creating the section at the end of the file). A value that reading would change (blanks
  // at either end, or enclosing quotes) is written inside quotes, so it reads back exactly;
  // CR and LF, which would break the line, are dropped.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // The whole file, every line ended by CR LF.
  std::string Bytes() const;

 private:
  struct SectionSpan {
    std::size_t first = 0;  // first line after the header
    std::size_t end = 0;    // one past the section's last line
  };
  std::optional<SectionSpan> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const SectionSpan& span, std::string_view key) const;

  std::vector<std::string> lines_;
};

// A 32-bit integer as the settings file writes it (decimal) and reads it: decimal with an
// optional sign, or hexadecimal after "$", "0x" or "0X" (up to 32 bits, taken as signed).
// nullopt for an empty value, any other text and a decimal value out of range.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view text);

}  // namespace pelimo
