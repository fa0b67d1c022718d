// What an account session runs in, for tests: scripted POP3 servers, a temporary data folder
// with the list files, a fixed clock for spam copies, waits that only record their length, a
// cursor that records its restores, and text that is 10 pixels a character.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "check/balloon/display_forms.h"
#include "check/cycle/ports.h"
#include "check/cycle_state.h"
#include "check/filter/spam_archive.h"
#include "check/pop3/scripted_transport.h"
#include "check/session/account_session.h"
#include "core/files.h"
#include "core/lists/list_file.h"
#include "core/text/utf8.h"

namespace pelimo::testing {

class TempDataFolder {
 public:
  TempDataFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      dir_ = base / ("pelimo-filtering-" + std::to_string(random()));
      if (std::filesystem::create_directory(dir_)) break;
    }
  }
  ~TempDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // Ends in a separator, like the program's DataFolder.
  std::string path() const {
    const auto u8 = dir_.u8string();
    return std::string(u8.begin(), u8.end()) + "/";
  }

  void WriteList(const char* name, const std::vector<std::string>& entries) const {
    ASSERT_TRUE(SaveListFile(path(), name, entries).ok()) << name;
  }

  // Names (UTF-8) and contents of the files in "SPAM", sorted by name.
  std::vector<std::pair<std::string, std::string>> SpamFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    const auto folder = dir_ / kSpamFolderName;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const auto u8name = entry.path().filename().u8string();
      const auto u8path = entry.path().u8string();
      files.emplace_back(std::string(u8name.begin(), u8name.end()),
                         ReadWholeFile(std::string(u8path.begin(), u8path.end())).value_or(""));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::filesystem::path native() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

class TenPixelsEach : public TextWidth {
 public:
  int Pixels(std::string_view text) const override {
    return static_cast<int>(CodePointCount(text)) * 10;
  }
};

class FixedArchiveClock : public ArchiveClock {
 public:
  ArchiveTime time{2024, 1, 31, 9, 5, 7, 123};
  ArchiveTime Now() override {
    ArchiveTime t = time;
    // Each copy a second later, as after the real pause before it.
    ++time.second;
    return t;
  }
};

class RecordingWait : public PumpingWait {
 public:
  std::vector<int> waits;
  std::function<void()> during;
  void Wait(int ms) override {
    waits.push_back(ms);
    if (during) during();
  }
};

class RecordingCursor : public WaitCursor {
 public:
  int restores = 0;
  void ShowWait() override {}
  void Restore() override { ++restores; }
};

// Settings of account 1 that pass the blank test; tests change what they need.
inline Settings OneAccount() {
  Settings s;
  AccountSettings& a = s.Account(1);
  a.ID = "main";
  a.Host = "pop.example.jp";
  a.UserID = "alice";
  a.PassWord = "secret";
  a.MailPort = "110";
  return s;
}

struct SessionWorld {
  Settings settings = OneAccount();
  CycleState state;
  TempDataFolder data;
  pop3::ScriptedConnector connector;
  RecordingWait wait;
  RecordingCursor cursor;
  TenPixelsEach width;
  FixedArchiveClock clock;
  bool exiting = false;

  // `rememberHeaders`: the session keeps what it fetched for its later checks.
  AccountSession MakeSession(bool rememberHeaders = false) {
    SessionOptions options;
    options.dataFolder = data.path();
    options.exiting = [this] { return exiting; };
    options.rememberHeaders = rememberHeaders;
    return AccountSession(state, settings, SessionPorts{connector, wait, cursor, width, clock},
                          options);
  }

  void Check(int account = 1) {
    AccountSession session = MakeSession();
    session.CheckAccount(account);
  }

  // Adds a scripted connection; its "C:" lines join what the session must send.
  void Serve(const pop3::Script& script) {
    expected += script.ExpectedTranscript();
    connector.AddConnection(script);
  }
  std::string expected;

  // Every byte the client sent, over all connections, in order.
  std::string Transcript() const {
    std::string all;
    for (const auto& s : connector.sessions()) all += s->transcript;
    return all;
  }
};

// The transcript a correct client sends for `script` text (its "C:" lines).
inline std::string Expected(std::string_view scriptText) {
  return pop3::ParseScript(scriptText).ExpectedTranscript();
}

}  // namespace pelimo::testing
