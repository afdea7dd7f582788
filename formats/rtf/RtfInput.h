#pragma once
// The RTF reader's view of a loader context's input window: look-ahead that refills the window
// and never reads past the source's end, control words, group openings and skipped groups.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

bool IsRtfLetter(int c);

// The word that opens a group: "{\word" or "{\*\word", line ends allowed after "{" and "\*";
// "{*\word" counts as ignorable too.
struct TRtfGroupWord {
  int keyword = kNoRtfKeyword;
  bool ignorable = false;    // the group began with "{\*"
  size_t openingLength = 0;  // the bytes up to the word's end, when there is a word
};

class TRtfInput {
 public:
  explicit TRtfInput(TDocLoadContext& context) : m_context(context) {}

  size_t Available() const { return static_cast<size_t>(m_context.WindowEnd - m_context.ReadPos); }
  // The bytes from the read position to the source's end, also those not read into the window.
  uint64_t BytesLeft() const;
  // The byte k ahead of the read position, or -1 past the source's end.
  int Peek(size_t k);
  void Advance(size_t n) { m_context.ReadPos += std::min(n, Available()); }
  // The next byte of the current group, or -1 at its closing "}" (consumed) or the source's end.
  int PeekInGroup();
  // Refills when few bytes remain, so that a scan over the window sees whole items.
  void KeepFilled();

  // The control word after the backslash at the read position, read past.
  int ReadControlWord(TRtfToken& token);
  // The word of the group at the read position, which is not read past.
  TRtfGroupWord GroupWord();
  // Skips from "{" to the matching "}" without recursion; a backslash takes the next byte with
  // it, so escaped braces do not count, and "\binN" takes its N bytes of binary data.
  void SkipGroup();
  // Skips n bytes, or up to the source's end.
  void SkipBytes(size_t n);
  // The bytes of consecutive "\'hh" escapes, also across window boundaries; empty when the
  // first escape has no hex digit.
  std::string ReadHexEscapes();

  // The unread bytes of the window, for scans that run over it directly.
  const uint8_t* ReadPos() const { return m_context.ReadPos; }
  const uint8_t* WindowEnd() const { return m_context.WindowEnd; }
  bool AtEnd() const { return m_context.AtEnd; }

 private:
  // Scans the control word whose first letter is offset bytes ahead.
  int ScanWordAt(size_t offset, TRtfToken& token);

  TDocLoadContext& m_context;
};
