/*
 * Tests EntryList editing: adding typed text under the address rules and the spam-word rules,
 * refusing duplicates and texts the list file cannot hold, confirming blank words, and selecting
 * or deleting entries by click. Each test sets the public field, entries and selected members
 * directly. RecordingPrompts shows which messages were displayed and which questions were asked,
 * and supplies the answers.
 */
#include "core/settings/pages/entry_lists.h"

#include <gtest/gtest.h>

#include "recording_prompts.h"

namespace pelimo {
namespace {

using testing::RecordingPrompts;
using Strings = std::vector<std::string>;

TEST(EntryLists, AddressesNeedAnAtAndADotAndAreListedOnceInAnyCase) {
  struct Case {
    const char* typed;
    bool added;
  } cases[] = {
      {"ml@example.jp", true},
      {"ML@Example.JP", false},  // listed already, in other letters
      {"someone@localhost", false},
      {"www.example.jp", false},
      {"", false},
      {"  other@example.jp", true},  // taken as typed
      {"ｍｌ＠example.jp", false},    // a full-width at sign is no "@"
  };
  // One list serves every case, so an earlier addition turns a later one into a duplicate.
  EntryList list(EntryList::Kind::kAddress, "返信先");
  for (const auto& c : cases) {
    RecordingPrompts prompts;
    list.field = c.typed;
    EXPECT_EQ(list.Add(prompts), c.added) << c.typed;
    // A successful Add empties the field; a refused one keeps the typed text.
    EXPECT_EQ(list.field, c.added ? "" : c.typed) << c.typed;
    // Refused addresses fail silently, without a message or a question.
    EXPECT_TRUE(prompts.shown.empty() && prompts.asked.empty()) << c.typed;
  }
  EXPECT_EQ(list.entries, (Strings{"ml@example.jp", "  other@example.jp"}));
}

TEST(EntryLists, SpamWordsRefuseExactDuplicatesAndAskBeforeABlankWord) {
  EntryList list(EntryList::Kind::kSpamWord, "件名に含まれる文字");
  RecordingPrompts prompts;
  list.field = "未承諾広告※";
  EXPECT_TRUE(list.Add(prompts));
  list.field = "未承諾広告※";
  EXPECT_FALSE(list.Add(prompts));
  // An exact duplicate word is refused with a message, and the field is kept.
  EXPECT_EQ(prompts.TakeShown(), "既に登録してあります。");
  EXPECT_EQ(list.field, "未承諾広告※");

  // Letter case counts for words.
  list.field = "Viagra";
  EXPECT_TRUE(list.Add(prompts));
  list.field = "VIAGRA";
  EXPECT_TRUE(list.Add(prompts));
  EXPECT_TRUE(prompts.shown.empty());

  // A blank word: No leaves list and field alone, Yes adds it as typed.
  list.field = "  ";
  // No answer is queued, so the blank word is declined.
  EXPECT_FALSE(list.Add(prompts));
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0],
            "この迷惑メールワードだと、友人などからの大事なメールが削除されてしまう可能性があります。"
            "\n\rそれでも登録しますか？");
  EXPECT_EQ(list.field, "  ");
  EXPECT_EQ(list.entries.size(), 3u);
  prompts.answers = {true};
  // The queued Yes lets the blank word in, and the field is then emptied.
  EXPECT_TRUE(list.Add(prompts));
  EXPECT_EQ(list.entries.back(), "  ");
  EXPECT_EQ(list.field, "");

  // An empty word asks as well; listed once, it is a duplicate like any other.
  prompts.answers = {true};
  EXPECT_TRUE(list.Add(prompts));
  EXPECT_EQ(list.entries.back(), "");
  // The duplicate check comes before the blank-word question. This is why asked stays at 3: two
  // questions for "  " and one for "", none for the repeat.
  EXPECT_FALSE(list.Add(prompts));
  EXPECT_EQ(prompts.TakeShown(), "既に登録してあります。");
  EXPECT_EQ(prompts.asked.size(), 3u);
}

TEST(EntryLists, TextsTheListFileCannotHoldAreRefusedWithTheFieldNamed) {
  for (const auto kind : {EntryList::Kind::kAddress, EntryList::Kind::kSpamWord}) {
    EntryList list(kind, "メールアドレス");
    RecordingPrompts prompts;
    // The "é" is what the list file cannot hold; the refusal quotes the field's name in 「」.
    list.field = "café@example.fr";
    EXPECT_FALSE(list.Add(prompts));
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.field, "café@example.fr");
    EXPECT_NE(prompts.TakeShown().find("「メールアドレス」"), std::string::npos);
  }
}

TEST(EntryLists, ClickFillsTheFieldDeleteTakesTheSelectedEntry) {
  EntryList list(EntryList::Kind::kAddress, "メールアドレス");
  list.entries = {"a@example.jp", "b@example.jp", "c@example.jp"};
  // A click copies the entry into the field and selects its index.
  list.Click(1);
  EXPECT_EQ(list.field, "b@example.jp");
  EXPECT_EQ(list.selected, 1u);
  list.DeleteSelected();
  EXPECT_EQ(list.entries, (Strings{"a@example.jp", "c@example.jp"}));
  EXPECT_EQ(list.field, "");
  // After a deletion nothing stays selected.
  EXPECT_FALSE(list.selected);

  // Nothing selected: nothing goes, the field is emptied all the same.
  list.field = "typed";
  list.DeleteSelected();
  EXPECT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.field, "");
  // An index past the two entries selects nothing.
  list.Click(7);
  EXPECT_FALSE(list.selected);
}

}  // namespace
}  // namespace pelimo
