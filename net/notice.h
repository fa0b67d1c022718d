// The maker's notice, shown in the balloon by the menu's "作者からのお知らせ".
//
// The notice file (Shift_JIS, CR LF) is shown only when it begins with "<MESSAGE>", exactly so.
// The rest is balloon markup; line ends become <BR>, and tags may be written with escaped
// angle brackets ("&lt;B&gt;"). The text comes from the network, so it cannot add anchors of
// its own: an <A> tag stays a link only when it is a plain <A href="http(s)://..."> (which the
// balloon opens in the browser); any other <A> is shown as text. The notice board's link is
// added by the program itself after the notice.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "check/cycle_state.h"
#include "net/update_info.h"

namespace pelimo::net {

inline constexpr const char* kNoticeMarker = "<MESSAGE>";
inline constexpr const char* kNoticeRestText = "<BR>　少しの間だけ休みます。・・・またね！<BR><BR>";
inline constexpr const char* kNoticeBoardLine =
    "<BR><BR>　<A Href=\"BBS\">【この話の返事は、こっちへ…】</A><BR><BR>";

// The balloon text for a fetched notice file (its raw bytes). `boardFlag` is asked only when
// the notice is valid.
std::string ComposeNoticeText(std::string_view fileBytes, const std::function<bool()>& boardFlag);

// osiraseClick up to the balloon: refreshes the update state (NewVersionAvailable included),
// fetches the notice and leaves its text in BalloonText with BalloonKind -1 and HiddenCount 0.
// The caller shows the balloon.
void PrepareNotice(CycleState& state, UpdateState& update, const NetContext& net);

}  // namespace pelimo::net
