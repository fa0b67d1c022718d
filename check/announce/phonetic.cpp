/*
 * Rewrites the program's phrase shorthand into the engine's phonetic notation by plain string
 * replacement, and maps the engine's result codes, and our own negative ones, to Japanese
 * messages.
 */
#include "check/announce/phonetic.h"

#include <utility>

namespace pelimo {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  // The search resumes after each match, so inserted text is never searched again and replacements
  // cannot cascade.
  for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(text, at, hit - at);
    out.append(to);
  }
  out.append(text, at, std::string::npos);
  text = std::move(out);
}

}  // namespace

// Example: "^あ #5" becomes "'あ #5", then "'あ/#5", then "'あ/NUM VAL=5".
std::string ToPhonetic(std::string_view phrase) {
  std::string text(phrase);
  // The order matters: the particle rules look at the blank before it becomes a slash.
  ReplaceAll(text, "は、", "わ、");
  ReplaceAll(text, "は ", "わ ");
  ReplaceAll(text, "^", "'");
  ReplaceAll(text, " ", "/");
  ReplaceAll(text, "#", "NUM VAL=");
  return text;
}

// Any code not listed, including success, yields an empty string.
std::string SpeechErrorText(int code) {
  switch (code) {
    case kSpeechLibraryMissing:
      return "音声合成DLL(AquesTalkDa.dll)がインストールされていません。";
    case kSpeechLibraryInvalid:
      return kSpeechLibraryInvalidText;
    case 100: return "その他のエラーです。";
    case 101: return "メモリ不足のエラーです。";
    case 102: return "音声記号列に未定義の読み記号が指定してあります。";
    case 103: return "韻律データの時間長がマイナスなっています。";
    case 104: return "内部エラー(未定義の区切りコード検出）です。";
    case 105: return "音声記号列に未定義の読み記号が指定されました。";
    case 106: return "音声記号列のタグの指定が正しくありません。";
    case 107: return "タグの長さが制限を越えています（または[>]がみつからない）。";
    case 108: return "タグ内の値の指定が正しくありません。";
    case 111: return "発声すべきデータがありません。";
    case 200: return "音声記号列が長すぎます。";
    case 201: return "１つのフレーズ中の読み記号が多すぎます。";
    // Codes 202 and 204 share one message.
    case 202:
    case 204:
      return "音声記号列が長いです（内部バッファオーバー1）。";
    case 203: return "ヒープメモリ不足です。";
    default:
      return {};
  }
}

}  // namespace pelimo
