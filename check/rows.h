// One account's messages on their way from filtering to the balloon text.
//
// Filtering turns every message that is neither spam nor left out as read into a
// ListedMessage (server order), then folds mailing-list mail into BalloonRow records
// (group rows first, then single rows in server order). ComposeAccountBlock turns the rows
// into the account's balloon block.
#pragma once

#include <string>

namespace pelimo {

struct ListedMessage {
  // Header values as read from the server (Subject and FromName already MIME-decoded).
  std::string FromAddress;
  std::string FromName;
  std::string Status;
  std::string ContentType;
  std::string Subject;
  std::string To;
  std::string ReplyTo;
  // Several "To" addresses or any "Cc".
  bool MultiRecipient = false;
  // Display forms, fixed when the message is listed (they depend on Kenmei and on text
  // widths; see check/balloon/display_forms.h).
  std::string SenderText;
  std::string SubjectText;
};

struct BalloonRow {
  std::string SenderText;
  std::string SubjectText;
  // The matching mailing-list entry for a group row; the message's ReplyTo for a single row.
  std::string Key;
  bool MultiRecipient = false;
  std::string Status;
  std::string ContentType;
  std::string FromAddress;
  // 0 marks a single-message row; 1 or more is a mailing-list group and counts its messages.
  int Count = 0;
  // Secret sender: a hidden single row adds nothing to the block. Group rows are never hidden.
  bool Hidden = false;

  bool IsGroup() const { return Count != 0; }
};

}  // namespace pelimo
