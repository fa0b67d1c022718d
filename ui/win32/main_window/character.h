// The character picture's change from the menu ("キャラクター変更"): the question it asks.
// The change itself is TFormMain::ChangeCharacter (character.cpp).
#pragma once

namespace pelimo {

inline constexpr const char* kCharacterQuestion = "キャラクターが、正しく表示されていますか？";

}  // namespace pelimo
