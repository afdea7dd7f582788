#pragma once
// The state and rules of the "Smart Space Management" dialog: the punctuation that takes a space
// before or after it, as editable lists, and the spacing bits of the language's Flags2.

#include <cstdint>
#include <string>

#include "proofing/AutocorrectOptions.h"

// Bits of Flags2 that the dialog shows.
constexpr uint8_t kFlags2DoubleSpaces = 0x02;
constexpr uint8_t kFlags2NonBreakingSpaces = 0x04;
constexpr uint8_t kFlags2ThinSpaceBeforePunctuation = 0x20;  // ; ! ?
constexpr uint8_t kFlags2ThinSpaceInGuillemets = 0x40;
constexpr uint8_t kFlags2ThinSpaceBeforeColon = 0x80;

class TAutocorrectRulesModel {
 public:
  explicit TAutocorrectRulesModel(TAutocorrectLangOptions& options);

  // The edits' texts: the candidates that take a space, separated by spaces.
  std::u16string spaceBefore;
  std::u16string spaceAfter;
  uint8_t flags2 = 0;

  // The thin-space boxes are for French only; they follow the non-breaking box.
  bool ThinSpacesShown() const;
  bool ThinSpacesEnabled() const { return (flags2 & kFlags2NonBreakingSpaces) != 0; }
  // The character map's choice: appended with a separating space unless the edit has it.
  static void AppendCharacter(std::u16string& edit, char16_t c);
  // OK: each set holds the candidates its edit lacks; the other Flags2 bits stay.
  void Apply();

 private:
  TAutocorrectLangOptions& m_options;
};
