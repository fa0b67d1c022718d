// The three lists with an add field: the mailing-list reply addresses ("SendTo.lst"), the
// secret addresses ("Himitu.lst") and the spam words ("Meiwaku.lst"). Each keeps its entries
// and the text of its field, as the page shows them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/app/prompts.h"

namespace pelimo {

inline constexpr const char* kEntryAlreadyListed = "既に登録してあります。";
inline constexpr const char* kBlankSpamWordQuestion =
    "この迷惑メールワードだと、友人などからの大事なメールが削除されてしまう可能性があります。"
    "\n\rそれでも登録しますか？";

class EntryList {
 public:
  enum class Kind {
    // Addresses: taken only when they hold "@" and "." and are not listed yet in any letter
    // case; anything else is quietly left in the field.
    kAddress,
    // Subject words: an exact duplicate is refused with a message; a blank word, which would
    // catch every mail, only after the user confirms.
    kSpamWord,
  };

  // `fieldLabel` names the field in the message about characters the list file cannot hold.
  EntryList(Kind kind, std::string fieldLabel) : kind_(kind), fieldLabel_(std::move(fieldLabel)) {}

  std::vector<std::string> entries;
  std::string field;
  std::optional<std::size_t> selected;

  // "登録": true when the field's text was added (the field is then emptied).
  bool Add(Prompts& prompts);
  // "削除": the selected entry goes, if there is one; the field is emptied either way.
  void DeleteSelected();
  // A click on an entry selects it and puts its text into the field.
  void Click(std::size_t index);

 private:
  bool AddAddress(Prompts& prompts);
  bool AddSpamWord(Prompts& prompts);
  bool Storable(Prompts& prompts) const;

  Kind kind_;
  std::string fieldLabel_;
};

}  // namespace pelimo
