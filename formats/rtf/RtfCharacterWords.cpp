/*
 * Applies RTF character formatting words to the current character properties and records the
 * changes as tokens in the current paragraph. HandleWord turns a keyword and its parameter into a
 * property value, and SetCharProp stores it and appends the token. Font words go through a table
 * sorted by number, colour words through an index into the colour table. Default font and language
 * are kept apart from the context's default properties because the document can change them, and
 * Plain returns to them.
 */
#include "formats/rtf/RtfCharacterWords.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"

TRtfCharacterWords::TRtfCharacterWords(TDocLoadContext& context)
    : m_context(context),
      m_props(context.DefaultCharProps),
      m_defaultLanguage(context.DefaultCharProps[cpLanguage]),
      m_defaultFont{kDefaultRtfFontNumber, context.DefaultCharProps[cpFont], kDefaultCharset} {
  // The table starts with the default entry, so that number can be looked up before any font has
  // been added.
  m_fonts.push_back(m_defaultFont);
}

void TRtfCharacterWords::Restore(const TCharProps& props, int32_t charset) {
  // Going through SetCharProp writes tokens just for the properties that differ, which keeps the
  // text's formatting in step with the restored state.
  for (int n = kCharPropCount - 1; n >= 0; --n) SetCharProp(n, props[n]);
  m_charset = charset;
}

void TRtfCharacterWords::SetCharProp(int n, int32_t value, bool always) {
  value = CharPropInRange(n, value);
  // The comparison uses the value after the range check. With always set, a token is written even
  // when the value is unchanged.
  if (!always && m_props[n] == value) return;
  m_props[n] = value;
  // Unset belongs to list levels and styles, which take the properties themselves: no text.
  if (value != kUnsetProp) m_context.CurPar->AppendToken(static_cast<uint8_t>(n), value);
}

uint32_t TRtfCharacterWords::Color(int32_t n) const {
  // A missing or negative colour number falls back to automatic instead of indexing outside the
  // table.
  if (n < 0 || n >= static_cast<int32_t>(m_colors.size())) return kColorAuto;
  return m_colors[static_cast<size_t>(n)];
}

const TRtfFontEntry& TRtfCharacterWords::FontByNumber(int32_t number) const {
  // The binary search relies on the ascending order that AddFont keeps. An unknown number yields
  // the default font. The result refers into the table, so it must not be held across an AddFont
  // call.
  const auto it = std::lower_bound(m_fonts.begin(), m_fonts.end(), number,
                                   [](const TRtfFontEntry& entry, int32_t n) { return entry.number < n; });
  return it != m_fonts.end() && it->number == number ? *it : m_defaultFont;
}

void TRtfCharacterWords::AddFont(const TRtfFontEntry& entry) {
  const auto it = std::lower_bound(m_fonts.begin(), m_fonts.end(), entry.number,
                                   [](const TRtfFontEntry& e, int32_t n) { return e.number < n; });
  // A number defined twice keeps its place and takes the later definition, so numbers stay unique.
  if (it != m_fonts.end() && it->number == entry.number) {
    *it = entry;
  } else {
    m_fonts.insert(it, entry);
  }
}

void TRtfCharacterWords::SetDefaultFont(int32_t number) {
  // An unknown number leaves the default font as it was, because the lookup then returns that same
  // entry.
  m_defaultFont = FontByNumber(number);
  SelectFont(m_defaultFont);
}

void TRtfCharacterWords::SelectFont(const TRtfFontEntry& font) {
  SetCharProp(cpFont, font.record);
  m_charset = font.charset;
}

void TRtfCharacterWords::Plain() {
  SelectFont(m_defaultFont);
  // The loop depends on the order of the property constants: a property placed between cpSize and
  // cpKerning is reset here as well.
  for (int n = cpSize; n <= cpKerning; ++n) SetCharProp(n, m_context.DefaultCharProps[n]);
  SetCharProp(cpLanguage, m_defaultLanguage);
}

// True means the keyword belongs here, even when its value is out of range and ignored; false
// leaves it to the caller.
bool TRtfCharacterWords::HandleWord(int keyword, const TRtfToken& token) {
  const int32_t n = RtfParamValue(token);
  const int32_t flag = RtfFlagValue(token);
  switch (keyword) {
    case kwPlain: Plain(); return true;
    case kwF: SelectFont(FontByNumber(n)); return true;
    case kwFs:
      // RTF gives font sizes in half points, so 24 is 12 points. Sizes outside the range leave the
      // current one in force.
      if (n >= 2 && n <= 2000) SetCharProp(cpSize, n);
      return true;
    case kwB: SetCharProp(cpBold, flag); return true;
    case kwI: SetCharProp(cpItalic, flag); return true;
    case kwStrike: SetCharProp(cpStrike, flag); return true;
    case kwStriked: SetCharProp(cpDoubleStrike, n != 0 ? 1 : 0); return true;
    case kwUl: SetCharProp(cpUnderline, flag != 0 ? 1 : 0); return true;
    case kwUlc: SetCharProp(cpUnderlineColor, static_cast<int32_t>(Color(n))); return true;
    case kwCs: SetCharProp(cpCharStyle, n == m_noCharStyleNumber ? kNoCharStyle : n, true); return true;
    case kwScaps: SetCharProp(cpSmallCaps, flag); return true;
    case kwCaps: SetCharProp(cpAllCaps, flag); return true;
    case kwShad: SetCharProp(cpShadow, flag); return true;
    case kwOutl: SetCharProp(cpOutline, flag); return true;
    case kwEmbo: SetCharProp(cpEmboss, flag); return true;
    case kwImpr: SetCharProp(cpEngrave, flag); return true;
    case kwCf: SetCharProp(cpColor, static_cast<int32_t>(Color(n))); return true;
    case kwHighlight: SetCharProp(cpHighlight, static_cast<int32_t>(Color(n)), true); return true;
    case kwChcbpat:
      // The background becomes a highlight only while no shading percentage or pattern colour is
      // set, so the order of these words in the input matters.
      if (m_shadingPercent == 0 && m_patternColor == kColorAuto) SetCharProp(cpHighlight, static_cast<int32_t>(Color(n)));
      return true;
    case kwChshdng: m_shadingPercent = n; return true;
    case kwChcfpat: m_patternColor = Color(n); return true;
    case kwSuper: SetCharProp(cpVerticalPosition, 1); return true;
    case kwSub: SetCharProp(cpVerticalPosition, 2); return true;
    case kwNosupersub: SetCharProp(cpVerticalPosition, 0); return true;
    case kwCharscalex:
      if (n >= 1 && n <= 600) SetCharProp(cpScale, n);
      return true;
    // The word counts quarter points and the property twips: 4 becomes 20, one point. The product
    // is formed in 64 bits so that a huge parameter cannot overflow before it is wrapped.
    case kwExpnd: SetCharProp(cpSpacing, WrappedRtfValue(int64_t{n} * 5)); return true;
    case kwExpndtw: SetCharProp(cpSpacing, n); return true;
    // Half points become whole points, and the division drops the remainder toward zero: 7 gives 3
    // here and -3 for the lowering word.
    case kwUp: SetCharProp(cpVerticalOffset, n / 2); return true;
    case kwDn: SetCharProp(cpVerticalOffset, -(n / 2)); return true;
    case kwKerning:
      // Zero is let through besides the size range, while 1 is ignored.
      if (n == 0 || (n >= 2 && n <= 2000)) SetCharProp(cpKerning, n);
      return true;
    case kwLang: SetCharProp(cpLanguage, NormalizeLanguageId(n), true); return true;
    case kwDeflang:
      // The new default is also what Plain returns to from now on.
      m_defaultLanguage = NormalizeLanguageId(n);
      m_context.Doc.defaultLanguage = m_defaultLanguage;
      SetCharProp(cpLanguage, m_defaultLanguage, true);
      return true;
    default: break;
  }
  static constexpr struct {
    int16_t keyword;
    int8_t value;
  } kUnderlines[] = {{kwUlnone, 0},   {kwUlw, 2},        {kwUldb, 3},        {kwUld, 4},         {kwUlth, 6},
                     {kwUldash, 7},   {kwUldashd, 9},    {kwUldashdd, 10},   {kwUlwave, 11},     {kwUlthd, 20},
                     {kwUlthdash, 23}, {kwUlthdashd, 25}, {kwUlthdashdd, 26}, {kwUlhwave, 27},    {kwUlldash, 39},
                     {kwUluldbwave, 43}, {kwUlthldash, 55}};
  // Underline words with a fixed style are looked up here after the switch; they ignore the
  // parameter, unlike the plain underline word above, which can also switch off.
  for (const auto& underline : kUnderlines) {
    if (underline.keyword == keyword) {
      SetCharProp(cpUnderline, underline.value);
      return true;
    }
  }
  return false;
}
