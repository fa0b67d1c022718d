/*
 * Edits one list's entries from its field. Add dispatches on the kind, and only a successful add
 * empties the field, so a refused text stays there for the user to correct. Both kinds pass
 * through Storable before anything is stored, and Click and DeleteSelected keep selected and field
 * in step.
 */
#include "core/settings/pages/entry_lists.h"

#include <algorithm>

#include "core/text/ascii.h"
#include "core/text/cp932.h"

namespace pelimo {
namespace {

bool IsBlankText(const std::string& text) {
  // An empty text counts as blank too, since all_of holds when there are no characters.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace

bool EntryList::Add(Prompts& prompts) {
  const bool added = kind_ == Kind::kAddress ? AddAddress(prompts) : AddSpamWord(prompts);
  if (added) field.clear();
  return added;
}

bool EntryList::AddAddress(Prompts& prompts) {
  if (field.find('@') == std::string::npos || field.find('.') == std::string::npos) return false;
  const bool listed = std::any_of(entries.begin(), entries.end(), [this](const std::string& e) {
    return EqualsIgnoringAsciiCase(e, field);
  });
  if (listed || !Storable(prompts)) return false;
  entries.push_back(field);
  return true;
}

bool EntryList::AddSpamWord(Prompts& prompts) {
  // Unlike addresses, spam words compare with letter case kept: "Sale" and "sale" are two entries.
  if (std::find(entries.begin(), entries.end(), field) != entries.end()) {
    prompts.Show(MessageKind::kInformation, kEntryAlreadyListed);
    return false;
  }
  if (IsBlankText(field) && !prompts.AskYesNo(kBlankSpamWordQuestion)) return false;
  if (!Storable(prompts)) return false;
  entries.push_back(field);
  return true;
}

// Every list file is CP932; a character without a form there would come back as "?", and a
// spam word of "?" would catch mail it was never meant for.
bool EntryList::Storable(Prompts& prompts) const {
  if (HasCp932Form(field)) return true;
  prompts.Show(MessageKind::kError,
               "「" + fieldLabel_ +
                   "」に Shift_JIS で表せない文字が含まれているため、保存できません。\r"
                   "その文字を取り除くか、別の文字に置き換えてください。");
  return false;
}

void EntryList::DeleteSelected() {
  // A selection past the end deletes nothing; the selection is cleared in either case.
  if (selected && *selected < entries.size()) {
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*selected));
  }
  selected.reset();
  field.clear();
}

void EntryList::Click(std::size_t index) {
  // An index past the end changes neither the selection nor the field.
  if (index >= entries.size()) return;
  selected = index;
  field = entries[index];
}

}  // namespace pelimo
