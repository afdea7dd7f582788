#pragma once
// Typing one character into the window's document (TDocForm::TypeChar, in CharTyping.cpp) and
// entering a character by its code (TDocForm::EnterCharCode): Alt with keypad digits, input-
// method results, Alt+X. A character is a Unicode code point: one beyond U+FFFF goes in as its
// surrogate pair in one operation, and no code entry ever makes a lone surrogate.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A code entered as text: an optional leading "X" (hexadecimal), then "0" or "00", then digits.
enum class TCodeMode : uint8_t {
  Oem = 0,      // no leading zero: the keyboard's OEM code page (437)
  Ansi = 1,     // one leading zero: the keyboard layout's ANSI code page
  Unicode = 2,  // two leading zeros, or a value from 256 up
};
struct TCharCode {
  TCodeMode mode = TCodeMode::Oem;
  uint32_t value = 0;
  std::string text;  // the code as the no-font message names it (without "X" and zeros)
};
// The code the text asks for; none for an empty text, unreadable digits, a value out of its
// mode's range, below 32 outside mode Oem, a surrogate or U+FFFE and U+FFFF.
std::optional<TCharCode> ParseCharCode(std::string_view text);
// The character of an accepted code; ansiCodePage is the keyboard layout's. Zero when the code
// page has no character for the byte.
char32_t CharOfCode(const TCharCode& code, int ansiCodePage);

// The code point at i (a surrogate pair taken whole), i moved past it; a lone surrogate stands
// for itself.
char32_t NextCodePoint(std::u16string_view text, size_t& i);

// The sound event of a typed character by its sound key (the virtual key, or the character);
// 0 for none.
int32_t TypingSoundEvent(int32_t soundKey);

// Sound events of typing.
constexpr int32_t kSoundDefaultKey = 12000;
constexpr int32_t kSoundSpace = 12300;
constexpr int32_t kSoundBreak = 12400;
constexpr int32_t kSoundCapsLock = 12420;
constexpr int32_t kSoundNumLock = 12430;
constexpr int32_t kSoundOvertype = 12460;
constexpr int32_t kSoundCapsNumLockWarning = 12470;
constexpr int32_t kSoundEndOfLine = 12500;
constexpr int32_t kSoundAutoCorrect = 2200;
constexpr int32_t kSoundMisspelled = 2180;

constexpr char kNoFontForCode[] = "No font on your system has a character with code %s.";
