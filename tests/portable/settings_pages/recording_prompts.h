// A prompt interface that records every box and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/prompts.h"

namespace pelimo::testing {

class RecordingPrompts : public Prompts {
 public:
  std::vector<std::pair<MessageKind, std::string>> shown;
  std::vector<std::string> asked;
  std::deque<bool> answers;  // one per question; a question beyond them is answered No

  void Show(MessageKind kind, std::string_view text) override {
    shown.emplace_back(kind, std::string(text));
  }
  bool AskYesNo(std::string_view text) override {
    asked.emplace_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The one text shown since the last call, or "" when none; more than one fails.
  std::string TakeShown() {
    EXPECT_LE(shown.size(), 1u);
    std::string text = shown.empty() ? "" : shown.back().second;
    shown.clear();
    return text;
  }
};

}  // namespace pelimo::testing
