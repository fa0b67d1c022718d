// The mail list dialog in a test: scripted POP3 servers, a view that records what it is told
// and lets the test tick and select rows, prompts that record and answer, waits that only
// record their length.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "check/mail_list/dialog.h"
#include "check/pop3/scripted_transport.h"

namespace pelimo::testing {

// Test double for the dialog's view. Each override stores its argument in a public field for the
// test to read. The test writes ticked and selected to control what TickedRows and SelectedRow
// report back.
class FakeView : public MailListView {
 public:
  std::vector<MailRow> rows;
  // Row indexes the test marks as ticked. ShowRows clears this list, so ticks set before the
  // dialog refills the rows are lost.
  std::vector<int> ticked;
  std::optional<int> selected;
  std::string status;
  bool newMailEnabled = true;
  bool deleteEnabled = true;
  bool waitCursor = false;
  std::vector<std::string> shownTexts;
  std::vector<std::string> statusHistory;
  int showRowsCalls = 0;
  int popups = 0;
  int closes = 0;
  // Runs at the end of each ShowRows, after rows and ticked have been replaced, so a test can act
  // at the moment the dialog is inside ShowRows.
  std::function<void()> duringShowRows;

  void ShowRows(const std::vector<MailRow>& r) override {
    rows = r;
    ticked.clear();
    ++showRowsCalls;
    if (duringShowRows) duringShowRows();
  }
  std::vector<int> TickedRows() const override { return ticked; }
  std::optional<int> SelectedRow() const override { return selected; }
  void SetStatusText(std::string_view text) override {
    status = text;
    // status keeps only the latest text; statusHistory keeps every text in the order it was set.
    statusHistory.emplace_back(text);
  }
  void EnableNewMail(bool enabled) override { newMailEnabled = enabled; }
  void EnableDelete(bool enabled) override { deleteEnabled = enabled; }
  void SetWaitCursor(bool wait) override { waitCursor = wait; }
  void ShowMailText(std::string_view text) override { shownTexts.emplace_back(text); }
  void PopUpMenu() override { ++popups; }
  void Close() override { ++closes; }
};

// Records every message box and question as one string each. Questions are answered from a queue
// the test fills beforehand.
class ScriptedPrompts : public Prompts {
 public:
  std::vector<std::string> shown;      // "kind: text" of every box and question
  std::deque<bool> answers;            // Yes/No for the questions, in order (default No)
  void Show(MessageKind kind, std::string_view text) override {
    // The cast to int picks a name by position, so this list must follow the order of
    // MessageKind's values.
    static const char* kNames[] = {"warning", "error", "information", "confirmation"};
    shown.push_back(std::string(kNames[static_cast<int>(kind)]) + ": " + std::string(text));
  }
  bool AskYesNo(std::string_view text) override {
    shown.push_back("question: " + std::string(text));
    // When no answer is queued, every question gets No, so a test that queues nothing sees each
    // question declined.
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Wait returns at once, so tests run without real delays, and waits lets a test check the lengths
// the dialog asked for.
class NoteWait : public PumpingWait {
 public:
  std::vector<int> waits;
  void Wait(int ms) override { waits.push_back(ms); }
};

// Holds the account, the scripted connector and the three fakes that Make hands to each dialog as
// its ports. expected collects what the servers should have seen.
struct DialogWorld {
  MailListAccount account{"pop.example.jp", "alice", "secret", "110", false, 1, true};
  pop3::ScriptedConnector connector;
  NoteWait wait;
  ScriptedPrompts prompts;
  FakeView view;
  std::string expected;

  // FormCreate is called before the dialog is returned, so every test starts from a dialog that is
  // already past its creation step.
  MailListDialog Make(MailListOptions options = {}) {
    MailListDialog dialog(account, MailListPorts{connector, wait, prompts, view}, options);
    dialog.FormCreate();
    return dialog;
  }
  // Each call queues one scripted connection and appends that script's expected transcript.
  // Calling Serve in the order the dialog connects makes expected comparable with Transcript().
  void Serve(std::string_view scriptText) {
    pop3::Script script = pop3::ParseScript(scriptText);
    expected += script.ExpectedTranscript();
    connector.AddConnection(script);
  }
  // Joins the transcripts of the connector's sessions in the order sessions() lists them.
  std::string Transcript() const {
    std::string all;
    for (const auto& s : connector.sessions()) all += s->transcript;
    return all;
  }
};

}  // namespace pelimo::testing
