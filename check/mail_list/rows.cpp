#include "check/mail_list/rows.h"

#include "check/mime/content_type.h"

namespace pelimo {

MailRow MakeMailRow(std::string_view rawHeader, const HeaderVariant& variant) {
  const HeaderValues v = ReadHeaderValues(rawHeader, variant);
  MailRow row;
  row.subject = v.Subject;
  row.sender = v.FromName + " <" + v.FromAddress + ">";
  // Only exactly "RO" counts: that is what the server writes for mail it has handed out.
  if (v.Status == "RO") row.readState = kReadStateText;
  row.messageId = v.MessageId;
  row.icon = ContentTypeShowsHtml(v.ContentType) ? 1 : 0;
  return row;
}

}  // namespace pelimo
