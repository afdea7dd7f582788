/*
 * Measures one line of a paragraph: content bytes are read from a cursor and turned into character
 * positions, metrics and a content length, until the width, an obstacle or a hard break ends the
 * line. FormatLine runs a TFormatter, whose Run loop hands text units and tokens to handlers that
 * place characters through AddChar. When a character does not fit, Break or Revert either ends the
 * line or, once hyphenation has found points, cuts it back and lets the loop read the word again.
 * The font state is carried in the layout context from line to line, so a cut has to restore the
 * state that held at the break. LineStartX supplies the first position, and AlignLine moves the
 * finished positions afterwards, so it has to run after FormatLine.
 */
#include "document/layout/LineFormatter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/KerningPairs.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/TabTable.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineHyphenation.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/WrapContext.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/ParTextPool.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "platform/CaseMapping.h"

namespace {

// Codes for items that arrive as tokens of their own and not as special characters. The handlers
// take them as arguments, and kShapeCode also passes through the character class tests in AddChar.
constexpr char16_t kSectionBreakCode = 3;
constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;
constexpr char16_t kShapeCode = 10;
constexpr int32_t kLineBreakMarkPixels = 11;  // at 96 DPI
// A page, column or section break mark gets at least this width, even when less is left before the
// right limit, so the line can end past its limit.
constexpr int32_t kMinBreakMarkPixels = 150;
// Counted on the text handed to the hyphenation data, so without optional hyphens and after the
// English endings have been trimmed. Longer words are left whole.
constexpr int32_t kMaxHyphenatedWord = 48;
constexpr int32_t kNoProofingLanguage = 1024;
// Primary languages are the low ten bits of a language identifier: 1033 & 0x3FF gives 9, so every
// regional variety of a language takes the same path.
constexpr int32_t kEnglishPrimary = 9;
constexpr int32_t kFrenchPrimary = 12;
constexpr int32_t kItalianPrimary = 16;
constexpr int32_t kNoHighlight = static_cast<int32_t>(kColorAuto);

using platform::IsLowerCaseLetter;
using platform::UpperCaseUnit;

bool IsBlank(char16_t c) { return WhitespaceSet().Contains(c); }

// The classes every character placed is tested against, taken once per line rather than per
// character.
struct TBreakClasses {
  const TCharSet& blankOrTab = WhitespaceAndTabSet();
  const TCharSet& nonBreakingBlank = NonBreakingSpaceSet();
  const TCharSet& hyphens = HyphenSet();

  // Hyphens and dashes break after them; the non-breaking hyphens (the special character and
  // U+2011) do not.
  bool IsBreakingHyphen(char16_t c) const { return hyphens.Contains(c) && c != scNonBreakingHyphen && c != 0x2011; }
};

// Line metrics are 16-bit: a very tall inline picture is cut to the largest value instead of
// wrapping round to a negative height.
int16_t Metric(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// The glyph whose width a mark takes on the line: the pilcrow for a paragraph mark, the currency
// sign for cell and row ends.
char16_t ShownMark(char16_t c) { return c == scParagraphMark ? u'\u00B6' : u'\u00A4'; }

// How a character's addition ended.
enum class TAddResult { Accepted, Rejected };

// Measures one line and is then discarded. It works directly on the caller's line, positions,
// cursor and wrap context, so a cut has to undo what was already written there.
class TFormatter {
 public:
  TFormatter(TLayoutContext& context, TLine& line, std::vector<int32_t>& positions, TContentCursor& cursor,
             std::u16string_view text, TWrapContext* wrap)
      : m_context(context), m_font(context.Font()), m_line(line), m_x(positions), m_par(*line.Par),
        m_doc(m_par.Owner()), m_cursor(cursor), m_text(text), m_wrap(wrap), m_data(m_par.Content().Data()) {}

  // Reads items until the line ends or the content runs out. The handlers advance m_offset; the
  // cursor itself moves only when the line is finished, so the bytes between the two can still be
  // given back.
  void Run();

 private:
  // ---- Scan.
  // Handles the token at m_offset; false when the line ended.
  bool HandleToken(const TContentToken& token);
  bool MeasureTextUnit(char16_t unit);
  bool HandleTab();
  bool HandleHardBreak(char16_t code);
  bool HandleNonBreakingSpecial(char16_t code);
  bool HandleShape(int32_t value);
  void StartSymbolField(int32_t value);
  std::u16string NoteMarkText();
  void HandleShownMark(char16_t code);

  // ---- Characters.
  TAddResult AddChar(char16_t c, int32_t w, int32_t a, int32_t t, int32_t d, int32_t k, int32_t itemBytes);
  void AppendPosition(int32_t x) { m_x.push_back(x); }
  int32_t LastX() const { return m_x[static_cast<size_t>(m_line.CharCount)]; }
  void Break();
  void Revert();
  void CutBack();
  void RecordBreakOpportunity(bool hyphenPoint, int32_t itemBytes);
  bool IsHyphenPoint(char16_t c) const;

  // ---- State.
  void SaveStateIfNeeded();
  void SaveState();
  void RestoreSavedState();
  void SelectFontIfNeeded();
  void SelectCurrentFont();
  char16_t TextAt(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(m_text.size()) ? m_text[static_cast<size_t>(i)] : 0; }
  int32_t WidthOf(char16_t c) { return m_font.font->GetCharWidth(c); }
  int32_t CharSpacing() const;

  // ---- Tabs and line end.
  void ResolvePendingTab();
  void AddHyphenAtEnd();
  void CompleteMetrics();
  void EndLine();

  // True when x, in layout units, ends within the line's right limit.
  bool FitsRightLimit(int32_t x);

  // ---- Wrapping.
  bool WrapFits(int32_t x, int32_t a, int32_t d, int32_t t);
  bool WrapRowSplit() const;
  int32_t WrapRowHeight(int32_t a, int32_t d, int32_t t, bool lastWithBorders);

  // ---- Hyphenation.
  bool TryHyphenation();
  // The manual hyphenation pass works on this line / asks the user about its word.
  bool PassOnLine() const;
  bool PromptOnLine() const { return PassOnLine() && m_doc.layoutState.hyphenationPass.prompt; }
  int32_t OptionalHyphensBefore(int32_t index) const;
  void SetPassBreakPosition(int32_t charCount);
  bool HyphenateWordEndingAt(int32_t end, int32_t lastBreakIndex, int32_t& retryEnd);

  TLayoutContext& m_context;
  TLayoutFontState& m_font;
  TLine& m_line;
  std::vector<int32_t>& m_x;  // the line's positions while it is measured
  TPar& m_par;
  TDoc& m_doc;
  TContentCursor& m_cursor;
  std::u16string_view m_text;
  TWrapContext* m_wrap;
  const uint8_t* m_data;
  const TBreakClasses m_classes;
  int32_t m_offset = 0;  // bytes from the cursor
  bool m_done = false;

  int32_t m_lastBreak = -1;  // character count after the last break opportunity
  // The last break opportunity was a hyphenation point, so a line cut there keeps lfHyphenated.
  bool m_lastBreakHyphen = false;
  // The note references the line had at the last break opportunity. CutBack puts them back, so a
  // reference that moves on to the next line is not left recorded on this one.
  TField* m_breakFootnote = nullptr;
  TField* m_breakEndnote = nullptr;

  // A centre, right or decimal tab whose text is still being measured. count is the tab's
  // character index, x its left edge and dist the distance from there to the stop. The tab has no
  // width until ResolvePendingTab knows how wide the text after it is.
  struct TPendingTab {
    bool active = false;
    int32_t count = 0;
    int32_t x = 0;
    int32_t dist = 0;
    TTabAlign alignment = TTabAlign::Left;
  } m_tab;

  // What held before the first change since the last break opportunity: character state, line
  // metrics and, when wrapping, the row height. Valid while m_stateSaved is set.
  struct TSavedState {
    TCharProps state{};
    int16_t ascent = 0, descent = 0, textAscent = 0;
    int32_t rowHeight = 0;
  } m_saved;

  // The largest x whose twips stay within fitLimit.twips, found once per limit: the twips of x
  // grow with x, so comparing x with it decides as converting each x would.
  struct TFitLimit {
    bool known = false;
    int32_t twips = 0;
    int64_t x = 0;
  } m_fitLimit;

  // The character state has changed but the matching font is not selected yet. Selection waits for
  // the next measurement, so a series of property tokens costs one selection.
  bool m_needFont = false;
  bool m_stateSaved = false;
  // A blank already hangs past the right limit, so the next visible character that does not fit
  // starts a new line instead of pulling the last word back.
  bool m_blanksOverflowed = false;
  // The line's first character is wider than the line and was kept all the same; the next one that
  // does not fit breaks.
  bool m_firstOverflowed = false;
  // The line is being read again with hyphenation points. TryHyphenation refuses while this is
  // set, so a line is cut back for hyphenation at most once.
  bool m_hyphenating = false;
  bool m_fitPicture = false;
  bool m_ruleOnLine = false;
  // The row height of a wrapped line has to be computed again at the next fit test.
  bool m_metricsChanged = false;
  bool m_pageBreakKept = false;
  bool m_stoppedByObstacle = false;
  bool m_noKerning = false;
  bool m_symbolFont = false;
  int32_t m_fontAfterSymbol = 0;

  // Metrics for a line on which nothing has height: those of the font at the line's start,
  // replaced by those of the latest blank or mark. CompleteMetrics uses them.
  int32_t m_emptyAscent = 0;
  int32_t m_emptyDescent = 0;
  int32_t m_wordStart = 0;  // paragraph index of the word being hyphenated
};

// ---------------------------------------------------------------------------------------------

void TFormatter::Run() {
  // The first piece of a row has no height yet, so its first visible character must compute one.
  m_metricsChanged = m_line.HasFlag(lfFirstPiece);
  m_line.CharCount = 0;
  m_line.ContentLength = 0;
  m_x.clear();
  AppendPosition(LineStartX(m_line, m_wrap));
  // A later piece of a wrapped row starts with the metrics of the piece before it, so the pieces
  // of one row share their ascent and descent. Other lines start at zero and take their metrics
  // from their characters.
  const bool laterPiece = m_wrap && !m_line.HasFlag(lfFirstPiece) && m_line.Index > 0;
  if (laterPiece) {
    const TLine& previous = *m_par.Lines()[static_cast<size_t>(m_line.Index - 1)];
    m_line.Ascent = previous.Ascent;
    m_line.Descent = previous.Descent;
    m_line.TextAscent = previous.TextAscent;
  } else {
    m_line.Ascent = m_line.Descent = m_line.TextAscent = 0;
  }
  if (m_line.Index == 1 && m_par.HasFlag(pfDropCap)) m_needFont = true;
  m_emptyAscent = m_font.ascent;
  m_emptyDescent = m_font.descent;
  // With no break opportunity yet, a cut goes back to the line's start, so the references the line
  // starts with are the ones to restore.
  m_breakFootnote = m_line.FootnoteRef;
  m_breakEndnote = m_line.EndnoteRef;
  // Highlighting that began on an earlier line has no token on this one, so the flag is taken from
  // the state carried over.
  if (m_font.state[cpHighlight] != kNoHighlight) m_line.Flags |= lfHighlight;

  const int32_t length = m_cursor.end - m_cursor.offset;
  while (!m_done) {
    if (m_offset >= length) {
      // The content ended without a break. The pending tab is resolved first because its shift
      // depends on the width of the text alone; a hyphen added earlier would count as part of that
      // text.
      ResolvePendingTab();
      AddHyphenAtEnd();
      m_line.ContentLength = length;
      m_cursor.offset = m_cursor.end;
      CompleteMetrics();
      return;
    }
    const uint8_t* p = m_data + m_cursor.offset + m_offset;
    // Content is a row of little-endian 16-bit units. A zero unit marks the start of a token of
    // kTokenSize bytes; any other unit is a character.
    const char16_t unit = static_cast<char16_t>(p[0] | (p[1] << 8));
    if (unit != 0) {
      if (!MeasureTextUnit(unit)) return;
      continue;
    }
    if (length - m_offset < kTokenSize) {  // a cut token: nothing more to read
      m_offset = length;
      continue;
    }
    if (!HandleToken(ReadContentToken(p))) return;
  }
}

bool TFormatter::HandleToken(const TContentToken& token) {
  const uint8_t tag = token.tag;
  if (tag == cpCharStyle) {
    // The character style changes nothing the formatter measures.
  } else if (tag == cpFont && m_symbolFont) {
    m_fontAfterSymbol = token.value;  // the SYMBOL field's font stays for its character
  } else if (tag < cpLanguage && tag != cpColor) {
    // The copy has to be taken before the state changes: a cut back to the last break must give
    // the next line the properties that held there.
    SaveStateIfNeeded();
    int32_t value = token.value;
    // Sizes and the kerning threshold arrive in half points, while the formatter's state keeps
    // them in layout units.
    if (tag == cpSize || tag == cpKerning) value = HalfPointsToLayout(m_doc, value);
    m_font.state[tag] = value;
    if (tag == cpHighlight && value != kNoHighlight) m_line.Flags |= lfHighlight;
    m_needFont = true;
  } else if (tag == cpColor || tag == cpLanguage) {
    // No font change; the language decides how capitals are made.
    SaveStateIfNeeded();
    m_font.state[tag] = token.value;
  } else if (tag == ttFieldStart) {
    StartSymbolField(token.value);
  } else if (tag == ttFieldEnd) {
    const TField* field = FieldHandles().Lookup(static_cast<THandle>(token.value));
    if (field && field->Kind() == TFieldKind::NoteReference) {
      TField* reference = const_cast<TField*>(field);
      if (field->noteKind == TNoteKind::Endnote) m_line.EndnoteRef = reference;
      else m_line.FootnoteRef = reference;
    }
  } else if (tag == ttSpecialChar) {
    const char16_t code = static_cast<char16_t>(token.value & 0xFF);
    switch (code) {
      case scParagraphMark: HandleShownMark(code); break;
      // The handlers returned from directly move m_offset themselves, or leave it at a rejected
      // item that is read again. The branches that fall through are stepped over at the end of
      // this method.
      case scTab: return HandleTab();
      case scColumnBreak:
      case scLineBreak:
      case scPageBreak: return HandleHardBreak(code);
      case scNonBreakingSpace:
      case scNonBreakingHyphen:
      case scOptionalHyphen:
      case scNoteNumber: return HandleNonBreakingSpecial(code);
      default: break;  // no character
    }
  } else if (tag == ttSectionBreak) {
    return HandleHardBreak(kSectionBreakCode);
  } else if (tag == ttCellEnd || tag == ttRowEnd) {
    HandleShownMark(tag == ttCellEnd ? kCellEndCode : kRowEndCode);
  } else if (tag == ttShape) {
    return HandleShape(token.value);
  }
  if (!m_done) m_offset += kTokenSize;
  return !m_done;
}

// Places one text character. Its width is that of the capital when capitals are on, but the
// original unit goes to AddChar, so break rules see the text as written. The result is true when
// the character was placed and also when the line was cut back to be read again.
bool TFormatter::MeasureTextUnit(char16_t unit) {
  SelectFontIfNeeded();
  TCharProps& state = m_font.state;
  const bool caps = state[cpSmallCaps] > 0 || state[cpAllCaps] > 0;
  const int32_t language = state[cpLanguage];
  const char16_t c = caps ? UpperCaseUnit(unit, language) : unit;
  int32_t k = 0;
  if (m_line.CharCount > 0 && m_font.kerning) {
    // The kerning partner is the character before this one on the same line, capitalised in the
    // same way, because the pair has to match the glyphs that are measured.
    const int32_t index = m_line.FirstChar + m_line.CharCount - 1;
    char16_t previous = index < static_cast<int32_t>(m_text.size()) ? m_text[static_cast<size_t>(index)] : 0;
    if (caps) previous = UpperCaseUnit(previous, language);
    k = m_font.kerning->FindKerning(previous, c);
  }
  const int32_t s = CharSpacing();
  if (state[cpSmallCaps] > 0 && !IsLowerCaseLetter(unit, language)) {
    // Capitals and non-letters of small-capital text keep the full size.
    const int32_t smallCaps = state[cpSmallCaps];
    // Small capitals are switched off just for this font selection and then put back. m_needFont
    // makes the next character choose its font again, as it may be a small letter.
    state[cpSmallCaps] = 0;
    m_context.SelectLayoutFont(m_doc, state, kFormatterFontOptions);
    m_font.state[cpSmallCaps] = smallCaps;
    m_needFont = true;
  }
  if (m_symbolFont) {
    // This character takes the symbol font already selected; the next one the font before.
    SaveStateIfNeeded();
    m_font.state[cpFont] = m_fontAfterSymbol;
    m_needFont = true;
    m_symbolFont = false;
  }
  const int32_t w = WidthOf(c);
  const int32_t ascent = m_font.ascent;
  return AddChar(unit, w + s, ascent, ascent, m_font.descent, k, 2) == TAddResult::Accepted || !m_done;
}

int32_t TFormatter::CharSpacing() const {
  const int32_t spacing = m_font.state[cpSpacing];
  return spacing == kUnsetProp || spacing == 0 ? 0 : TwipsToLayoutX(m_doc, spacing);
}

// Tells whether a hyphen may follow this character. Positions count from 1 within the word without
// its optional hyphens: with the word at 10 and one optional hyphen at 11, the character at 13 has
// position 13 - 10 + 1 - 1 = 3. A zone also demands a large enough gap: with a limit of 9000
// twips, the last break at 8700 and a zone of 360, the gap of 300 is too small and the point is
// refused.
bool TFormatter::IsHyphenPoint(char16_t c) const {
  if (!m_hyphenating || c == scOptionalHyphen) return false;
  const int32_t index = m_line.FirstChar + m_line.CharCount;
  const THyphenationLists& lists = m_context.HyphenationLists();
  const int32_t position = index - m_wordStart + 1 - OptionalHyphensBefore(index);
  if (std::find(lists.points.begin(), lists.points.end(), position) == lists.points.end()) return false;
  const int32_t zone = m_doc.layoutState.hyphenation.zone;
  const int32_t breakX = m_x[static_cast<size_t>(std::max(m_lastBreak, 0))];
  return zone == 0 || m_line.RightLimit - LayoutToTwipsX(m_doc, breakX) > zone;
}

// Decides whether the next item goes on the line, then places it or ends the line. w is its width,
// a and d the ascent and descent it asks for, t its text ascent, k the kerning against the
// previous character and itemBytes its size in the content. Rejected does not by itself mean that
// the line is finished: after a successful hyphenation m_done stays false and reading goes on from
// the cut, which is why callers also test m_done.
TAddResult TFormatter::AddChar(char16_t c, int32_t w, int32_t a, int32_t t, int32_t d, int32_t k, int32_t itemBytes) {
  const bool hyphenPoint = IsHyphenPoint(c);
  int32_t tested = w;
  const THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
  const int32_t index = m_line.FirstChar + m_line.CharCount;
  const bool beforeWordEnd = index >= pass.wordStart && index < pass.wordStart + pass.wordLength - 1;
  // A character that may be followed by a hyphen must fit together with it, although its position
  // advances by w alone. With a width of 50 and a hyphen of 30, 80 units must be free. While the
  // user is to be asked about a word, this holds for each of its characters but the last.
  if (hyphenPoint || (m_hyphenating && PromptOnLine() && beforeWordEnd))
    tested += WidthOf(u'-');
  // After a cut for hyphenation, the position kept at the break already contains the kerning added
  // when the word was first placed. Adding it again would move the word twice.
  if (m_noKerning) k = 0;

  enum class TDecision { Accept, Break, Revert } decision = TDecision::Accept;
  const bool hasChars = m_line.CharCount > 0;
  const bool forcedBreak = m_par.HasFlag(pfForcedBreak) && m_line.FirstChar + m_line.CharCount == m_context.ForcedBreakIndex();
  const int32_t ownAscent = a;
  const int32_t ownDescent = d;
  const bool blank = m_classes.blankOrTab.Contains(c);
  const bool breakingBlank = blank && !m_classes.nonBreakingBlank.Contains(c);
  // A horizontal rule stands alone: m_ruleOnLine sends the rule itself to a new line when
  // characters precede it, and lfHorizontalRule sends on whatever follows it. A forced break takes
  // effect only after at least one character, so the line that starts at its index does not come
  // out empty.
  if (hasChars && (m_line.HasFlag(lfHorizontalRule) || m_ruleOnLine || forcedBreak)) {
    decision = TDecision::Break;
  } else {
    const bool metricsChanged = m_metricsChanged;
    if (blank) {
      a = t = d = 0;  // blanks never raise the line
      // Hidden from WrapFits during the blank's own test and put back afterwards, so a change of
      // font still updates the row height when the next visible character comes.
      m_metricsChanged = false;
    }
    // Raised or lowered text is rare: the paragraph's line spacing is read only for it.
    const int32_t offset = m_font.state[cpVerticalOffset];
    if (offset != 0 && offset != kUnsetProp && !m_line.HasFlag(lfDropCap) && GetParProp(m_par.Format(), ppLineSpacing) >= 0) {
      // The offset is in points, 20 twips each. With an ascent of 100, a descent of 30 and a raise
      // of 40, the character asks for 140 above and 0 below, since neither value may go negative.
      // Under a negative line spacing the metrics stay as they are.
      const int32_t o = TwipsToLayoutY(m_doc, offset * 20);
      a = std::max(0, a + o);
      d = std::max(0, d - o);
    }
    bool fits = true;
    if (!m_doc.layoutState.noLimit) {
      const int32_t x = LastX() + tested + k;
      fits = m_wrap ? WrapFits(x, a, d, t) : FitsRightLimit(x);
    }
    if (blank) m_metricsChanged = metricsChanged;
    if (fits) {
      // m_fitPicture stays set once the picture is placed, so it breaks both before a picture that
      // has text in front of it and before the next item that fits.
      if ((m_fitPicture || m_ruleOnLine) && hasChars) decision = TDecision::Break;
    } else if (breakingBlank) {
      // Breaking blanks may hang past the right limit and remain on the line. A tab does so only
      // when no blank has overflowed before it.
      if (c == scTab && m_blanksOverflowed) decision = TDecision::Break;
      else m_blanksOverflowed = true;
    } else if (m_wrap && (m_stoppedByObstacle || WrapRowSplit())) {
      // On a row shared with obstacles the piece goes back to its last break, or to nothing at
      // all, because the word may find room in another piece.
      decision = TDecision::Revert;
    } else if (m_blanksOverflowed || m_firstOverflowed || (hasChars && m_lastBreak < 0)) {
      // The line ends right before this character: after hanging blanks, after an oversized first
      // character, or inside a word that fills the line without a break opportunity. For that last
      // case Break tries hyphenation first.
      decision = TDecision::Break;
    } else if (!m_wrap && m_lastBreak < 0) {
      // An empty line outside wrapping accepts even a character that is too wide; otherwise the
      // line would take no content and formatting would not advance.
      m_firstOverflowed = true;
    } else {
      decision = TDecision::Revert;
    }
  }
  if (decision == TDecision::Break) {
    Break();
    return TAddResult::Rejected;
  }
  if (decision == TDecision::Revert) {
    Revert();
    return TAddResult::Rejected;
  }

  if (blank) {
    m_emptyAscent = ownAscent;
    m_emptyDescent = ownDescent;
  }
  // Kerning moves the left edge of the new character, which is also the right edge of the one
  // before it, so it goes into the position already stored.
  if (k != 0) m_x[static_cast<size_t>(m_line.CharCount)] += k;
  // An optional hyphen was tested with the width of a hyphen but takes none inside the line;
  // AddHyphenAtEnd adds the width if it ends the line. Negative widths count as zero, so positions
  // do not run backwards here.
  const int32_t width = (w < 0 || c == scOptionalHyphen) ? 0 : w;
  AppendPosition(LastX() + width);
  // The first character sets the metrics and later ones can only raise them. In a later piece of a
  // wrapped row the first character raises them too, because the piece started with those of its
  // predecessor.
  if (m_line.CharCount == 0 && !(m_wrap && m_line.HasFlag(lfWrapPiece) && !m_line.HasFlag(lfFirstPiece))) {
    m_line.Ascent = Metric(a);
    m_line.Descent = Metric(d);
    m_line.TextAscent = Metric(t);
  } else {
    m_line.Ascent = Metric(std::max<int32_t>(m_line.Ascent, a));
    m_line.Descent = Metric(std::max<int32_t>(m_line.Descent, d));
    m_line.TextAscent = Metric(std::max<int32_t>(m_line.TextAscent, t));
  }
  ++m_line.CharCount;
  // On the line the user is asked about, an optional hyphen breaks only right after another
  // break opportunity.
  const bool hyphenBreaks =
      m_classes.IsBreakingHyphen(c) && !(c == scOptionalHyphen && PromptOnLine() && m_lastBreak != m_line.CharCount - 1);
  // The character is already counted here, so the opportunity lies behind it: blanks and hyphens
  // stay on this line. The comparison with 0x2E80 spares most Western text the call to IsCjkChar.
  const bool opportunity = hyphenPoint || breakingBlank || hyphenBreaks || (c >= 0x2E80 && IsCjkChar(c));
  if (opportunity) RecordBreakOpportunity(hyphenPoint, itemBytes);
  m_offset += itemBytes;
  m_noKerning = false;
  return TAddResult::Accepted;
}

// Marks the place behind the character just added as the one a cut goes back to. It has to run
// before m_offset is advanced, since it adds itemBytes itself. Clearing m_stateSaved means that
// nothing has to be undone until the next change, which first takes a new copy.
void TFormatter::RecordBreakOpportunity(bool hyphenPoint, int32_t itemBytes) {
  m_lastBreak = m_line.CharCount;
  m_lastBreakHyphen = hyphenPoint;
  m_breakFootnote = m_line.FootnoteRef;
  m_breakEndnote = m_line.EndnoteRef;
  if (m_stateSaved) {
    SaveState();
    m_stateSaved = false;
  }
  m_line.ContentLength = m_offset + itemBytes;
  if (hyphenPoint) m_line.Flags |= lfHyphenated;
}

// Takes the line back to its last break opportunity, or to its empty start when there was none. It
// leaves m_offset alone: the caller either sets it to ContentLength to read on from the break, or
// ends the line there.
void TFormatter::CutBack() {
  m_line.FootnoteRef = m_breakFootnote;
  m_line.EndnoteRef = m_breakEndnote;
  m_line.CharCount = std::max(m_lastBreak, 0);
  // Positions hold one entry more than there are characters: the left edge of each and the right
  // edge of the last.
  m_x.resize(static_cast<size_t>(m_line.CharCount) + 1);
  m_tab.active = m_tab.active && m_tab.count < m_line.CharCount;
  if (!m_lastBreakHyphen) m_line.Flags &= ~uint32_t{lfHyphenated};
  if (m_lastBreak < 0) m_line.ContentLength = 0;
  if (m_stateSaved) {
    RestoreSavedState();
    m_stateSaved = false;
  }
}

// Ends the line in front of the rejected character. If the line offered no break opportunity at
// all, hyphenation is tried first, and on success the whole line is measured again from its start.
void TFormatter::Break() {
  if (m_lastBreak < 0 && !m_ruleOnLine && TryHyphenation()) {
    CutBack();
    m_firstOverflowed = false;
    m_offset = m_line.ContentLength;  // rescan the word with its hyphenation points
    return;
  }
  ResolvePendingTab();
  // m_offset still stands before the rejected item, so that item opens the next line.
  m_line.ContentLength = m_offset;
  if (PromptOnLine()) SetPassBreakPosition(m_line.CharCount);
  EndLine();
}

// Ends the line at its last break opportunity. When hyphenation finds points, the word after that
// break is read again instead; each point that fits becomes a new break opportunity, and the next
// overflow comes back to the last of them.
void TFormatter::Revert() {
  const bool points = TryHyphenation();
  // Taken before CutBack lowers the count. The user is asked only if at least two of the word's
  // characters were reached on this line: for a word at 20 on a line starting at 0, reached must
  // be above 21.
  const int32_t reached = m_line.CharCount;
  if (!points && PromptOnLine()) {
    THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
    if (std::max(m_line.FirstChar, pass.wordStart) + 1 < m_line.FirstChar + reached) SetPassBreakPosition(reached);
    else pass.prompt = false;
  }
  CutBack();
  if (points) {
    m_offset = m_line.ContentLength;
    return;
  }
  ResolvePendingTab();
  AddHyphenAtEnd();
  EndLine();
}

void TFormatter::EndLine() {
  // The cursor has to move before CompleteMetrics, which may take the content off it again.
  m_cursor.offset += m_line.ContentLength;
  CompleteMetrics();
  m_done = true;
}

// ---- State ----------------------------------------------------------------------------------

void TFormatter::SaveStateIfNeeded() {
  // Only the first change after a break opportunity takes the copy; a later one would overwrite
  // the state that held at the break.
  if (m_stateSaved) return;
  SaveState();
  m_stateSaved = true;
}

void TFormatter::SaveState() {
  m_saved.state = m_font.state;
  m_saved.ascent = m_line.Ascent;
  m_saved.descent = m_line.Descent;
  m_saved.textAscent = m_line.TextAscent;
  m_saved.rowHeight = m_wrap ? m_wrap->LineHeight : 0;
}

void TFormatter::RestoreSavedState() {
  m_line.Ascent = m_saved.ascent;
  m_line.Descent = m_saved.descent;
  m_line.TextAscent = m_saved.textAscent;
  if (m_wrap) {
    m_wrap->LineHeight = m_saved.rowHeight;
    // WrapFits stretches every piece to the row height, so the bottoms must follow when the height
    // goes back.
    for (TRect& piece : m_wrap->Pieces) piece.bottom = piece.top + m_saved.rowHeight;
  }
  m_context.SelectLayoutFont(m_doc, m_saved.state, kFormatterFontOptions);
  m_needFont = false;
  m_metricsChanged = true;
}

void TFormatter::SelectFontIfNeeded() {
  if (!m_needFont) return;
  SelectCurrentFont();
}

void TFormatter::SelectCurrentFont() {
  const TCharProps state = m_font.state;
  m_context.SelectLayoutFont(m_doc, state, kFormatterFontOptions);
  m_needFont = false;
  m_metricsChanged = true;
}

// ---- Tabs -----------------------------------------------------------------------------------

bool TFormatter::HandleTab() {
  // A new tab ends the text that belongs to the previous one, whose shift must be settled before
  // this tab's position is read.
  ResolvePendingTab();
  SelectFontIfNeeded();
  const int32_t x = LayoutToTwipsX(m_doc, LastX()) + 1;
  TTabStop stop = UnpackTabStop(TabManager().WorkTable().NextTabStop(x));
  const TParFormat& format = m_par.Format();
  const int32_t firstIndent = GetParProp(format, ppFirstIndent);
  const int32_t leftIndent = GetParProp(format, ppLeftIndent);
  const int32_t ownTable = GetParProp(format, ppTabTable);
  // With a left indent of 720 and a first indent of -360, a tab at 500 whose next stop is at 1440
  // goes to 720 instead. A stop in the paragraph's own table at 600 is kept, as it lies before the
  // indent.
  if (m_line.Index == 0 && firstIndent < 0 && x < leftIndent &&
      (stop.position > leftIndent || ownTable == 0 || !TabManager().Table(ownTable).HasTabStop(stop.position))) {
    // A hanging indent: the first tab goes to the left indent.
    stop = {leftIndent, TTabAlign::Left, TTabLeader::None};
  } else if (m_par.HasFlag(pfListLabel)) {
    stop.alignment = TTabAlign::Left;
  }
  const int32_t dist = TwipsToLayoutX(m_doc, stop.position) - LastX();
  // Painting reads the resolved alignment and leader from the token itself.
  uint8_t* token = m_par.EditContent().Data() + m_cursor.offset + m_offset;
  // One byte holds both values, alignment in the low half and leader in the high half: alignment 2
  // with leader 1 gives 18. Formatting thus writes into the paragraph's content, but its length
  // does not change.
  token[4] = static_cast<uint8_t>(static_cast<int>(stop.alignment) + 16 * static_cast<int>(stop.leader));
  const int32_t ascent = m_font.ascent;
  const int32_t descent = m_font.descent;
  TAddResult result;
  if (stop.alignment == TTabAlign::Left) {
    result = AddChar(scTab, dist, ascent, ascent, descent, 0, kTokenSize);
  } else {
    // Recorded before AddChar moves the count and the last position on, and taken over only if the
    // tab was accepted. The tab is placed with width 0, so its text is first measured from the
    // tab's own left edge.
    const TPendingTab pending{true, m_line.CharCount, LastX(), dist, stop.alignment};
    result = AddChar(scTab, 0, ascent, ascent, descent, 0, kTokenSize);
    if (result == TAddResult::Accepted) m_tab = pending;
  }
  return result == TAddResult::Accepted || !m_done;
}

// Moves the text after a pending tab to its stop. It runs before anything that ends that text:
// another tab, a mark, a hard break or the end of the line. A tab that is no longer on the line is
// dropped.
void TFormatter::ResolvePendingTab() {
  if (!m_tab.active) return;
  m_tab.active = false;
  if (m_tab.count >= m_line.CharCount) return;
  const int32_t x0 = m_tab.x;
  const int32_t w = LastX() - x0;
  int32_t shift = 0;
  auto rightAligned = [&] { return w < m_tab.dist ? m_tab.dist - w : 0; };
  switch (m_tab.alignment) {
    // With the stop 1000 away and text 600 wide, the shift is (2000 - 600) / 2 = 700, so the text
    // spans 700 to 1300 around the stop. A right tab shifts the same text by 400, so that it ends
    // at the stop.
    case TTabAlign::Center: shift = w < 2 * m_tab.dist ? (2 * m_tab.dist - w) / 2 : 0; break;
    case TTabAlign::Right: shift = rightAligned(); break;
    case TTabAlign::Decimal: {
      shift = rightAligned();
      const char16_t separator = m_context.DecimalSeparator();
      for (int32_t j = m_tab.count + 1; j < m_line.CharCount; ++j) {
        if (TextAt(m_line.FirstChar + j) != separator) continue;
        // The left edge of the first separator lands on the stop: a separator 450 into the text
        // with the stop 1000 away gives a shift of 550. Text without a separator is treated as
        // right aligned.
        shift = m_tab.dist - (m_x[static_cast<size_t>(j)] - x0);
        break;
      }
      break;
    }
    default: break;
  }
  // Text after a non-left tab never moves left.
  if (shift <= 0) return;
  // The tab's left edge stays and every position behind it moves, which gives the tab character
  // the width of the shift.
  for (int32_t i = m_tab.count + 1; i <= m_line.CharCount; ++i) m_x[static_cast<size_t>(i)] += shift;
}

// ---- Marks, breaks, specials, shapes ----------------------------------------------------------

void TFormatter::HandleShownMark(char16_t code) {
  ResolvePendingTab();
  SelectFontIfNeeded();
  AppendPosition(LastX() + WidthOf(ShownMark(code)));
  ++m_line.CharCount;
  m_emptyAscent = m_font.ascent;
  m_emptyDescent = m_font.descent;
}

// Places a break mark and ends the line, with two exceptions. In draft view a break other than a
// line break goes to a line of its own when text precedes it. In print layout a page break right
// before the paragraph mark stays with that mark, unless the paragraph is the last of its story:
// in a paragraph of 4 characters that is the break at index 2.
bool TFormatter::HandleHardBreak(char16_t code) {
  if (code == kSectionBreakCode) m_line.Flags |= lfSectionBreak;
  m_pageBreakKept = false;
  const int32_t index = m_line.FirstChar + m_line.CharCount;
  const int32_t parIndex = m_par.GetIndex();
  if (m_doc.View().ViewMode() == TViewMode::PrintLayout && code == scPageBreak && index == m_par.CharCount() - 2 &&
      parIndex >= 0 && parIndex != m_doc.StoryLastPar(m_doc.StoryOfPar(parIndex))) {
    m_pageBreakKept = true;
    m_line.Flags |= lfPageBreakKept;
  }
  ResolvePendingTab();
  AddHyphenAtEnd();
  if (m_doc.View().IsDraft() && code != scLineBreak && m_line.CharCount > 0) {
    m_line.ContentLength = m_offset;  // the break starts the next line
    EndLine();
    return false;
  }
  int32_t width = 0;
  if (code == scLineBreak) {
    // The mark's width follows the screen resolution: 11 pixels at 96 DPI become 22 at 192.
    width = PixelsToLayout(m_doc, MulDiv(kLineBreakMarkPixels, ScreenDpi, 96));
  } else {
    TCharProps labelState = DefaultCharProps();
    labelState[cpFont] = static_cast<int32_t>(FontManager().DefaultFont().Handle);
    labelState[cpSize] = HalfPointsToLayout(m_doc, 16);
    m_context.SelectLayoutFont(m_doc, labelState, kFormatterFontOptions);
    const int32_t alignment = GetParProp(m_par.Format(), ppAlignment);
    // Lines with alignment 0 or 3 get a mark that reaches to the right limit. The others keep the
    // minimum, since a full-width mark would leave AlignLine no slack to shift them by.
    if ((alignment == 0 || alignment == 3) && !m_pageBreakKept)
      width = TwipsToLayoutX(m_doc, m_line.RightLimit) - LastX();
    width = std::max(width, PixelsToLayout(m_doc, kMinBreakMarkPixels));
  }
  AppendPosition(LastX() + width);
  ++m_line.CharCount;
  m_needFont = true;
  SelectFontIfNeeded();
  m_emptyAscent = m_font.ascent;
  m_emptyDescent = m_font.descent;
  const int32_t length = m_cursor.end - m_cursor.offset;
  if (!m_pageBreakKept) {
    m_offset += kTokenSize;
    // Field ends directly behind the break are taken along, so they do not open the next line.
    while (length - m_offset >= kTokenSize) {
      const uint8_t* p = m_data + m_cursor.offset + m_offset;
      if (p[0] != 0 || p[1] != 0 || ReadContentToken(p).tag != ttFieldEnd) break;
      m_offset += kTokenSize;
    }
  }
  m_line.ContentLength = m_pageBreakKept ? m_offset + kTokenSize : m_offset;
  if (m_pageBreakKept) {
    m_offset += kTokenSize;
    return true;  // the paragraph mark follows on this line
  }
  m_cursor.offset += m_line.ContentLength;
  CompleteMetrics();
  // INT32_MIN asks about the piece stretched to the right limit. If nothing stands in its way, the
  // rest of the row counts as used, so no text continues beside the break.
  if (m_wrap && WrapFits(INT32_MIN, 0, 0, 0)) m_wrap->X = m_wrap->RightLimit;
  m_done = true;
  return false;
}

// The number a note mark shows: in a note, its reference's; elsewhere that of the reference that
// ends right after the mark; "?" when there is none.
std::u16string TFormatter::NoteMarkText() {
  const TField* reference = nullptr;
  const int32_t parIndex = m_par.GetIndex();
  if (parIndex >= 0 && m_doc.IsNotePar(parIndex)) {
    // Inside a note, the note is found by the paragraph in which its text starts, so the mark gets
    // its number in that first paragraph.
    for (const TField* note : m_doc.RangeObjects())
      if (note->Kind() == TFieldKind::NoteText && FieldRange(m_doc, *note).start.paragraph == parIndex) {
        reference = note->partner;
        break;
      }
  } else {
    for (const TContentItem& item : TContentWalker(m_data + m_cursor.offset + m_offset + kTokenSize,
                                                   m_cursor.end - m_cursor.offset - m_offset - kTokenSize)) {
      // The first field token behind the mark decides, and text and other tokens before it are
      // skipped. The end of a note reference supplies the number; any other field boundary leaves
      // none.
      if (!item.isToken || (item.token.tag != ttFieldStart && item.token.tag != ttFieldEnd)) continue;
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(item.token.value));
      if (item.token.tag == ttFieldEnd && field && field->Kind() == TFieldKind::NoteReference) reference = field;
      break;
    }
  }
  if (!reference || reference->noteNumberText.empty()) return u"?";
  return reference->noteNumberText;
}

// Measures a special character by the glyphs that stand for it: a space, a hyphen or the digits of
// the note number. An optional hyphen also passes a hyphen's width, so it is accepted only where a
// visible hyphen would fit.
bool TFormatter::HandleNonBreakingSpecial(char16_t code) {
  SelectFontIfNeeded();
  const int32_t s = CharSpacing();
  int32_t width = 0;
  if (code == scNonBreakingSpace) {
    width = WidthOf(u' ');
  } else if (code == scNoteNumber) {
    const std::u16string mark = NoteMarkText();
    for (char16_t c : mark) width += WidthOf(c);
  } else {
    width = WidthOf(u'-');
  }
  const int32_t ascent = m_font.ascent;
  return AddChar(code, width + s, ascent, ascent, m_font.descent, 0, kTokenSize) == TAddResult::Accepted ||
         !m_done;
}

void TFormatter::StartSymbolField(int32_t value) {
  const TField* field = FieldHandles().Lookup(static_cast<THandle>(value));
  if (!field || field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeSymbol) return;
  std::u16string fontName;
  ParseSymbolField(field->text, fontName);
  if (fontName.empty()) return;
  // The surrounding font is remembered before the field's font replaces it. Until the symbol is
  // measured, font tokens change this remembered value, and MeasureTextUnit returns to it for the
  // character that follows.
  m_fontAfterSymbol = m_font.state[cpFont];
  SaveStateIfNeeded();
  m_font.state[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(fontName, kDefaultCharset).Handle);
  m_needFont = true;
  m_symbolFont = true;
}

// Places an inline shape as one character standing on the baseline, its height used as ascent and
// no descent. A handle that finds no shape still takes a character, with zero size, so character
// counts stay in step with the content.
bool TFormatter::HandleShape(int32_t value) {
  SelectFontIfNeeded();
  // A tall shape raises the line, so the metrics before it are saved in case the line is cut in
  // front of it.
  SaveStateIfNeeded();
  m_metricsChanged = true;
  m_ruleOnLine = false;
  TShape* shape = ShapeHandles().Lookup(static_cast<THandle>(value));
  int32_t widthTwips = 0;
  int32_t heightTwips = 0;
  int32_t scaleX = 100;
  int32_t scaleY = 100;
  if (shape) {
    TShapeProps& props = shape->Props();
    widthTwips = props.naturalWidth;
    heightTwips = props.naturalHeight;
    if (m_par.HasFlag(pfListLabel)) {
      scaleX = scaleY = m_par.listState.pictureScale;
    } else if (shape->IsHorizontalRule()) {
      m_ruleOnLine = true;
      const int32_t available = m_line.RightLimit - LayoutToTwipsX(m_doc, m_x[0]);
      const int32_t percent = props.FindProp(kShapePropPctHR).value_or(0);
      // The percentage counts tenths: 500 of 9000 available twips gives 4500. Without a usable
      // percentage the stored width applies, but one below a hundredth of the line means full
      // width, and a larger one is cut to the line.
      if (percent >= 10 && percent <= 1000) {
        widthTwips = MulDiv(available, percent, 1000);
      } else {
        widthTwips = props.FindProp(kShapePropDxWidthHR).value_or(0);
        if (widthTwips < available / 100) widthTwips = available;
        widthTwips = std::min(widthTwips, available);
      }
      heightTwips = props.FindProp(kShapePropDxHeightHR).value_or(0);
      // Heights outside 2 to 31680 twips fall back to 30, and 100 twips of room are added in every
      // case: a stored height of 20 becomes 120.
      if (heightTwips < 2 || heightTwips > 31680) heightTwips = 30;
      heightTwips += 100;
      // The resolved size is written to the shape itself, but not while measuring without a limit,
      // where the line's width does not bound anything.
      if (!m_doc.layoutState.noLimit) {
        props.naturalWidth = widthTwips;
        props.naturalHeight = heightTwips;
      }
    } else if (props.zoomToFitPage) {
      const int32_t parIndex = std::max(m_par.GetIndex(), 0);
      const TPageSettings& page = m_doc.PageSectionOfPar(parIndex).pageSettings;
      int32_t available = page.pageHeight - page.marginTop - page.marginBottom;
      if (m_doc.StoryOfPar(parIndex) == TStory::HeadersFooters)
        available = std::min(available, (page.pageHeight - page.headerDistance - page.footerDistance) / 3);
      // Rounded down: a fitted picture never reaches past the line or the page.
      int32_t scale = 100;
      // The smaller ratio wins: a picture of 12000 by 8000 in 9000 by 10000 gives 75 and 125
      // percent, so 75. A small picture can be enlarged past 100. The products are 64-bit because
      // twips times 100 can overflow 32 bits.
      if (widthTwips > 0 && heightTwips > 0)
        scale = static_cast<int32_t>(std::max<int64_t>(
            0, std::min(int64_t{m_line.RightLimit} * 100 / widthTwips, int64_t{available} * 100 / heightTwips)));
      scaleX = scaleY = scale;
      m_fitPicture = true;
    }
  }
  auto toLayout = [&](int32_t twips, int32_t scale) {
    const int64_t factor = m_doc.layoutState.screenMeasuring ? m_doc.View().EffectiveZoom() : 100 * kLayoutScale;
    // The divisor is 1440 twips per inch times 100 for the scale times 100 for the factor, and
    // half of it is added to round. At 96 DPI, scale 100 and factor 100, 1440 twips give 96.
    return static_cast<int32_t>((int64_t{twips} * scale * ScreenDpi * factor + 7200000) / 14400000);
  };
  const int32_t height = toLayout(heightTwips, scaleY);
  const int32_t width = toLayout(widthTwips, scaleX);
  const TAddResult result = AddChar(kShapeCode, width, height, m_font.ascent, 0, 0, kTokenSize);
  if (result == TAddResult::Rejected) return !m_done;
  m_metricsChanged = true;
  if (m_fitPicture) m_line.Flags |= lfFitPicture;
  if (m_ruleOnLine) {
    // A rule's line takes exactly the rule's height, whatever the metrics were before.
    m_line.Ascent = Metric(height);
    m_line.TextAscent = Metric(height);
    m_line.Descent = 0;
    m_line.Flags |= lfHorizontalRule;
  }
  return true;
}

// ---- Line end ---------------------------------------------------------------------------------

void TFormatter::AddHyphenAtEnd() {
  // Widens the last position by a hyphen without adding a character, so CharCount still matches
  // the paragraph's text. It applies at a hyphenation point and at an optional hyphen in last
  // place, except on the line the user is being asked about.
  if (m_line.CharCount == 0) return;
  const bool optionalHyphenAtEnd = TextAt(m_line.FirstChar + m_line.CharCount - 1) == scOptionalHyphen && !PromptOnLine();
  if (m_line.HasFlag(lfHyphenated) || optionalHyphenAtEnd) {
    SelectFontIfNeeded();
    m_x[static_cast<size_t>(m_line.CharCount)] += WidthOf(u'-');
  }
}

// Gives a line without height, empty or holding just blanks, the metrics remembered for that case.
// Callers must already have moved the cursor past the line, because this method may move it back.
void TFormatter::CompleteMetrics() {
  if (m_line.Ascent != 0 || m_line.Descent != 0) return;
  m_line.Ascent = Metric(m_emptyAscent);
  m_line.Descent = Metric(m_emptyDescent);
  m_line.TextAscent = Metric(m_emptyAscent);
  if (!m_wrap || m_line.ContentLength == 0) return;
  SelectCurrentFont();
  // Blanks passed their fit tests with zero height, so a wrapped row of blanks meets the obstacles
  // with its real height for the first time here.
  if (!WrapFits(m_x[0], m_emptyAscent, m_emptyDescent, m_emptyAscent)) {
    // The empty row does not fit here: the piece gives its content back.
    m_cursor.offset -= m_line.ContentLength;
    m_line.ContentLength = 0;
  }
}

// ---- Wrapping ---------------------------------------------------------------------------------

int32_t TFormatter::WrapRowHeight(int32_t a, int32_t d, int32_t t, bool lastWithBorders) {
  // A copy with the candidate metrics is measured, so the real line stays unchanged if the
  // character is then refused.
  TLine probe = TLine{};
  probe.Par = &m_par;
  probe.Index = m_line.Index;
  probe.FirstChar = m_line.FirstChar;
  probe.CharCount = m_line.CharCount;
  probe.Flags = m_line.Flags;
  probe.Ascent = Metric(std::max<int32_t>(a, m_line.Ascent));
  probe.Descent = Metric(std::max<int32_t>(d, m_line.Descent));
  probe.TextAscent = Metric(std::max<int32_t>(t, m_line.TextAscent));
  return SpacedTextHeight(probe) + GetLineSpaceAbove(probe) + (lastWithBorders ? BottomBorderSpace(m_par) : 0);
}

bool TFormatter::FitsRightLimit(int32_t x) {
  const int32_t limit = m_line.RightLimit;
  // Positions beyond the reach are converted one by one; the others are compared with the cached
  // limit, which is looked up again whenever the line's limit in twips differs.
  if (x < -kLayoutXReach || x > kLayoutXReach || ScreenDpi <= 0) return LayoutToTwipsX(m_doc, x) <= limit;
  if (!m_fitLimit.known || m_fitLimit.twips != limit) m_fitLimit = {true, limit, LargestLayoutXWithin(m_doc, limit)};
  return x <= m_fitLimit.x;
}

// Tests whether the row's last piece can extend to x with the given metrics, growing the row
// height as needed. On success the stretched pieces stay in the wrap context. On failure they are
// put back and wrap.X tells where to go on: the right limit, the edge of an obstacle, or INT32_MAX
// when an earlier piece is hit. INT32_MIN as x stands for the right limit.
bool TFormatter::WrapFits(int32_t x, int32_t a, int32_t d, int32_t t) {
  TWrapContext& wrap = *m_wrap;
  m_stoppedByObstacle = false;
  if (wrap.Pieces.empty()) return true;
  const int32_t xTwips = x == INT32_MIN ? wrap.RightLimit : LayoutToTwipsX(m_doc, x);
  TRect& last = wrap.Pieces.back();
  wrap.PieceWidth = xTwips - last.left;
  bool fits = true;
  const bool beyond = xTwips > wrap.RightLimit;
  // Once the row has a height, passing the limit fails at once. A row without height goes on to
  // the obstacle tests below.
  if (beyond && wrap.LineHeight > 0) {
    wrap.X = wrap.RightLimit;
    return false;
  }
  const int32_t endChars = m_par.CharCount();
  const bool bordered = GetParProp(m_par.Format(), ppBorderSet) > 0;
  bool lastWithBorders = false;
  if (bordered) {
    const int32_t reach = m_line.FirstChar + m_line.CharCount;
    const char16_t beforeMark = GetParChar(m_par, endChars - 2);
    const bool breakThenMark = beforeMark >= scColumnBreak && beforeMark <= scPageBreak;
    // The row that reaches the paragraph's end must also hold the space of the bottom border. In
    // "abc" plus its mark, 4 characters, that starts with the c at index 2; a break before the
    // mark moves it one character earlier.
    lastWithBorders = reach >= endChars - (breakThenMark ? 3 : 2);
  }
  if (m_metricsChanged || lastWithBorders) {
    wrap.LineHeight = std::max(wrap.LineHeight, WrapRowHeight(a, d, t, lastWithBorders));
    m_metricsChanged = false;
  }
  // Put back when the character does not fit.
  std::vector<TRect>& before = m_context.SavedWrapPieces();
  before.assign(wrap.Pieces.begin(), wrap.Pieces.end());
  last.right = std::max(last.right, xTwips);
  // A piece needs some width, or an empty one could slip past an obstacle at its own position.
  if (last.right == last.left) ++last.right;
  for (TRect& piece : wrap.Pieces) piece.bottom = piece.top + wrap.LineHeight;
  // A taller row can push earlier pieces into an obstacle. Moving to the right does not cure that,
  // so X is sent past everything.
  for (size_t i = 0; i + 1 < wrap.Pieces.size() && fits; ++i)
    for (const TRect& obstacle : wrap.Obstacles)
      if (RectsIntersect(wrap.Pieces[i], obstacle)) {
        fits = false;
        wrap.X = INT32_MAX;
        break;
      }
  if (fits) {
    // A first character past the limit fits only on a row free of obstacles.
    TRect probe = wrap.Pieces.back();
    if (beyond && probe.left > 0) probe.left = 0;
    for (const TRect& obstacle : wrap.Obstacles) {
      if (!RectsIntersect(probe, obstacle)) continue;
      fits = false;
      wrap.X = obstacle.right;
      m_stoppedByObstacle = true;
      break;
    }
    if (!fits) {
      // Past every obstacle that the band at X meets.
      for (bool moved = true; moved;) {
        moved = false;
        // The band is one twip wide and as high as the row, and the search repeats until no
        // obstacle moves it. With obstacles from 100 to 300 and 250 to 500, X goes from 300 on to
        // 500.
        const TRect band{wrap.X, wrap.Y, wrap.X + 1, wrap.Y + std::max(wrap.LineHeight, 1)};
        for (const TRect& obstacle : wrap.Obstacles)
          if (RectsIntersect(band, obstacle) && obstacle.right > wrap.X) {
            wrap.X = obstacle.right;
            moved = true;
          }
      }
    }
  }
  if (!fits) wrap.Pieces.assign(before.begin(), before.end());
  return fits;
}

bool TFormatter::WrapRowSplit() const {
  const TWrapContext& wrap = *m_wrap;
  // The row is split when it already has several pieces or when an obstacle stands anywhere across
  // its full width at this height. The band is at least one twip high, so a row without height is
  // tested too.
  if (wrap.Pieces.size() > 1) return true;
  if (wrap.Pieces.empty()) return false;
  const TRect& piece = wrap.Pieces.front();
  const TRect band{std::min(0, piece.left), piece.top, INT32_MAX, std::max(piece.bottom, piece.top + 1)};
  return std::any_of(wrap.Obstacles.begin(), wrap.Obstacles.end(), [&](const TRect& o) { return RectsIntersect(band, o); });
}

// ---- Hyphenation ------------------------------------------------------------------------------

bool TFormatter::PassOnLine() const {
  const THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
  return pass.active && pass.line == m_line.Index && pass.paragraph == m_par.GetIndex();
}

int32_t TFormatter::OptionalHyphensBefore(int32_t index) const {
  const std::vector<int32_t>& hyphens = m_context.HyphenationLists().optionalHyphens;
  return static_cast<int32_t>(std::count_if(hyphens.begin(), hyphens.end(), [&](int32_t h) { return h < index; }));
}

void TFormatter::SetPassBreakPosition(int32_t charCount) {
  THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
  const int32_t end = m_line.FirstChar + charCount;
  // The position counts within the word without optional hyphens: a line from 100 cut after 12
  // characters ends at 112, and with the word at 105 and one optional hyphen before that, the
  // result is 6.
  pass.breakPosition = end - pass.wordStart - OptionalHyphensBefore(end);
}

// Looks for hyphenation points in the word at the line's end. On true the context's lists are
// filled and the caller has to cut the line back and read it again; on false the line ends without
// them.
bool TFormatter::TryHyphenation() {
  const THyphenationSettings& settings = m_doc.layoutState.hyphenation;
  if (GetParProp(m_par.Format(), ppNoHyphenation) != 0) {
    m_hyphenating = false;
    return false;
  }
  if ((!settings.automatic && !PassOnLine()) || m_hyphenating) return false;
  if (settings.consecutiveLimit > 0) {
    int32_t run = 0;
    const std::vector<TLine*>& lines = m_par.Lines();
    for (int32_t i = m_line.Index - 1; i >= 0 && i < static_cast<int32_t>(lines.size()); --i) {
      if (!lines[static_cast<size_t>(i)]->HasFlag(lfHyphenated)) break;
      ++run;
    }
    // With a limit of 2, a line whose two predecessors are both hyphenated is not hyphenated
    // itself.
    if (run >= settings.consecutiveLimit) return false;
  }
  const int32_t lastBreakIndex = m_line.FirstChar + std::max(m_lastBreak, 0);
  int32_t end = m_line.FirstChar + m_line.CharCount;
  // The item at the line's end may be punctuation, so the words before it are tried as well, up to
  // four places in all. Each retry must lie further left, and a manual pass looks at one place
  // only.
  for (int attempt = 0; attempt < 4; ++attempt) {
    int32_t retryEnd = -1;
    if (HyphenateWordEndingAt(end, lastBreakIndex, retryEnd)) {
      m_hyphenating = true;
      m_noKerning = true;
      return true;
    }
    if (PassOnLine() || retryEnd < 0 || retryEnd >= end) break;
    end = retryEnd;
  }
  return false;
}

bool TFormatter::HyphenateWordEndingAt(int32_t end, int32_t lastBreakIndex, int32_t& retryEnd) {
  TLineWordQueries& queries = *LineWordQueries();
  TTextSpan word = queries.GetWordAt(m_par, end, false);
  if (word.length == 0) word = {word.paragraph, end, 0};
  // A word of one character cannot be divided, and one that ends before the last break would not
  // put more text on the line.
  if (word.length <= 1 || word.first + word.length <= lastBreakIndex) return false;
  if (queries.HasLinkAt(m_par, word.first)) return false;
  const int32_t lineEnd = m_line.FirstChar + m_line.CharCount;
  // Outside the manual pass, a word with an optional hyphen already on this line is left to that
  // hyphen, which is a break opportunity of its own.
  if (!PassOnLine())
    for (int32_t i = word.first + 1; i < lineEnd && i < static_cast<int32_t>(m_text.size()); ++i)
      if (m_text[static_cast<size_t>(i)] == scOptionalHyphen) return false;
  const auto location = LocateChar(m_par.Content().Data(), m_par.Content().Length(), word.first,
                                   DefaultCharProps()[cpLanguage]);
  const int32_t language = location ? location->language : DefaultCharProps()[cpLanguage];
  if (language == kNoProofingLanguage) return false;
  const int32_t primary = language & 0x3FF;
  if (primary == kFrenchPrimary || primary == kItalianPrimary) {
    const TTextSpan elided = queries.GetWordAt(m_par, end, true);
    if (elided.length > 1) word = elided;
  }
  bool prompt = false;
  if (PassOnLine()) {
    THyphenationPass& pass = m_doc.layoutState.hyphenationPass;
    const int32_t zone = m_doc.layoutState.hyphenation.zone;
    const int32_t breakX = LayoutToTwipsX(m_doc, m_x[static_cast<size_t>(std::max(m_lastBreak, 0))]);
    // The user is asked about words longer than 3 characters with at least two of them on the
    // line, and only when the gap after the last break exceeds the zone. The word is stored in the
    // pass either way, because AddChar and SetPassBreakPosition work from it.
    prompt = word.length > 3 && std::max(m_line.FirstChar, word.first) + 1 < lineEnd &&
             (zone == 0 || zone < m_line.RightLimit - breakX);
    pass.prompt = prompt;
    pass.wordStart = word.first;
    pass.wordLength = word.length;
    pass.language = language;
  }
  std::u16string text;
  // The hyphenation data sees the word without its optional hyphens, so the positions it returns
  // count without them. OptionalHyphensBefore makes up the difference.
  for (int32_t i = word.first; i < word.first + word.length && i < static_cast<int32_t>(m_text.size()); ++i) {
    const char16_t c = m_text[static_cast<size_t>(i)];
    if (c != scOptionalHyphen) text += c;
  }
  if (primary == kEnglishPrimary && !text.empty()) {
    const size_t n = text.size();
    // These changes touch only the word's end, so positions counted from its start stay valid:
    // "dog's" is looked up as "dog", and "singin'" as "singing".
    if (n >= 2 && QuoteSet().Contains(text[n - 2]) && (text[n - 1] == u's' || text[n - 1] == u'S')) {
      text.resize(n - 2);  // a possessive: hyphenate the noun
    } else if (QuoteSet().Contains(text[n - 1])) {
      if (n >= 2 && (text[n - 2] == u'n' || text[n - 2] == u'N')) text[n - 1] = u'g';  // "singin'"
      else text.resize(n - 1);
    }
  }
  THyphenationLists& lists = m_context.HyphenationLists();
  lists.points.clear();
  lists.optionalHyphens.clear();
  bool success = false;
  if (HyphenationData()->HasLanguageData(language)) {
    if (text.empty() || static_cast<int32_t>(text.size()) > kMaxHyphenatedWord) {
      prompt = false;
      if (PassOnLine()) m_doc.layoutState.hyphenationPass.prompt = false;
    } else {
      lists.points = HyphenationData()->GetHyphenPositions(language, text);
      const bool allCapitals =
          std::none_of(text.begin(), text.end(), [&](char16_t c) { return IsLowerCaseLetter(c, language); });
      // A word without a small letter counts as successful only when the settings allow capitals
      // to be hyphenated.
      success = !lists.points.empty() && (m_doc.layoutState.hyphenation.capitals || !allCapitals);
    }
  }
  // A word to ask about is enough even without points: the line is then measured again with room
  // for a hyphen after each character the user might choose.
  if (success || prompt) {
    for (int32_t i = word.first; i < word.first + word.length && i < static_cast<int32_t>(m_text.size()); ++i)
      if (m_text[static_cast<size_t>(i)] == scOptionalHyphen) lists.optionalHyphens.push_back(i);
    m_wordStart = word.first;
    return true;
  }
  lists.points.clear();
  // Trailing punctuation at the line end: try the word before it.
  if (word.first > lastBreakIndex && word.first > 0 &&
      IsNonWordChar(m_text[static_cast<size_t>(word.first - 1)])) {
    // Walks back over the characters between the words: for a span at 20 with non-word characters
    // at 18 and 19, p stops at 18 and retryEnd is 17, the last character of the word before.
    int32_t p = word.first;
    while (p - 1 > lastBreakIndex && IsNonWordChar(m_text[static_cast<size_t>(p - 1)])) --p;
    retryEnd = p - 1;
  }
  return false;
}

}  // namespace

// The line must arrive with its paragraph, index, first character, right limit and flags set.
// Afterwards it holds its count, content length, metrics and positions, and the cursor stands
// behind what it took. A wrapped piece may take nothing, with a content length of 0 and the cursor
// unmoved.
void FormatLine(TLayoutContext& context, TLine& line, TContentCursor& cursor, std::u16string_view text,
                TWrapContext* wrap) {
  // Positions grow past the break while the overflowing word is measured: they are measured in the
  // context's room, which keeps its capacity from line to line, and the line keeps them packed.
  std::vector<int32_t> positions = std::move(context.LinePositionRoom());
  TFormatter(context, line, positions, cursor, text, wrap).Run();
  line.Positions.Assign(positions);
  context.LinePositionRoom() = std::move(positions);
}

// The first-line indent also applies behind leading breaks, where the text really begins. In draft
// view, indents left of zero move the whole paragraph right: a left indent of 0 with a first
// indent of -360 gives 0 for the first line and 360 for the others, which keeps the hanging shape.
int32_t IndentAt(const TPar& par, int32_t index) {
  const TParFormat& format = par.Format();
  const int32_t left = GetParProp(format, ppLeftIndent);
  const int32_t first = GetParProp(format, ppFirstIndent);
  int32_t indent = left;
  if (index == 0 || OnlyBreaksBefore(par, index)) indent += first;
  if (par.Owner().View().IsDraft() && !par.HasFlag(pfListLabel)) indent -= std::min({left, left + first, 0});
  return TwipsToLayoutX(par.Owner(), indent);
}

// Where the line's text begins, in layout units. A later piece of a wrapped row starts at its
// piece, the first piece at its piece or the indent, whichever lies further right. On the first
// text line the width of the list label is added, so the label has to be formatted before its
// paragraph.
int32_t LineStartX(const TLine& line, const TWrapContext* wrap) {
  if (line.HasFlag(lfDropCap)) return 0;
  const TPar& par = *line.Par;
  int32_t x = 0;
  if (wrap && !wrap->Pieces.empty()) {
    const int32_t w = TwipsToLayoutX(par.Owner(), wrap->Pieces.back().left);
    if (!line.HasFlag(lfFirstPiece)) return w;
    x = std::max(w, IndentAt(par, line.FirstChar));
  } else {
    x = IndentAt(par, line.FirstChar);
  }
  const TPar* label = par.ListLabel();
  if (label && label->CharCount() > 0 && IsFirstTextLine(line)) {
    std::vector<TLine*>& labelLines = const_cast<TPar*>(label)->Lines();
    if (!labelLines.empty() && !labelLines.front()->Positions.empty()) {
      const TLine& first = *labelLines.front();
      int32_t width = first.Positions.back() - first.Positions.front() - label->listState.shift;
      if (par.Owner().layoutState.screenMeasuring) width = DivideBy16(width);
      x += width;
    }
  }
  return x;
}

// Moves a measured line to its alignment: 1 centres, 2 aligns right, 3 justifies. It should run
// once per formatting, since the slack is read from the positions it changes: a centred line with
// a slack of 400 moves by 200, and a second call would move it by another 100.
void AlignLine(TLine& line) {
  if (line.CharCount == 0 || line.HasFlag(lfDropCap)) return;
  TPar& par = *line.Par;
  int32_t alignment = GetParProp(par.Format(), ppAlignment);
  if (line.HasFlag(lfHorizontalRule)) {
    // A rule follows its own alignment property and not the paragraph's; values outside 0 to 2
    // count as 0.
    alignment = 0;
    for (const TContentItem& item : TContentWalker(par.Content().Data() + line.ContentOffset, line.ContentLength)) {
      if (!item.isToken || item.token.tag != ttShape) continue;
      if (const TShape* shape = ShapeHandles().Lookup(static_cast<THandle>(item.token.value))) {
        alignment = shape->Props().FindProp(kShapePropAlignHR).value_or(0);
        if (alignment < 0 || alignment > 2) alignment = 0;
      }
      break;
    }
  }
  if (alignment == 0) return;
  // The paragraph's text is taken once: the checks below read each character several times.
  const TParText text = GetParText(par);
  // The line's characters that the paragraph's text holds; the others read as 0.
  const int32_t known = std::clamp(std::min(par.CharCount(), text.Length()) - line.FirstChar, 0, line.CharCount);
  const char16_t* chars = text.Text().data() + std::min<int32_t>(line.FirstChar, text.Length());
  const auto lineChar = [&](int32_t k) -> char16_t { return k >= 0 && k < known ? chars[k] : 0; };
  TLinePositions& x = line.Positions;
  // Trailing marks and breaks are left out first and then the spaces before them, so the slack is
  // measured from the last visible character and hanging spaces do not shift the text.
  int32_t end = line.CharCount;
  while (end > 0 && lineChar(end - 1) >= scParagraphMark && lineChar(end - 1) <= scPageBreak) --end;
  while (end > 0 && lineChar(end - 1) == u' ') --end;
  const int32_t slack = std::max(0, TwipsToLayoutX(par.Owner(), line.RightLimit) - x[static_cast<size_t>(end)]);
  if (alignment == 1 || alignment == 2) {
    const int32_t shift = alignment == 1 ? slack / 2 : slack;
    x.Shift(shift);
    return;
  }
  // The last line of a paragraph keeps its natural spacing, and so does a line ended by a line
  // break unless the document options ask for it.
  if (alignment != 3 || IsLastLineOfPar(line)) return;
  const bool justifyNonBreaking = DocumentOptions().justifyNonBreakingSpaces;
  if (lineChar(line.CharCount - 1) == scLineBreak && !DocumentOptions().justifyLineBreakLines) return;
  // Leading blanks are not stretched, so indentation made with them keeps its width.
  int32_t start = 0;
  while (start < end && IsBlank(lineChar(start))) ++start;
  for (int32_t i = end - 1; i >= start; --i)
    if (lineChar(i) == scTab) {
      start = i + 1;  // only the text after the last tab stretches
      break;
    }
  auto stretchable = [&](int32_t i) {
    // The last visible character is excluded: width added there would push the line's end, not
    // spread its words.
    if (i < start || i > end - 2) return false;
    const char16_t c = lineChar(i);
    if (c == u' ') return true;
    if (c != scNonBreakingSpace || !justifyNonBreaking) return false;
    const char16_t next = lineChar(i + 1);
    // A non-breaking space in front of one of these signs keeps its width, so the sign stays close
    // to its word.
    return std::u16string_view(u"!,.:;?").find(next) == std::u16string_view::npos;
  };
  int32_t n = 0;
  for (int32_t i = end - 2; i >= start; --i)
    if (stretchable(i)) ++n;
  if (n == 0) return;
  const double each = static_cast<double>(slack) / n;
  // Read before the loop moves the position it depends on, so the last character keeps its own
  // width.
  const int32_t kept = x[static_cast<size_t>(line.CharCount)] - x[static_cast<size_t>(line.CharCount - 1)];
  int32_t m = 0;
  int32_t shift = 0;
  for (int32_t p = start + 1; p <= line.CharCount - 1; ++p) {
    if (m < n && stretchable(p - 1)) {
      ++m;
      // Rounding the running total instead of each share keeps the sum exact: a slack of 10 over 3
      // spaces gives shifts of 3, 7 and 10, where rounding each share would end at 9.
      shift = static_cast<int32_t>(std::nearbyint(m * each));
    }
    x.Set(static_cast<size_t>(p), x[static_cast<size_t>(p)] + shift);
  }
  x.Set(static_cast<size_t>(line.CharCount), x[static_cast<size_t>(line.CharCount - 1)] + kept);
}
