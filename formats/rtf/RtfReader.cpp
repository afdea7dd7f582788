#include "formats/rtf/RtfReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/CharClasses.h"
#include "base/CodePageTables.h"
#include "base/ContentToken.h"
#include "base/DateTime.h"
#include "base/FileMessage.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/FormatTable.h"
#include "formats/rtf/RtfKeywords.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

// Reader flags.
enum TRtfFlag : uint16_t {
  rfMac = 0x0001,
  rfEndnotes = 0x0008,
  rfDiscard = 0x0020,
  rfFieldInstruction = 0x0080,
  rfBordersChanged = 0x2000,
  rfDestinationText = 0x8000,
};

constexpr int32_t kSymbolCharset = 2;
constexpr int32_t kDefaultFontNumber = 0x7FFFFFFF;
constexpr int kProtectedHeaderSize = 42;
constexpr int32_t kAutoSpacing = -20;
constexpr int32_t kListTabKind = 6;

struct TFontEntry {
  int32_t number = 0;
  int32_t record = 0;  // the font manager's handle
  int32_t charset = 0;
};

struct TRtfGroupState {
  TCharProps props{};
  int32_t charset = 0;
  TParFormat parFormat;
  int32_t skipCount = 1;
  bool discard = false;
};

// The character a word stands for (quotes, dashes, bullet); 0 for other words.
char16_t CharOfWord(int keyword) {
  switch (keyword) {
    case kwBullet: return u'\u2022';
    case kwEmdash: return u'\u2014';
    case kwEndash: return u'\u2013';
    case kwLquote: return u'\u2018';
    case kwRquote: return u'\u2019';
    case kwLdblquote: return u'\u201C';
    case kwRdblquote: return u'\u201D';
    default: return 0;
  }
}

// Parameters are 32-bit and may be anything: arithmetic on them wraps instead of overflowing.
int32_t Wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class TRtfReader {
 public:
  explicit TRtfReader(TDocLoadContext& context) : m_context(context), m_doc(context.Doc) {
    m_props = context.DefaultCharProps;
    m_defaultLanguage = context.DefaultCharProps[cpLanguage];
    m_fonts.push_back({kDefaultFontNumber, context.DefaultCharProps[cpFont], kDefaultCharset});
    m_defaultFont = m_fonts.front();
    InitBorderSet(m_borders);
    m_propertiesOnly = m_doc.Flags().Test(TDocFlag::PropertiesOnly);
  }

  void Read() {
    if (m_context.Options.format == TDocFormat::Protected) Advance(std::min<size_t>(kProtectedHeaderSize, Available()));
    while (Peek(0) >= 0 && Peek(0) != '{') Advance(1);
    if (Peek(0) == '{') ParseGroup(false);
  }

 private:
  // ---- Input: every look-ahead goes through Peek, which refills and never reads past the
  // source's end.

  size_t Available() const { return static_cast<size_t>(m_context.WindowEnd - m_context.ReadPos); }

  int Peek(size_t k) {
    while (Available() <= k) {
      if (m_context.AtEnd) return -1;
      const size_t before = Available();
      RefillInputWindow(m_context);
      if (Available() <= before) return -1;  // the buffer is full of one unbroken item
    }
    return m_context.ReadPos[k];
  }

  void Advance(size_t n) { m_context.ReadPos += std::min(n, Available()); }

  // The next byte of the current group, or -1 at its closing "}" (consumed) or the source's end.
  int PeekInGroup() {
    const int c = Peek(0);
    if (c == '}') {
      Advance(1);
      return -1;
    }
    return c;
  }

  void KeepFilled() {
    if (Available() < kInputRefillMargin) RefillInputWindow(m_context);
  }

  // Scans the control word whose first letter is offset bytes ahead.
  int ScanWordAt(size_t offset, TRtfToken& token) {
    Peek(offset + kInputRefillMargin);
    while (!ScanRtfControlWord(m_context.ReadPos + offset, m_context.WindowEnd, token)) {
      const size_t have = Available();
      if (Peek(offset + static_cast<size_t>(token.length) + kInputRefillMargin) < 0 && Available() == have) break;
    }
    return LookupRtfKeyword(token);
  }

  // The control word after the backslash at the read position, read past.
  int ReadControlWord(TRtfToken& token) {
    const int keyword = ScanWordAt(1, token);
    Advance(1 + static_cast<size_t>(token.length));
    return keyword;
  }

  // The destination word of a group at the read position ("{\word" or "{\*\word"), or
  // kNoRtfKeyword; ignorable tells whether the group began with "{\*".
  int GroupWord(bool& ignorable, TRtfToken& token) {
    ignorable = Peek(1) == '\\' && Peek(2) == '*';
    const size_t wordStart = ignorable ? 4 : 2;
    if (Peek(wordStart - 1) != '\\' || !IsLetter(Peek(wordStart))) return kNoRtfKeyword;
    const int keyword = ScanWordAt(wordStart, token);
    m_groupWordLength = wordStart + static_cast<size_t>(token.length);
    return keyword;
  }

  // ---- Groups.

  void ParseGroup(bool saveState) {
    bool ignorable = false;
    TRtfToken token;
    const int word = GroupWord(ignorable, token);
    if (word != kNoRtfKeyword && IsRtfDestination(word)) {
      HandleDestination(word, m_groupWordLength);
      return;
    }
    if (ignorable) {
      SkipGroup();
      return;
    }
    Advance(1);
    ParseGroupBody(saveState);
  }

  // From just after "{" (and any opening words) to the matching "}", which is consumed.
  void ParseGroupBody(bool saveState) {
    ++m_depth;
    if (saveState) PushGroupState();
    while (!m_stopped) {
      const int c = PeekInGroup();
      if (c < 0) break;
      HandleItem(c);
      KeepFilled();
    }
    if (saveState) PopGroupState();
    --m_depth;
  }

  void HandleItem(int c) {
    switch (c) {
      case '\t':
      case '\n':
      case '\r':
      case 0xA0:
        Advance(1);
        if (!Discarding()) AppendMapped(static_cast<char16_t>(c));
        return;
      case '\\':
        HandleBackslash();
        return;
      case '{':
        if (m_depth >= kMaxRtfGroupDepth) {
          SkipGroup();
        } else {
          ParseGroup(true);
        }
        return;
      default:
        if (c < 32) {
          Advance(1);
        } else {
          ReadTextRun();
        }
    }
  }

  void HandleBackslash() {
    const int next = Peek(1);
    if (IsLetter(next)) {
      TRtfToken token;
      const int keyword = ReadControlWord(token);
      HandleControlWord(token, keyword);
      return;
    }
    if (next == '\r' || next == '\n') {
      Advance(2);
      EndParagraph();
      return;
    }
    if (next == '\'') {
      std::string bytes = ReadHexEscapes();
      if (bytes.empty()) {
        Advance(2);
      } else if (!Discarding()) {
        AppendDecodedBytes(bytes);
      }
      return;
    }
    Advance(2);
    if (Discarding()) return;
    switch (next) {
      case '-': AppendSpecial(scOptionalHyphen); break;
      case '_': AppendSpecial(scNonBreakingHyphen); break;
      case '~': AppendSpecial(scNonBreakingSpace); break;
      case '\\':
      case '{':
      case '}': RtfReaderAppendChar(m_context, static_cast<char16_t>(next)); break;
      default: break;  // other control symbols carry nothing for us
    }
  }

  // The bytes of consecutive "\'hh" escapes, also across window boundaries; empty when the
  // first escape has no hex digit.
  std::string ReadHexEscapes() {
    std::string bytes;
    while (Peek(0) == '\\' && Peek(1) == '\'') {
      Peek(3);
      const size_t taken = DecodeRtfHexEscapes(m_context.ReadPos, Available(), bytes);
      if (taken == 0) break;
      Advance(taken);
      if (taken % 4 != 0) break;  // an escape with one digit ends the run
    }
    return bytes;
  }

  // Skips from "{" to the matching "}" without recursion; a backslash takes the next byte with
  // it, so escaped braces do not count.
  void SkipGroup() {
    int depth = 0;
    while (true) {
      const int c = Peek(0);
      if (c < 0) return;
      if (c == '\\') {
        Advance(2);
      } else {
        Advance(1);
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return;
      }
      KeepFilled();
    }
  }

  void PushGroupState() {
    InternPendingTabs();
    InternPendingBorders();
    m_stack.push_back({m_props, m_charset, m_context.CurPar->Format(), m_skipCount, Discarding()});
  }

  void PopGroupState() {
    const TRtfGroupState state = m_stack.back();
    m_stack.pop_back();
    for (int n = kCharPropCount - 1; n >= 0; --n) SetCharProp(n, state.props[n]);
    m_charset = state.charset;
    m_context.CurPar->Format() = state.parFormat;
    m_skipCount = state.skipCount;
    SetFlag(rfDiscard, state.discard);
  }

  bool Discarding() const { return (m_flags & rfDiscard) != 0; }
  void SetFlag(uint16_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

  // ---- Text.

  void ReadTextRun() {
    if (m_propertiesOnly) {
      m_stopped = true;  // the body begins: the document information is behind
      return;
    }
    const int codePage = CurrentCodePage();
    std::string bytes;
    while (true) {
      const uint8_t* p = m_context.ReadPos;
      const uint8_t* end = m_context.WindowEnd;
      const uint8_t* q = p;
      bool leadByteCut = false;
      while (q < end && *q >= 32 && *q != '\\' && *q != '{' && *q != '}' && *q != 0xA0) {
        if (!platform::IsLeadByte(codePage, *q)) {
          ++q;
          continue;
        }
        // The trail byte of a double-byte character may look like a delimiter: the pair stays
        // together, also across windows.
        if (end - q >= 2 || m_context.AtEnd) {
          q += std::min<std::ptrdiff_t>(2, end - q);
          continue;
        }
        leadByteCut = true;
        break;
      }
      bytes.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
      Advance(static_cast<size_t>(q - p));
      if (leadByteCut) {
        if (Peek(1) < 0) {
          bytes.push_back(static_cast<char>(Peek(0)));
          Advance(1);
          break;
        }
        continue;
      }
      // A run that reaches the window's end goes on in the next window, so that a character
      // of several bytes is never split.
      if (q < end || m_context.AtEnd || Peek(0) < 0) break;
    }
    if (Discarding()) return;
    if ((m_flags & rfMac) != 0) MacRomanToAnsi(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    RtfReaderAppendText(m_context, platform::DecodeCodePage(bytes, CurrentCodePage()));
  }

  // Escaped bytes are converted as one string (so multi-byte characters stay together); the
  // characters that stand for specials become specials and control characters are dropped.
  void AppendDecodedBytes(std::string& bytes) {
    if ((m_flags & rfMac) != 0) MacRomanToAnsi(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    const std::u16string text = platform::DecodeCodePage(bytes, CurrentCodePage());
    std::u16string run;
    for (char16_t c : text) {
      if (SpecialCharCode(c) != 0 || c < 32) {
        RtfReaderAppendText(m_context, run);
        run.clear();
        AppendMapped(c);
        continue;
      }
      run.push_back(SymbolAdjusted(c));
    }
    RtfReaderAppendText(m_context, run);
  }

  // A character through the special-character table: a special, nothing below 32, else text.
  void AppendMapped(char16_t c) {
    if (const int special = SpecialCharCode(c); special != 0) {
      AppendSpecial(special);
    } else if (c >= 32) {
      RtfReaderAppendChar(m_context, SymbolAdjusted(c));
    }
  }

  char16_t SymbolAdjusted(char16_t c) const {
    return m_charset == kSymbolCharset && c >= 0xF020 ? static_cast<char16_t>(c - 0xF000) : c;
  }

  void AppendSpecial(int32_t code) { RtfReaderAppendSpecial(m_context, code); }

  int CurrentCodePage() const {
    if ((m_flags & rfDestinationText) != 0) return m_ansiCodePage;
    if (m_charset == kSymbolCharset) return platform::kCodePageDefaultAnsi;
    // The page of the font's character set, the double-byte East Asian ones included.
    return platform::SupportedCodePageOr1252(platform::CodePageOfCharset(m_charset));
  }

  // "\uN" and its fallback: up to the skip count of characters (an escape counts one) are
  // passed over; control words, control characters and nested groups are passed uncounted;
  // "}" ends the fallback and stays.
  void HandleUnicode(int32_t value) {
    const char16_t c = static_cast<char16_t>(value);
    for (int32_t left = m_skipCount; left > 0;) {
      const int b = Peek(0);
      if (b < 0 || b == '}') break;
      if (b == '{') {
        SkipGroup();
      } else if (b == '\\' && IsLetter(Peek(1))) {
        TRtfToken token;
        ReadControlWord(token);
      } else if (b == '\\' && Peek(1) == '\'') {
        Advance(std::min<size_t>(4, Available()));
        --left;
      } else if (b == '\\') {
        Advance(2);
        --left;
      } else {
        Advance(1);
        if (b >= 32) --left;
      }
    }
    if (Discarding()) return;
    if (m_destinationText != nullptr) {
      m_destinationText->push_back(SymbolAdjusted(c));
      return;
    }
    AppendMapped(c);
  }

  // ---- Character properties.

  void SetCharProp(int n, int32_t value, bool always = false) {
    if (!always && m_props[n] == value) return;
    m_props[n] = value;
    m_context.CurPar->AppendToken(static_cast<uint8_t>(n), value);
  }

  uint32_t Color(int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(m_colors.size())) return kColorAuto;
    return m_colors[static_cast<size_t>(n)];
  }

  const TFontEntry& FontByNumber(int32_t number) const {
    const auto it = std::lower_bound(m_fonts.begin(), m_fonts.end(), number,
                                     [](const TFontEntry& entry, int32_t n) { return entry.number < n; });
    return it != m_fonts.end() && it->number == number ? *it : m_defaultFont;
  }

  void SelectFont(const TFontEntry& font) {
    SetCharProp(cpFont, font.record);
    m_charset = font.charset;
  }

  void Plain() {
    SelectFont(m_defaultFont);
    for (int n = cpSize; n <= cpKerning; ++n) SetCharProp(n, m_context.DefaultCharProps[n]);
    SetCharProp(cpLanguage, m_defaultLanguage);
  }

  bool HandleCharacterWord(int keyword, const TRtfToken& token) {
    const int32_t n = RtfParamValue(token);
    const int32_t flag = RtfFlagValue(token);
    switch (keyword) {
      case kwPlain: Plain(); return true;
      case kwF: SelectFont(FontByNumber(n)); return true;
      case kwFs:
        if (n >= 2 && n <= 2000) SetCharProp(cpSize, n);
        return true;
      case kwB: SetCharProp(cpBold, flag); return true;
      case kwI: SetCharProp(cpItalic, flag); return true;
      case kwStrike: SetCharProp(cpStrike, flag); return true;
      case kwStriked: SetCharProp(cpDoubleStrike, n != 0 ? 1 : 0); return true;
      case kwUl: SetCharProp(cpUnderline, flag != 0 ? 1 : 0); return true;
      case kwUlc: SetCharProp(cpUnderlineColor, static_cast<int32_t>(Color(n))); return true;
      case kwCs: SetCharProp(cpCharStyle, n, true); return true;
      case kwScaps: SetCharProp(cpSmallCaps, flag); return true;
      case kwCaps: SetCharProp(cpAllCaps, flag); return true;
      case kwShad: SetCharProp(cpShadow, flag); return true;
      case kwOutl: SetCharProp(cpOutline, flag); return true;
      case kwEmbo: SetCharProp(cpEmboss, flag); return true;
      case kwImpr: SetCharProp(cpEngrave, flag); return true;
      case kwCf: SetCharProp(cpColor, static_cast<int32_t>(Color(n))); return true;
      case kwHighlight: SetCharProp(cpHighlight, static_cast<int32_t>(Color(n)), true); return true;
      case kwChcbpat:
        if (m_charShadingPercent == 0 && m_charPatternColor == kColorAuto) SetCharProp(cpHighlight, static_cast<int32_t>(Color(n)));
        return true;
      case kwChshdng: m_charShadingPercent = n; return true;
      case kwChcfpat: m_charPatternColor = Color(n); return true;
      case kwSuper: SetCharProp(cpVerticalPosition, 1); return true;
      case kwSub: SetCharProp(cpVerticalPosition, 2); return true;
      case kwNosupersub: SetCharProp(cpVerticalPosition, 0); return true;
      case kwCharscalex:
        if (n >= 1 && n <= 600) SetCharProp(cpScale, n);
        return true;
      case kwExpnd: SetCharProp(cpSpacing, Wrapped(int64_t{n} * 5)); return true;
      case kwExpndtw: SetCharProp(cpSpacing, n); return true;
      case kwUp: SetCharProp(cpVerticalOffset, n / 2); return true;
      case kwDn: SetCharProp(cpVerticalOffset, -(n / 2)); return true;
      case kwKerning:
        if (n == 0 || (n >= 2 && n <= 2000)) SetCharProp(cpKerning, n);
        return true;
      case kwLang: SetCharProp(cpLanguage, NormalizeLanguageId(n), true); return true;
      case kwDeflang:
        m_defaultLanguage = NormalizeLanguageId(n);
        m_doc.defaultLanguage = m_defaultLanguage;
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
    for (const auto& underline : kUnderlines) {
      if (underline.keyword == keyword) {
        SetCharProp(cpUnderline, underline.value);
        return true;
      }
    }
    return false;
  }

  // ---- Paragraph properties.

  TParFormat& ParFormat() { return m_context.CurPar->Format(); }

  void Pard() {
    TParFormat& format = ParFormat();
    const int32_t pageBreakBefore = GetParProp(format, ppPageBreakBefore);
    const bool hasChars = m_context.CurPar->CharCount() > 0;
    format = m_context.DefaultParProps;
    if (hasChars) SetParProp(format, ppPageBreakBefore, pageBreakBefore);
    SetParProp(format, ppWidowControl, m_defaultWidowControl);
    m_context.TabStops.Clear();
    m_tabKind = 0;
    m_tabLeader = 0;
    InitBorderSet(m_borders);
    m_borderSide = -1;
    SetFlag(rfBordersChanged, false);
    m_parShadingPercent = 0;
    m_parPatternColor = kColorAuto;
    m_dropCap = TDropCapRecord{};
  }

  void AddTab(int32_t position, int32_t kind, int32_t leader) {
    if (kind != kListTabKind) {
      m_context.TabStops.AddTabStop(position, static_cast<TTabAlign>(kind), static_cast<TTabLeader>(leader));
    }
    m_tabKind = 0;
    m_tabLeader = 0;
  }

  void InternPendingTabs() {
    if (m_context.TabStops.Count() == 0) return;
    m_context.TabStops.SortTabStops();
    SetParProp(ParFormat(), ppTabTable, TabManager().InternTable(m_context.TabStops));
  }

  void InternPendingBorders() {
    if ((m_flags & rfBordersChanged) == 0) return;
    SetParProp(ParFormat(), ppBorderSet, InternBorderSet(m_borders));
    InitBorderSet(m_borders);
    m_borderSide = -1;
    SetFlag(rfBordersChanged, false);
  }

  bool HandleBorderWord(int keyword, int32_t n) {
    static constexpr struct {
      int16_t keyword;
      uint8_t style;
    } kStyles[] = {{kwBrdrs, 1},        {kwBrdrth, 2},        {kwBrdrdb, 3},          {kwBrdrhair, 5},
                   {kwBrdrdot, 6},      {kwBrdrdash, 7},      {kwBrdrdashd, 8},       {kwBrdrdashdd, 9},
                   {kwBrdrtriple, 10},  {kwBrdrtnthsg, 11},   {kwBrdrthtnsg, 12},     {kwBrdrtnthtnsg, 13},
                   {kwBrdrtnthmg, 14},  {kwBrdrthtnmg, 15},   {kwBrdrtnthtnmg, 16},   {kwBrdrtnthlg, 17},
                   {kwBrdrthtnlg, 18},  {kwBrdrtnthtnlg, 19}, {kwBrdrwavy, 20},       {kwBrdrwavydb, 21},
                   {kwBrdrdashsm, 22},  {kwBrdrdashdotstr, 23}, {kwBrdremboss, 24},   {kwBrdrengrave, 25},
                   {kwBrdroutset, 26},  {kwBrdrinset, 27},    {kwBrdrnone, 255}};
    int side = -1;
    switch (keyword) {
      case kwBrdrl: side = bsLeft; break;
      case kwBrdrt: side = bsTop; break;
      case kwBrdrr: side = bsRight; break;
      case kwBrdrb: side = bsBottom; break;
      case kwBrdrbtw: side = bsBetween; break;
      default: break;
    }
    if (side >= 0) {
      m_borderSide = side;
      m_borderStyleSet = false;
      SetFlag(rfBordersChanged, true);
      return true;
    }
    TBorder* border = m_borderSide >= 0 ? &m_borders.borders[static_cast<size_t>(m_borderSide)] : nullptr;
    switch (keyword) {
      case kwBrdrw: if (border) border->width = n; return true;
      case kwBrsp: if (border) border->spacing = n; return true;
      case kwBrdrcf: if (border) border->color = Color(n); return true;
      default: break;
    }
    for (const auto& style : kStyles) {
      if (style.keyword != keyword) continue;
      if (border && !m_borderStyleSet) {
        border->style = style.style;
        m_borderStyleSet = true;
      }
      return true;
    }
    return false;
  }

  bool HandleParagraphWord(int keyword, const TRtfToken& token) {
    const int32_t n = RtfParamValue(token);
    const int32_t flag = RtfFlagValue(token);
    TParFormat& format = ParFormat();
    switch (keyword) {
      case kwPard: Pard(); return true;
      case kwFi: SetParProp(format, ppFirstIndent, n); return true;
      case kwLi: SetParProp(format, ppLeftIndent, n); return true;
      case kwRi: SetParProp(format, ppRightIndent, n); return true;
      case kwSl:
        SetParProp(format, ppLineSpacing, n == 0 || n == 1000 ? 240 : n);
        SetParProp(format, ppLineSpacingMode, 0);
        return true;
      case kwSlmult:
        // A negative spacing is exact and has no multiple.
        SetParProp(format, ppLineSpacingMode, n != 0 && GetParProp(format, ppLineSpacing) < 0 ? 0 : n);
        return true;
      case kwQl: SetParProp(format, ppAlignment, 0); return true;
      case kwQc: SetParProp(format, ppAlignment, 1); return true;
      case kwQr: SetParProp(format, ppAlignment, 2); return true;
      case kwQj: SetParProp(format, ppAlignment, 3); return true;
      case kwKeepn: SetParProp(format, ppKeepWithNext, 1); return true;
      case kwKeepnoff: SetParProp(format, ppKeepWithNext, 0); return true;
      case kwKeep: SetParProp(format, ppKeepLinesTogether, 1); return true;
      case kwKeepoff: SetParProp(format, ppKeepLinesTogether, 0); return true;
      case kwPagebb: SetParProp(format, ppPageBreakBefore, 1); return true;
      case kwPagebboff: SetParProp(format, ppPageBreakBefore, 0); return true;
      case kwWidctlpar: SetParProp(format, ppWidowControl, 1); return true;
      case kwNowidctlpar: SetParProp(format, ppWidowControl, 0); return true;
      case kwHyphpar: SetParProp(format, ppNoHyphenation, Wrapped(1 - int64_t{flag})); return true;
      case kwSb: SetParProp(format, ppSpaceBefore, n); return true;
      case kwSa: SetParProp(format, ppSpaceAfter, n); return true;
      case kwSbauto: SetAutoSpacing(format, ppSpaceBefore, n); return true;
      case kwSaauto: SetAutoSpacing(format, ppSpaceAfter, n); return true;
      case kwContextualspace: SetParProp(format, ppNoSpaceBetweenSameStyle, flag); return true;
      case kwNoline: SetParProp(format, ppNoLineNumbers, flag); return true;
      case kwS: SetParProp(format, ppStyle, StyleIndexById(m_doc.Styles(), n)); return true;
      case kwOutlinelevel: SetParProp(format, ppOutlineLevel, n < 0 || n > 9 ? 9 : n); return true;
      case kwCollapsedh:
        if (RtfReaderSettings().collapsedHeadings != 0) return true;
        SetParProp(format, ppCollapsed, 1);
        m_doc.Flags().Set(TDocFlag::HasCollapsedHeadings);
        return true;
      case kwTqr: m_tabKind = 2; return true;
      case kwTqc: m_tabKind = 1; return true;
      case kwTqdec: m_tabKind = 3; return true;
      case kwJclisttab: m_tabKind = kListTabKind; return true;
      case kwTldot: m_tabLeader = 1; return true;
      case kwTlhyph: m_tabLeader = 2; return true;
      case kwTlul: m_tabLeader = 3; return true;
      case kwTx: AddTab(n, m_tabKind, m_tabLeader); return true;
      case kwTb: AddTab(n, static_cast<int32_t>(TTabAlign::Bar), 0); return true;
      case kwCbpat:
        if (m_parShadingPercent == 0 && m_parPatternColor == kColorAuto && Color(n) != kColorAuto) {
          SetParProp(format, ppShading, static_cast<int32_t>(Color(n)));
        }
        return true;
      case kwShading: m_parShadingPercent = n; return true;
      case kwDropcapt: m_dropCap.type = static_cast<uint8_t>(n); return true;
      case kwDropcapli: m_dropCap.lines = static_cast<uint8_t>(n); return true;
      case kwDxfrtext: m_dropCap.distance = static_cast<int16_t>(n); return true;
      case kwCfpat: m_parPatternColor = Color(n); return true;
      default: return HandleBorderWord(keyword, n);
    }
  }

  static void SetAutoSpacing(TParFormat& format, int attribute, int32_t n) {
    if (n == 1) {
      SetParProp(format, attribute, kAutoSpacing);
    } else if (GetParProp(format, attribute) == kAutoSpacing) {
      SetParProp(format, attribute, 0);
    }
  }

  // A drop-cap paragraph does not end: its text becomes a drop cap and the next paragraph's
  // text goes on in the same paragraph.
  bool EndsInDropCap() {
    TPar& par = *m_context.CurPar;
    const bool dropCap = m_dropCap.type == 1 || m_dropCap.type == 2;
    if (!dropCap || par.CharCount() == 0 || GetParProp(par.Format(), ppInTable) != 0) return false;
    std::unique_ptr<TField> owned = CreateFieldOfKind(TFieldKind::DropCap);
    TField* field = owned.release();
    field->dropCap = m_dropCap;
    const int32_t spacing = GetParProp(par.Format(), ppLineSpacing);
    field->dropCap.lineHeight = GetParProp(par.Format(), ppLineSpacingMode) == 0 && spacing < 0 ? spacing : 0;
    m_doc.AddRangeObject(field);
    InsertContentToken(par.EditContent(), 0, ttFieldStart, static_cast<int32_t>(field->Handle()));
    par.ContentChanged(0);
    par.AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
    m_dropCap = TDropCapRecord{};
    return true;
  }

  void EndParagraph() {
    if (Discarding() || (m_flags & rfFieldInstruction) != 0) return;
    if (m_propertiesOnly) {
      m_stopped = true;
      return;
    }
    if (EndsInDropCap()) return;
    AppendSpecial(scParagraphMark);
    InternPendingTabs();
    m_context.TabStops.Clear();
    InternPendingBorders();
    const TParFormat format = ParFormat();
    std::unique_ptr<TPar> par = NewPar(m_doc);
    par->Format() = format;
    for (int n = kCharPropCount - 1; n >= 0; --n) {
      if (m_props[n] != m_context.DefaultCharProps[n]) par->AppendToken(static_cast<uint8_t>(n), m_props[n]);
    }
    m_context.CurPar = par.get();
    m_doc.InsertPar(m_doc.ParCount(), std::move(par), TStory::Main);
  }

  // ---- Words that produce characters and document words.

  bool HandleTextWord(int keyword) {
    if (m_destinationText != nullptr) return HandleDestinationTextWord(keyword);
    switch (keyword) {
      case kwPar: EndParagraph(); return true;
      case kwChftn: AppendSpecial(scNoteNumber); return true;
      default: break;
    }
    if (Discarding()) return false;
    const bool inInstruction = (m_flags & rfFieldInstruction) != 0;
    switch (keyword) {
      case kwTab: AppendSpecial(scTab); return true;
      case kwLine: AppendSpecial(scLineBreak); return true;
      case kwPage:
        if (!inInstruction) AppendSpecial(scPageBreak);
        return true;
      case kwColumn:
        if (!inInstruction) AppendSpecial(scColumnBreak);
        return true;
      default: break;
    }
    if (const char16_t c = CharOfWord(keyword); c != 0) {
      RtfReaderAppendChar(m_context, c);
      return true;
    }
    return false;
  }

  // Inside destination text only a field instruction's "\tab" adds a character; the words that
  // end paragraphs or add marks to the body have no effect there.
  bool HandleDestinationTextWord(int keyword) {
    switch (keyword) {
      case kwTab:
        if ((m_flags & rfFieldInstruction) != 0) m_destinationText->push_back(u'\t');
        return true;
      case kwPar:
      case kwChftn:
      case kwLine:
      case kwPage:
      case kwColumn:
        return true;
      default:
        break;
    }
    const char16_t c = CharOfWord(keyword);
    if (c != 0 && !Discarding()) m_destinationText->push_back(c);
    return c != 0;
  }

  bool HandleDocumentWord(int keyword, const TRtfToken& token) {
    const int32_t n = RtfParamValue(token);
    const int32_t flag = RtfFlagValue(token);
    TDocFileSettings& settings = m_doc.fileSettings;
    THyphenationSettings& hyphenation = m_doc.layoutState.hyphenation;
    TAutoDocProps& autoProps = m_doc.properties.autoProps;
    switch (keyword) {
      case kwAnsicpg:
        m_ansiCodePage = platform::SupportedCodePageOr1252(n);
        settings.ansiCodePage = m_ansiCodePage;
        return true;
      case kwMac: SetFlag(rfMac, true); return true;
      case kwDeftab: m_doc.defaultTabWidth = n < 1 ? kDefaultTabWidth : n; return true;
      case kwDeflangcoding:
        if (n != 0) m_doc.fixedLanguage = n;
        return true;
      case kwZoridavuro: settings.isZoridaVuro = true; return true;
      case kwTblseltype: settings.tableSelectionKind = static_cast<uint8_t>(n); return true;
      case kwShpsel: settings.shapeSelection = true; return true;
      case kwWrttargtype:
        settings.writingTarget.set = true;
        settings.writingTarget.kind = static_cast<uint8_t>(n);
        return true;
      case kwWrttarg: settings.writingTarget.amount = n; return true;
      case kwWrttargrelto: settings.writingTarget.relativeTo = n; return true;
      case kwDskparnr:
        if (n > 0) m_context.CaretPar = n;
        return true;
      case kwDskcharnr:
        if (n > 0) m_context.CaretChar = n;
        return true;
      case kwHyphauto: hyphenation.automatic = flag != 0; return true;
      case kwHyphcaps: hyphenation.capitals = flag != 0; return true;
      case kwHyphconsec: hyphenation.consecutiveLimit = n; return true;
      case kwHyphhotz: hyphenation.zone = n; return true;
      case kwWidowctrl:
        m_defaultWidowControl = 1;
        SetParProp(m_doc.Par(0).Format(), ppWidowControl, 1);
        return true;
      case kwViewscale: settings.zoom = n; return true;
      case kwViewzk: {
        static constexpr uint8_t kZoomModes[] = {0, 3, 1, 2};
        if (n >= 0 && n < 4) settings.zoomMode = kZoomModes[n];
        return true;
      }
      case kwVersion: autoProps.revisionNumber = n; return true;
      case kwNofpages: autoProps.pageCount = n; return true;
      case kwNofwords: autoProps.wordCount = n; return true;
      case kwNofchars: autoProps.charCount = n; return true;
      case kwNofcharsws: autoProps.charCountWithSpaces = n; return true;
      case kwSect: m_pastFirstSection = true; return true;
      case kwLinemod:
      case kwLinex:
      case kwLinestarts:
      case kwLinerestart:
      case kwLinecont:
      case kwLineppage:
        if (!m_pastFirstSection) ReadLineNumbering(keyword, n);
        return true;
      case kwMargmirror: m_doc.Sections().front()->pageSettings.mirrorMargins = 1; return true;
      case kwFacingp: m_doc.Sections().front()->pageSettings.facingPages = 1; return true;
      case kwFtnalt: SetFlag(rfEndnotes, true); return true;
      case kwDeleted: SetFlag(rfDiscard, flag != 0); return true;
      case kwYr: m_date.year = n; return true;
      case kwMo: m_date.month = n; return true;
      case kwDy: m_date.day = n; return true;
      case kwHr: m_date.hour = n; return true;
      case kwMin: m_date.minute = n; return true;
      case kwSec: m_date.second = n; return true;
      default: return false;
    }
  }

  // The words of the first section; the sections after it are not built yet.
  void ReadLineNumbering(int keyword, int32_t n) {
    TLineNumbering& numbering = m_doc.Sections().front()->lineNumbering;
    switch (keyword) {
      case kwLinemod: numbering.countBy = std::max(n, 0); break;
      case kwLinex: numbering.distance = std::max(n, 0); break;
      case kwLinestarts: numbering.start = std::max(n, 1); break;
      case kwLinerestart: numbering.restart = 1; break;
      case kwLinecont: numbering.restart = 2; break;
      default: numbering.restart = 0; break;
    }
  }

  void HandleControlWord(const TRtfToken& token, int keyword) {
    if (keyword == kNoRtfKeyword) return;
    if (keyword == kwU) {
      HandleUnicode(RtfParamValue(token));
      return;
    }
    if (keyword == kwUc) {
      m_skipCount = std::max(0, RtfParamValue(token));
      return;
    }
    if (HandleTextWord(keyword) || HandleCharacterWord(keyword, token) || HandleParagraphWord(keyword, token)) return;
    HandleDocumentWord(keyword, token);
  }

  // ---- Destinations.

  void HandleDestination(int keyword, size_t openingLength) {
    switch (keyword) {
      case kwInfo:
        Advance(openingLength);
        ParseGroupBody(false);
        m_stopped = m_propertiesOnly;
        return;
      case kwListoverridetable:
      case kwPicprop:
      case kwResult:
      case kwShpinst:
      case kwShppict:
      case kwSp:
        Advance(openingLength);
        ParseGroupBody(false);
        return;
      case kwFldrslt:
      case kwField:
        Advance(openingLength);
        ParseGroupBody(true);
        return;
      case kwObject:
        if (Discarding() || (m_flags & rfFieldInstruction) != 0) break;
        Advance(openingLength);
        ParseGroupBody(true);
        return;
      case kwFldinst: {
        // Fields themselves are not built yet: the instruction is read and dropped, the result
        // stays as text.
        Advance(openingLength);
        const uint16_t saved = m_flags;
        SetFlag(rfFieldInstruction, true);
        ReadDestinationText();
        m_flags = saved;
        Advance(1);
        return;
      }
      case kwTitle: ReadProperty(openingLength, m_doc.properties.title); return;
      case kwSubject: ReadProperty(openingLength, m_doc.properties.subject); return;
      case kwAuthor: ReadProperty(openingLength, m_doc.properties.author); return;
      case kwManager: ReadProperty(openingLength, m_doc.properties.manager); return;
      case kwCompany: ReadProperty(openingLength, m_doc.properties.company); return;
      case kwCategory: ReadProperty(openingLength, m_doc.properties.category); return;
      case kwKeywords: ReadProperty(openingLength, m_doc.properties.keywords); return;
      case kwDoccomm: ReadProperty(openingLength, m_doc.properties.comments); return;
      case kwOperator:
        ReadProperty(openingLength, m_doc.properties.autoProps.lastSavedBy);
        m_doc.properties.autoProps.lastSavedBySet = 1;
        return;
      case kwCreatim:
      case kwRevtim:
      case kwPrintim:
        ReadDate(keyword, openingLength);
        return;
      case kwAutosavedorigname: ReadProperty(openingLength, m_context.OrigName); return;
      case kwAutosavedorigfmt: {
        std::u16string name;
        ReadProperty(openingLength, name);
        m_context.OrigFormat = static_cast<uint32_t>(FormatCodeFromName(platform::Utf16ToUtf8(name)));
        return;
      }
      case kwUd:
        Advance(openingLength);
        ReadUnicodeAlternative();
        return;
      case kwUpr:
        Advance(openingLength);
        ReadUpr();
        return;
      case kwFonttbl:
        Advance(openingLength);
        ReadFontTable();
        return;
      case kwColortbl:
        Advance(openingLength);
        ReadColorTable();
        return;
      default: break;
    }
    SkipGroup();
  }

  // Reads the text of the group up to its closing "}", which stays.
  std::u16string ReadDestinationText() {
    std::u16string text;
    std::u16string* outer = m_destinationText;
    m_destinationText = &text;
    const uint16_t saved = m_flags;
    SetFlag(rfDestinationText, true);
    ReadDestinationBody(text);
    m_flags = (m_flags & ~rfDestinationText) | (saved & rfDestinationText);
    m_destinationText = outer;
    return text;
  }

  void ReadDestinationBody(std::u16string& text) {
    ++m_depth;
    while (true) {
      const int c = Peek(0);
      if (c < 0 || c == '}') break;
      if (c == '{') {
        bool ignorable = false;
        TRtfToken token;
        const int word = GroupWord(ignorable, token);
        const bool nestedDestination = word != kNoRtfKeyword && IsRtfDestination(word);
        if (ignorable || m_depth >= kMaxRtfGroupDepth || ((m_flags & rfFieldInstruction) != 0 && nestedDestination)) {
          SkipGroup();
        } else {
          Advance(1);
          PushGroupState();
          ReadDestinationBody(text);
          PopGroupState();
          Advance(1);
        }
      } else if (c == '\\') {
        ReadDestinationBackslash(text);
      } else if (c < 32) {
        Advance(1);
      } else {
        std::string bytes;
        for (int b = c; b >= 32 && b != '\\' && b != '{' && b != '}'; b = Peek(0)) {
          bytes.push_back(static_cast<char>(b));
          Advance(1);
        }
        text += platform::DecodeCodePage(bytes, m_ansiCodePage);
      }
      KeepFilled();
    }
    --m_depth;
  }

  void ReadDestinationBackslash(std::u16string& text) {
    const int next = Peek(1);
    if (IsLetter(next)) {
      TRtfToken token;
      const int keyword = ReadControlWord(token);
      HandleControlWord(token, keyword);
      return;
    }
    if (next == '\'') {
      const std::string bytes = ReadHexEscapes();
      if (bytes.empty()) Advance(2);
      text += platform::DecodeCodePage(bytes, m_ansiCodePage);
      return;
    }
    Advance(2);
    if (next == '\\' || next == '{' || next == '}') text.push_back(static_cast<char16_t>(next));
  }

  void ReadProperty(size_t openingLength, std::u16string& property) {
    Advance(openingLength);
    property = ReadDestinationText();
    Advance(1);
  }

  void ReadDate(int keyword, size_t openingLength) {
    m_date = TDateParts{0, 0, 0, 0, 0, 0, 0};
    Advance(openingLength);
    ParseGroupBody(true);
    TDateTime value = EncodeDateTime(m_date);
    if (value < 1) value = Now();
    switch (keyword) {
      case kwCreatim: m_doc.creationTime = UnixSecondsOf(value); break;
      case kwRevtim: m_doc.properties.autoProps.revisionTime = value; break;
      default: m_doc.properties.autoProps.printTime = value; break;
    }
  }

  static int64_t UnixSecondsOf(TDateTime value) {
    return UnixSecondsFromLocalDateTime(value);
  }

  // "{\*\ud ...}": its words and destination groups count, other groups and plain text not.
  void ReadUnicodeAlternative() {
    ++m_depth;
    PushGroupState();
    while (true) {
      const int c = PeekInGroup();
      if (c < 0) break;
      if (c == '{') {
        bool ignorable = false;
        TRtfToken token;
        const int word = GroupWord(ignorable, token);
        if (word != kNoRtfKeyword && IsRtfDestination(word) && m_depth < kMaxRtfGroupDepth) {
          HandleDestination(word, m_groupWordLength);
        } else {
          SkipGroup();
        }
      } else if (c == '\\' && IsLetter(Peek(1))) {
        TRtfToken token;
        const int keyword = ReadControlWord(token);
        HandleControlWord(token, keyword);
      } else {
        Advance(c == '\\' ? 2 : 1);
      }
      KeepFilled();
    }
    PopGroupState();
    --m_depth;
  }

  // "{\upr {ANSI alternative}{\*\ud {Unicode alternative}}}": only the Unicode one is read.
  void ReadUpr() {
    while (Peek(0) >= 0 && Peek(0) <= ' ') Advance(1);
    if (Peek(0) == '{') SkipGroup();
    while (Peek(0) >= 0 && Peek(0) <= ' ') Advance(1);
    if (Peek(0) == '{') {
      bool ignorable = false;
      TRtfToken token;
      if (GroupWord(ignorable, token) == kwUd) {
        Advance(m_groupWordLength);
        ReadUnicodeAlternative();
      } else {
        SkipGroup();
      }
    }
    // The rest of the group up to its "}".
    while (Peek(0) >= 0 && Peek(0) != '}') {
      if (Peek(0) == '{') {
        SkipGroup();
      } else {
        Advance(Peek(0) == '\\' ? 2 : 1);
      }
    }
    Advance(1);
  }

  // The font table as far as text decoding needs it: number, name and character set of each
  // font. Read without recursion; the group's "}" is consumed.
  void ReadFontTable() {
    int depth = 1;
    TFontEntry entry{kDefaultFontNumber, 0, kDefaultCharset};
    bool haveNumber = false;
    std::string name;
    const auto finishEntry = [&] {
      if (haveNumber) {
        const std::u16string face = platform::DecodeCodePage(TrimmedName(name), m_ansiCodePage);
        entry.record = face.empty() ? m_defaultFont.record : static_cast<int32_t>(FontManager().FindOrAddFont(face, entry.charset).Handle);
        AddFont(entry);
      }
      entry = TFontEntry{kDefaultFontNumber, 0, kDefaultCharset};
      haveNumber = false;
      name.clear();
    };
    while (depth > 0) {
      const int c = Peek(0);
      if (c < 0) break;
      if (c == '{') {
        if (Peek(1) == '\\' && Peek(2) == '*') {
          SkipGroup();
          continue;
        }
        ++depth;
        Advance(1);
      } else if (c == '}') {
        Advance(1);
        if (--depth == 1 || depth == 0) finishEntry();
      } else if (c == ';') {
        Advance(1);
        finishEntry();
      } else if (c == '\\' && IsLetter(Peek(1))) {
        TRtfToken token;
        const int keyword = ReadControlWord(token);
        if (keyword == kwF) {
          if (haveNumber) finishEntry();
          entry.number = RtfParamValue(token);
          haveNumber = true;
        } else if (keyword == kwFcharset) {
          entry.charset = RtfParamValue(token);
        }
      } else if (c == '\\' && Peek(1) == '\'') {
        const std::string bytes = ReadHexEscapes();
        if (bytes.empty()) Advance(2);
        name += bytes;
      } else if (c == '\\') {
        Advance(2);
      } else {
        if (c >= 32) name.push_back(static_cast<char>(c));
        Advance(1);
      }
      KeepFilled();
    }
  }

  static std::string TrimmedName(const std::string& name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
  }

  void AddFont(const TFontEntry& entry) {
    const auto it = std::lower_bound(m_fonts.begin(), m_fonts.end(), entry.number,
                                     [](const TFontEntry& e, int32_t n) { return e.number < n; });
    if (it != m_fonts.end() && it->number == entry.number) {
      *it = entry;
    } else {
      m_fonts.insert(it, entry);
    }
  }

  // "{\colortbl;\red..\green..\blue..;...}": an entry without components is automatic.
  void ReadColorTable() {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    bool any = false;
    while (true) {
      const int c = PeekInGroup();
      if (c < 0) break;
      if (c == '{') {
        SkipGroup();
      } else if (c == ';') {
        Advance(1);
        m_colors.push_back(any ? red | green << 8 | blue << 16 : kColorAuto);
        red = green = blue = 0;
        any = false;
      } else if (c == '\\' && IsLetter(Peek(1))) {
        TRtfToken token;
        const int keyword = ReadControlWord(token);
        const uint32_t value = static_cast<uint32_t>(std::clamp(RtfParamValue(token), 0, 255));
        if (keyword == kwRed) red = value;
        if (keyword == kwGreen) green = value;
        if (keyword == kwBlue) blue = value;
        any = any || keyword == kwRed || keyword == kwGreen || keyword == kwBlue;
      } else {
        Advance(c == '\\' ? 2 : 1);
      }
      KeepFilled();
    }
  }

  TDocLoadContext& m_context;
  TDoc& m_doc;
  TCharProps m_props{};
  int32_t m_charset = 0;
  int m_ansiCodePage = platform::kCodePageDefaultAnsi;
  int32_t m_skipCount = 1;
  int32_t m_defaultLanguage = 0;
  int32_t m_defaultWidowControl = 0;
  bool m_pastFirstSection = false;
  uint16_t m_flags = 0;
  int m_depth = 0;
  std::vector<TRtfGroupState> m_stack;
  size_t m_groupWordLength = 0;
  std::vector<TFontEntry> m_fonts;  // sorted by number
  TFontEntry m_defaultFont;
  std::vector<uint32_t> m_colors;
  int32_t m_charShadingPercent = 0;
  uint32_t m_charPatternColor = kColorAuto;
  int32_t m_parShadingPercent = 0;
  uint32_t m_parPatternColor = kColorAuto;
  int32_t m_tabKind = 0;
  int32_t m_tabLeader = 0;
  TBorderSet m_borders;
  int m_borderSide = -1;
  bool m_borderStyleSet = false;
  TDateParts m_date;
  TDropCapRecord m_dropCap;
  // Loading for the document information only: reading stops after it, or where the body begins.
  bool m_propertiesOnly = false;
  bool m_stopped = false;
  // The text a destination is being read into; null while reading body text.
  std::u16string* m_destinationText = nullptr;
};

}  // namespace

TRtfReaderSettings& RtfReaderSettings() {
  static TRtfReaderSettings settings;
  return settings;
}

bool ReadRtfFile(TDocLoadContext& context) {
  TRtfReader reader(context);
  try {
    reader.Read();
  } catch (const EFileMessage&) {
    throw;
  } catch (const std::exception&) {
    CloseOpenRanges(context);
    return false;
  }
  CloseOpenRanges(context);
  return true;
}
