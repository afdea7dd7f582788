/*
 * Draws one formatted text line, either on screen or directly to an output canvas, layer by layer
 * as the caller asks. PaintLine builds a TLinePainter, which works out position, dimming and
 * colours, paints what lies behind the text, then walks the line's content and gathers characters
 * of one format into runs. A token that changes the format, or stands for something other than
 * text, first flushes the pending run, so the character state must change only after a flush.
 * Underlines are collected during the walk and painted after it, with the bar tabs, spelling marks
 * and borders. Selection and other range highlights are not drawn here but added to regions that
 * the caller supplies. List labels and line numbers are lines of their own and go through
 * PaintLine again with geometry borrowed from the line they stand beside.
 */
#include "document/layout/LinePainter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CanvasFont.h"
#include "base/CharClasses.h"
#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/InterfaceMetrics.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/StyleSheet.h"
#include "document/layout/CellBackground.h"
#include "document/layout/CharStates.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PaintRegions.h"
#include "document/layout/ParLines.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/DocGraphic.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/FindHighlights.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/Line.h"
#include "document/model/ParContent.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/SpotlightRange.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableStructure.h"
#include "document/model/TemporaryShow.h"
#include "platform/CaseMapping.h"
#include "platform/ProcessMemory.h"

namespace {

constexpr uint32_t kDimmedText = 0xC0C0C0;
constexpr uint32_t kShadowGrey = 0xC0C0C0;
constexpr uint32_t kEffectGrey = 0x808080;

uint32_t PaletteColor(int entry) { return ColorManager().ActivePalette().PaintColor(entry); }

// The whole cell around the paragraph lies in one of the selection's ranges.
bool WholeCellSelected(TDoc& doc, int32_t parIndex) {
  // A paragraph outside a table has no cell, so the cell range is not asked for.
  if (GetParProp(doc.Par(parIndex).Format(), ppInTable) <= 0) return false;
  const TTextRange cell = CellRange(doc, parIndex);
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    if (PosInRangeInclusive(cell.start, range) && PosInRangeInclusive(cell.end, range)) return true;
  }
  return false;
}

// Spotlight dims what its range does not meet.
bool OutsideSpotlight(TDoc& doc, int32_t parIndex, int32_t first, int32_t count) {
  if (!doc.View().IsSpotlightOn() || LinePaintOptions().spotlightWithoutDimming) return false;
  const TTextRange spot = GetSpotlightRange(doc);
  TTextRange line;
  SetRangeInPar(line, parIndex, first, first + count);
  // A line counts as met when the two ranges overlap or when the spotlight starts inside it, so a
  // spotlight for which IntersectRanges reports no overlap can still keep its line undimmed.
  return !IntersectRanges(nullptr, spot, line) && !PosInRange(spot.start, line);
}

class TLinePainter {
 public:
  TLinePainter(TLayoutContext& context, TLine& line, const TLinePaintTarget& target, int32_t x, uint32_t layers,
               int32_t y);
  void Paint();

 private:
  void PaintBackgrounds();
  void PaintListLabel();
  void PaintLineNumber();
  // The range highlights: the selection, the locked fragments, the other instances of the
  // selected text and the Find page's matches, each into its own region.
  void AddRangeHighlights();
  void AddRangeRects(const TCompoundFragment& ranges, platform::TRegion& region, const TTextRange* except);
  void PaintParagraphPropertySquare();
  void PaintCollapseBox();
  // Hides the character of the typing animation within [first, end), noting where it is drawn
  // on the animation's first paint; its index, or -1.
  int32_t HideAnimatedChar(int32_t first, int32_t end, int32_t top);
  void WalkContent();
  void HandleUnit(char16_t unit, int32_t m);
  void HandleToken(const TContentToken& token, int32_t& m);
  void HandleSpecialChar(int32_t code, int32_t value, int32_t m);
  void HandleShownMark(int32_t m);
  void DrawShape(int32_t value, int32_t m);
  void DrawRangeMark(const TField& field, bool start, int32_t m);
  // The selection is one picture and the line holds it.
  bool HoldsSelectedPicture() const;
  void DrawNoteMark(int32_t m, int32_t contentEnd);

  // Draws [runStart, end) and starts the next run at end.
  void FlushRun(int32_t end);
  // Draws character m alone as glyph; a mark glyph of the "Special Symbols" view in a font that
  // has it, in the mark colour when marks are coloured.
  enum class TGlyphKind : uint8_t { Text, Mark };
  void DrawAlone(int32_t m, char16_t glyph, TGlyphKind kind);
  void DrawRunWithEffects(int32_t first, int32_t end, int32_t top);
  void DrawRun(int32_t first, int32_t end, int32_t top, int32_t dx, int32_t dy, uint32_t color);
  void DrawStretch(int32_t first, int32_t end, int32_t baseline, int32_t dx, const std::u16string& units);
  void SelectPaintFont();
  void SetCanvasFont(uint32_t color);
  void EnsureMarkFont(char16_t glyph);
  uint32_t TextColorOf(const TCharProps& state) const;
  int32_t LineBaseline() const;
  int32_t RunTop() const;
  TSharedFont& Font();
  // A layer is one bit of the caller's mask, so one call may paint several layers or a single one.
  bool Has(TPaintLayer layer) const { return (m_p.layers & layer) != 0; }
  bool ShowsMarks() const { return m_p.symbols && !m_p.direct; }

  const TLinePaintTarget& m_target;
  TLinePaint m_p;
  // The font for the current state, null until SelectPaintFont has run; it refers to a font of the
  // font manager and is not owned.
  TSharedFont* m_font = nullptr;
  // Set whenever a state slot that affects the font changes; the next SelectPaintFont then looks
  // the font up again.
  bool m_fontChanged = true;
  // The first character not yet drawn. Whatever draws or skips a character by itself moves this
  // past it, otherwise the next flush would draw it again as text.
  int32_t m_runStart = 0;
  // While set, a SYMBOL field's font is in the state and this is the font to return to after the
  // field's one character.
  std::optional<int32_t> m_fontAfterSymbol;
  bool m_drewShape = false;
  bool m_drewText = false;
};

TLinePainter::TLinePainter(TLayoutContext& context, TLine& line, const TLinePaintTarget& target, int32_t x,
                           uint32_t layers, int32_t y)
    : m_target(target), m_p(context, line, *line.Par, line.Par->Owner(), target.dc) {
  m_p.layers = layers;
  m_p.direct = target.direct;
  m_p.x = x;
  m_p.y = y;
}

// The order matters: height and position come first, then dimming and background, which
// TextColorOf reads, then the text buffer and start state, and only then the drawing, from back to
// front.
void TLinePainter::Paint() {
  TLine& line = m_p.line;
  TPar& par = m_p.par;
  TDoc& doc = m_p.doc;
  const TDocView& view = doc.View();
  m_p.height = GetLinePixelHeight(line);
  m_p.boxWidth = line.Box ? line.Box->Width() : 0;
  // On screen a line that misses the update region by more than five pixels is skipped before
  // anything is measured. The margin leaves room for marks that reach a little beyond the line's
  // box. Direct output is not culled.
  if (!m_p.direct && m_target.updateRegion) {
    platform::TRegion area = *m_target.updateRegion;
    area.Intersect(platform::TRect{m_p.x - 5, m_p.y - 5, m_p.x + view.TwipsToPixelsX(m_p.boxWidth) + 5, m_p.y + m_p.height + 5});
    if (area.IsEmpty()) return;
  }

  m_p.listLabel = par.HasFlag(pfListLabel);
  m_p.originX = m_p.x + (line.Box ? view.TwipsToPixelsX(line.Box->insets.left) : 0);
  m_p.spaceAbove = view.TwipsToPixelsY(GetLineSpaceAbove(line));
  m_p.scrollX = view.ScrollPos().x;
  // In Print Preview the page looks as printed.
  m_p.symbols = SpecialSymbolsShown() && !view.PrintPreview();
  const int32_t parIndex = par.GetIndex();
  // A list label is dimmed together with the paragraph it belongs to. The spotlight is then tested
  // against the owner's first character, while an ordinary line is tested against its own
  // characters.
  const int32_t dimIndex = m_p.listLabel && par.listState.owner ? par.listState.owner->GetIndex() : parIndex;
  const bool ownLine = dimIndex == parIndex;
  m_p.dimmed = dimIndex >= 0 && (IsParDimmed(doc, dimIndex) ||
                                 OutsideSpotlight(doc, dimIndex, ownLine ? line.FirstChar : 0, ownLine ? line.CharCount : 1));
  // Marks get their own colour only with the scheme's palette active and the line undimmed;
  // otherwise they take the text's colour, set below as markColor.
  m_p.marksInColor = m_p.symbols && !m_p.dimmed && &ColorManager().ActivePalette() == &ColorManager().SchemePalette();
  const int32_t shading = GetParProp(par.Format(), ppShading);
  // The paragraph's own shading wins over the cell's, and without a box the background is
  // automatic. Automatic text colour is chosen against this value, so it must be known before
  // TextColorOf is called.
  m_p.background = shading >= 0 ? static_cast<uint32_t>(shading) : line.Box ? GetCellShading(*line.Box) : kColorAuto;

  // Only the call that pinned the text unpins it at the end, so a pin made by the caller outlasts
  // this paint.
  const bool pinnedBefore = PinnedTextOf(par) != nullptr;
  if (!pinnedBefore) PinParText(par);
  ComputeLineScreenPositions(m_p.context, line);
  // A working copy with one unit per character. Mark glyphs, the space that hides an animated
  // character and single replaced glyphs are written here, so the document's own text is not
  // touched.
  m_p.text.assign(static_cast<size_t>(std::max(line.CharCount, 0)), u' ');
  for (int32_t k = 0; k < line.CharCount; ++k) m_p.text[static_cast<size_t>(k)] = LineChar(line, k);
  // The line may begin in the middle of a paragraph, so the walk starts from the format stored for
  // its first character, not from the paragraph's start.
  LoadCharState(doc, m_p.state, line.StartState);
  m_p.textColor = TextColorOf(m_p.state);
  m_p.markColor = m_p.marksInColor ? PaletteColor(crSpecialSymbol) : m_p.textColor;

  PaintBackgrounds();
  if (ShowsMarks()) {
    PaintParagraphPropertySquare();
    // Characters that have a mark glyph are replaced in the buffer, so the walk draws the mark at
    // the character's own place and width. A zero from MarkGlyph means there is no mark and the
    // character stays.
    for (char16_t& c : m_p.text) {
      if (c == u' ' && !LinePaintOptions().spaceDots) continue;
      if (const char16_t glyph = MarkGlyph(c, LinePaintOptions().spaceDots)) c = glyph;
    }
  }
  WalkContent();

  if (Has(plDecoration)) {
    // A line split around an obstacle has several pieces; what belongs to the line as a whole,
    // such as shading and bar tabs, is left to the first piece so it is not painted twice.
    const bool laterPiece = line.HasFlag(lfWrapPiece) && !line.HasFlag(lfFirstPiece);
    if (!m_p.listLabel && !line.HasFlag(lfDropCap) && !laterPiece) PaintBarTabs(m_p);
    // The walk has collected the underlines of all runs by now, so they are painted together
    // instead of run by run.
    if (!m_p.underlines.empty()) PaintUnderlines(m_p);
    if (!m_p.direct && !m_p.listLabel && SpellMarksReady(m_p)) PaintSpellMarks(m_p);
    if (GetParProp(par.Format(), ppBorderSet) > 0 && !m_p.listLabel && !line.HasFlag(lfDropCap))
      PaintParagraphBorders(m_p, ParagraphBand(m_p));
  }
  if (!pinnedBefore) UnpinParText();

  // Under memory pressure the widths are measured again on the next paint.
  if (platform::PoolMemoryIsHigh() && IsLastLineOfPar(line)) {
    // The positions belong to the whole paragraph, so each of its lines loses the valid flag with
    // them; a line that kept it would rely on measurements that are gone. Waiting for the
    // paragraph's last line keeps the earlier lines from being measured again during the same
    // pass.
    par.ScreenPositions().clear();
    par.ScreenPositions().shrink_to_fit();
    for (TLine* other : par.Lines()) other->Flags &= ~uint32_t{lfScreenWidthsValid};
  }
}

// Paints from back to front: paragraph shading, then the label and line number, then highlight and
// field shading. Most steps leave out list labels, because a label shares the band of its owner's
// line and would cover it again.
void TLinePainter::PaintBackgrounds() {
  TLine& line = m_p.line;
  const bool laterPiece = line.HasFlag(lfWrapPiece) && !line.HasFlag(lfFirstPiece);
  if (Has(plBackground) && !m_p.listLabel && !line.HasFlag(lfDropCap) && !laterPiece)
    PaintParagraphShading(m_p, ParagraphBand(m_p));
  if (LineShowsListLabel(line)) PaintListLabel();
  if (line.LineNumber > 0 && Has(plText)) PaintLineNumber();
  if (Has(plBackground) && line.HasFlag(lfHighlight) && !m_p.listLabel) PaintHighlight(m_p);
  const int32_t fieldShading = LinePaintOptions().fieldShading;
  // With the option at 2, fields are shaded everywhere but in Print Preview; at 1 they are shaded
  // only while the special symbols show, which also excludes the preview; with other values they
  // are not shaded.
  const bool shadingOn = (fieldShading == 2 && !m_p.doc.View().PrintPreview()) || (fieldShading == 1 && m_p.symbols);
  if (Has(plBackground) && !m_p.direct && line.HasFlag(lfShadeFields) && !m_p.listLabel && shadingOn &&
      !m_p.doc.RangeObjects().empty())
    PaintFieldShading(m_p);
  if (Has(plBackground) && !m_p.direct) AddRangeHighlights();
  if (Has(plBackground) && !m_p.direct && !m_p.listLabel) PaintCollapseBox();
}

// Paints the label's first line beside the owner's text by lending it the owner line's box, slot
// and heights for the length of one PaintLine call. With the same ascent and height, both stand on
// one baseline.
void TLinePainter::PaintListLabel() {
  TPar* label = m_p.par.ListLabel();
  if (!label || label->Lines().empty()) return;
  TLine& labelLine = *label->Lines().front();
  TLine& line = m_p.line;
  const TLine saved = labelLine;
  labelLine.Box = line.Box;
  labelLine.BoxSlot = line.BoxSlot;
  labelLine.Index = line.Index;
  labelLine.Ascent = line.Ascent;
  labelLine.Descent = line.Descent;
  labelLine.TextAscent = line.TextAscent;
  labelLine.Height = line.Height;
  labelLine.Top = line.Top;
  // The nested paint reads the owner to decide dimming, so it is set before PaintLine is called.
  label->listState.owner = &m_p.par;
  // The label ends where the owner's text starts.
  const TDocView& view = m_p.doc.View();
  // Moves the label so that its end meets the first character of the text. If the text starts at
  // 720 and the label would end at 700, the shift is 20, scaled by the zoom.
  const int32_t shift = view.ZoomScale(GetLineCharX(m_p.context, line, 0) - GetLineCharX(m_p.context, labelLine, labelLine.CharCount));
  PaintLine(m_p.context, labelLine, m_target, m_p.x + shift, m_p.layers, m_p.y);
  const TCompoundFragment& selection = m_p.doc.Selection();
  // When the labels themselves are selected, the highlight runs from the label's first character
  // to the start of the text, so the gap between them is covered too.
  if (m_p.doc.listLabelsSelected && !m_p.direct && Has(plBackground) && m_target.selectionRegion &&
      PosInFragment(TextPosAt(m_p.par.GetIndex(), 0), selection)) {
    const int32_t left = m_p.originX + shift + view.ZoomScale(GetLineCharX(m_p.context, labelLine, 0));
    m_target.selectionRegion->Unite(platform::TRect{left, m_p.y, m_p.CharX(0), m_p.y + m_p.height});
  }
  // The borrowed box is dropped rather than restored from the copy, so after this call the label's
  // line points to no box; the remaining borrowed fields get their earlier values back.
  labelLine.Box = nullptr;
  labelLine.BoxSlot = saved.BoxSlot;
  labelLine.Index = saved.Index;
  labelLine.Ascent = saved.Ascent;
  labelLine.Descent = saved.Descent;
  labelLine.TextAscent = saved.TextAscent;
  labelLine.Height = saved.Height;
  labelLine.Top = saved.Top;
}

// Every step-th line number of a numbered section, its right end the section's distance left of
// the box, in the first style's character format.
void TLinePainter::PaintLineNumber() {
  // The number is set as a temporary paragraph, formatted and painted like any other line, then
  // thrown away when the method ends.
  TDoc& doc = m_p.doc;
  TLine& line = m_p.line;
  const int32_t parIndex = m_p.par.GetIndex();
  if (parIndex < 0) return;
  const TSection& section = doc.SectionOfPar(parIndex);
  const TLineNumbering& numbering = section.lineNumbering;
  if (numbering.countBy <= 0 || line.LineNumber % numbering.countBy != 0) return;

  std::unique_ptr<TPar> number = NewPar(doc);
  // The label flag keeps the nested paint from adding shading, borders, highlights or spelling
  // marks, and makes it take its dimming from the owner set next.
  number->SetFlags(pfListLabel);
  number->listState.owner = &m_p.par;
  number->Format() = m_p.par.Format();
  SetParProp(number->Format(), ppAlignment, 0);
  TCharProps props = DefaultCharProps();
  if (doc.Styles().Count() > 0) ResolveStyleFormats(doc.Styles()[0], &props, nullptr);
  const TCharProps& defaults = DefaultCharProps();
  TMemory& content = number->EditContent();
  // Only properties that are set and differ from the defaults are written as tokens; they precede
  // the digits so that they apply to all of them.
  for (int slot = kCharPropCount - 1; slot >= 0; --slot)
    if (props[slot] != defaults[slot] && props[slot] != kUnsetProp) AppendContentToken(content, static_cast<uint8_t>(slot), props[slot]);
  const std::string digits = std::to_string(line.LineNumber);
  content.AppendText(std::u16string(digits.begin(), digits.end()));
  // The content was filled directly, so the character count has to be brought up to date before
  // the formatter reads it.
  number->RecountChars();
  // One line however long: the formatter does not break while noLimit is set.
  const bool noLimit = doc.layoutState.noLimit;
  doc.layoutState.noLimit = true;
  FormatParLines(m_p.context, *number, 0, section.pageSettings.textWidth, nullptr);
  // The setting is shared by the whole document, so its former value returns right after
  // formatting, before the early return below.
  doc.layoutState.noLimit = noLimit;
  if (number->Lines().empty()) return;

  TLine& numberLine = *number->Lines().front();
  numberLine.Box = line.Box;
  numberLine.BoxSlot = line.BoxSlot;
  numberLine.Index = line.Index;
  numberLine.Ascent = line.Ascent;
  numberLine.Descent = line.Descent;
  numberLine.TextAscent = line.TextAscent;
  numberLine.Height = line.Height;
  numberLine.Top = line.Top;
  const TDocView& view = doc.View();
  constexpr int32_t kDefaultDistance = 360;  // twips; half that beside several columns
  const int32_t distance = numbering.distance > 0 ? numbering.distance
                                                  : (section.format.columnCount > 1 ? kDefaultDistance / 2 : kDefaultDistance);
  const int32_t inset = line.Box ? view.TwipsToPixelsX(line.Box->insets.left) : 0;
  // PaintLine adds the box's inset to the x it is given, so the inset counts towards the number's
  // end. With the line at 100, a distance of 24 pixels, an inset of 8 and a number 20 wide, x is
  // 100 - 24 - 28 = 48, and the number ends at 48 + 8 + 20 = 76, which is 24 left of the line.
  const int32_t end = inset + view.ZoomScale(GetLineCharX(m_p.context, numberLine, numberLine.CharCount));
  PaintLine(m_p.context, numberLine, m_target, m_p.x - view.TwipsToPixelsX(distance) - end, m_p.layers, m_p.y);
  // The number's line was never part of the box, so the link is cut before the temporary paragraph
  // is destroyed.
  numberLine.Box = nullptr;
}

// Each kind of highlight has its own conditions and is skipped when the caller passes no region
// for it. Paragraphs without an index cannot be matched with text ranges, and header or footer
// text is highlighted only while it is being edited.
void TLinePainter::AddRangeHighlights() {
  TDoc& doc = m_p.doc;
  const int32_t parIndex = m_p.par.GetIndex();
  if (m_p.listLabel || parIndex < 0) return;
  if (doc.StoryOfPar(parIndex) == TStory::HeadersFooters && !IsEditingHeaderFooter(doc)) return;
  // A wholly selected cell shows its highlights as the cell's background instead.
  if (WholeCellSelected(doc, parIndex)) return;
  const bool preview = doc.View().PrintPreview();
  // A selected picture shows its frame and handles instead.
  // A selection of list labels shows on the labels.
  if (m_target.selectionRegion && !doc.Selection().IsEmpty() && !doc.listLabelsSelected && !HoldsSelectedPicture())
    AddRangeRects(doc.Selection(), *m_target.selectionRegion, nullptr);
  if (m_target.lockedRegion && !preview && !doc.lockedRangesShown->IsEmpty())
    AddRangeRects(*doc.lockedRangesShown, *m_target.lockedRegion, nullptr);
  const TInstanceSearchState& instances = doc.Navigation().instances;
  // Other instances are shown only for a finished search with at least two hits and a single
  // selected range. The hit that equals the selection is left out, as the selection region already
  // covers it.
  if (m_target.instanceRegion && !preview && instances.state == kInstanceSearchFinished && instances.found &&
      instances.found->GetCount() >= 2 && doc.Selection().GetCount() == 1)
    AddRangeRects(*instances.found, *m_target.instanceRegion, &doc.Selection().GetRange(0));
  if (m_target.findRegion && HasVisibleFindMatches(doc) && doc.Navigation().find.matches)
    AddRangeRects(*doc.Navigation().find.matches, *m_target.findRegion, nullptr);
}

void TLinePainter::AddRangeRects(const TCompoundFragment& ranges, platform::TRegion& region, const TTextRange* except) {
  const TLine& line = m_p.line;
  const int32_t parIndex = m_p.par.GetIndex();
  TTextRange lineRange;
  SetRangeInPar(lineRange, parIndex, line.FirstChar, line.FirstChar + line.CharCount);
  for (int32_t i = 0; i < ranges.GetCount(); ++i) {
    const TTextRange& range = ranges.GetRange(i);
    if (except && SameRange(range, *except)) continue;
    TTextRange overlap;
    if (!IntersectRanges(&overlap, range, lineRange)) continue;
    // Turns the overlap into indices within the line; an end in another paragraph is clipped to
    // the line's edge. For a line starting at character 40, an overlap from 50 to 60 becomes 10 to
    // 20.
    const int32_t start = overlap.start.paragraph < parIndex ? 0 : overlap.start.character - line.FirstChar;
    const int32_t end = overlap.end.paragraph > parIndex ? line.CharCount : overlap.end.character - line.FirstChar;
    const int32_t left = m_p.CharX(start);
    // An overlap without width, such as an empty range, still gets two pixels: with both ends at
    // 100 the rectangle runs from 100 to 102.
    const int32_t right = std::max(left + 2, m_p.CharX(end));
    AddSelectionRect(m_p.doc, &region, platform::TRect{left, m_p.y, right, m_p.y + m_p.height});
  }
}

void TLinePainter::PaintParagraphPropertySquare() {
  const TLine& line = m_p.line;
  const TParFormat& format = m_p.par.Format();
  // The square belongs to the paragraph, so it appears once, at its first line.
  if (line.Index != 0 || !Has(plBackground) || !LinePaintOptions().paragraphFormatMarks || m_p.listLabel) return;
  if (GetParProp(format, ppKeepWithNext) <= 0 && GetParProp(format, ppKeepLinesTogether) <= 0 &&
      GetParProp(format, ppPageBreakBefore) <= 0 && GetParProp(format, ppNoLineNumbers) <= 0)
    return;
  const TDocView& view = m_p.doc.View();
  const int32_t s = std::max(1, view.TwipsToPixelsX(60));
  // The square keeps two of its own widths clear of the text, following text that hangs out to the
  // left, but never starts less than 2 pixels or a third of its side from the line's x. With a
  // side of 4, an inset of 20 and text at 0, it starts at 20 - 8 = 12; with no inset the result is
  // -8, and 2 is used.
  const int32_t start = view.ZoomScale(std::min(0, GetLineCharX(m_p.context, m_p.line, 0))) + (m_p.originX - m_p.x) - 2 * s;
  const int32_t left = m_p.x + std::max({2, s / 3, start});
  const int32_t top = m_p.y + m_p.spaceAbove + (view.ZoomScale((line.Ascent + line.Descent) / 16) - s) / 2;
  const uint32_t color = m_p.dimmed ? ColorManager().AdaptColor(kDimmedText) : m_p.markColor;
  m_p.dc.FillRect({left, top, left + s, top + s}, color);
}

void TLinePainter::PaintCollapseBox() {
  TDoc& doc = m_p.doc;
  const int32_t parIndex = m_p.par.GetIndex();
  if (parIndex < 0 || IsEditingHeaderFooter(doc) || !IsFirstTextLine(m_p.line) || !IsCollapsibleHeading(doc, parIndex))
    return;
  const bool collapsed = GetParProp(m_p.par.Format(), ppCollapsed) > 0;
  // A collapsed heading shows its box all the time, so hidden text can be noticed; an expanded one
  // shows it only while the mouse is over the paragraph.
  if (!collapsed && m_target.hoveredPar != parIndex) return;
  const TDocView& view = doc.View();
  // The size follows the screen's resolution, not the zoom: 9 pixels at 96 dpi, 18 at 192.
  const int32_t size = MulDiv(9, ScreenDpi, 96);
  const int32_t u = FrameWidth;
  const int32_t left = m_p.CharX(0) - 2 * size;
  const int32_t top = m_p.y + m_p.spaceAbove + (view.ZoomScale((m_p.line.Ascent + m_p.line.Descent) / 16) - size) / 2;
  const platform::TRect box{left, top, left + size, top + size};
  const uint32_t ink = ColorManager().AdaptColor(0x0000FF);
  m_p.dc.FillRect(box, PaletteColor(crPageBackground));
  m_p.dc.FrameRect(box, ink);
  const int32_t middle = top + (size - u) / 2;
  // The horizontal bar alone makes a minus; the vertical bar added below for a collapsed heading
  // turns it into a plus. With a size of 9 and a frame width of 1, the bar fills pixels 2 to 6 of
  // the box on row 4, exactly centred.
  m_p.dc.FillRect({left + 2 * u, middle, box.right - 2 * u, middle + u}, ink);
  const int32_t centre = left + (size - u) / 2;
  if (collapsed) m_p.dc.FillRect({centre, top + 2 * u, centre + u, box.bottom - 2 * u}, ink);
}

// ---- The text walk ---------------------------------------------------------------------------

void TLinePainter::WalkContent() {
  const TLine& line = m_p.line;
  const uint8_t* data = m_p.par.Content().Data() + line.ContentOffset;
  TContentWalker walker(data, line.ContentLength);
  TContentItem item;
  int32_t m = 0;
  // The walk also goes on when m has reached the character count, because tokens without a
  // character of their own, such as field ends, may still follow the last character.
  while (walker.Next(item) && m <= line.CharCount) {
    if (!item.isToken) {
      for (int32_t i = 0; i < item.size / 2 && m < line.CharCount; ++i, ++m)
        HandleUnit(ReadTextUnit(data, item.offset + 2 * i), m);
      continue;
    }
    HandleToken(item.token, m);
  }
  // What is still pending belongs to the last run, which no token has flushed; m is held to the
  // line's end so that the flush stays inside the text buffer.
  m = std::min(m, line.CharCount);
  if (m > m_runStart || (!m_drewText && !m_drewShape)) FlushRun(m);
}

// An ordinary character needs no action: it joins the pending run by being passed over and is
// drawn at the next flush. Only characters that need another glyph, font or colour are cut out
// here.
void TLinePainter::HandleUnit(char16_t unit, int32_t m) {
  if (m_fontAfterSymbol) {
    // As measured: the SYMBOL field's font holds for one character, the font before returns.
    FlushRun(m);
    FlushRun(m + 1);
    return;
  }
  // Other white space is drawn with the glyph of a plain space but keeps its own measured width,
  // because DrawStretch takes the advances from the line's screen widths and not from the glyph.
  if (unit != u' ' && WhitespaceSet().Contains(unit)) {
    FlushRun(m);
    DrawAlone(m, u' ', TGlyphKind::Text);
    return;
  }
  if (unit == u' ') {
    // A space usually stays in its run. It is drawn alone in a symbol font, or when marks have
    // their own colour and its dot must differ from the text around it.
    const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(m_p.state[cpFont]));
    if ((font && font->IsSymbol) || m_p.marksInColor) {
      FlushRun(m);
      DrawAlone(m, m_p.text[static_cast<size_t>(m)], ShowsMarks() ? TGlyphKind::Mark : TGlyphKind::Text);
    }
  }
}

// Tags below ttSpecialChar are formatting, and the tag itself is the slot in the character state.
// The others are special characters, breaks, cell marks, shapes and field boundaries; those that
// occupy a character raise m.
void TLinePainter::HandleToken(const TContentToken& token, int32_t& m) {
  const uint8_t tag = token.tag;
  if (tag < ttSpecialChar) {
    if (tag == cpCharStyle || tag == cpSpacing || tag == cpKerning || tag == cpLanguage) return;
    // The pending characters still have the old format, so they must be drawn before the state
    // changes.
    FlushRun(m);
    if (tag == cpFont && m_fontAfterSymbol) {
      m_fontAfterSymbol = token.value;  // the SYMBOL field's font stays for its character
      return;
    }
    m_p.state[tag] = token.value;
    switch (tag) {
      case cpFont:
      case cpSize:
      case cpBold:
      case cpItalic:
      case cpSmallCaps:
      case cpAllCaps:
      case cpVerticalPosition:
      case cpScale:
        // These slots take part in the choice or size of the font, so the cached one is out of
        // date; a colour change below needs only a new text colour.
        m_fontChanged = true;
        break;
      case cpColor:
      case cpHighlight:
        m_p.textColor = TextColorOf(m_p.state);
        break;
      default:
        break;
    }
    return;
  }
  switch (tag) {
    case ttSpecialChar:
      // The low byte is the kind of character; the higher bits carry details, which a tab reads
      // further on.
      HandleSpecialChar(token.value & 0xFF, token.value, m);
      ++m;
      return;
    case ttSectionBreak: {
      FlushRun(m);
      const TSection* section = SectionHandles().Lookup(static_cast<THandle>(token.value));
      // Break marks are numbered 0 for a page, 1 for a column and from 2 up for the section break
      // types. A section that is no longer found is treated as type 1 and so gets mark 3.
      const int32_t kind = section ? static_cast<int32_t>(section->format.breakType) : 1;
      if (ShowsMarks() && Has(plBackground)) DrawBreakMark(m_p, m, 2 + kind, m_p.y + LineBaseline());
      m_runStart = m + 1;
      ++m;
      return;
    }
    case ttCellEnd:
    case ttRowEnd:
      HandleShownMark(m);
      ++m;
      return;
    case ttShape:
      FlushRun(m);
      if (Has(plBackground)) DrawShape(token.value, m);
      m_drewShape = true;
      m_runStart = m + 1;
      ++m;
      return;
    case ttFieldEnd:
    // Field boundaries take no character, so m stays as it is. A drawn mark does not interrupt the
    // run; only the start of a SYMBOL field that names a font does.
    case ttFieldStart: {
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(token.value));
      if (field && !m_p.direct && Has(plBackground)) DrawRangeMark(*field, tag == ttFieldStart, m);
      if (tag != ttFieldStart || !field || field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeSymbol)
        return;
      std::u16string fontName;
      ParseSymbolField(field->text, fontName);
      if (fontName.empty()) return;
      FlushRun(m);
      // The earlier text is already flushed, so the present font can be kept aside and the field's
      // font put in its place until one character is drawn.
      m_fontAfterSymbol = m_p.state[cpFont];
      m_p.state[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(fontName, kDefaultCharset).Handle);
      m_fontChanged = true;
      return;
    }
    default:
      return;
  }
}

void TLinePainter::HandleSpecialChar(int32_t code, int32_t value, int32_t m) {
  const TLine& line = m_p.line;
  switch (code) {
    case scParagraphMark:
      HandleShownMark(m);
      return;
    case scColumnBreak:
    case scPageBreak:
      FlushRun(m);
      if (ShowsMarks() && Has(plBackground))
        DrawBreakMark(m_p, m, code == scPageBreak ? 0 : 1, m_p.y + LineBaseline());
      // The break still counts as a character; stepping over it keeps the next run from drawing it
      // as text.
      m_runStart = m + 1;
      return;
    case scLineBreak:
      FlushRun(m);
      if (ShowsMarks() && Has(plBackground)) {
        SelectPaintFont();
        DrawLineBreakMark(m_p, m, RunTop(), Font().Metrics().ascent);
      }
      m_runStart = m + 1;
      return;
    case scTab: {
      FlushRun(m);
      SelectPaintFont();
      const int32_t top = RunTop();
      if (Has(plBackground)) {
        const bool smallCaps = m_p.state[cpSmallCaps] > 0;
        if (smallCaps) {
          // Leaders are drawn in the full-size font.
          m_p.state[cpSmallCaps] = 0;
          m_fontChanged = true;
          SelectPaintFont();
        }
        SetCanvasFont(m_p.textColor);
        // The token's value holds two four-bit numbers above the character code: a value of 0x2100
        // plus the code passes 1 and then 2.
        DrawTab(m_p, m, top, (value >> 8) & 0xF, (value >> 12) & 0xF, Font());
        if (smallCaps) {
          m_p.state[cpSmallCaps] = 1;
          m_fontChanged = true;
        }
      }
      // The underline is collected whatever the layer, and after small capitals are back in the
      // state, so Font() selects the text's own font again.
      if (m_p.state[cpUnderline] > 0) CollectUnderline(m_p, m, m + 1, top, Font());
      m_runStart = m + 1;
      return;
    }
    case scNonBreakingSpace:
    case scNonBreakingHyphen:
      FlushRun(m);
      if (ShowsMarks()) DrawAlone(m, m_p.text[static_cast<size_t>(m)], TGlyphKind::Mark);
      else DrawAlone(m, code == scNonBreakingSpace ? u' ' : u'-', TGlyphKind::Text);
      return;
    case scOptionalHyphen: {
      // A hyphen is drawn only where the measured line gave this character a width; elsewhere it
      // takes no room and is stepped over, though the special symbols can still show its place.
      const bool hasWidth = ScreenWidthOf(line, line.FirstChar + m) > 0;
      FlushRun(m);
      if (hasWidth) DrawAlone(m, u'-', TGlyphKind::Text);
      else m_runStart = m + 1;
      if (ShowsMarks() && Has(plDecoration)) {
        SelectPaintFont();
        DrawOptionalHyphenMark(m_p, m, RunTop(), Font().Metrics().height);
      }
      return;
    }
    case scNoteNumber:
      FlushRun(m);
      DrawNoteMark(m, line.ContentLength);
      m_runStart = m + 1;
      return;
    default:
      // Other codes hold a place in the line but draw nothing, so the text before them is flushed
      // and they are skipped.
      FlushRun(m);
      m_runStart = m + 1;
      return;
  }
}

// Paragraph, cell and row marks: drawn only in the "Special Symbols" view.
void TLinePainter::HandleShownMark(int32_t m) {
  FlushRun(m);
  if (!ShowsMarks()) {
    m_runStart = m + 1;
    return;
  }
  DrawAlone(m, m_p.text[static_cast<size_t>(m)], TGlyphKind::Mark);
}

// Draws a picture or other inline object on the line's baseline. A handle that finds no shape
// draws nothing, while the caller still counts the character.
void TLinePainter::DrawShape(int32_t value, int32_t m) {
  TShape* shape = ShapeHandles().Lookup(static_cast<THandle>(value));
  if (!shape) return;
  // The state's offset times 20 gives the twips that InlineObjectRect expects, so 3 becomes 60; an
  // unset offset means none.
  const int32_t offset = m_p.state[cpVerticalOffset] == kUnsetProp ? 0 : m_p.state[cpVerticalOffset] * 20;
  const std::optional<int32_t> scale =
      m_p.listLabel ? std::optional<int32_t>(m_p.par.listState.pictureScale) : std::nullopt;
  TDocPictureView pictureView(m_p.doc, m_p.direct, m_target.selectionRegion);
  TShapePaintInfo info;
  info.canvas = &m_p.dc;
  info.dest = InlineObjectRect(m_p.doc, *shape, m_p.line, m_p.CharX(m), m_p.y, offset, scale);
  info.color = m_p.background;
  info.view = &pictureView;
  // Only the shape at the selection's start gets the selected look, since the line may hold
  // several. In a header or footer it also requires that the story is being edited.
  if (HoldsSelectedPicture() && m_p.line.FirstChar + m == m_p.doc.Selection().Current().start.character &&
      (!m_p.line.Box || m_p.line.Box->story != static_cast<uint8_t>(TStory::HeadersFooters) ||
       IsEditingHeaderFooter(m_p.doc)))
    info.flags |= kPaintSelectedShape;
  // A dimmed line shows its pictures lightened.
  if (m_p.dimmed) info.flags |= kPaintHighlighted;
  shape->Graphic().Paint(info);
}

// The selection's start has to lie within the line's own characters, the end excluded, so a
// picture at the start of the next line does not count here. Direct output never shows a
// selection.
bool TLinePainter::HoldsSelectedPicture() const {
  if (m_p.direct || !IsSinglePictureSelected(m_p.doc)) return false;
  const TTextPos& start = m_p.doc.Selection().Current().start;
  return start.paragraph == m_p.par.GetIndex() && start.character >= m_p.line.FirstChar &&
         start.character < m_p.line.FirstChar + m_p.line.CharCount;
}

// The places multi-selection typing goes to, always; in the "Special Symbols" view the brackets
// of visible bookmarks and the mark of index entries.
void TLinePainter::DrawRangeMark(const TField& field, bool start, int32_t m) {
  if (field.Kind() == TFieldKind::Bookmark && (field.flags & ffMultiSelection) != 0 &&
      m_p.doc.Flags().Test(TDocFlag::MultiSelectionTyping)) {
    if (start) DrawFieldBracket(m_p, m, TFieldBracket::TypingPoint);
    return;
  }
  if (!ShowsMarks()) return;
  if (field.Kind() == TFieldKind::Field && field.FieldType() == kFieldTypeIndexEntry && start) {
    DrawFieldBracket(m_p, m, TFieldBracket::IndexEntry);
  } else if (field.Kind() == TFieldKind::Bookmark && (field.flags & ffHidden) == 0) {
    DrawFieldBracket(m_p, m, start ? TFieldBracket::BookmarkStart : TFieldBracket::BookmarkEnd);
  }
}

// The note number: in a note, its reference's; elsewhere that of the reference right after it.
void TLinePainter::DrawNoteMark(int32_t m, int32_t contentEnd) {
  TDoc& doc = m_p.doc;
  const int32_t parIndex = m_p.par.GetIndex();
  const TField* reference = nullptr;
  // In a note, the object whose text starts in this paragraph leads to the reference through its
  // partner, so the note and its reference show the same number.
  if (parIndex >= 0 && doc.IsNotePar(parIndex)) {
    for (const TField* note : doc.RangeObjects())
      if (note->Kind() == TFieldKind::NoteText && FieldRange(doc, *note).start.paragraph == parIndex) {
        reference = note->partner;
        break;
      }
  } else {
    const uint8_t* data = m_p.par.Content().Data() + m_p.line.ContentOffset;
    TContentWalker walker(data, contentEnd);
    TContentItem item;
    int32_t k = 0;
    while (walker.Next(item)) {
      if (!item.isToken) {
        k += item.size / 2;
        continue;
      }
      if (TokenCountsAsCharacter(item.token.tag)) ++k;
      // Field tokens are passed over until character m itself has been counted: for m = 4 that is
      // when k reaches 5. The first field token after that decides, and if it does not end a note
      // reference, the number stays unknown.
      if (k <= m || (item.token.tag != ttFieldStart && item.token.tag != ttFieldEnd)) continue;
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(item.token.value));
      if (item.token.tag == ttFieldEnd && field && field->Kind() == TFieldKind::NoteReference) reference = field;
      break;
    }
  }
  // Without a reference, or before it has been numbered, a question mark holds the place.
  const std::u16string text = reference && !reference->noteNumberText.empty() ? reference->noteNumberText : u"?";
  SelectPaintFont();
  const int32_t top = RunTop();
  if (ShowsMarks() && Has(plBackground)) {
    const int32_t left = m_p.CharX(m);
    const int32_t markTop = std::max(top, m_p.y + m_p.spaceAbove);
    m_p.dc.DrawFocusRect({left, markTop, m_p.CharX(m + 1), markTop + Font().Metrics().height - 1});
  }
  if (!Has(plText)) return;
  SetCanvasFont(m_p.textColor);
  std::vector<int32_t> advances;
  const TSection& section = doc.SectionOfPar(std::max(parIndex, 0));
  const TNoteOptions& options = reference && reference->noteKind == TNoteKind::Endnote ? section.endnotes : section.footnotes;
  if (text.size() > 1 && options.numberFormat == 9) {
    // Repeated symbols share the mark's width a pixel at a time.
    const int32_t width = ScreenWidthOf(m_p.line, m_p.line.FirstChar + m);
    const int32_t n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n; ++i) advances.push_back(width / n + (i < width % n ? 1 : 0));
  } else {
    for (char16_t c : text) advances.push_back(Font().GetCharWidth(c));
  }
  m_p.dc.TextOutAdvances(m_p.CharX(m), top + Font().Metrics().ascent, text, advances);
  if (m_p.state[cpUnderline] > 0) CollectUnderline(m_p, m, m + 1, top, Font());
  m_drewText = true;
}

// ---- Runs ------------------------------------------------------------------------------------

void TLinePainter::FlushRun(int32_t end) {
  const int32_t first = m_runStart;
  m_runStart = std::max(m_runStart, end);
  if (end <= first) return;
  SelectPaintFont();
  const int32_t top = RunTop();
  if (m_p.state[cpUnderline] > 0) CollectUnderline(m_p, first, end, top, Font());
  if (Has(plText)) {
    const int32_t hidden = HideAnimatedChar(first, end, top);
    const char16_t original = hidden >= 0 ? m_p.text[static_cast<size_t>(hidden)] : 0;
    // A space stands in for the animated character only while the run is drawn. The neighbours do
    // not move, since the advances come from the measured widths and not from the glyphs.
    if (hidden >= 0) m_p.text[static_cast<size_t>(hidden)] = u' ';
    DrawRunWithEffects(first, end, top);
    if (hidden >= 0) m_p.text[static_cast<size_t>(hidden)] = original;
  }
  if (Has(plDecoration)) DrawStrike(m_p, first, end, top, Font());
  m_drewText = true;
  // An empty flush has already returned above, so the field's font stays in place until a run has
  // really been drawn with it.
  if (m_fontAfterSymbol) {
    m_p.state[cpFont] = *m_fontAfterSymbol;
    m_fontAfterSymbol.reset();
    m_fontChanged = true;
  }
}

// Needs the run's font and top, so it is called within FlushRun. The first paint records the
// glyph, format and place for the animation; later paints only keep the character hidden until the
// animation has finished.
int32_t TLinePainter::HideAnimatedChar(int32_t first, int32_t end, int32_t top) {
  TTypingAnimation& animation = m_p.doc.typingAnimation;
  if (m_p.direct || animation.state < TTypingAnimation::kPositionKnown || animation.state >= TTypingAnimation::kFinished ||
      animation.position.paragraph != m_p.par.GetIndex())
    return -1;
  const int32_t k = animation.position.character - m_p.line.FirstChar;
  if (k < first || k >= end) return -1;
  if (animation.state == TTypingAnimation::kPositionKnown) {
    // The animation draws the character itself, growing out of this place.
    const int32_t left = m_p.CharX(k);
    const int32_t w = Font().GetCharWidth(m_p.text[static_cast<size_t>(k)]);
    const int32_t h = Font().Metrics().height;
    animation.character = m_p.text[static_cast<size_t>(k)];
    animation.props = m_p.state;
    animation.color = m_p.textColor;
    animation.x = left;
    animation.baseline = top + Font().Metrics().ascent;
    // Leaves room around the character for its enlarged frames. For a glyph 8 wide and a font 16
    // high at (100, 200), the rectangle runs from 76 to 196 across and from 8 to 440 down.
    animation.rect = {left - 3 * w, top - 12 * h, left + 12 * w, top + 15 * h};
    // Moving to the next state makes the recording above happen once; a repaint during the
    // animation does not overwrite it.
    animation.state = TTypingAnimation::kFirstFrame;
  }
  return k;
}

// Puts the glyph into the text buffer, draws it as a run of one character and then restores the
// buffer, state and colour. The caller must have flushed up to m, because the run's start is set
// to m without drawing what was pending.
void TLinePainter::DrawAlone(int32_t m, char16_t glyph, TGlyphKind kind) {
  const TCharProps saved = m_p.state;
  const uint32_t savedColor = m_p.textColor;
  char16_t& c = m_p.text[static_cast<size_t>(m)];
  const char16_t original = c;
  c = glyph;
  if (kind == TGlyphKind::Mark) {
    if (m_p.marksInColor) m_p.textColor = m_p.markColor;
    EnsureMarkFont(glyph);
  }
  m_runStart = m;
  FlushRun(m + 1);
  c = original;
  // A mark may have switched to another font; the text after it must continue in its own.
  if (m_p.state != saved) {
    m_p.state = saved;
    m_fontChanged = true;
  }
  m_p.textColor = savedColor;
}

// Effects are made by drawing the run several times in different colours and places, the lowest
// copy first. The shadow lies under any of the other looks, and outline takes precedence over
// emboss and engrave.
void TLinePainter::DrawRunWithEffects(int32_t first, int32_t end, int32_t top) {
  const TCharProps& s = m_p.state;
  const int32_t fontHeight = Font().Metrics().height;
  if (s[cpShadow] > 0) {
    // The shadow falls 4 % of the font height to the right and down, at least a pixel, and one
    // more beyond an outline: a height of 50 gives 2, or 3 with the outline.
    const int32_t d = std::max(1, MulDiv(fontHeight, 4, 100)) + (s[cpOutline] > 0 ? 1 : 0);
    DrawRun(first, end, top, d, d, kShadowGrey);
  }
  if (s[cpOutline] > 0) {
    // Eight copies around, then the letters hollowed out in the page colour.
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) DrawRun(first, end, top, dx, dy, m_p.textColor);
    DrawRun(first, end, top, 0, 0, PaletteColor(crPageBackground));
  } else if (s[cpEmboss] > 0 || s[cpEngrave] > 0) {
    // The grey copy stays in place and the text colour moves over it: for a height of 100, two
    // pixels up and left for emboss, two down and right for engrave.
    const int32_t d = std::max(1, MulDiv(fontHeight, 2, 100)) * (s[cpEmboss] > 0 ? -1 : 1);
    DrawRun(first, end, top, 0, 0, kEffectGrey);
    DrawRun(first, end, top, d, d, m_p.textColor);
  } else {
    DrawRun(first, end, top, 0, 0, m_p.textColor);
  }
}

void TLinePainter::DrawRun(int32_t first, int32_t end, int32_t top, int32_t dx, int32_t dy, uint32_t color) {
  const TLine& line = m_p.line;
  // The baseline is taken once from the run's own font, so the full-size and reduced letters of
  // small capitals stand on the same line.
  const int32_t baseline = top + dy + Font().Metrics().ascent;
  const int32_t language = m_p.state[cpLanguage] == kUnsetProp ? 0 : m_p.state[cpLanguage];
  const bool smallCaps = m_p.state[cpSmallCaps] > 0;
  const bool caps = smallCaps || m_p.state[cpAllCaps] > 0;
  std::u16string units = m_p.text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
  // Capitals are made unit by unit, so the text keeps its length and each unit still matches its
  // measured width.
  if (caps)
    for (char16_t& c : units) c = platform::UpperCaseUnit(c, language);
  if (!smallCaps) {
    SetCanvasFont(color);
    DrawStretch(first, end, baseline, dx, units);
  } else {
    // Lower-case letters in the small font, everything else full size.
    for (int32_t a = first; a < end;) {
      // The test looks at the text before it was capitalised, as that decides the size: "Abc1" is
      // drawn as "A" full size, "bc" reduced and "1" full size.
      const bool lower = platform::IsLowerCaseLetter(m_p.text[static_cast<size_t>(a)], language);
      int32_t b = a + 1;
      while (b < end && platform::IsLowerCaseLetter(m_p.text[static_cast<size_t>(b)], language) == lower) ++b;
      m_p.state[cpSmallCaps] = lower ? 1 : 0;
      m_fontChanged = true;
      SelectPaintFont();
      SetCanvasFont(color);
      DrawStretch(a, b, baseline, dx, units.substr(static_cast<size_t>(a - first), static_cast<size_t>(b - a)));
      a = b;
    }
    // DrawRunWithEffects may draw the same run again with the next copy, and FlushRun still needs
    // its font for the strike line, so both the flag and the font return to the small-capitals
    // state.
    m_p.state[cpSmallCaps] = 1;
    m_fontChanged = true;
    SelectPaintFont();
  }
  if (line.HasFlag(lfHyphenated) && end == line.CharCount) {
    // The automatic hyphen ends exactly at the line's end.
    SetCanvasFont(color);
    // The hyphen is not in the text buffer but has room at the end of the line: with the end at
    // 300 and a hyphen 5 wide, it starts at 295. Being drawn here, it gets the same shadow and
    // outline copies as the run.
    const int32_t w = Font().GetCharWidth(u'-');
    const int32_t advance[] = {w};
    m_p.dc.TextOutAdvances(m_p.CharX(line.CharCount) + dx - w, baseline, u"-", advance);
  }
}

// Places each glyph by the line's measured screen widths, not by the font's own, so the drawn text
// agrees with the character positions used for selections and marks.
void TLinePainter::DrawStretch(int32_t first, int32_t end, int32_t baseline, int32_t dx, const std::u16string& units) {
  const TLine& line = m_p.line;
  std::vector<int32_t> advances(static_cast<size_t>(end - first));
  for (int32_t k = first; k < end; ++k)
    advances[static_cast<size_t>(k - first)] = ScreenWidthOf(line, line.FirstChar + k);
  std::u16string drawn = units;
  // Some fonts need another code for a character; the change is made in a copy after the case
  // mapping and does not affect the advances.
  for (char16_t& unit : drawn) unit = static_cast<char16_t>(Font().DrawnCode(unit));
  m_p.dc.TextOutAdvances(m_p.CharX(first) + dx, baseline, drawn, advances);
}

// ---- Fonts and colours -----------------------------------------------------------------------

void TLinePainter::SelectPaintFont() {
  if (!m_fontChanged && m_font) return;
  const TCharProps& s = m_p.state;
  // Small capitals take 80 % of the size and raised or lowered text 65 %; both together take their
  // product, 52 %. A size of 100 gives 80, 65 and 52.
  int32_t size = s[cpSize];
  const bool smallCaps = s[cpSmallCaps] > 0;
  const bool raised = s[cpVerticalPosition] == 1 || s[cpVerticalPosition] == 2;
  if (smallCaps && raised) size = MulDiv(size, 5200, 10000);
  else if (smallCaps) size = MulDiv(size, 80, 100);
  else if (raised) size = MulDiv(size, 65, 100);
  m_font = &FontManager().SelectFont(s, m_p.doc.View().FontHeightFromSize(size));
  m_fontChanged = false;
}

TSharedFont& TLinePainter::Font() {
  SelectPaintFont();
  return *m_font;
}

void TLinePainter::SetCanvasFont(uint32_t color) { m_p.dc.SetFont(CanvasFontOf(Font(), color)); }

// Keeps the current font if it is not a symbol font and contains the glyph; otherwise it puts
// another font in the state, which DrawAlone removes again. The binary search relies on the font's
// character list being sorted.
void TLinePainter::EnsureMarkFont(char16_t glyph) {
  TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(m_p.state[cpFont]));
  if (font && !font->IsSymbol) {
    const std::vector<int32_t>& covered = FontManager().FontCharacters(*font);
    if (std::binary_search(covered.begin(), covered.end(), static_cast<int32_t>(glyph))) return;
  }
  // The first style's font has the mark glyphs.
  TCharProps styleProps = DefaultCharProps();
  if (m_p.doc.Styles().Count() > 0) ResolveStyleFormats(m_p.doc.Styles()[0], &styleProps, nullptr);
  m_p.state[cpFont] = styleProps[cpFont];
  m_fontChanged = true;
}

// Dimming overrides all else, then comes a colour set on the text. Automatic text is picked to
// contrast with the paragraph's or cell's shading, and without shading it takes the palette's text
// colour.
uint32_t TLinePainter::TextColorOf(const TCharProps& state) const {
  if (m_p.dimmed) return ColorManager().AdaptColor(kDimmedText);
  const uint32_t color = static_cast<uint32_t>(state[cpColor]);
  if (state[cpColor] != kUnsetProp && color != kColorAuto) return color & 0xFFFFFF;
  if (m_p.background != kColorAuto) return PickContrastingColor(kColorBlack, m_p.background & 0xFFFFFF);
  return PaletteColor(crAutoText);
}

// Pixels from the line's top to the baseline of text in the current state.
int32_t TLinePainter::LineBaseline() const {
  const int32_t offset = m_p.state[cpVerticalOffset] == kUnsetProp ? 0 : m_p.state[cpVerticalOffset] * 20;
  return GetLineBaselinePixels(m_p.doc, m_p.line, offset);
}

// The y at which the current run's glyph cells start.
int32_t TLinePainter::RunTop() const {
  // Reads m_font directly, so SelectPaintFont must have run for the current state before this is
  // called.
  const TTextMetrics& metrics = m_font->Metrics();
  const int32_t a = metrics.ascent;
  int32_t offset = -a;
  if (m_p.state[cpVerticalPosition] == 1) {
    // The raised cell's top stands at the full-size text's top.
    const bool smallCaps = m_p.state[cpSmallCaps] > 0;
    const int32_t full = smallCaps ? MulDiv(a, 100, 80) : a;
    // With a reduced ascent of 13, the full-size ascent is 13 * 100 / 65 = 20, so the cell starts
    // 20 above the baseline. In raised small capitals with an ascent of 52, the run's capitals
    // have 65 and full-size text 100: the start is -100 + 13 = -87, and the shared baseline at -35
    // lets the capitals reach exactly -100.
    offset = -MulDiv(full, 100, 65) + (smallCaps ? full - a : 0);
  } else if (m_p.state[cpVerticalPosition] == 2) {
    // The lowered cell's bottom stands at the full-size descent.
    offset = MulDiv(metrics.descent, 100, 65) - metrics.height;
  }
  return m_p.y + LineBaseline() + offset;
}

}  // namespace

TDocPictureView::TDocPictureView(const TDoc& doc, bool direct, platform::TRegion* selection)
    : m_doc(doc), m_direct(direct), m_selection(selection) {}

int32_t TDocPictureView::TwipsToPixelsY(int32_t twips) const { return m_doc.View().TwipsToPixelsY(twips); }

int32_t TDocPictureView::FontHeightFromSize(int32_t halfPoints) const {
  return m_doc.View().FontHeightFromSize(halfPoints);
}

void TDocPictureView::AddSelectionMark(const platform::TRect& rect) {
  // Without a region, as when the caller tracks no selection, the mark is dropped.
  if (m_selection) m_selection->Unite(rect);
}

// Print Preview counts as printing here, so a picture looks the same there as in direct output.
bool TDocPictureView::PaintsForPrint() const { return m_direct || m_doc.View().PrintPreview(); }

TLinePaintOptions& LinePaintOptions() { return OptionRecords().Get<TLinePaintOptions>(); }

void PaintLine(TLayoutContext& context, TLine& line, const TLinePaintTarget& target, int32_t x, uint32_t layers,
               int32_t y) {
  // A line without a paragraph has no content or format to paint, and the painter's constructor
  // would follow the missing pointer.
  if (!line.Par) return;
  // Marks the line as being painted until Paint returns. The nested calls for a label or line
  // number set the flag on their own line and leave this one's alone.
  line.Flags |= lfPainting;
  TLinePainter(context, line, target, x, layers, y).Paint();
  line.Flags &= ~uint32_t{lfPainting};
}
