#include "check/filter/message_filter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check/balloon/account_block.h"
#include "check/filter/filter_rules.h"
#include "check/filter/header_values.h"
#include "core/lists/list_file.h"

namespace pelimo {

namespace {

using pop3::ErrorKind;

// One message as the batch handed it over. A message the server refused to show ("-ERR" to
// TOP, usually because another program removed it meanwhile) has no header and is passed by:
// it is neither spam nor mail to list.
struct FetchedHeader {
  int number = 0;
  bool present = false;
  bool cut = false;  // past a bound: read as far as it was kept
  // The values read now, or those remembered from an earlier check (unpacked only when the
  // message's turn comes: 10,000 unpacked at once would cost the memory the packing saves).
  // Held apart so that a list of 10,000 remembered messages stays small.
  std::unique_ptr<HeaderValues> values;
  bool remembered = false;
  std::string_view packed;  // when remembered
};

// "-ERR" and a reply cut at a bound leave the session usable; everything else that is not ok
// means the connection is gone (or was never there) and nothing more can be asked of it.
bool ConnectionLost(const pop3::Status& status) {
  return !status.ok() && status.kind() != ErrorKind::kServerError &&
         status.kind() != ErrorKind::kReplyCut;
}

ListedMessage MakeListed(HeaderValues values, const Settings& settings, const TextWidth& width) {
  ListedMessage m;
  m.MultiRecipient = HasSeveralRecipients(values.To, values.Cc);
  m.FromAddress = std::move(values.FromAddress);
  m.FromName = std::move(values.FromName);
  m.Status = std::move(values.Status);
  m.ContentType = std::move(values.ContentType);
  m.Subject = std::move(values.Subject);
  m.To = std::move(values.To);
  m.ReplyTo = std::move(values.ReplyTo);
  SetDisplayForms(m, settings.app.Kenmei, width);
  return m;
}

class Examination {
 public:
  Examination(FilterContext& context, const HeaderVariant& variant, int account,
              pop3::Client& client)
      : context_(context), variant_(variant), account_(account), client_(client) {}

  FilterResult Run(int count) {
    CycleState& state = context_.state;
    state.CurrentMessageIds[account_].clear();

    if (context_.memory != nullptr) context_.memory->BeginAccount(account_, context_.settingsKey);
    const AppSettings& app = context_.settings.app;
    const std::string& id = context_.settings.Account(account_).ID;
    // Read once per examination (not once per message): a check never waits for the user,
    // so the list cannot change in between, and 10,000 headers should not mean 10,000 reads.
    const std::vector<std::string> spamEntries =
        app.meiwaku == 1 ? LoadListFile(context_.dataFolder, kMeiwakuListFile)
                         : std::vector<std::string>{};
    // Without spam to look for, nothing is asked of the server after the headers, so QUIT can
    // go out with the last of them.
    std::vector<FetchedHeader> headers = FetchHeaders(count, spamEntries.empty());

    std::vector<ListedMessage> listed;
    // Sized once: growing by doubling would hold two copies of thousands of messages at once.
    listed.reserve(headers.size());
    for (FetchedHeader& h : headers) {
      if (!h.present) continue;
      HeaderValues v = h.remembered ? UnpackHeaderValues(h.packed) : std::move(*h.values);
      h.values.reset();
      if (h.cut) {
        state.CheckLog += "ERR_Message : メール(" + std::to_string(h.number) +
                          ")のヘッダーが長すぎるため、一部を省いて読みました。\r\n";
      }
      // Spam and read mail count as being on the server too: deleting spam is a change.
      const std::string messageId = v.MessageId;
      if (app.meiwaku == 1 && FindSpamEntry(spamEntries, id, v.FromAddress, v.Subject)) {
        HandleSpam(h, v.Subject);
      } else if (!IsLeftOutAsRead(v.Status, app.Kidoku)) {
        listed.push_back(MakeListed(std::move(v), context_.settings, context_.width));
        state.CheckLog += ListedLogLine(static_cast<int>(listed.size()), listed.back());
      }
      state.CurrentMessageIds[account_] += messageId;
    }
    std::vector<FetchedHeader>().swap(headers);

    FilterResult result;
    if (failure_) {
      result.failure = std::move(failure_);
      return result;
    }
    if (MailUnchangedSinceDismissal(state, account_)) return result;

    const int listedCount = static_cast<int>(listed.size());
    std::vector<BalloonRow> rows =
        FoldMailingLists(std::move(listed), LoadListFile(context_.dataFolder, kSendToListFile));
    DecideSecretRows(rows, LoadListFile(context_.dataFolder, kHimituListFile), app.Naisyo);
    const RowCounts counts = CountRows(rows);
    result.changed = true;
    result.listedCount = listedCount;
    result.hiddenCount = counts.hidden;
    result.block = ComposeAccountBlock(state, context_.settings, account_, rows, counts.ordinary,
                                       counts.hidden, counts.mailingList);
    return result;
  }

 private:
  std::vector<FetchedHeader> FetchHeaders(int count, bool thenQuit) {
    // The client refuses counts beyond its bound before anything is sized by them; the bound
    // is applied here as well, so no caller can size this by a server's number.
    count = std::min(count, client_.limits().maxMessages);
    if (count <= 0) return {};
    if (context_.memory != nullptr) {
      if (std::optional<std::vector<Identity>> ids = Identities(count)) {
        std::unordered_set<std::string_view> listed;
        listed.reserve(ids->size());
        bool unique = true;
        for (const Identity& id : *ids) {
          if (!listed.insert(id.uid).second) {
            unique = false;
            break;
          }
        }
        // Ids are unique within a mailbox; a listing that repeats one cannot tell its
        // messages apart, so every header is fetched as if there were no ids.
        if (unique) return FetchUnseenHeaders(*ids, thenQuit);
      }
    }
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 1);
    return Fetch(numbers, thenQuit);
  }

  // Fetches the headers of `numbers` (ascending) in one batch; the messages complete before a
  // failure are still handed back.
  std::vector<FetchedHeader> Fetch(const std::vector<int>& numbers, bool thenQuit) {
    std::vector<FetchedHeader> headers;
    headers.reserve(numbers.size());
    const pop3::Status status =
        client_.TopBatch(numbers, variant_.topLines, [&](const pop3::FetchedMessage& m) {
          FetchedHeader h;
          h.number = m.number;
          if (m.status.ok()) {
            h.present = true;
            h.cut = m.cut;
            h.values = std::make_unique<HeaderValues>(ReadHeaderValues(m.text, variant_));
          }
          headers.push_back(std::move(h));
          return true;
        },
        thenQuit);
    // The messages complete before a failure are still examined (their log lines are due as
    // they would have been one by one); the failure ends the account afterwards.
    if (!status.ok()) failure_ = status;
    return headers;
  }

  struct Identity {
    std::string uid;
    std::uint64_t size = 0;
  };

  // Each message's unique id and size, in server order; nullopt when the server has no UIDL
  // (or its listings do not cover messages 1..count one to one), and the usual path is taken.
  std::optional<std::vector<Identity>> Identities(int count) {
    pop3::Result<std::vector<pop3::UidlEntry>> uidl = client_.Uidl();
    if (!uidl.ok()) {
      if (ConnectionLost(uidl.status())) failure_ = uidl.status();
      return std::nullopt;
    }
    std::vector<pop3::ListEntry> asked;
    const std::vector<pop3::ListEntry>* listing = context_.listing;
    if (listing == nullptr) {
      pop3::Result<std::vector<pop3::ListEntry>> list = client_.List();
      if (!list.ok()) {
        if (ConnectionLost(list.status())) failure_ = list.status();
        return std::nullopt;
      }
      asked = std::move(*list);
      listing = &asked;
    }
    const auto n = static_cast<std::size_t>(count);
    if (uidl->size() != n || listing->size() != n) return std::nullopt;
    std::vector<Identity> ids(n);
    for (std::size_t i = 0; i < n; ++i) {
      const int number = static_cast<int>(i) + 1;
      if ((*uidl)[i].number != number || (*listing)[i].number != number) return std::nullopt;
      ids[i] = Identity{std::move((*uidl)[i].uid), (*listing)[i].size};
    }
    return ids;
  }

  std::vector<FetchedHeader> FetchUnseenHeaders(const std::vector<Identity>& ids, bool thenQuit) {
    HeaderMemory& memory = *context_.memory;
    std::vector<FetchedHeader> headers(ids.size());
    std::vector<int> unseen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      headers[i].number = static_cast<int>(i) + 1;
      if (const auto known = memory.Find(account_, ids[i].uid, ids[i].size)) {
        headers[i].present = true;
        headers[i].cut = known->cut;
        headers[i].remembered = true;
        headers[i].packed = known->packed;
      } else {
        unseen.push_back(headers[i].number);
      }
    }
    if (unseen.empty() && thenQuit && client_.CanPipeline()) {
      // Nothing to fetch and nothing to delete: QUIT goes now, and its answer travels while
      // the remembered messages are gone through (the session reads it afterwards).
      const pop3::Status sent = client_.SendAhead(std::vector<std::string>{"QUIT"});
      if (ConnectionLost(sent)) failure_ = sent;
    }
    std::vector<FetchedHeader> fetched = unseen.empty() ? std::vector<FetchedHeader>{}
                                                        : Fetch(unseen, thenQuit);
    for (FetchedHeader& h : fetched) {
      headers[static_cast<std::size_t>(h.number - 1)] = std::move(h);
    }

    // The memory becomes what the server lists now and was read (now or before); ids no
    // longer listed are forgotten.
    std::vector<HeaderMemory::Kept> kept;
    kept.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const FetchedHeader& h = headers[i];
      if (!h.present) continue;
      kept.push_back({ids[i].uid, ids[i].size, h.cut, h.packed, h.values.get()});
    }
    const std::vector<std::string_view> placed = memory.Replace(account_, kept);
    std::size_t next = 0;
    for (FetchedHeader& h : headers) {
      if (!h.present) continue;
      if (h.remembered) h.packed = placed[next];
      ++next;
    }

    if (fetched.size() < unseen.size()) {
      // The connection failed: nothing from the first message that did not arrive on, just
      // as when every header is fetched.
      headers.resize(static_cast<std::size_t>(unseen[fetched.size()] - 1));
    }
    return headers;
  }

  void HandleSpam(const FetchedHeader& h, const std::string& subject) {
    // On a lost connection nothing can be deleted (and nothing would be: the server only
    // removes marked mail at a proper QUIT); the message stays for the next check.
    if (failure_) return;
    const AppSettings& app = context_.settings.app;
    if (app.meiwakuSave2File == 1 && !ArchiveCopy(h, subject)) return;
    const pop3::Status deleted = client_.Dele(h.number);
    // A refused deletion just leaves the message for the next check.
    if (ConnectionLost(deleted)) failure_ = deleted;
  }

  // True when the copy exists and the message may be deleted.
  bool ArchiveCopy(const FetchedHeader& h, const std::string& subject) {
    pop3::Result<std::string> message = client_.Retr(h.number);
    if (!message.ok()) {
      // Only a complete message is kept, and only a kept message is deleted.
      if (ConnectionLost(message.status())) {
        failure_ = message.status();
      } else {
        context_.state.CheckLog += "ERR_Message : 迷惑メール(" + std::to_string(h.number) +
                                   ")を取得できないため、削除しませんでした。\r\n" +
                                   message.status().reason() + "\r\n";
      }
      return false;
    }
    context_.wait.Wait(kPauseBeforeArchiveMs);
    SaveSpamCopy(context_.dataFolder, context_.clock.Now(), subject, *message);
    return true;
  }

  FilterContext& context_;
  const HeaderVariant& variant_;
  int account_;
  pop3::Client& client_;
  std::optional<pop3::Status> failure_;
};

}  // namespace

FilterResult showCurrentMsg(FilterContext& context, int account, int count, pop3::Client& client) {
  return Examination(context, kPlainHeaders, account, client).Run(count);
}

FilterResult Gmail_showCurrentMsg(FilterContext& context, int account, int count,
                                  pop3::Client& client) {
  return Examination(context, kSslHeaders, account, client).Run(count);
}

}  // namespace pelimo
