/*
 * Writes a document, or the shapes selected in it, as RTF. Write picks the output modes and calls
 * WriteFrame, which writes the font, colour, style and list tables, the information and settings,
 * and then the body through TRtfBodyWriter. The tables come first because they also fill the font
 * numbers and style data that later words look up. The token writers share the buffer's
 * delimiterPending, which says whether a space must part the last control word from plain text.
 * Formatting goes out as differences from charState and lastParFormat, which track what a reader
 * has in effect.
 */
#include "formats/rtf/RtfWriter.h"

#include <cassert>
#include <tuple>
#include <cstdio>
#include <exception>

#include "base/Colors.h"
#include "base/DateTime.h"
#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "formats/FormatTable.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfPictureWriter.h"
#include "formats/rtf/RtfWriterBody.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

// Parallel to kSlotCodePages: one slot index picks a character set here and its code page there,
// so slot 2 pairs 204 with 1251. Slot 0 is the one WriteFontTable gives to symbol fonts.
const std::array<int32_t, kCharsetSlotCount> kSlotCharsets = {2, 238, 204, 0, 161, 162, 177, 178, 186};
const std::array<int32_t, kCharsetSlotCount> kSlotCodePages = {0, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257};

// One counter serves all writers, so a change made by an outer scope also holds for a writer
// started inside it.
int32_t& BinaryPictures() {
  static int32_t counter = 0;
  return counter;
}

TBinaryPicturesChange::TBinaryPicturesChange(int32_t delta) : m_delta(delta) { BinaryPictures() += m_delta; }
// Takes back exactly what the constructor added, also when an exception leaves the scope.
TBinaryPicturesChange::~TBinaryPicturesChange() { BinaryPictures() -= m_delta; }

namespace {

constexpr std::string_view kGenerator = "Corvanta Word Zozavadiz 4.4.0.0";
constexpr int32_t kAutoSpacing = -20;
constexpr int32_t kListIdBase = 65535;
constexpr int32_t kDefaultHyphenationZone = 360;

// Decides which colours can go out as "\highlight"; WriteRtfCharProp writes the others as a
// character background.
bool IsStandardHighlight(uint32_t colour) {
  if (colour == kColorAuto) return true;
  for (int i = 1; i < kStandardColorCount; ++i)
    if (StandardColor(i) == colour) return true;
  return false;
}

TRtfKeyword UnderlineWord(int32_t value) {
  switch (value) {
    case 0: return kwUlnone;
    case 1: return kwUl;
    case 2: return kwUlw;
    case 3: return kwUldb;
    case 4: return kwUld;
    case 6: return kwUlth;
    case 7: return kwUldash;
    case 9: return kwUldashd;
    case 10: return kwUldashdd;
    case 11: return kwUlwave;
    case 20: return kwUlthd;
    case 23: return kwUlthdash;
    case 25: return kwUlthdashd;
    case 26: return kwUlthdashdd;
    case 27: return kwUlhwave;
    case 39: return kwUlldash;
    case 43: return kwUluldbwave;
    default: return kwUlthldash;
  }
}

// A style without a case of its own becomes a single line, so the border is still written.
TRtfKeyword BorderStyleWord(int32_t style) {
  switch (style) {
    case 2: return kwBrdrth;
    case 3: return kwBrdrdb;
    case 5: return kwBrdrhair;
    case 6: return kwBrdrdot;
    case 7: return kwBrdrdash;
    case 8: return kwBrdrdashd;
    case 9: return kwBrdrdashdd;
    case 10: return kwBrdrtriple;
    case 11: return kwBrdrtnthsg;
    case 12: return kwBrdrthtnsg;
    case 13: return kwBrdrtnthtnsg;
    case 14: return kwBrdrtnthmg;
    case 15: return kwBrdrthtnmg;
    case 16: return kwBrdrtnthtnmg;
    case 17: return kwBrdrtnthlg;
    case 18: return kwBrdrthtnlg;
    case 19: return kwBrdrtnthtnlg;
    case 20: return kwBrdrwavy;
    case 21: return kwBrdrwavydb;
    case 22: return kwBrdrdashsm;
    case 23: return kwBrdrdashdotstr;
    case 24: return kwBrdremboss;
    case 25: return kwBrdrengrave;
    case 26: return kwBrdroutset;
    case 27: return kwBrdrinset;
    case kBorderStyleNone: return kwBrdrnone;
    default: return kwBrdrs;
  }
}


// A side that is unset counts as absent, just like one with the none style; WriteRtfParDiff then
// writes no word for it.
bool IsBorderPresent(const TBorder& border) {
  return border.style != kBorderStyleNone && border.style != kUnsetProp;
}

}  // namespace

// Gives the part that footnote and endnote words share: "nruc" makes "ftnnruc" or "aftnnruc". The
// result is empty for a format without a word, and callers must test for that before
// FindRtfKeyword, which needs a word of the table.
std::string_view NoteNumberingSuffix(uint8_t format) {
  switch (format) {
    case 0: return "nar";
    case 1: return "nruc";
    case 2: return "nrlc";
    case 3: return "nauc";
    case 4: return "nalc";
    case 9: return "nchi";
    default: return {};
  }
}

// Both tracked states start at the defaults, so formatting equal to them is not written until
// something else has been in effect.
TRtfWriter::TRtfWriter(TDocWriteContext& context) : m_context(context) {
  GetDefaultCharProps(charState);
  lastParFormat = DefaultParFormat();
}

TOutputBuffer& TRtfWriter::Output() { return m_context.output; }

// Needs WriteFontTable to have run, as that fills fontNumbers. A font missing there gets number 0,
// and a slot outside the range is moved to the nearest valid one.
int32_t TRtfWriter::FontNumber(THandle font, int32_t slot) const {
  const auto it = fontNumbers.find(font);
  if (it == fontNumbers.end()) return 0;
  return it->second.at(static_cast<size_t>(std::clamp(slot, 0, kCharsetSlotCount - 1)));
}

// ---- Token writers.

void TRtfWriter::WriteRtfText(std::string_view text) {
  Output().WriteOutBytes(text.data(), text.size());
  // Braces and escapes end a control word by themselves, so no space is owed after them. A caller
  // passing text that starts with a letter must bring its own space.
  Output().delimiterPending = false;
}

void TRtfWriter::WriteRtfWords(std::string_view words) {
  Output().WriteOutBytes(words.data(), words.size());
  // The output now ends in a control word or its number. Without the space that WritePlainText
  // adds on this flag, "\b" followed by the text "old" would read as the word "\bold".
  Output().delimiterPending = true;
}

void TRtfWriter::WriteRtfKeyword(std::string_view word) {
  Output().WriteOutByte('\\');
  Output().WriteOutBytes(word.data(), word.size());
  Output().delimiterPending = true;
}

void TRtfWriter::WriteRtfKeyword(TRtfKeyword keyword) { WriteRtfKeyword(RtfKeywordName(keyword)); }

void TRtfWriter::WriteRtfGroupKeyword(TRtfKeyword keyword) {
  Output().WriteOutByte('{');
  WriteRtfKeyword(keyword);
}

void TRtfWriter::WriteRtfDestination(TRtfKeyword keyword) {
  WriteRtfText("{\\*");
  WriteRtfKeyword(keyword);
}

// On is the bare word and off is the word with a zero, as in "\b" and "\b0".
void TRtfWriter::WriteRtfFlag(TRtfKeyword keyword, bool on) {
  WriteRtfKeyword(keyword);
  if (!on) WriteRtfWords("0");
}

void TRtfWriter::WriteRtfValue(TRtfKeyword keyword, int64_t n) { WriteRtfValue(RtfKeywordName(keyword), n); }

void TRtfWriter::WriteRtfValue(std::string_view word, int64_t n) {
  WriteRtfKeyword(word);
  // Digits by hand: numbers never follow the locale.
  char digits[24];
  int length = 0;
  // Negating as unsigned also gives the right magnitude for the lowest 64-bit value, which has no
  // positive counterpart. The digits are collected last first with the sign at the end, so -360 is
  // held as "063-" until it is reversed.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    digits[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (n < 0) digits[length++] = '-';
  std::string text(digits, static_cast<size_t>(length));
  WriteRtfWords(std::string(text.rbegin(), text.rend()));
}

void TRtfWriter::WriteRtfGroupValue(TRtfKeyword keyword, int64_t n) {
  Output().WriteOutByte('{');
  WriteRtfValue(keyword, n);
  WriteRtfText("}");
}

void TRtfWriter::WriteRtfUnicode(char16_t c) { WriteRtfValue(kwU, static_cast<int16_t>(c)); }

void TRtfWriter::WriteRtfHexByte(uint8_t b) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char text[4] = {'\\', '\'', kHex[b >> 4], kHex[b & 15]};
  WriteRtfText(std::string_view(text, 4));
}

void TRtfWriter::WritePlainChar(char c) { WritePlainText(std::string_view(&c, 1)); }

void TRtfWriter::WritePlainText(std::string_view text) {
  if (Output().delimiterPending) Output().WriteOutByte(' ');
  WriteRtfText(text);
}

void TRtfWriter::WriteTextByte(uint8_t b) {
  if (!compact) {
    WriteRtfHexByte(b);
    return;
  }
  if (Output().delimiterPending) Output().WriteOutByte(' ');
  Output().WriteOutByte(b);
}

void TRtfWriter::WriteRtfString(std::u16string_view s, bool wide) {
  for (const char16_t c : s) {
    if (c >= 128 && (wide || c > 255)) {
      WriteRtfUnicode(c);
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      const char escaped[2] = {'\\', static_cast<char>(c)};
      WriteRtfText(std::string_view(escaped, 2));
    } else if (c == u'\t') {
      if (inListTable)
        WriteRtfHexByte(9);
      else
        WriteRtfText("\\tab ");
    } else if (c < 32) {
      WriteRtfHexByte(static_cast<uint8_t>(c));
    } else if (c >= 128) {
      WriteTextByte(static_cast<uint8_t>(c));
    } else {
      WritePlainChar(static_cast<char>(c));
    }
  }
}

void TRtfWriter::WriteRtfInfoText(TRtfKeyword keyword, std::u16string_view s, bool wide) {
  if (s.empty()) return;
  bool beyondAscii = false;
  for (const char16_t c : s) beyondAscii = beyondAscii || c > 127;
  if (wide && beyondAscii) {
    WriteRtfGroupKeyword(kwUpr);
    WriteRtfGroupKeyword(keyword);
    WriteRtfText(" ");
    const std::string bytes = platform::EncodeCodePage(s, 1252).bytes;
    std::u16string narrow;
    for (const char b : bytes) narrow.push_back(static_cast<uint8_t>(b));
    WriteRtfString(narrow, false);
    WriteRtfText("}");
    WriteRtfDestination(kwUd);
    WriteRtfGroupKeyword(keyword);
    WriteRtfText(" ");
    WriteRtfString(s, true);
    WriteRtfText("}}}");
    return;
  }
  WriteRtfGroupKeyword(keyword);
  WriteRtfText(" ");
  WriteRtfString(s, false);
  WriteRtfText("}");
}

void TRtfWriter::WriteRtfDestText(TRtfKeyword keyword, std::u16string_view s, bool wide) {
  if (s.empty()) return;
  WriteRtfDestination(keyword);
  WriteRtfText(" ");
  WriteRtfString(s, wide);
  WriteRtfText("}");
}

// A backslash before a carriage return is RTF's short form of "\par", used to save space in
// compact output.
void TRtfWriter::WriteParagraphMark() {
  if (compact)
    WriteRtfText("\\\r");
  else
    WriteRtfKeyword(kwPar);
}

void TRtfWriter::WriteRtfCharProp(int n, int32_t value) {
  // Unset is no value RTF can hold, and nothing out of range is written.
  if (value == kUnsetProp) return;
  value = CharPropInRange(n, value);
  switch (n) {
    case cpFont:
      // A font has one number per character set, so the same font handle can give different "\f"
      // numbers as charsetSlot changes.
      WriteRtfValue(kwF, FontNumber(static_cast<THandle>(value), charsetSlot));
      break;
    case cpSize: WriteRtfValue(kwFs, value); break;
    case cpBold: WriteRtfFlag(kwB, value != 0); break;
    case cpItalic: WriteRtfFlag(kwI, value != 0); break;
    case cpStrike: WriteRtfFlag(kwStrike, value != 0); break;
    case cpSmallCaps:
    case cpAllCaps:
      WriteRtfFlag(n == cpAllCaps ? kwCaps : kwScaps, value != 0);
      // Noted only for the body: WriteParStartCharState then resets with "\plain" before capitals
      // are turned on again at a paragraph start.
      if (value == 0 && !inStyleSheet) capsOffWritten = true;
      break;
    case cpShadow: WriteRtfFlag(kwShad, value != 0); break;
    case cpOutline: WriteRtfFlag(kwOutl, value != 0); break;
    case cpEmboss: WriteRtfFlag(kwEmbo, value != 0); break;
    case cpEngrave: WriteRtfFlag(kwImpr, value != 0); break;
    case cpDoubleStrike: WriteRtfValue(kwStriked, value != 0 ? 1 : 0); break;
    case cpUnderline: WriteRtfKeyword(UnderlineWord(value)); break;
    case cpUnderlineColor: WriteRtfValue(kwUlc, m_context.ColourIndex(static_cast<uint32_t>(value))); break;
    case cpCharStyle: break;
    case cpColor: WriteRtfValue(kwCf, m_context.ColourIndex(static_cast<uint32_t>(value))); break;
    case cpHighlight: {
      const uint32_t colour = static_cast<uint32_t>(value);
      WriteRtfValue(kwChshdng, 0);
      WriteRtfValue(kwChcfpat, 0);
      if (IsStandardHighlight(colour)) {
        // Clears a character background left by earlier text, which would otherwise stay in effect
        // beside the highlight.
        WriteRtfValue(kwChcbpat, 0);
        WriteRtfValue(kwHighlight, m_context.ColourIndex(colour));
      } else {
        WriteRtfValue(kwChcbpat, m_context.ColourIndex(colour));
      }
      break;
    }
    case cpVerticalPosition:
      WriteRtfKeyword(value == 1 ? kwSuper : value == 2 ? kwSub : kwNosupersub);
      break;
    case cpScale: WriteRtfValue(kwCharscalex, value); break;
    case cpSpacing:
      // "\expnd" counts quarter points and "\expndtw" twips, so a value of 30 gives "\expnd6" and
      // "\expndtw30". The 64-bit product cannot overflow.
      WriteRtfValue(kwExpnd, int64_t{value} * 4 / 20);
      WriteRtfValue(kwExpndtw, value);
      break;
    case cpVerticalOffset:
      if (value < 0)
        WriteRtfValue(kwDn, -2 * static_cast<int64_t>(value));
      else
        WriteRtfValue(kwUp, 2 * static_cast<int64_t>(value));
      break;
    case cpKerning: WriteRtfValue(kwKerning, value); break;
    case cpLanguage: WriteRtfValue(kwLang, value); break;
    default: break;
  }
}

// charState must change together with each word written, or later differences would start from the
// wrong value. An unset property is skipped, so the earlier value stays in effect for the reader
// and in charState.
void TRtfWriter::WriteCharStateChanges(const TCharProps& props) {
  for (int n = 0; n < kCharPropCount; ++n) {
    if (props[n] == kUnsetProp || props[n] == charState[n]) continue;
    WriteRtfCharProp(n, props[n]);
    charState[n] = props[n];
  }
}

void TRtfWriter::WriteParStartCharState(const TCharProps& props) {
  const bool capsOn = props[cpAllCaps] > 0 || props[cpSmallCaps] > 0;
  if (capsOffWritten && capsOn) {
    WriteRtfKeyword(kwPlain);
    // "\plain" drops all character formatting in the reader, so charState has to go back to the
    // defaults before the new properties are compared with it.
    GetDefaultCharProps(charState);
    // The font and size after "\plain" are the reader's own; they are stated unless props do.
    for (const int n : {cpFont, cpSize})
      if (props[n] == kUnsetProp || props[n] == charState[n]) WriteRtfCharProp(n, charState[n]);
    capsOffWritten = false;
  }
  WriteCharStateChanges(props);
}

void TRtfWriter::WriteRtfBorder(TRtfKeyword keyword, const TBorder& border, bool withSpacing) {
  WriteRtfKeyword(keyword);
  WriteRtfKeyword(BorderStyleWord(border.style));
  if (border.style == kBorderStyleNone) return;
  WriteRtfValue(kwBrdrw, border.width);
  // The automatic colour needs no word: a border without "\brdrcf" already has it.
  if (border.color != kColorAuto) WriteRtfValue(kwBrdrcf, m_context.ColourIndex(border.color));
  if (withSpacing) WriteRtfValue(kwBrsp, border.spacing);
}

// "\tx" completes a stop, so the alignment and leader words must stand before it. A bar tab has
// the word "\tb" instead and takes neither. Left alignment and no leader are what RTF assumes, so
// they write nothing.
void TRtfWriter::WriteTabTable(const TParFormat& format) {
  const TTabTable& table = TabManager().Table(GetParProp(format, ppTabTable));
  for (int i = 0; i < table.Count(); ++i) {
    const TTabStop stop = UnpackTabStop(table[i]);
    if (stop.alignment == TTabAlign::Bar) {
      WriteRtfValue(kwTb, stop.position);
      continue;
    }
    if (inListTable) WriteRtfKeyword(kwJclisttab);
    switch (stop.alignment) {
      case TTabAlign::Center: WriteRtfKeyword(kwTqc); break;
      case TTabAlign::Right: WriteRtfKeyword(kwTqr); break;
      case TTabAlign::Decimal: WriteRtfKeyword(kwTqdec); break;
      case TTabAlign::ListTab: WriteRtfKeyword(kwJclisttab); break;
      default: break;
    }
    switch (stop.leader) {
      case TTabLeader::Dots: WriteRtfKeyword(kwTldot); break;
      case TTabLeader::Hyphens: WriteRtfKeyword(kwTlhyph); break;
      case TTabLeader::Underline: WriteRtfKeyword(kwTlul); break;
      default: break;
    }
    WriteRtfValue(kwTx, stop.position);
  }
}

// Writes a word for each property that is set in now and has another value in old. An unset
// property writes nothing, and some changes have no word that takes them back; WriteRtfParFormat
// therefore decides whether a difference will do or "\pard" must come first.
void TRtfWriter::WriteRtfParDiff(const TParFormat& now, const TParFormat& old) {
  auto differs = [&](int n) { return !IsParPropUnset(now, n) && GetParProp(now, n) != GetParProp(old, n); };
  auto value = [&](int n) { return GetParProp(now, n); };
  if (differs(ppFirstIndent)) WriteRtfValue(kwFi, value(ppFirstIndent));
  if (differs(ppLeftIndent)) WriteRtfValue(kwLi, value(ppLeftIndent));
  // The mode decides how the spacing number is read, so both words are written even when just one
  // of them changed.
  if (differs(ppLineSpacing) || differs(ppLineSpacingMode)) {
    WriteRtfValue(kwSl, value(ppLineSpacing));
    WriteRtfValue(kwSlmult, value(ppLineSpacingMode));
  }
  if (differs(ppRightIndent)) WriteRtfValue(kwRi, value(ppRightIndent));
  if (differs(ppAlignment)) {
    static constexpr TRtfKeyword kAlign[] = {kwQl, kwQc, kwQr, kwQj};
    WriteRtfKeyword(kAlign[std::clamp(value(ppAlignment), 0, 3)]);
  }
  if (differs(ppKeepWithNext)) WriteRtfKeyword(value(ppKeepWithNext) ? "keepn" : "keepnoff");
  if (differs(ppKeepLinesTogether)) WriteRtfKeyword(value(ppKeepLinesTogether) ? "keep" : "keepoff");
  if (differs(ppPageBreakBefore)) WriteRtfKeyword(value(ppPageBreakBefore) ? "pagebb" : "pagebboff");
  if (differs(ppWidowControl)) {
    if (inStyleSheet) {
      WriteRtfKeyword(value(ppWidowControl) ? "widctlpar" : "nowidctlpar");
    } else {
      WriteRtfKeyword(kwNowidctlpar);
      if (value(ppWidowControl)) WriteRtfKeyword(kwWidctlpar);
    }
  }
  // The property forbids hyphenation while "\hyphpar" allows it, hence the inverted value: 1 is
  // written as "\hyphpar0".
  if (differs(ppNoHyphenation)) WriteRtfFlag(kwHyphpar, value(ppNoHyphenation) == 0);
  const std::tuple<int, TRtfKeyword, TRtfKeyword> spacings[] = {{ppSpaceBefore, kwSb, kwSbauto},
                                                                 {ppSpaceAfter, kwSa, kwSaauto}};
  for (const auto& [n, word, autoWord] : spacings) {
    if (!differs(n)) continue;
    if (value(n) == kAutoSpacing) {
      // The 280 twips are for readers that do not know the automatic word, since the stored -20 is
      // only a marker. On the way back from automatic spacing the word is written with 0, or it
      // would still override the new number.
      WriteRtfValue(word, 280);
      WriteRtfValue(autoWord, 1);
    } else {
      WriteRtfValue(word, value(n));
      if (GetParProp(old, n) == kAutoSpacing) WriteRtfValue(autoWord, 0);
    }
  }
  if (differs(ppNoSpaceBetweenSameStyle)) WriteRtfFlag(kwContextualspace, value(ppNoSpaceBetweenSameStyle) != 0);
  if (differs(ppNoLineNumbers)) WriteRtfFlag(kwNoline, value(ppNoLineNumbers) != 0);
  // In the style sheet "\s" defines a style rather than applying one, and WriteStyleSheet writes
  // that number itself.
  if (differs(ppStyle) && !inStyleSheet) WriteRtfValue(kwS, value(ppStyle));
  if (differs(ppOutlineLevel)) {
    const TStyleList& styles = m_context.doc.Styles();
    const int style = GetParProp(now, ppStyle);
    // A heading style already brings its outline level, so the level is written only for
    // paragraphs with no style, an invalid one or one that is no heading.
    if (IsParPropUnset(now, ppStyle) || !styles.IsValidIndex(style) || !styles[style].IsHeading())
      WriteRtfValue(kwOutlinelevel, value(ppOutlineLevel));
  }
  if (differs(ppTabTable)) WriteTabTable(now);
  // List number 0 means that the list has no number in this output, so there is nothing for "\ls"
  // to refer to.
  if (differs(ppList) && m_context.ListNumber(static_cast<THandle>(value(ppList))) != 0)
    WriteRtfValue(kwLs, m_context.ListNumber(static_cast<THandle>(value(ppList))));
  // Out of the list its style names: readers give a paragraph its style's list unless told.
  const int32_t styleIndex = value(ppStyle);
  // stylesWithList is filled by WriteStyleSheet. A style index outside it writes nothing.
  if (!inStyleSheet && value(ppList) == 0 && (differs(ppList) || differs(ppStyle)) && styleIndex >= 0 &&
      static_cast<size_t>(styleIndex) < stylesWithList.size() && stylesWithList[static_cast<size_t>(styleIndex)])
    WriteRtfValue(kwLs, 0);
  if (differs(ppListLevel)) WriteRtfValue(kwIlvl, value(ppListLevel));
  if (differs(ppInTable) && value(ppInTable) != 0 && m_context.writeTableRows) WriteRtfKeyword(kwIntbl);
  if (differs(ppCollapsed) && value(ppCollapsed) > 0 && WriterOptions().collapsedHeadings == 0)
    WriteRtfKeyword(kwCollapsedh);
  if (differs(ppBorderSet)) {
    const TBorderSet& set = GetBorderSet(value(ppBorderSet));
    const std::pair<int, TRtfKeyword> sides[] = {
        {bsTop, kwBrdrt}, {bsLeft, kwBrdrl}, {bsBottom, kwBrdrb}, {bsRight, kwBrdrr}, {bsBetween, kwBrdrbtw}};
    for (const auto& [side, word] : sides)
      if (IsBorderPresent(set.borders[side])) WriteRtfBorder(word, set.borders[side], true);
  }
  if (differs(ppShading) && value(ppShading) >= 0)
    WriteRtfValue(kwCbpat, m_context.ColourIndex(static_cast<uint32_t>(value(ppShading))));
}

// Picks the shorter of two ways from the last paragraph's format to this one: the difference
// alone, or "\pard" and the difference from the defaults. The result says whether the formats
// differed; the caller must then store now as the last format, as PopRtfState does.
bool TRtfWriter::WriteRtfParFormat(const TParFormat& now, const TParFormat& last) {
  if (now == last) return false;
  const TParFormat& base = DefaultParFormat();
  int fromLast = 0;
  int fromDefault = 0;
  for (int n = 0; n < kParPropCount; ++n) {
    if (GetParProp(now, n) != GetParProp(last, n)) ++fromLast;
    if (GetParProp(now, n) != GetParProp(base, n)) ++fromDefault;
  }
  auto same = [&](int n) { return GetParProp(now, n) == GetParProp(last, n); };
  auto setInNow = [&](int n) { return GetParProp(now, n) != 0; };
  // With two properties differing from the last paragraph and five from the defaults, the plain
  // difference wins. The conditions below can only turn this to false, where a difference could
  // not undo something still in effect.
  bool diffIsEnough = fromDefault >= fromLast;
  diffIsEnough = diffIsEnough && (same(ppList) || setInNow(ppList));
  // When one of these goes back to 0, "\pard" takes it back. "\intbl", for one, is written for a
  // nonzero value and has no counterpart for leaving the table.
  for (const int n : {ppKeepWithNext, ppKeepLinesTogether, ppPageBreakBefore, ppNoSpaceBetweenSameStyle, ppInTable})
    diffIsEnough = diffIsEnough && (same(n) || setInNow(n));
  diffIsEnough = diffIsEnough && (same(ppNoLineNumbers) || GetParProp(now, ppNoLineNumbers) != 1);
  diffIsEnough = diffIsEnough && (same(ppOutlineLevel) || GetParProp(now, ppOutlineLevel) != 9);
  // Tab stops add to those in effect. If the last paragraph had a stop at 720 and this one has it
  // at 1440, a difference would leave the reader with both.
  diffIsEnough = diffIsEnough && (same(ppTabTable) || GetParProp(last, ppTabTable) == 0);
  diffIsEnough = diffIsEnough && (GetParProp(last, ppCollapsed) <= 0 || WriterOptions().collapsedHeadings != 0);
  // WriteRtfParDiff writes only sides that are present and shading that is not negative, so it
  // cannot remove a border or a background.
  diffIsEnough = diffIsEnough && same(ppBorderSet) && same(ppShading);
  if (diffIsEnough) {
    WriteRtfParDiff(now, last);
  } else {
    WriteRtfKeyword(kwPard);
    WriteRtfParDiff(now, base);
  }
  return true;
}

// Brings the reader and both tracked states to the same known point, whatever was written before.
// Font and size are stated because a reader may use its own after "\plain".
void TRtfWriter::ResetRtfFormat() {
  WriteRtfKeyword(kwPard);
  WriteRtfKeyword(kwPlain);
  GetDefaultCharProps(charState);
  WriteRtfCharProp(cpFont, charState[cpFont]);
  WriteRtfCharProp(cpSize, charState[cpSize]);
  lastParFormat = DefaultParFormat();
}

void TRtfWriter::PushRtfState() { stateStack.push_back({charState, charsetSlot, lastParFormat}); }

// Writes the words that lead from the present state back to the saved one, so it does not depend
// on a closing brace to restore the reader. With nothing pushed it does nothing.
void TRtfWriter::PopRtfState() {
  if (stateStack.empty()) return;
  const TRtfSavedState saved = stateStack.back();
  stateStack.pop_back();
  // Must come before the character changes: the number written for cpFont depends on this slot.
  charsetSlot = saved.charsetSlot;
  WriteCharStateChanges(saved.charState);
  if (WriteRtfParFormat(saved.lastParFormat, lastParFormat)) lastParFormat = saved.lastParFormat;
}

// ---- Tables.

void TRtfWriter::WriteFontTable() {
  WriteRtfText("{\\fonttbl");
  int32_t number = 0;
  // Bit n of the mask stands for slot n, and each bit set becomes a font entry with its own
  // number. The mask is a copy, so the changes below do not reach usedFonts.
  for (auto [handle, mask] : m_context.usedFonts) {
    const TRegFont* font = TFontManager::FontOfHandle(handle);
    if (font == nullptr) continue;
    // A symbol font gets the one entry of slot 0, and other fonts never use that slot. If no slot
    // is left, the western one is taken, so that each font found has at least one entry.
    if (font->IsSymbol || font->Charset == kSymbolCharset || IsSymbolFont(handle)) {
      mask = 1;
    } else {
      mask &= static_cast<uint16_t>(~1u);
      if (mask == 0) mask = 1 << kWesternSlot;
    }
    std::array<int32_t, kCharsetSlotCount>& numbers = fontNumbers[handle];
    // Slots without an entry fall back to the font's first number. If a font starts at 4 and uses
    // slots 1 and 3, slot 1 gets 4, slot 3 gets 5 and the others stay at 4.
    numbers.fill(number);
    for (int slot = 0; slot < kCharsetSlotCount; ++slot) {
      if ((mask & (1 << slot)) == 0) continue;
      numbers[static_cast<size_t>(slot)] = number;
      WriteRtfText("{");
      WriteRtfValue(kwF, number);
      WriteRtfValue(kwFcharset, kSlotCharsets[static_cast<size_t>(slot)]);
      WriteRtfText(" ");
      WriteRtfString(font->Name, true);
      WriteRtfText(";}");
      ++number;
    }
  }
  WriteRtfText("}");
}

// The semicolon after "\colortbl" is the empty entry 0, the automatic colour. The loop therefore
// starts at 1, and each colour's index equals its place in the table.
void TRtfWriter::WriteColourTable() {
  WriteRtfText("{\\colortbl;");
  for (size_t i = 1; i < m_context.colours.size(); ++i) {
    const uint32_t colour = m_context.colours[i];
    WriteRtfValue(kwRed, RedOf(colour));
    WriteRtfValue(kwGreen, GreenOf(colour));
    WriteRtfValue(kwBlue, BlueOf(colour));
    WriteRtfText(";");
  }
  WriteRtfText("}");
}

// The low byte holds the modifier bits and the next byte the key. Keys 0x70 to 0x87 are F1 to F24,
// so 0x71 gives "\fn2"; another key is written as a character.
void TRtfWriter::WriteStyleKeyCode(uint32_t hotKey) {
  const uint8_t modifiers = static_cast<uint8_t>(hotKey);
  const uint8_t key = static_cast<uint8_t>(hotKey >> 8);
  WriteRtfText("{\\*\\keycode ");
  if (modifiers & 1) WriteRtfKeyword(kwShift);
  if (modifiers & 4) WriteRtfKeyword(kwCtrl);
  if (modifiers & 2) WriteRtfKeyword(kwAlt);
  WriteRtfText(" ");
  if (key >= 0x70 && key <= 0x87)
    WriteRtfValue(kwFn, key - 0x70 + 1);
  else
    WriteRtfString(std::u16string(1, static_cast<char16_t>(key)), false);
  WriteRtfText("}");
}

// Each paragraph style is written with its resolved formatting, which readers can use without
// following the base styles, and then with only its own properties in "\stloverrides". The
// function also sets defaultCharStyle and stylesWithList for later use.
void TRtfWriter::WriteStyleSheet() {
  inStyleSheet = true;
  WriteRtfText("{\\stylesheet");
  const TStyleList& styles = m_context.doc.Styles();
  // Character styles are numbered after the paragraph styles so that no number is used twice: with
  // 12 styles, "Default Paragraph Font" is 12 and the two note references are 13 and 14.
  defaultCharStyle = styles.Count();
  stylesWithList.assign(static_cast<size_t>(styles.Count()), false);
  for (int i = 0; i < styles.Count(); ++i) {
    const TStyle& style = styles[i];
    WriteRtfText("{");
    // An entry without a number is style 0 in RTF, so the first style needs no "\s".
    if (i > 0) WriteRtfValue(kwS, i);
    if (style.HotKey != 0) WriteStyleKeyCode(style.HotKey);
    if (styles.IsValidIndex(style.BaseIndex)) WriteRtfValue(kwSbasedon, style.BaseIndex);
    WriteRtfValue(kwSnext, style.NextIndex);

    TCharProps chars{};
    TParFormat par{};
    ResolveStyleFormats(style, &chars, &par);
    stylesWithList[static_cast<size_t>(i)] = m_context.ListNumber(static_cast<THandle>(GetParProp(par, ppList))) != 0;
    // Kept aside because the next step removes whatever equals the defaults; font and size are to
    // be stated for each style in any case.
    const int32_t font = chars[cpFont];
    const int32_t size = chars[cpSize];
    RemoveEqualCharProps(chars, DefaultCharProps());
    chars[cpFont] = font;
    chars[cpSize] = size;
    // The body's character state starts from the defaults; style words do not move it.
    for (int n = 0; n < kCharPropCount; ++n)
      if (chars[n] != kUnsetProp) WriteRtfCharProp(n, chars[n]);
    TParFormat kept = par;
    RemoveEqualParProps(kept, WriterBaseParFormat());
    // Puts back indents and alignment that were removed as equal to the base format, so each style
    // states them.
    for (const int n : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppAlignment}) CopyParProp(kept, n, par);
    // The next line removes the style index, and without it WriteRtfParDiff could not see that
    // this is a heading and would write its level.
    if (style.IsHeading()) ClearParProp(kept, ppOutlineLevel);
    ClearParProp(kept, ppStyle);
    WriteRtfParDiff(kept, AllUnsetParFormat());

    WriteRtfText("{\\*\\stloverrides");
    for (int n = 0; n < kCharPropCount; ++n)
      if (style.CharProps[n] != kUnsetProp) WriteRtfCharProp(n, style.CharProps[n]);
    TParFormat own = style.ParFormat;
    ClearParProp(own, ppStyle);
    WriteRtfParDiff(own, AllUnsetParFormat());
    WriteRtfText("} ");
    std::u16string name = style.Name;
    if (style.HasLowerCaseName())
      for (char16_t& c : name) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    WriteRtfString(name, true);
    WriteRtfText(";}");
  }
  if (!m_context.HasFlag(sfNoInfo)) {
    const int32_t n = defaultCharStyle;
    WriteRtfText("{\\*");
    WriteRtfValue(kwCs, n);
    WriteRtfWords("\\additive");
    WriteRtfText(" Default Paragraph Font;}");
    const std::pair<const TCharProps*, std::string_view> notes[] = {
        {&m_context.doc.footnoteReferenceFormat, "Footnote Reference"},
        {&m_context.doc.endnoteReferenceFormat, "Endnote Reference"}};
    for (int k = 0; k < 2; ++k) {
      WriteRtfText("{\\*");
      WriteRtfValue(kwCs, n + 1 + k);
      WriteRtfWords("\\additive");
      WriteRtfValue(kwSbasedon, n);
      const TCharProps& props = *notes[k].first;
      for (int p = 0; p < kCharPropCount; ++p)
        if (props[p] != kUnsetProp && p != cpCharStyle) WriteRtfCharProp(p, props[p]);
      WriteRtfText(" ");
      WriteRtfText(notes[k].second);
      WriteRtfText(";}");
    }
  }
  WriteRtfText("}");
  inStyleSheet = false;
}

void TRtfWriter::WriteListTable() {
  if (m_context.usedLists.empty()) return;
  inListTable = true;
  WriteRtfDestination(kwListtable);
  listPictures.clear();
  // Pictures are collected before any list is written, because "\listpicture" stands ahead of the
  // lists and the levels refer back to it.
  for (const auto& [handle, number] : m_context.usedLists) {
    const TAutoList* list = AutoListHandles().Find(handle);
    for (int level = 0; list != nullptr && level < list->UsedLevelCount(); ++level)
      if (list->levels[level].pictureBullet != kNoHandle) listPictures.push_back(list->levels[level].pictureBullet);
  }
  if (!listPictures.empty()) {
    const bool wasNative = nativePictures;
    // Holds only for the bullets; the earlier value is put back after the group.
    nativePictures = true;
    WriteRtfDestination(kwListpicture);
    TRtfPictureWriter pictures(*this);
    for (const THandle handle : listPictures) {
      TShape* shape = ShapeHandles().Find(handle);
      if (shape == nullptr) continue;
      WriteRtfDestination(kwShppict);
      pictures.WriteRtfPicture(*shape);
      WriteRtfText("}");
    }
    WriteRtfText("}");
    nativePictures = wasNative;
  }
  for (const auto& [handle, number] : m_context.usedLists) {
    const TAutoList* list = AutoListHandles().Find(handle);
    if (list == nullptr) continue;
    WriteRtfGroupKeyword(kwList);
    if (list->IsSingleLevel()) WriteRtfKeyword(kwListsimple);
    for (int n = 0; n < list->UsedLevelCount(); ++n) {
      const TListLevel& level = list->levels[n];
      WriteRtfGroupKeyword(kwListlevel);
      WriteRtfValue(kwLevelstartat, level.startNumber);
      WriteRtfValue(kwLevelnfc, level.numberFormat);
      if (level.pictureBullet != kNoHandle) {
        // Finds the first entry of the picture, so levels that share a bullet also share its
        // index.
        const auto it = std::find(listPictures.begin(), listPictures.end(), level.pictureBullet);
        WriteRtfValue(kwLevelpicture, it - listPictures.begin());
      }
      WriteRtfValue(kwLeveljc, level.alignment);
      const bool wasCompact = compact;
      compact = false;
      WriteRtfGroupKeyword(kwLeveltext);
      WriteRtfText(" ");
      // The level text starts with its length, and characters below 32 are placeholders for level
      // numbers. The first level's number followed by a full stop has length 2 and becomes
      // "\'02\'00.".
      WriteRtfHexByte(static_cast<uint8_t>(level.numberText.size()));
      for (const char16_t c : level.numberText) {
        if (c < 32)
          WriteRtfHexByte(static_cast<uint8_t>(c));
        else
          WriteRtfString(std::u16string_view(&c, 1), true);
      }
      WriteRtfText(";}");
      WriteRtfGroupKeyword(kwLevelnumbers);
      WriteRtfText(" ");
      for (const char position : BuildLevelNumbers(level.numberText)) WriteRtfHexByte(static_cast<uint8_t>(position));
      WriteRtfText(";}");
      compact = wasCompact;
      WriteRtfValue(kwLevelfollow, static_cast<int>(level.follower));
      if (level.noRestart) WriteRtfKeyword(kwLevelnorestart);
      if (level.legal) WriteRtfKeyword(kwLevellegal);
      for (int p = 0; p < kCharPropCount; ++p)
        if (level.charProps[p] != kUnsetProp) WriteRtfCharProp(p, level.charProps[p]);
      TParFormat format = level.parFormat;
      // Line spacing and its mode are written as a pair. If a level set only one of them, the
      // unset marker of the other would go out as a number without this step.
      FillUnsetParProps(format, DefaultParFormat());
      WriteRtfParDiff(format, DefaultParFormat());
      WriteRtfText("}");
    }
    // The same number ties list, override and paragraph together: list 3 has "\listid65538" here
    // and in the override table, and the override's "\ls3" is what paragraphs use.
    WriteRtfValue(kwListid, kListIdBase + number);
    WriteRtfText("}");
  }
  WriteRtfText("}");
  WriteRtfDestination(kwListoverridetable);
  for (const auto& [handle, number] : m_context.usedLists) {
    WriteRtfGroupKeyword(kwListoverride);
    WriteRtfValue(kwListid, kListIdBase + number);
    WriteRtfValue(kwListoverridecount, 0);
    WriteRtfValue(kwLs, number);
    WriteRtfText("}");
  }
  WriteRtfText("}");
  inListTable = false;
}

void TRtfWriter::WriteInfoTime(TRtfKeyword keyword, double time) {
  const TDateParts parts = DecodeDateTime(time);
  WriteRtfGroupKeyword(keyword);
  WriteRtfValue(kwYr, parts.year);
  WriteRtfValue(kwMo, parts.month);
  WriteRtfValue(kwDy, parts.day);
  WriteRtfValue(kwHr, parts.hour);
  WriteRtfValue(kwMin, parts.minute);
  WriteRtfValue(kwSec, parts.second);
  WriteRtfText("}");
}

void TRtfWriter::WriteInfoGroup() {
  TDoc& doc = m_context.doc;
  const TDocProps& props = doc.properties;
  WriteRtfText("{\\*\\generator ");
  WriteRtfText(kGenerator);
  WriteRtfText(";}");
  WriteRtfGroupKeyword(kwInfo);
  const TWriteActivity& activity = m_context.activity;
  if (activity.safeCopy) {
    WriteRtfDestText(kwAutosavedorigname, m_context.options.sourceFileName, true);
    const int format = static_cast<int>(doc.fileFormat);
    // The format is used as an index, so a value outside FormatShortNames writes no format name.
    if (format >= 0 && format < kFormatTableSize) {
      WriteRtfDestination(kwAutosavedorigfmt);
      WriteRtfText(" ");
      WriteRtfText(FormatShortNames[static_cast<size_t>(format)]);
      WriteRtfText("}");
    }
  }
  const TAutoDocProps& autoProps = props.autoProps;
  // Without a name for the last save, the author stands in; if that is empty too, the group is
  // left out.
  WriteRtfInfoText(kwOperator, autoProps.lastSavedBy.empty() ? props.author : autoProps.lastSavedBy, true);
  // A creation time the date-time cannot hold is left out, as one never set.
  const double created = doc.creationTime == 0 ? 0.0 : LocalDateTimeFromUnixSeconds(doc.creationTime);
  if (created != 0) WriteInfoTime(kwCreatim, created);
  // A revision time equal to the creation time adds nothing and is skipped.
  if (autoProps.revisionTime != 0 && autoProps.revisionTime != created) WriteInfoTime(kwRevtim, autoProps.revisionTime);
  if (autoProps.printTime != 0) WriteInfoTime(kwPrintim, autoProps.printTime);
  WriteRtfInfoText(kwTitle, props.title, true);
  WriteRtfInfoText(kwSubject, props.subject, true);
  WriteRtfInfoText(kwAuthor, props.author, true);
  WriteRtfDestText(kwManager, props.manager, true);
  WriteRtfDestText(kwCompany, props.company, true);
  WriteRtfDestText(kwCategory, props.category, true);
  WriteRtfInfoText(kwKeywords, props.keywords, true);
  WriteRtfInfoText(kwDoccomm, props.comments, true);
  const std::pair<TRtfKeyword, int32_t> counts[] = {{kwNofcharsws, autoProps.charCountWithSpaces},
                                                     {kwNofchars, autoProps.charCount},
                                                     {kwNofwords, autoProps.wordCount},
                                                     {kwNofpages, autoProps.pageCount}};
  for (const auto& [word, n] : counts)
    if (n > 0) WriteRtfGroupValue(word, n);
  if (!activity.savingSelection) WriteRtfGroupValue(kwVersion, autoProps.revisionNumber);
  const bool copy = m_context.HasFlag(sfCopy);
  const bool zoridaVuro = doc.fileSettings.isZoridaVuro;
  // A safe copy always carries the caret. Otherwise it is written only when this is no copy and
  // either isZoridaVuro or the saveCursorPosition option is set. Positions of 0 are left out.
  if (activity.safeCopy || (zoridaVuro && !copy) || (WriterOptions().saveCursorPosition && !copy)) {
    // While a header or footer is edited, the main-text place the caret returns to.
    const TTextPos caret = IsEditingHeaderFooter(doc) ? doc.Navigation().headerFooter.savedCaret : doc.caret;
    if (caret.paragraph > 0) WriteRtfValue(kwDskparnr, caret.paragraph);
    if (caret.character > 0) WriteRtfValue(kwDskcharnr, caret.character);
  }
  const TWritingTarget& target = doc.fileSettings.writingTarget;
  // Ordinary copies do not carry the writing target, but safe copies, backups and documents with
  // isZoridaVuro do.
  if (target.Stored() && (!copy || activity.safeCopy || activity.backup || zoridaVuro)) {
    WriteRtfValue(kwWrttargtype, target.kind);
    WriteRtfValue(kwWrttarg, target.amount);
    WriteRtfValue(kwWrttargrelto, target.relativeTo);
  }
  if (m_context.selectionCopy || activity.savingSelection) WriteRtfValue(kwTblseltype, activity.tableSelectionType);
  WriteRtfText("}");
}

void TRtfWriter::WriteDocumentSettings() {
  TDoc& doc = m_context.doc;
  const int32_t zoom = doc.View().Zoom();
  if (zoom != 100) WriteRtfValue(kwViewscale, zoom);
  switch (doc.View().ZoomMode()) {
    case TZoomMode::PageWidth: WriteRtfValue(kwViewzk, 2); break;
    case TZoomMode::TextWidth: WriteRtfValue(kwViewzk, 3); break;
    case TZoomMode::WholePage:
    case TZoomMode::TwoPages: WriteRtfValue(kwViewzk, 1); break;
    default: break;
  }
  if (doc.defaultTabWidth != kDefaultTabWidth) WriteRtfValue(kwDeftab, doc.defaultTabWidth);
  WriteRtfKeyword(kwHtmautsp);
  WriteRtfKeyword(kwUseltbaln);
  WriteRtfKeyword(kwAlntblind);
  // Brings the section list up to date before it is read. Without any section the note and
  // hyphenation words are left out.
  doc.UpdateSectionRanges();
  if (doc.Sections().empty()) return;
  // The note words below apply to the whole document, so the first section's options stand for all
  // of them.
  const TSection& first = *doc.Sections().front();
  const TNoteOptions& foot = first.footnotes;
  if (foot.placement == 1) WriteRtfKeyword(kwFtnbj);
  if (foot.placement == 2) WriteRtfKeyword(kwFtntj);
  if (const std::string_view suffix = NoteNumberingSuffix(foot.numberFormat); !suffix.empty())
    WriteRtfKeyword(FindRtfKeyword("ftn" + std::string(suffix)));
  if (foot.startNumber != 1) WriteRtfValue(kwFtnstart, foot.startNumber);
  if (foot.restart == 1) WriteRtfKeyword(kwFtnrestart);
  if (foot.restart == 2) WriteRtfKeyword(kwFtnrstpg);
  const THyphenationSettings& hyphenation = doc.layoutState.hyphenation;
  if (hyphenation.automatic) WriteRtfValue(kwHyphauto, 1);
  // RTF hyphenates words in capitals unless told otherwise, so only the off state needs a word.
  if (!hyphenation.capitals) WriteRtfValue(kwHyphcaps, 0);
  if (hyphenation.zone != kDefaultHyphenationZone) WriteRtfValue(kwHyphhotz, hyphenation.zone);
  if (hyphenation.consecutiveLimit != 0) WriteRtfValue(kwHyphconsec, hyphenation.consecutiveLimit);
  const TNoteOptions& end = first.endnotes;
  if (end.placement == 0) WriteRtfKeyword(kwAendnotes);
  if (end.placement == 3) WriteRtfKeyword(kwAenddoc);
  if (const std::string_view suffix = NoteNumberingSuffix(end.numberFormat); !suffix.empty())
    WriteRtfKeyword(FindRtfKeyword("aftn" + std::string(suffix)));
  if (end.startNumber != 1) WriteRtfValue(kwAftnstart, end.startNumber);
  if (end.restart == 1) WriteRtfKeyword(kwAftnrestart);
}

// ---- Frame.

void TRtfWriter::WriteFrame() {
  TDoc& doc = m_context.doc;
  WriteRtfText("{");
  WriteRtfWords("\\rtf1\\ansi\\uc0");
  // Selected shapes go out alone, without font, colour, style or list tables and without the body.
  if (m_context.HasFlag(sfSelectedShapes)) {
    WriteRtfKeyword(kwShpsel);
    TRtfPictureWriter pictures(*this);
    for (TShape* shape : doc.selectedShapes) pictures.WriteRtfShape(*shape, shape->AnchorParIndex());
    WriteRtfText("\\\r");
  } else {
    WriteRtfValue(kwDeflang, DefaultCharProps()[cpLanguage]);
    if (doc.fixedLanguage != 0) WriteRtfValue(kwDeflangcoding, doc.fixedLanguage);
    WriteFontTable();
    WriteColourTable();
    WriteStyleSheet();
    WriteListTable();
    if (!m_context.HasFlag(sfNoInfo)) {
      WriteInfoGroup();
      WriteDocumentSettings();
    }
    TRtfBodyWriter(*this).WriteRtfBody();
  }
  WriteRtfText("}");
}

// Returns 0 on success and 2 for a save that was aborted or failed; no standard exception leaves
// it.
uint8_t TRtfWriter::Write() {
  const TDocSavingOptions& options = m_context.options;
  const bool toFile = !Output().ToMemory();
  const bool isProtected = options.format == TDocFormat::Protected;
  const bool isSetting = !toFile && m_context.HasFlag(sfNoInfo);
  const bool safeCopy = m_context.activity.safeCopy;
  const bool compactAlways = WriterOptions().compactRtf || isSetting || isProtected || safeCopy;
  // The compactRtf option shortens the text only in files, whereas through compactAlways it also
  // turns on native pictures for output to memory.
  compact = isSetting || isProtected || safeCopy || (toFile && WriterOptions().compactRtf);
  // Must exist before the counter is read on the next line, and lives until Write returns, so the
  // raised count covers the whole body.
  const TBinaryPicturesChange binary(toFile && WriterOptions().compactRtf && WriterOptions().binaryPictures ? 1 : 0);
  nativePictures = compactAlways || BinaryPictures() > 0;
  try {
    if (!toFile) ReserveMemoryTarget(m_context);
    WriteFrame();
    // Kept inside the try so that an exception from the last write also makes the save fail.
    if (toFile) Output().FlushOutput();
  } catch (const ESaveAborted&) {
    return 2;
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}

// Binary search for the first keyword not less than the word, so the keyword table must be sorted
// by name. The word has to be in the table, since only the assert checks the result.
TRtfKeyword FindRtfKeyword(std::string_view word) {
  int low = 0;
  int high = kRtfKeywordCount - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (RtfKeywordName(middle) < word)
      low = middle + 1;
    else
      high = middle;
  }
  assert(RtfKeywordName(low) == word && "a word of the keyword table");
  return static_cast<TRtfKeyword>(low);
}

uint8_t WriteRtf(TDocWriteContext& context) { return TRtfWriter(context).Write(); }
