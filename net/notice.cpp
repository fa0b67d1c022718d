#include "net/notice.h"

#include "check/balloon_window/behaviour.h"
#include "core/settings/settings.h"
#include "core/text/ascii.h"
#include "core/text/cp932.h"
#include "net/fetch.h"

namespace pelimo::net {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `<A href="X">` exactly (name and attribute in any letter case), X a web address the
// balloon would open.
bool IsPlainWebLink(std::string_view tag) {
  constexpr std::string_view kOpen = "<a href=\"";
  if (tag.size() < kOpen.size() + 2 || !EqualsIgnoringAsciiCase(tag.substr(0, kOpen.size()), kOpen)) {
    return false;
  }
  if (tag.substr(tag.size() - 2) != "\">") return false;
  const std::string_view target = tag.substr(kOpen.size(), tag.size() - kOpen.size() - 2);
  if (target.find_first_of("&<>'") != std::string_view::npos) return false;
  return IsOpenableWebAddress(target);
}

// Every "<A" that opens an anchor other than a plain web link loses its power: its "<" is
// written as an entity, so the balloon shows the tag as text.
std::string DisarmAnchors(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 1 < text.size() && (text[i + 1] == 'a' || text[i + 1] == 'A') &&
        (i + 2 >= text.size() || !IsAsciiAlnum(text[i + 2]))) {
      const std::size_t close = text.find('>', i);
      const std::string_view tag =
          close == std::string::npos ? std::string_view() : std::string_view(text).substr(i, close - i + 1);
      if (!IsPlainWebLink(tag)) {
        out += "&lt;";
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The file as lines of text, each followed by CR LF; no text at all gives one empty line.
std::string JoinedLines(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      out.append(bytes.substr(i));
      out += "\r\n";
      break;
    }
    out.append(bytes.substr(i, end - i));
    out += "\r\n";
    i = end + 1;
    if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
  }
  if (out.empty()) out = "\r\n";
  return out;
}

}  // namespace

std::string ComposeNoticeText(std::string_view fileBytes, const std::function<bool()>& boardFlag) {
  std::string text = Cp932ToUtf8(JoinedLines(fileBytes));
  ReplaceAll(text, "\r\n", "<BR>");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&gt;", ">");
  if (!text.starts_with(kNoticeMarker)) return kNoticeRestText;
  text = DisarmAnchors(text.substr(std::string_view(kNoticeMarker).size()));
  text += boardFlag() ? kNoticeBoardLine : "<BR>";
  return text;
}

void PrepareNotice(CycleState& state, UpdateState& update, const NetContext& net) {
  const std::string copy = net.UpdateInfoCopyPath();
  const UpdateInfo info = ReadUpdateInfo(net, copy, kProgramVersion);
  state.NewVersionAvailable = info.newer;
  update.NoticeUrl = info.noticeUrl;
  update.DownloadUrl = info.downloadUrl;
  update.DownloadSha256 = info.downloadSha256;
  DeleteUpdateInfoCopy(copy);

  std::string body;
  // A notice address from the network is only ever fetched when it is a web address.
  if (IsOpenableWebAddress(update.NoticeUrl)) {
    FetchUrl(net.http, body, update.NoticeUrl, net.proxyHost, net.proxyPort);
  }
  state.BalloonText = ComposeNoticeText(body, [&] { return ReadNoticeBoardFlag(net, copy); });
  state.BalloonKind = kBalloonKindNotice;
  state.HiddenCount = 0;
}

}  // namespace pelimo::net
