// Passwords in the settings file. The stored form is "<" + Base64 + ">" of the password's
// CP932 bytes run through a running-key XOR:
//
//   K = start;  for each byte p:  c = p ^ (K >> 8);  K = (K + c) * M + A  (mod 65536)
//
// Unscrambling runs the same register over the stored bytes (the feedback always uses c).
// The form has no length field, so a password of any length fits.
#pragma once

#include <string>
#include <string_view>

namespace pelimo {

// Empty stays empty (never "<>").
std::string ScramblePassword(std::string_view password);

// The stored form back to the password. Base64 decoding stops at "=" or at the first byte
// outside the alphabet. A value not enclosed in "<" ">" is returned unchanged: older files
// hold their passwords as plain text.
std::string UnscramblePassword(std::string_view stored);

// The one-byte XOR of the oldest password form; its own inverse. Works on bytes.
std::string Encode(std::string_view bytes);

// The one-byte XOR of the oldest, wholly scrambled settings files; its own inverse.
std::string XorWholeSettingsFile(std::string_view bytes);

// The running-key scrambler on raw bytes, and standard Base64 (exposed for tests).
std::string ScrambleBytes(std::string_view plain);
std::string UnscrambleBytes(std::string_view scrambled);
std::string Base64Encode(std::string_view bytes);
std::string Base64DecodePrefix(std::string_view text);

}  // namespace pelimo
