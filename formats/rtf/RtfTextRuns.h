#pragma once
// The RTF reader's text: runs of plain text and escaped bytes decoded in the code page in
// effect, "\uN" with its fallback, and the words that stand for characters. Text goes into the
// document, or into the destination text being read.

#include <cstdint>
#include <string>

#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfInput.h"

class TRtfCharacterWords;

class TRtfTextRuns {
 public:
  // The character set in effect comes from the character words.
  TRtfTextRuns(TDocLoadContext& context, TRtfInput& input, const TRtfCharacterWords& characters);

  struct TModes {
    bool discarding = false;          // text is read and dropped (deleted text)
    bool inFieldInstruction = false;  // breaks add nothing
  };
  const TModes& Modes() const { return m_modes; }
  void SetModes(const TModes& modes) { m_modes = modes; }
  bool Discarding() const { return m_modes.discarding; }
  void SetDiscarding(bool on) { m_modes.discarding = on; }
  bool InFieldInstruction() const { return m_modes.inFieldInstruction; }
  void SetInFieldInstruction(bool on) { m_modes.inFieldInstruction = on; }
  // The document's code page ("\ansicpg", Mac Roman after "\mac"): destination text and text
  // in fonts of the default character set read in it.
  int AnsiCodePage() const { return m_ansiCodePage; }
  void SetAnsiCodePage(int codePage) { m_ansiCodePage = codePage; }
  // The characters of a "\uN" fallback.
  int32_t SkipCount() const { return m_skipCount; }
  void SetSkipCount(int32_t count) { m_skipCount = count; }
  // While set, text goes into this string in the ANSI code page rather than into the document.
  std::u16string* DestinationText() const { return m_destinationText; }
  void SetDestinationText(std::u16string* text) { m_destinationText = text; }

  // Reads the plain text at the read position up to the next delimiter.
  void ReadTextRun();
  // Escaped bytes are converted as one string (so multi-byte characters stay together); the
  // characters that stand for specials become specials and control characters are dropped.
  void AppendDecodedBytes(std::string& bytes);
  // A character through the special-character table: a special, nothing below 32, else text.
  void AppendMapped(char16_t c);
  void AppendSpecial(int32_t code);
  // "\uN" and its fallback: up to the skip count of characters (an escape counts one) are
  // passed over; control words, control characters and nested groups are passed uncounted;
  // "}" ends the fallback and stays.
  void HandleUnicode(int32_t value);
  // Handles a word that adds a character or break; false for other words.
  bool HandleWord(int keyword);

 private:
  char16_t SymbolAdjusted(char16_t c) const;
  int CurrentCodePage() const;
  bool HandleDestinationTextWord(int keyword);

  TDocLoadContext& m_context;
  TRtfInput& m_input;
  const TRtfCharacterWords& m_characters;
  TModes m_modes;
  int m_ansiCodePage;
  int32_t m_skipCount = 1;
  std::u16string* m_destinationText = nullptr;
};
