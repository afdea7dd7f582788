#pragma once
// The font table of an RTF document ("\fonttbl"): each entry's number, character set and name.
// A name is decoded in the code page of its entry's character set, so names in Greek or Cyrillic
// fonts come out right, and "\u" words inside a name add their characters.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FontManager.h"

class TRtfInput;
class TRtfTextRuns;

struct TRtfFontTableEntry {
  int32_t number = 0;
  // Without "\fcharset" the default set, whose text takes the document's code page.
  int32_t charset = kDefaultCharset;
  std::u16string name;
};

// Reads from just after "{\fonttbl" to the table's closing "}", which is consumed. Entries
// without a name are dropped. The text runs' ANSI code page is the same afterwards.
std::vector<TRtfFontTableEntry> ReadRtfFontTable(TRtfInput& input, TRtfTextRuns& text);
