/*
 * Turns paragraph words into properties of the current paragraph's format. Many words set a
 * property at once, but tabs, borders and drop caps take several words and are collected until
 * InternPendingTabs, InternPendingBorders or EndsInDropCap stores them, so the caller must make
 * those calls before it leaves the paragraph. Pard resets the format together with the collected
 * state. Colour numbers are resolved through the character words object.
 */
#include "formats/rtf/RtfParagraphWords.h"

#include <memory>

#include "base/ContentToken.h"
#include "base/StyleSheet.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfReader.h"

namespace {

// Kept in the spacing property itself in place of a measure, so no second property is needed to
// tell automatic spacing.
constexpr int32_t kAutoSpacing = -20;

void SetAutoSpacing(TParFormat& format, int attribute, int32_t n) {
  if (n == 1) {
    SetParProp(format, attribute, kAutoSpacing);
  } else if (GetParProp(format, attribute) == kAutoSpacing) {
    // Only automatic spacing is cleared: "\sb120\sbauto0" keeps 120, while "\sbauto1\sbauto0" ends
    // at 0.
    SetParProp(format, attribute, 0);
  }
}

}  // namespace

TRtfParagraphWords::TRtfParagraphWords(TDocLoadContext& context, const TRtfCharacterWords& colors)
    : m_context(context), m_colors(colors) {
  InitBorderSet(m_borders);
}

TParFormat& TRtfParagraphWords::ParFormat() { return m_context.CurPar->Format(); }

void TRtfParagraphWords::Pard() {
  TParFormat& format = ParFormat();
  // Read before the format is replaced. Once the paragraph has characters, its page break setting
  // outlives "\pard"; in an empty paragraph the default applies.
  const int32_t pageBreakBefore = GetParProp(format, ppPageBreakBefore);
  const bool hasChars = m_context.CurPar->CharCount() > 0;
  format = m_context.DefaultParProps;
  if (hasChars) SetParProp(format, ppPageBreakBefore, pageBreakBefore);
  // Has to follow the copy of the defaults, which would otherwise overwrite the value that
  // "\widowctrl" set for the document.
  SetParProp(format, ppWidowControl, m_defaultWidowControl);
  // From here on the collected state is dropped too, or tabs, borders, shading and drop cap named
  // before "\pard" would reach the paragraph after all.
  m_context.TabStops.Clear();
  ForgetTabKind();
  InitBorderSet(m_borders);
  m_borderSide = -1;
  m_bordersChanged = false;
  m_shadingPercent = 0;
  m_patternColor = kColorAuto;
  m_dropCap = TDropCapRecord{};
}

// Alignment and leader words come before the position and hold for one stop only. In
// "\tqr\tldot\tx9000\tx9360" the first stop is right-aligned with dots, the second left-aligned
// and plain.
void TRtfParagraphWords::ForgetTabKind() {
  m_tabAlign = TTabAlign::Left;
  m_tabLeader = TTabLeader::None;
}

void TRtfParagraphWords::AddTab(int32_t position, TTabAlign align, TTabLeader leader) {
  // A list tab belongs to the list's label, not to the paragraph.
  if (align != TTabAlign::ListTab) m_context.TabStops.AddTabStop(position, align, leader);
  // Also done for a list tab that was not added, so its kind does not pass to the next stop.
  ForgetTabKind();
}

void TRtfParagraphWords::InternPendingTabs() {
  // Without collected stops the property keeps its present value instead of being set to an empty
  // table.
  if (m_context.TabStops.Count() == 0) return;
  // Sorted first, so the same stops named in a different order are handed over as the same table.
  m_context.TabStops.SortTabStops();
  SetParProp(ParFormat(), ppTabTable, TabManager().InternTable(m_context.TabStops));
}

// Copies the tab table that the paragraph's style resolves to into the paragraph itself. A table
// of its own, or a style index that is not valid, leaves the format unchanged.
void TRtfParagraphWords::TakeStyleTabsWhenNoneStated() {
  TParFormat& format = ParFormat();
  if (GetParProp(format, ppTabTable) > 0) return;
  const TStyleList& styles = m_context.Doc.Styles();
  const int32_t style = GetParProp(format, ppStyle);
  if (!styles.IsValidIndex(style)) return;
  TParFormat resolved{};
  ResolveStyleFormats(styles[style], nullptr, &resolved, TResolveFlags::StartUnset);
  const int32_t tabs = GetParProp(resolved, ppTabTable);
  if (tabs > 0) SetParProp(format, ppTabTable, tabs);
}

// Acts only if a side was named since the last reset; otherwise the format keeps the border set it
// has. The collected borders are then emptied, so the next paragraph starts without them.
void TRtfParagraphWords::InternPendingBorders() {
  if (!m_bordersChanged) return;
  SetParProp(ParFormat(), ppBorderSet, InternBorderSet(m_borders));
  InitBorderSet(m_borders);
  m_borderSide = -1;
  m_bordersChanged = false;
}

// Returns -1 for a word that is no border style. "\brdrnone" gives 255, so it still counts as a
// style and HandleBorderWord stores it.
int RtfBorderStyleOf(int keyword) {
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
  for (const auto& style : kStyles)
    if (style.keyword == keyword) return style.style;
  return -1;
}

// A side word chooses the border that the words after it describe: "\brdrb\brdrs\brdrw15\brsp20"
// gives the bottom border style 1, width 15 and spacing 20.
bool TRtfParagraphWords::HandleBorderWord(int keyword, int32_t n) {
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
    // Lets the new side take a style again, even if the side before it already had one.
    m_borderStyleSet = false;
    m_bordersChanged = true;
    return true;
  }
  // Null until a side is named; border words are then recognised but change nothing.
  TBorder* border = m_borderSide >= 0 ? &m_borders.borders[static_cast<size_t>(m_borderSide)] : nullptr;
  switch (keyword) {
    case kwBrdrw: if (border) border->width = n; return true;
    case kwBrsp: if (border) border->spacing = n; return true;
    case kwBrdrcf: if (border) border->color = m_colors.Color(n); return true;
    default: break;
  }
  const int style = RtfBorderStyleOf(keyword);
  // HandleWord ends here for words it does not know, so this false is also its answer that the
  // word is not a paragraph word.
  if (style < 0) return false;
  // The first style after a side wins: "\brdrt\brdrs\brdrdb" keeps style 1.
  if (border && !m_borderStyleSet) {
    border->style = style;
    m_borderStyleSet = true;
  }
  return true;
}

bool TRtfParagraphWords::HandleWord(int keyword, const TRtfToken& token) {
  const int32_t n = RtfParamValue(token);
  const int32_t flag = RtfFlagValue(token);
  TParFormat& format = ParFormat();
  switch (keyword) {
    case kwPard: Pard(); return true;
    case kwWidowctrl:
      // The document's default: its first paragraph and every "\pard" after.
      m_defaultWidowControl = 1;
      SetParProp(m_context.Doc.Par(0).Format(), ppWidowControl, 1);
      return true;
    case kwFi: SetParProp(format, ppFirstIndent, n); return true;
    case kwLi: SetParProp(format, ppLeftIndent, n); return true;
    case kwRi: SetParProp(format, ppRightIndent, n); return true;
    case kwSl:
      SetParProp(format, ppLineSpacing, n == 0 || n == 1000 ? 240 : n);
      // Each "\sl" resets the mode, so "\slmult" counts only after it: "\sl360\slmult1" ends in
      // mode 1, "\slmult1\sl360" in mode 0.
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
    // The property says the opposite of the word: "\hyphpar" stores 0 and "\hyphpar0" stores 1.
    // The subtraction is done in 64 bits because 1 minus the lowest int32_t would overflow.
    case kwHyphpar: SetParProp(format, ppNoHyphenation, WrappedRtfValue(1 - int64_t{flag})); return true;
    case kwSb: SetParProp(format, ppSpaceBefore, n); return true;
    case kwSa: SetParProp(format, ppSpaceAfter, n); return true;
    case kwSbauto: SetAutoSpacing(format, ppSpaceBefore, n); return true;
    case kwSaauto: SetAutoSpacing(format, ppSpaceAfter, n); return true;
    case kwContextualspace: SetParProp(format, ppNoSpaceBetweenSameStyle, flag); return true;
    case kwNoline: SetParProp(format, ppNoLineNumbers, flag); return true;
    case kwS: SetParProp(format, ppStyle, StyleIndexById(m_context.Doc.Styles(), n)); return true;
    // Levels 0 to 9 are kept, and both negative and larger numbers become 9.
    case kwOutlinelevel: SetParProp(format, ppOutlineLevel, n < 0 || n > 9 ? 9 : n); return true;
    case kwCollapsedh:
      // The word still counts as handled when the setting turns it off; neither the property nor
      // the document flag is set.
      if (RtfReaderSettings().collapsedHeadings != 0) return true;
      SetParProp(format, ppCollapsed, 1);
      m_context.Doc.Flags().Set(TDocFlag::HasCollapsedHeadings);
      return true;
    case kwTqr: m_tabAlign = TTabAlign::Right; return true;
    case kwTqc: m_tabAlign = TTabAlign::Center; return true;
    case kwTqdec: m_tabAlign = TTabAlign::Decimal; return true;
    case kwJclisttab: m_tabAlign = TTabAlign::ListTab; return true;
    case kwTldot: m_tabLeader = TTabLeader::Dots; return true;
    case kwTlhyph: m_tabLeader = TTabLeader::Hyphens; return true;
    case kwTlul: m_tabLeader = TTabLeader::Underline; return true;
    case kwTx: AddTab(n, m_tabAlign, m_tabLeader); return true;
    // A bar tab ignores an alignment or leader named before it, and AddTab then forgets them.
    case kwTb: AddTab(n, TTabAlign::Bar, TTabLeader::None); return true;
    case kwCbpat:
      // The background colour is used only while no shading percentage or pattern colour has been
      // read since the last reset, so the order of the words matters: a "\shading" after "\cbpat"
      // does not undo it.
      if (m_shadingPercent == 0 && m_patternColor == kColorAuto && m_colors.Color(n) != kColorAuto) {
        SetParProp(format, ppShading, static_cast<int32_t>(m_colors.Color(n)));
      }
      return true;
    case kwShading: m_shadingPercent = n; return true;
    case kwDropcapt: m_dropCap.type = static_cast<uint8_t>(n); return true;
    case kwDropcapli: m_dropCap.lines = static_cast<uint8_t>(n); return true;
    case kwDxfrtext: m_dropCap.distance = static_cast<int16_t>(n); return true;
    case kwCfpat: m_patternColor = m_colors.Color(n); return true;
    default: return HandleBorderWord(keyword, n);
  }
}

// Wraps the whole paragraph in a drop cap field and returns true, or returns false and changes
// nothing when the type is neither 1 nor 2, the paragraph is empty or it lies in a table.
bool TRtfParagraphWords::EndsInDropCap() {
  TPar& par = *m_context.CurPar;
  const bool dropCap = m_dropCap.type == 1 || m_dropCap.type == 2;
  if (!dropCap || par.CharCount() == 0 || GetParProp(par.Format(), ppInTable) != 0) return false;
  std::unique_ptr<TField> owned = CreateFieldOfKind(TFieldKind::DropCap);
  TField* field = owned.release();
  field->dropCap = m_dropCap;
  const int32_t spacing = GetParProp(par.Format(), ppLineSpacing);
  // Only exact spacing, negative with mode 0, gives a line height: "\sl-480" passes on -480, while
  // "\sl480" gives 0.
  field->dropCap.lineHeight = GetParProp(par.Format(), ppLineSpacingMode) == 0 && spacing < 0 ? spacing : 0;
  m_context.Doc.AddRangeObject(field);
  // The start token goes before the first character and the end token after the last; both carry
  // the field's handle, which ties them together.
  InsertContentToken(par.EditContent(), 0, ttFieldStart, static_cast<int32_t>(field->Handle()));
  // Reported from position 0, since the inserted token shifts all of the paragraph's content.
  par.ContentChanged(0);
  par.AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
  // Cleared so that the next paragraph does not become a drop cap as well.
  m_dropCap = TDropCapRecord{};
  return true;
}
