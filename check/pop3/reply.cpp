// POP3 wire format, RFC 1939 (status lines, multi-line replies with byte-stuffing, STAT and
// LIST replies) and RFC 2449 (CAPA).
#include "check/pop3/reply.h"

#include <charconv>

namespace pelimo::pop3 {
namespace {

bool StartsWithIndicator(std::string_view line, std::string_view indicator) {
  return line.substr(0, indicator.size()) == indicator &&
         (line.size() == indicator.size() || line[indicator.size()] == ' ');
}

// Reads a run of decimal digits at `pos`; false when there is none or it overflows.
template <typename T>
bool ReadNumber(std::string_view s, std::size_t& pos, T& value) {
  std::size_t start = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  if (pos == start) return false;
  auto [end, ec] = std::from_chars(s.data() + start, s.data() + pos, value);
  return ec == std::errc() && end == s.data() + pos;
}

// "n m" followed by the end or a space.
bool ReadTwoNumbers(std::string_view s, int& first, std::uint64_t& second) {
  std::size_t pos = 0;
  if (!ReadNumber(s, pos, first)) return false;
  if (pos >= s.size() || s[pos] != ' ') return false;
  ++pos;
  if (!ReadNumber(s, pos, second)) return false;
  return pos == s.size() || s[pos] == ' ';
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

StatusKind ClassifyStatusLine(std::string_view line) {
  if (StartsWithIndicator(line, "+OK")) return StatusKind::kOk;
  if (StartsWithIndicator(line, "-ERR")) return StatusKind::kErr;
  if (StartsWithIndicator(line, "+")) return StatusKind::kContinuation;
  return StatusKind::kInvalid;
}

std::string_view StatusText(std::string_view line) {
  std::size_t skip = 0;
  switch (ClassifyStatusLine(line)) {
    case StatusKind::kOk: skip = 3; break;
    case StatusKind::kErr: skip = 4; break;
    case StatusKind::kContinuation: skip = 1; break;
    case StatusKind::kInvalid: return {};
  }
  if (line.size() > skip) ++skip;  // the one space after the indicator
  return line.substr(skip);
}

std::optional<StatReply> ParseStatReply(std::string_view line) {
  if (ClassifyStatusLine(line) != StatusKind::kOk) return std::nullopt;
  StatReply reply;
  if (!ReadTwoNumbers(StatusText(line), reply.count, reply.size)) return std::nullopt;
  return reply;
}

std::optional<ListEntry> ParseListLine(std::string_view line) {
  ListEntry entry;
  if (!ReadTwoNumbers(line, entry.number, entry.size) || entry.number < 1) return std::nullopt;
  return entry;
}

std::optional<UidlEntry> ParseUidlLine(std::string_view line) {
  UidlEntry entry;
  std::size_t pos = 0;
  if (!ReadNumber(line, pos, entry.number) || entry.number < 1) return std::nullopt;
  if (pos >= line.size() || line[pos] != ' ') return std::nullopt;
  std::string_view uid = line.substr(pos + 1);
  if (uid.empty() || uid.size() > 70) return std::nullopt;
  for (char c : uid) {
    if (c < 0x21 || c > 0x7E) return std::nullopt;
  }
  entry.uid = std::string(uid);
  return entry;
}

std::vector<std::string_view> SplitLines(std::string_view body) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back(body.substr(pos));
      break;
    }
    lines.push_back(body.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

Capabilities ParseCapabilities(std::string_view body) {
  Capabilities caps;
  for (std::string_view line : SplitLines(body)) {
    caps.lines.emplace_back(line);
    std::string name = UpperAscii(line.substr(0, line.find(' ')));
    if (name == "PIPELINING") caps.pipelining = true;
    if (name == "TOP") caps.top = true;
    if (name == "UIDL") caps.uidl = true;
    if (name == "EXPIRE") {
      std::string_view rest = line.size() > name.size() ? line.substr(name.size() + 1) : "";
      caps.expire = UpperAscii(rest.substr(0, rest.find(' ')));
    }
  }
  return caps;
}

bool Capabilities::DeletesRetrievedMail() const { return expire == "0"; }

MultiLineDecoder::MultiLineDecoder(std::size_t maxLine, std::size_t maxKept,
                                   std::size_t maxTotal)
    : maxLine_(maxLine), maxKept_(maxKept), maxTotal_(maxTotal) {}

void MultiLineDecoder::Keep(std::string& out, std::string_view bytes) {
  const std::size_t room = maxKept_ - kept_;
  if (bytes.size() > room) {
    bytes = bytes.substr(0, room);
    keptCut_ = true;
  }
  out.append(bytes);
  kept_ += bytes.size();
}

void MultiLineDecoder::AppendContent(std::string& out, std::string_view bytes) {
  const std::size_t room = lineLength_ < maxLine_ ? maxLine_ - lineLength_ : 0;
  lineLength_ += bytes.size();
  if (bytes.size() > room) {
    bytes = bytes.substr(0, room);
    lineCut_ = true;
  }
  Keep(out, bytes);
}

void MultiLineDecoder::EndLine(std::string& out) {
  Keep(out, "\r\n");
  lineLength_ = 0;
  where_ = Where::kLineStart;
}

std::size_t MultiLineDecoder::Feed(std::string_view in, std::string& out) {
  if (outcome_ != Outcome::kNeedMore) return 0;
  // Only the bytes the wire bound still allows are looked at, so the verdict falls on the
  // same byte however the input was split.
  const std::string_view allowed = in.substr(0, maxTotal_ - consumed_);
  const std::size_t used = Decode(allowed, out);
  consumed_ += used;
  if (outcome_ == Outcome::kNeedMore && used == allowed.size() && in.size() > allowed.size()) {
    outcome_ = Outcome::kTooLarge;
  }
  return used;
}

// The states, for a line that starts at kLineStart:
//   ".\r\n" or ".\n"        end of reply
//   "." followed by other   a stuffed dot: drop it, the rest is content
//   CR LF, LF               end of line (written as CR LF)
//   CR followed by other    the CR is content
std::size_t MultiLineDecoder::Decode(std::string_view in, std::string& out) {
  std::size_t pos = 0;
  while (pos < in.size() && outcome_ == Outcome::kNeedMore) {
    char c = in[pos];
    switch (where_) {
      case Where::kLineStart:
        if (c == '.') {
          where_ = Where::kAfterDot;
          ++pos;
        } else {
          where_ = Where::kInLine;
        }
        break;
      case Where::kAfterDot:
        if (c == '\r') {
          where_ = Where::kAfterDotCr;
          ++pos;
        } else if (c == '\n') {
          outcome_ = Outcome::kDone;
          ++pos;
        } else {
          where_ = Where::kInLine;
        }
        break;
      case Where::kAfterDotCr:
        if (c == '\n') {
          outcome_ = Outcome::kDone;
          ++pos;
        } else {
          where_ = Where::kAfterCr;  // ".\r" then something: a stuffed line holding a CR
        }
        break;
      case Where::kAfterCr:
        if (c == '\n') {
          ++pos;
          EndLine(out);
        } else {
          AppendContent(out, "\r");
          where_ = Where::kInLine;
        }
        break;
      case Where::kInLine: {
        // Copy the run up to the next CR or LF in one step; this is the hot path.
        std::size_t end = pos;
        while (end < in.size() && in[end] != '\r' && in[end] != '\n') ++end;
        if (end > pos) AppendContent(out, in.substr(pos, end - pos));
        pos = end;
        if (pos < in.size()) {
          if (in[pos] == '\r') {
            where_ = Where::kAfterCr;
            ++pos;
          } else {
            ++pos;
            EndLine(out);
          }
        }
        break;
      }
    }
  }
  return pos;
}

}  // namespace pelimo::pop3
