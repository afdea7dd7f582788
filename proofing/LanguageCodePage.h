#pragma once
// The 8-bit text of one language as the spell checkers hold words: its ANSI code page, the case
// of each byte by the language's rules, and the case-blind order that word lists are sorted in.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Collation.h"

class TLanguageCodePage {
 public:
  // The shared instance of a language id (built on first use; lives to the end of the program).
  static const TLanguageCodePage& ForLanguage(int languageId);
  explicit TLanguageCodePage(int languageId);

  int LanguageId() const { return m_languageId; }
  int CodePage() const { return m_codePage; }

  uint8_t Upper(uint8_t byte) const { return m_upper[byte]; }
  uint8_t Lower(uint8_t byte) const { return m_lower[byte]; }
  bool IsUpper(uint8_t byte) const { return m_lower[byte] != byte; }
  bool IsLower(uint8_t byte) const { return m_upper[byte] != byte; }
  // The byte in its other case; the byte itself when it has none.
  uint8_t OtherCase(uint8_t byte) const { return IsUpper(byte) ? Lower(byte) : Upper(byte); }

  std::string ToLower(std::string_view text) const;
  std::string ToUpper(std::string_view text) const;
  std::u16string Decode(std::string_view text) const;
  // Characters the code page cannot hold become '?'.
  std::string Encode(std::u16string_view text) const;

  // The bytes from the space on that words of the language are made of: letters of the code
  // page, digits, the apostrophe, '-', '.' and '_' (German also "ß").
  const std::string& WordCharacters() const { return m_wordCharacters; }

  // -1, 0 or 1 in the language's order, ignoring case only ("Straße" and "strasse" differ).
  int CompareIgnoringCase(std::string_view a, std::string_view b) const;

 private:
  int m_languageId;
  int m_codePage;
  bool m_doubleByte;
  std::array<uint8_t, 256> m_upper{};
  std::array<uint8_t, 256> m_lower{};
  std::array<char16_t, 256> m_units{};
  std::unique_ptr<platform::TLanguageCollator> m_collator;
  std::string m_wordCharacters;
};
