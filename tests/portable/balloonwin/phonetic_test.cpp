/*
 * Table tests for two announcement helpers: ToPhonetic rewrites a phrase's shorthand into the
 * speech engine's notation, and SpeechErrorText maps the engine's error codes and the program's
 * own codes to Japanese messages. Each row is checked in a loop that prints the input when it
 * fails.
 */
#include <gtest/gtest.h>

#include "check/announce/phonetic.h"

namespace pelimo {
namespace {

TEST(ToPhonetic, ShorthandBecomesTheEnginesNotation) {
  const struct {
    const char* phrase;
    const char* phonetic;
  } cases[] = {
      {"めーるが とど^いて いま^す。", "めーるが/とど'いて/いま'す。"},
      {"めーるは ありま^せん。", "めーるわ/ありま'せん。"},
      {"きょうは、あめ。あすは、はれ。 それは すてき", "きょうわ、あめ。あすわ、はれ。/それわ/すてき"},
      {"はな は ははは", "はな/わ/ははは"},
      {"はこ　はい", "はこ　はい"},  // U+3000 is kept and is no phrase break
      {"じかん #12 です", "じかん/NUM VAL=12/です"},
      {"^^  ", "''//"},
      {"", ""},
  };
  // Going by the rows, each ^ becomes ', each ASCII space becomes / (two spaces give two), a は
  // right before an ASCII space or 、 reads わ, and #12 becomes NUM VAL=12.
  for (const auto& c : cases) EXPECT_EQ(ToPhonetic(c.phrase), c.phonetic) << c.phrase;
}

TEST(SpeechErrorText, EngineCodesAndOurOwn) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, ""},
      {100, "その他のエラーです。"},
      {102, "音声記号列に未定義の読み記号が指定してあります。"},
      {105, "音声記号列に未定義の読み記号が指定されました。"},
      {107, "タグの長さが制限を越えています（または[>]がみつからない）。"},
      {109, ""},
      {111, "発声すべきデータがありません。"},
      {201, "１つのフレーズ中の読み記号が多すぎます。"},
      {202, "音声記号列が長いです（内部バッファオーバー1）。"},
      {204, "音声記号列が長いです（内部バッファオーバー1）。"},
      {203, "ヒープメモリ不足です。"},
      {205, ""},
      {kSpeechLibraryMissing, "音声合成DLL(AquesTalkDa.dll)がインストールされていません。"},
      {kSpeechLibraryInvalid, "音声合成DLLが不正です"},
  };
  // Codes 109 and 205 give empty text just as 0 does, and 202 and 204 share one message.
  for (const auto& c : cases) EXPECT_EQ(SpeechErrorText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace pelimo
