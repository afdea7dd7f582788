/*
 * Gives the RTF units byte and word access to a window that is refilled as it is read. Peek is the
 * base of the rest: it refills until the wanted byte is there, and a refill may change ReadPos and
 * WindowEnd, so positions are kept as offsets from the read position and not as pointers.
 */
#include "formats/rtf/RtfInput.h"

#include <algorithm>

bool IsRtfLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int TRtfInput::Peek(size_t k) {
  while (Available() <= k) {
    if (m_context.AtEnd) return -1;
    const size_t before = Available();
    RefillInputWindow(m_context);
    if (Available() <= before) return -1;  // the buffer is full of one unbroken item
  }
  return m_context.ReadPos[k];
}

uint64_t TRtfInput::BytesLeft() const {
  if (m_context.AtEnd || m_context.File == nullptr) return Available();
  // Bytes consumed before the buffer plus the position in it: 4096 and 100 make 4196, which leaves
  // 804 of a 5000 byte file.
  const int64_t read = m_context.ConsumedBefore + (m_context.ReadPos - m_context.InputBuffer.data());
  return static_cast<uint64_t>(std::max<int64_t>(m_context.FileSize - read, static_cast<int64_t>(Available())));
}

int TRtfInput::PeekInGroup() {
  const int c = Peek(0);
  if (c == '}') {
    Advance(1);
    return -1;
  }
  return c;
}

void TRtfInput::KeepFilled() {
  if (Available() < kInputRefillMargin) RefillInputWindow(m_context);
}

int TRtfInput::ScanWordAt(size_t offset, TRtfToken& token) {
  Peek(offset + kInputRefillMargin);
  // The scan fails while the word may go on past the window. More bytes are then fetched, until it
  // succeeds or the window no longer grows and the word is taken as it stands.
  while (!ScanRtfControlWord(m_context.ReadPos + offset, m_context.WindowEnd, token)) {
    const size_t have = Available();
    if (Peek(offset + static_cast<size_t>(token.length) + kInputRefillMargin) < 0 && Available() == have) break;
  }
  return LookupRtfKeyword(token);
}

int TRtfInput::ReadControlWord(TRtfToken& token) {
  const int keyword = ScanWordAt(1, token);
  Advance(1 + static_cast<size_t>(token.length));
  return keyword;
}

// Works with offsets alone and consumes nothing, so the caller can still skip the group from its
// "{". For "{\*\fldinst" the second backslash is at 3 and the word has 7 letters, so openingLength
// is 3 + 1 + 7 = 11 when no delimiter is counted.
TRtfGroupWord TRtfInput::GroupWord() {
  TRtfGroupWord word;
  // Writers break lines anywhere, also between "{" and the word that makes it a destination.
  const auto skipLineEnds = [this](size_t at) {
    while (Peek(at) == '\r' || Peek(at) == '\n') ++at;
    return at;
  };
  size_t at = skipLineEnds(1);
  if (Peek(at) == '\\' && Peek(at + 1) == '*') {
    word.ignorable = true;
    at = skipLineEnds(at + 2);
  } else if (Peek(at) == '*' && Peek(at + 1) == '\\' && IsRtfLetter(Peek(at + 2))) {
    // "{*\word" without its backslash: other writers mean an ignorable group, whose data must
    // not become text.
    word.ignorable = true;
    ++at;
  }
  if (Peek(at) != '\\' || !IsRtfLetter(Peek(at + 1))) return word;
  TRtfToken token;
  word.keyword = ScanWordAt(at + 1, token);
  word.openingLength = at + 1 + static_cast<size_t>(token.length);
  return word;
}

void TRtfInput::SkipGroup() {
  int depth = 0;
  while (true) {
    const int c = Peek(0);
    if (c < 0) return;
    if (c == '\\' && Peek(1) == 'b' && Peek(2) == 'i' && Peek(3) == 'n') {
      // Binary data may hold braces: "\binN" and its N bytes go together.
      TRtfToken token;
      // The test above also matches longer words that begin with "bin"; those are read past
      // without skipping data.
      if (ReadControlWord(token) == kwBin && token.paramValue > 0) SkipBytes(static_cast<size_t>(token.paramValue));
    } else if (c == '\\') {
      Advance(2);
    } else {
      Advance(1);
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) return;
    }
    KeepFilled();
  }
}

void TRtfInput::SkipBytes(size_t n) {
  while (n > 0 && Peek(0) >= 0) {
    const size_t step = std::min(n, Available());
    Advance(step);
    n -= step;
  }
}

std::string TRtfInput::ReadHexEscapes() {
  std::string bytes;
  while (Peek(0) == '\\' && Peek(1) == '\'') {
    // Brings all four bytes of an escape into the window, so that one cut by its edge is not
    // decoded as if it had a single digit.
    Peek(3);
    const size_t taken = DecodeRtfHexEscapes(m_context.ReadPos, Available(), bytes);
    if (taken == 0) break;
    Advance(taken);
    if (taken % 4 != 0) break;  // an escape with one digit ends the run
  }
  return bytes;
}
