/*
 * Walks the document range and writes its text, tables, lists, fields, notes and sections as RTF.
 * WriteRtfBody goes paragraph by paragraph; WriteRtfParagraph puts out what precedes the text, and
 * WriteContent then turns the paragraph's items into words, braces and characters. The output is
 * mostly differences: charState, charsetSlot and lastParFormat in the shared TRtfWriter mirror
 * what a reader holds at that point. Code that opens an RTF group must therefore save that state
 * and put it back with the closing brace. Notes and headers call WriteRtfParagraph again in the
 * middle of the text, so they save the state too.
 */
#include "formats/rtf/RtfWriterBody.h"

#include <algorithm>
#include <map>

#include "base/CodePageTables.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfPictureWriter.h"
#include "formats/rtf/RtfWriter.h"
#include "platform/CodePageBytes.h"

namespace {

// Written as it stands: printable, below 128, and no RTF delimiter.
bool IsPlainRtfChar(char16_t c) { return c >= 32 && c < 128 && c != u'\\' && c != u'{' && c != u'}'; }

constexpr uint8_t kFieldTypeCreateDate = 21;
constexpr uint8_t kFieldTypeSaveDate = 22;
constexpr uint8_t kFieldTypePrintDate = 23;
constexpr uint8_t kFieldTypeDate = 31;

// The tag of such a token is also its index in TCharProps, so state[token.tag] is valid only after
// this test has passed.
bool IsPropertyToken(const TContentToken& token) { return token.tag < ttSpecialChar; }
// A range test, so it depends on the order of the tag values from ttSpecialChar to ttShape.
// WriteContent and IsRestoringRun count these tokens as content, like text, when they look at what
// a property change applies to.
bool IsObjectToken(const TContentToken& token) { return token.tag >= ttSpecialChar && token.tag <= ttShape; }

bool IsDateTimeField(uint8_t type) {
  return type == kFieldTypeCreateDate || type == kFieldTypeSaveDate || type == kFieldTypePrintDate ||
         type == kFieldTypeDate || type == kFieldTypeTime;
}

// Both 0 and kUnsetProp mean that the paragraph is in no list.
bool IsListPar(const TParFormat& format) {
  const int32_t list = GetParProp(format, ppList);
  return list != 0 && list != kUnsetProp;
}

// A list paragraph with a hanging indent gets a list tab at its left indent, where its text
// starts after the label, unless a stop stands there already; the paragraph keeps its own table.
TParFormat WithHangingListTab(const TParFormat& format) {
  // Only a negative first indent with a positive left indent needs the tab. With a left indent of
  // 720 and a first indent of -360 the label starts at 360 and the text at 720, so the stop is set
  // at 720.
  const int32_t left = GetParProp(format, ppLeftIndent);
  if (!IsListPar(format) || GetParProp(format, ppFirstIndent) >= 0 || left <= 0) return format;
  // The stop is added to a local copy, and interning the result gives a handle for the returned
  // format alone. Changing the table behind the paragraph's handle would alter the document while
  // it is being saved.
  TTabTable table = TabManager().Table(GetParProp(format, ppTabTable));
  if (table.HasTabStop(left)) return format;
  table.AddPackedTabStop(PackTabStop(left, TTabAlign::ListTab, TTabLeader::None));
  table.SortTabStops();
  TParFormat withTab = format;
  SetParProp(withTab, ppTabTable, TabManager().InternTable(table));
  return withTab;
}

// The bullet character of the paragraph's list level, written where a picture bullet stands.
std::u16string BulletCharacterOf(const TParFormat& format) {
  // A paragraph without a known list gives an empty string, and WriteListLabel then writes nothing
  // in place of the picture.
  const TAutoList* list = AutoListHandles().Find(static_cast<THandle>(GetParProp(format, ppList)));
  if (list == nullptr) return {};
  // The clamp keeps an unset or damaged level within the list's levels. Codes below
  // kListLevelCount in the number text are not copied to the result.
  const int level = std::clamp(GetParProp(format, ppListLevel), 0, kListLevelCount - 1);
  std::u16string text;
  for (const char16_t c : list->EffectiveLevel(level).numberText)
    if (c >= kListLevelCount) text.push_back(c);
  return text;
}

}  // namespace

TRtfBodyWriter::TRtfBodyWriter(TRtfWriter& writer) : m_writer(writer) {}

// Flattens the packed content into one item per token or UTF-16 unit, so that callers can look
// ahead and step back by index. A surrogate pair becomes two items, each written on its own.
std::vector<TRtfBodyWriter::TItem> TRtfBodyWriter::ContentItems(const TPar& par) {
  std::vector<TItem> items;
  const TMemory& content = par.Content();
  items.reserve(static_cast<size_t>(content.Length() / 2));
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken) {
      items.push_back({true, PlainCode(item.token), item.token});
      continue;
    }
    // A text item covers a whole run of size bytes, so it is split here in steps of two bytes.
    for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
      items.push_back({false, ReadTextUnit(content.Data(), offset), {}});
  }
  return items;
}

void TRtfBodyWriter::WriteRtfBody() {
  TDocWriteContext& context = m_writer.Context();
  TDoc& doc = context.doc;
  const TTextRange& range = context.range;
  doc.UpdateSectionRanges();
  // The starting section's properties go out only if the range reaches that section's end, lies in
  // the main story and is not a saved selection. A fragment pasted elsewhere thus does not bring
  // page settings with it.
  if (!context.HasFlag(sfNoInfo)) {
    TSection& startSection = doc.SectionOfPar(range.start.paragraph);
    if (doc.StoryOfPar(range.start.paragraph) == TStory::Main && !context.activity.savingSelection &&
        RangeReachesEnd(startSection, range))
      WriteRtfSectionProps(startSection);
    m_writer.WriteRtfValue(kwFet, context.hasEndnotes ? 1 : 0);
    // The separators are written when there are notes, and also without notes when one of the two
    // kinds is switched off, since that setting would otherwise be lost.
    if (context.hasFootnotes || context.hasEndnotes || (doc.noteSeparators & 3) != 3) {
      const std::pair<TRtfKeyword, bool> groups[] = {{kwFtnsep, (doc.noteSeparators & 1) != 0},
                                                           {kwFtnsepc, (doc.noteSeparators & 1) != 0},
                                                           {kwAftnsep, (doc.noteSeparators & 2) != 0},
                                                           {kwAftnsepc, (doc.noteSeparators & 2) != 0}};
      // Bit 0 of noteSeparators stands for footnotes and bit 1 for endnotes; even entries are
      // separators, odd ones their continuation. With a value of 1 both footnote groups hold their
      // line word, while both endnote groups hold just an empty paragraph, which tells the reader
      // to draw no line.
      for (size_t i = 0; i < 4; ++i) {
        m_writer.WriteRtfDestination(groups[i].first);
        m_writer.WriteRtfKeyword(kwPard);
        m_writer.WriteRtfKeyword(kwPlain);
        if (groups[i].second) m_writer.WriteRtfKeyword(i % 2 == 0 ? kwChftnsep : kwChftnsepc);
        m_writer.WriteParagraphMark();
        m_writer.WriteRtfText("}");
      }
    }
  }
  // Puts the reader and the tracked state at the same known defaults. Everything after this is
  // written as a difference, so the first paragraph depends on it.
  m_writer.ResetRtfFormat();
  const int32_t first = range.start.paragraph;
  const int32_t last = range.end.paragraph;
  // An end of -1 means up to the paragraph's end. In a range of several paragraphs only the first
  // can start late and only the last can stop early; those between are written whole, and the save
  // progress advances after each of them.
  if (first == last) {
    WriteRtfParagraph(first, range.start.character, range.end.character);
  } else {
    WriteRtfParagraph(first, range.start.character, -1);
    context.paragraphCounter = 1;
    for (int32_t par = first + 1; par < last; ++par) {
      WriteRtfParagraph(par, 0, -1);
      ++context.paragraphCounter;
      context.StepSaveProgress();
    }
    WriteRtfParagraph(last, 0, range.end.character);
  }
  // A range that ends inside a field or bookmark never meets its end token, so the marks still
  // open are closed here, the last opened first. This keeps the braces balanced. Each call removes
  // its field from openRanges, which is what ends the loop.
  while (!m_writer.openRanges.empty()) {
    TField* field = m_writer.openRanges.back();
    WriteRtfRangeMark({ttFieldEnd, static_cast<int32_t>(field->Handle())}, last, false, true, m_writer.charState);
  }
  // When the range stops before the paragraph's last character, the paragraph's own mark has not
  // been written and one is supplied below. A saved selection that ends outside a table gets one
  // in any case; output to memory gets none.
  const bool endsInsidePar = range.end.character < doc.Par(last).CharCount();
  const bool selectionEndsOutsideTable =
      context.activity.savingSelection && GetParProp(doc.Par(last).Format(), ppInTable) == 0;
  if (!context.output.ToMemory() && (endsInsidePar || selectionEndsOutsideTable)) m_writer.WriteParagraphMark();
}

// The order matters: a reader needs the row definition before the row's cells, and the label's
// group before the paragraph format and the text. Also used for the paragraphs of notes, headers
// and footers, so parIndex may lie outside the saved range.
void TRtfBodyWriter::WriteRtfParagraph(int32_t parIndex, int32_t startChar, int32_t endChar) {
  TDoc& doc = m_writer.Context().doc;
  TPar& par = doc.Par(parIndex);
  m_writer.currentPar = parIndex;
  NormalizeParContent(par);
  // True when no character is cut off at either end. WriteContent writes anchored shapes, and
  // splits off a drop cap's paragraph, only for a whole paragraph.
  const bool whole = startChar == 0 && (endChar < 0 || endChar >= par.CharCount());
  const TField* dropCap = startChar == 0 ? DropCapOfPar(par) : nullptr;
  if (dropCap != nullptr) {
    WriteDropCapHeader(par, *dropCap);
  } else {
    // The definition goes out at the first paragraph of a row. A range that starts in the middle
    // of a row would never pass that point, so its first paragraph triggers it as well.
    if (m_writer.Context().writeTableRows && !m_writer.inListText && GetParProp(par.Format(), ppInTable) != 0 &&
        (parIndex == m_writer.Context().range.start.paragraph || StartsRow(doc, parIndex)))
      WriteTableRowDefinition(parIndex);
    if (startChar == 0 && HasListLabel(par)) WriteListLabel(par);
    const TParFormat format = WithHangingListTab(par.Format());
    // The format compared and remembered is the one with the added list tab, as that is what the
    // reader has received. Storing par.Format() instead would make the next difference wrong.
    if (m_writer.WriteRtfParFormat(format, m_writer.lastParFormat)) m_writer.lastParFormat = format;
  }
  WriteContent(par, parIndex, startChar, endChar, whole);
}

// RTF keeps a drop cap as a framed paragraph of its own. This writes that paragraph's format; the
// letter follows from WriteContent, which ends the paragraph at the drop cap's end mark and goes
// on with the remaining text under the real format.
void TRtfBodyWriter::WriteDropCapHeader(const TPar& par, const TField& dropCap) {
  const TDropCapRecord& record = dropCap.dropCap;
  m_writer.WriteRtfKeyword(kwPard);
  m_writer.WriteRtfValue(kwSl, record.lineHeight);
  m_writer.WriteRtfValue(kwSlmult, 0);
  m_writer.WriteRtfValue(kwLi, GetParProp(par.Format(), ppLeftIndent));
  if (GetParProp(par.Format(), ppPageBreakBefore) != 0) m_writer.WriteRtfKeyword(kwPagebb);
  m_writer.WriteRtfKeyword(kwKeepn);
  m_writer.WriteRtfWords("\\pvpara");
  m_writer.WriteRtfValue(kwDropcapli, record.lines);
  m_writer.WriteRtfValue(kwDropcapt, record.type);
  if (record.type == 2) m_writer.WriteRtfKeyword("phpg");
  // A distance of zero needs no words. Otherwise it is given once for all sides and once for the
  // horizontal gap, with the vertical gap set to 0.
  if (record.distance > 0) {
    m_writer.WriteRtfValue(kwDxfrtext, record.distance);
    m_writer.WriteRtfValue("dfrmtxtx", record.distance);
    m_writer.WriteRtfWords("\\dfrmtxty0");
  }
  // The words above did not go through WriteRtfParFormat, so no stored format describes what the
  // reader now holds. The all-unset format keeps a later paragraph from being taken as equal to
  // the one before the drop cap.
  m_writer.lastParFormat = AllUnsetParFormat();
}

// Writes \trowd, the row's properties and then one group of words per cell, each closed by its
// \cellx. Nothing is written when the paragraph has no row.
void TRtfBodyWriter::WriteTableRowDefinition(int32_t parIndex) {
  TDocWriteContext& context = m_writer.Context();
  TDoc& doc = context.doc;
  TTableRow* row = RowProps(doc, parIndex);
  if (row == nullptr) return;
  const TRowFormat& format = row->format;
  const TTextRange rowRange = RowRange(doc, parIndex);
  const TTextRange& range = context.range;
  const int32_t cellCount = std::clamp(format.cellCount, 0, kMaxTableCells);
  int32_t firstCell = 0;
  int32_t lastCell = cellCount - 1;
  // If the row is touched by the saved range, only the columns from the range's start to its end
  // are defined, so that the definitions match the cells that follow. A row outside the range,
  // such as one in a header, keeps all its cells.
  if (PosInRange(TextPosAt(parIndex, 0), range) || parIndex == range.start.paragraph) {
    if (range.start.paragraph >= rowRange.start.paragraph) firstCell = CellColumn(doc, range.start.paragraph);
    if (range.end.paragraph <= rowRange.end.paragraph) lastCell = std::min(lastCell, CellColumn(doc, range.end.paragraph));
  }
  // The inner max keeps the upper bound from going below 0 in a row without cells. There lastCell
  // is -1, so the loop below does not run.
  firstCell = std::clamp(firstCell, 0, std::max(cellCount - 1, 0));
  const bool wholeRow = ComparePositions(range.start, rowRange.start) <= 0 && ComparePositions(rowRange.end, range.end) <= 0;
  m_writer.WriteRtfKeyword(kwTrowd);
  if (format.headerRow) m_writer.WriteRtfKeyword(kwTrhdr);
  if (format.keepTogether) m_writer.WriteRtfKeyword(kwTrkeep);
  if (format.alignment == 1) m_writer.WriteRtfKeyword(kwTrqc);
  if (format.alignment == 2) m_writer.WriteRtfKeyword(kwTrqr);
  const int32_t gap = format.paddings[0];
  m_writer.WriteRtfValue(kwTrgaph, gap);
  m_writer.WriteRtfValue(kwTrleft, format.leftEdge);
  if (format.height != 0) m_writer.WriteRtfValue(kwTrrh, format.height);
  // The preferred width belongs to the complete row. A part of the row given the same width would
  // be stretched to it. Unit 2 marks the value as fiftieths of a percent, so 5000 is the full
  // width.
  if (wholeRow && format.preferredWidth != 0) {
    m_writer.WriteRtfWords("\\trftsWidth2");
    m_writer.WriteRtfValue("trwWidth", format.preferredWidth);
  }
  if (format.shading != kColorAuto) m_writer.WriteRtfValue(kwTrcbpat, context.ColourIndex(format.shading));
  // The row's paddings are stored left, top, right, bottom, so indexes 0, 1, 2 and 3 go to the l,
  // t, r and b words. Each comes with a unit word whose value 3 means twips.
  m_writer.WriteRtfValue(kwTrpaddfb, 3);
  m_writer.WriteRtfValue(kwTrpaddb, format.paddings[3]);
  m_writer.WriteRtfValue(kwTrpaddfl, 3);
  m_writer.WriteRtfValue(kwTrpaddl, gap);
  m_writer.WriteRtfValue(kwTrpaddfr, 3);
  m_writer.WriteRtfValue(kwTrpaddr, format.paddings[2]);
  m_writer.WriteRtfValue(kwTrpaddft, 3);
  m_writer.WriteRtfValue(kwTrpaddt, format.paddings[1]);
  // Moves a partly copied row to the left edge. With right boundaries 1000, 2500, 4000 and 6000
  // and columns 1 to 2 selected, the origin is 1000 and the loop writes \cellx1500 and \cellx3000.
  const int32_t origin = firstCell > 0 ? format.cells[static_cast<size_t>(firstCell - 1)].rightBoundary : 0;
  for (int32_t c = firstCell; c <= lastCell; ++c) {
    const TCellFormat& cell = format.cells[static_cast<size_t>(c)];
    // The first cell of a merge is marked as its start alone: readers take a cell marked both ways
    // for one merged into the cell above.
    if (cell.mergeStart) m_writer.WriteRtfKeyword(kwClvmgf);
    else if (cell.merged) m_writer.WriteRtfKeyword(kwClvmrg);
    if (cell.relativeWidth) m_writer.WriteRtfKeyword(kwClrltvwdth);
    // Cell borders are kept left, top, right, bottom; RTF lists them top, left, bottom, right.
    const std::pair<int, TRtfKeyword> sides[] = {{1, kwClbrdrt}, {0, kwClbrdrl}, {3, kwClbrdrb}, {2, kwClbrdrr}};
    for (const auto& [side, word] : sides) {
      const TBorder& border = cell.borders[static_cast<size_t>(side)].border;
      if (border.style != kBorderStyleNone && border.style != kUnsetProp && border.style != 0)
        m_writer.WriteRtfBorder(word, border, false);
    }
    // The first padding decides for all four: if it is unset the cell writes none and the row's
    // paddings apply.
    if (cell.paddings[0] != kUnsetProp) {
      m_writer.WriteRtfValue(kwClpadl, cell.paddings[0]);
      m_writer.WriteRtfValue(kwClpadt, cell.paddings[1]);
      m_writer.WriteRtfValue(kwClpadb, cell.paddings[3]);
      m_writer.WriteRtfValue(kwClpadr, cell.paddings[2]);
      m_writer.WriteRtfValue(kwClpadfl, 3);
      m_writer.WriteRtfValue(kwClpadft, 3);
      m_writer.WriteRtfValue(kwClpadfb, 3);
      m_writer.WriteRtfValue(kwClpadfr, 3);
    }
    if (cell.verticalAlignment == 1) m_writer.WriteRtfKeyword(kwClvertalc);
    if (cell.verticalAlignment == 2) m_writer.WriteRtfKeyword(kwClvertalb);
    if (cell.shading != kColorAuto) m_writer.WriteRtfValue(kwClcbpat, context.ColourIndex(cell.shading));
    // \cellx ends a cell's definition, so every other word for the cell has to be written before
    // it.
    m_writer.WriteRtfValue(kwCellx, cell.rightBoundary - origin);
  }
}

// Writes the label's finished text as a \listtext group, which readers that know lists skip and
// others show as plain text. Paragraphs without a label write nothing.
void TRtfBodyWriter::WriteListLabel(const TPar& par) {
  const TPar* label = par.ListLabel();
  if (label == nullptr) return;
  m_writer.inListText = true;
  m_writer.WriteRtfGroupKeyword(kwListtext);
  // The label's group ends what it sets: the paragraph's format follows it against the format before.
  const TCharProps savedChars = m_writer.charState;
  const bool savedCapsOff = m_writer.capsOffWritten;
  const int32_t savedSlot = m_writer.charsetSlot;
  const TParFormat savedFormat = m_writer.lastParFormat;
  // The label starts from the defaults, so its look does not depend on the text before it and the
  // loop below needs to write only what differs from them.
  m_writer.ResetRtfFormat();
  m_writer.lastParFormat = par.Format();
  for (const TItem& item : ContentItems(*label)) {
    if (!item.isToken)
      WriteTextChar(item.code);
    else if (IsPropertyToken(item.token) && item.token.value != m_writer.charState[item.token.tag] &&
             item.token.value != kUnsetProp) {
      m_writer.WriteRtfCharProp(item.token.tag, item.token.value);
      m_writer.charState[item.token.tag] = item.token.value;
    } else if (item.token.tag == ttSpecialChar && item.token.value == scTab) {
      m_writer.WriteRtfKeyword(kwTab);
    } else if (item.token.tag == ttShape) {
      // A picture cannot go into the label text, so the level's bullet character stands in for it.
      for (const char16_t c : BulletCharacterOf(par.Format())) WriteTextChar(c);
    }
  }
  // The closing brace returns the reader to the formatting it had before the group, so the tracked
  // values must go back as well. Otherwise later differences would leave out words that the reader
  // still needs.
  m_writer.charState = savedChars;
  m_writer.capsOffWritten = savedCapsOff;
  m_writer.charsetSlot = savedSlot;
  m_writer.lastParFormat = savedFormat;
  m_writer.WriteRtfText("}");
  m_writer.inListText = false;
}

// Tells whether the property tokens at from change some values, content follows, and the next
// property tokens set exactly those values back. Such a run can be written as a group, whose end
// restores them. It must be asked before the changes are applied, as charState serves as the old
// values. With bold off, "bold on, text, bold off" gives true; if the second run also turns italic
// on, the result is false.
bool TRtfBodyWriter::IsRestoringRun(const std::vector<TItem>& items, size_t from, size_t end) const {
  // A tag set twice in the run keeps its last value.
  std::map<uint8_t, int32_t> changed;
  size_t i = from;
  for (; i < end && items[i].isToken && IsPropertyToken(items[i].token); ++i)
    changed[items[i].token.tag] = items[i].token.value;
  const size_t textStart = i;
  while (i < end && (!items[i].isToken || IsObjectToken(items[i].token))) ++i;
  // Without content between the two runs, or with the range ending before the second, there is
  // nothing to restore and a group would not be closed by a token.
  if (i == textStart || i >= end) return false;
  std::map<uint8_t, bool> restored;
  for (; i < end && items[i].isToken && IsPropertyToken(items[i].token); ++i) {
    const uint8_t slot = items[i].token.tag;
    // A property that was not changed, or one set to something other than its old value, has to
    // outlive the group, so the run cannot be written as one.
    if (!changed.contains(slot) || items[i].token.value != m_writer.charState[slot]) return false;
    restored[slot] = true;
  }
  // Every changed property must come back. A mark that is neither text, object nor property also
  // ends up here with nothing restored, so a group opened on a true result does not reach across
  // it.
  return restored.size() == changed.size();
}

// Works in three steps: it finds the state and item at which the range starts, finds the item at
// which it ends, and writes the items between. Positions count characters, not items, since
// property tokens and range marks take up no character position.
void TRtfBodyWriter::WriteContent(const TPar& par, int32_t parIndex, int32_t startChar, int32_t endChar, bool whole) {
  const std::vector<TItem> items = ContentItems(par);
  TCharProps state{};
  GetDefaultCharProps(state);
  size_t begin = 0;
  // Nothing is written for the part before the start, but its property tokens are replayed to
  // learn the formatting in force. In "ab", bold on, "c" with startChar 2, the bold token at that
  // position is still taken in and the loop stops at "c".
  if (startChar > 0) {
    int32_t chars = 0;
    for (; begin < items.size(); ++begin) {
      const TItem& item = items[begin];
      const bool countsAsChar = !item.isToken || TokenCountsAsCharacter(item.token.tag);
      if (chars == startChar && (countsAsChar || item.token.tag == ttFieldStart)) break;
      if (item.isToken && IsPropertyToken(item.token)) state[item.token.tag] = item.token.value;
      if (countsAsChar) ++chars;
    }
  } else {
    // The tokens ahead of the first character are collected into one state, so properties set and
    // changed again there cost no output. Range marks go out at once and receive that state,
    // because a field start must write it before opening its group.
    for (; begin < items.size() && items[begin].isToken && !TokenCountsAsCharacter(items[begin].token.tag); ++begin) {
      const TContentToken& token = items[begin].token;
      if (IsPropertyToken(token))
        state[token.tag] = token.value;
      else
        WriteRtfRangeMark(token, parIndex, token.tag == ttFieldStart, whole, state);
    }
  }
  m_writer.WriteParStartCharState(state);

  size_t end = items.size();
  if (endChar >= 0) {
    // Counts characters up to endChar. The loop after it also takes in the field ends directly
    // behind the last character, so that a field that closes there is closed here and not left
    // open for WriteRtfBody.
    int32_t chars = 0;
    end = 0;
    while (end < items.size() && chars < endChar) {
      const TItem& item = items[end++];
      if (!item.isToken || TokenCountsAsCharacter(item.token.tag)) ++chars;
    }
    while (end < items.size() && items[end].isToken && items[end].token.tag == ttFieldEnd) ++end;
  }

  // Set while a brace opened for a restoring run is waiting for the tokens that put the old values
  // back.
  bool groupOpen = false;
  TCharProps groupSavedChars{};
  int32_t groupSavedSlot = kWesternSlot;
  const TField* dropCap = whole ? DropCapOfPar(par) : nullptr;
  for (size_t i = std::min(begin, end); i < end; ++i) {
    const TItem& item = items[i];
    if (!item.isToken) {
      // Most text is plain: a run of it goes out in one piece.
      if (IsPlainRtfChar(item.code) && !m_writer.inSymbolField && !m_writer.notePending) {
        // The run is kept out of fields whose result is dropped, and out of a pending note,
        // because the note's group has to follow the very first character of its reference.
        m_plainRun.clear();
        for (; i < end && !items[i].isToken && IsPlainRtfChar(items[i].code); ++i) m_plainRun.push_back(static_cast<char>(items[i].code));
        m_writer.WritePlainText(m_plainRun);
        // The inner loop stops on the first item it did not take, and the outer loop's increment
        // would skip it.
        --i;
        continue;
      }
      WriteTextChar(item.code);
      // A note goes directly after the first character of its reference, while the reference is
      // still open.
      if (m_writer.notePending && !m_writer.inSymbolField) WriteRtfNote();
      continue;
    }
    const TContentToken& token = item.token;
    if (IsPropertyToken(token)) {
      // IsRestoringRun has shown that these tokens only bring back the old values. The closing
      // brace does that in the reader, so the tokens are passed over and the saved state returns.
      if (groupOpen) {
        while (i + 1 < end && items[i + 1].isToken && IsPropertyToken(items[i + 1].token)) ++i;
        m_writer.WriteRtfText("}");
        m_writer.charState = groupSavedChars;
        m_writer.charsetSlot = groupSavedSlot;
        groupOpen = false;
        continue;
      }
      // Asked only at the first token of a run of changes. Further on, charState already holds
      // some of the new values and the old ones could no longer be compared.
      const bool afterContent = i > 0 && (!items[i - 1].isToken || IsObjectToken(items[i - 1].token));
      if (afterContent && IsRestoringRun(items, i, end)) {
        groupSavedChars = m_writer.charState;
        groupSavedSlot = m_writer.charsetSlot;
        m_writer.WriteRtfText("{");
        groupOpen = true;
        for (; i < end && items[i].isToken && IsPropertyToken(items[i].token); ++i) {
          if (m_writer.charState[items[i].token.tag] == items[i].token.value) continue;
          m_writer.WriteRtfCharProp(items[i].token.tag, items[i].token.value);
          m_writer.charState[items[i].token.tag] = items[i].token.value;
        }
        --i;
        continue;
      }
      if (m_writer.charState[token.tag] != token.value && token.value != kUnsetProp) {
        m_writer.WriteRtfCharProp(token.tag, token.value);
        m_writer.charState[token.tag] = token.value;
      }
      continue;
    }
    switch (token.tag) {
      case ttSpecialChar:
        if (token.value == scNoteNumber) {
          WriteNoteNumber(parIndex);
        } else {
          WriteSpecialChar(token.value);
        }
        if (m_writer.notePending && !m_writer.inSymbolField) WriteRtfNote();
        break;
      // \sectd clears the section properties, so those of the section that begins with the next
      // paragraph are written again. The minimum keeps the lookup in the main story when the break
      // stands in its last paragraph.
      case ttSectionBreak: {
        m_writer.WriteRtfKeyword(kwSect);
        m_writer.WriteRtfKeyword(kwSectd);
        TDoc& doc = m_writer.Context().doc;
        WriteRtfSectionProps(doc.SectionOfPar(std::min(parIndex + 1, doc.StoryLastPar(TStory::Main))));
        if (const TSection* section = SectionHandles().Find(static_cast<THandle>(token.value))) WriteRtfSectionBreak(*section);
        break;
      }
      case ttCellEnd:
        m_writer.WriteRtfKeyword(kwCell);
        // The range ends in this cell, so no later paragraph can end the row. \row is supplied,
        // since readers build the row's cells only when they meet it, and \pard leaves the table.
        // Flags can keep the row open or drop the paragraph after it.
        if (parIndex == m_writer.Context().range.end.paragraph && !m_writer.Context().HasFlag(sfKeepRowOpen)) {
          m_writer.WriteRtfKeyword(kwRow);
          m_writer.WriteRtfKeyword(kwPard);
          if (!m_writer.Context().HasFlag(sfNoParAfterRow) && !m_writer.Context().selectionCopy)
            m_writer.WriteParagraphMark();
        }
        break;
      case ttRowEnd:
        m_writer.WriteRtfKeyword(kwRow);
        break;
      case ttShape:
        if (TShape* shape = ShapeHandles().Find(static_cast<THandle>(token.value)))
          TRtfPictureWriter(m_writer).WriteRtfPicture(*shape);
        break;
      case ttFieldStart:
      case ttFieldEnd:
        // The letter's own paragraph ends here and the paragraph's remaining text starts a new
        // one. WriteDropCapHeader has already written the page break; leaving it in this format
        // would put a second one between the letter and its text.
        if (token.tag == ttFieldEnd && dropCap != nullptr && static_cast<THandle>(token.value) == dropCap->Handle()) {
          m_writer.WriteRtfKeyword(kwPar);
          m_writer.WriteRtfKeyword(kwPard);
          TParFormat format = par.Format();
          SetParProp(format, ppPageBreakBefore, 0);
          m_writer.WriteRtfParDiff(format, DefaultParFormat());
          m_writer.lastParFormat = format;
          break;
        }
        // Here all properties so far have been written, so the current state is also the state at
        // the mark.
        WriteRtfRangeMark(token, parIndex, token.tag == ttFieldStart, whole, m_writer.charState);
        break;
      default:
        break;
    }
  }
  if (groupOpen) {
    m_writer.WriteRtfText("}");
    m_writer.charState = groupSavedChars;
    m_writer.charsetSlot = groupSavedSlot;
  }
  // Readers ignore these line ends; they only break the output into lines.
  if (!m_writer.compact) m_writer.WriteRtfText("\r\n");
}

void TRtfBodyWriter::WriteTextChar(char16_t c) {
  if (m_writer.inSymbolField) return;
  if (c < 128) {
    if (IsPlainRtfChar(c)) {
      m_writer.WritePlainChar(static_cast<char>(c));
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      const char escaped[2] = {'\\', static_cast<char>(c)};
      m_writer.WriteRtfText(std::string_view(escaped, 2));
    } else {
      m_writer.WriteRtfHexByte(static_cast<uint8_t>(c));
    }
    return;
  }
  const THandle font = static_cast<THandle>(m_writer.charState[cpFont]);
  std::optional<uint8_t> byte;
  if (IsSymbolFont(font)) {
    // Byte 0xA0 reads back as a non-breaking space; the private-use form keeps the glyph.
    if (c == 0xA0) {
      m_writer.WriteRtfUnicode(static_cast<char16_t>(0xF000 | c));
      return;
    }
    if (c <= 255) byte = static_cast<uint8_t>(c);
  } else {
    const int slot = CodePageOfChar(c);
    const int current = m_writer.charsetSlot;
    // A western character stays in the current slot if that slot's code page has it too. Without
    // this, mixed text would switch fonts back and forth around single characters.
    const bool keepsSlot =
        slot == kWesternSlot && current > 0 && platform::EncodeCharToByte(c, kSlotCodePages[static_cast<size_t>(current)]);
    if (slot != 0 && slot != current && !keepsSlot) {
      // The font table holds one entry per font and charset, so changing the charset means
      // selecting another number for the same font. The new slot must be recorded, as the byte
      // below is encoded with its code page.
      m_writer.charsetSlot = slot;
      m_writer.WriteRtfValue(kwF, m_writer.FontNumber(font, slot));
    }
    if (slot != 0 && m_writer.charsetSlot > 0)
      byte = platform::EncodeCharToByte(c, kSlotCodePages[static_cast<size_t>(m_writer.charsetSlot)]);
  }
  if (byte)
    m_writer.WriteTextByte(*byte);
  else
    m_writer.WriteRtfUnicode(c);
}

// Values not listed write nothing. The note number normally arrives through WriteNoteNumber, which
// puts the style words around it.
void TRtfBodyWriter::WriteSpecialChar(int32_t value) {
  switch (value) {
    case scParagraphMark: m_writer.WriteParagraphMark(); break;
    case scColumnBreak: m_writer.WriteRtfKeyword(kwColumn); break;
    case scLineBreak: m_writer.WriteRtfKeyword(kwLine); break;
    case scPageBreak: m_writer.WriteRtfKeyword(kwPage); break;
    case scTab: m_writer.WriteRtfKeyword(kwTab); break;
    case scNonBreakingSpace: m_writer.WriteRtfText("\\~"); break;
    case scNonBreakingHyphen: m_writer.WriteRtfText("\\_"); break;
    case scOptionalHyphen: m_writer.WriteRtfText("\\-"); break;
    case scNoteNumber: m_writer.WriteRtfKeyword(kwChftn); break;
    default: break;
  }
}

// A note number in a note text that no note number mark holds goes into the note style all the
// same, so that reading it back gives it the mark that a note's own number has.
void TRtfBodyWriter::WriteNoteNumber(int32_t parIndex) {
  const TStory story = m_writer.Context().doc.StoryOfPar(parIndex);
  const bool inNoteStory = story == TStory::Footnotes || story == TStory::Endnotes;
  // An open note number mark has already written the style at its start and will reset it at its
  // end, so it must not be done twice.
  const bool marked = std::any_of(m_writer.openRanges.begin(), m_writer.openRanges.end(),
                                  [](const TField* field) { return field->Kind() == TFieldKind::NoteNumberMark; });
  const bool styled = inNoteStory && !marked && !m_writer.Context().HasFlag(sfTextOnlyRanges);
  // The two note styles follow the default character style in number. If that is 10, a footnote's
  // number is written as \cs11 \chftn \cs10, and an endnote's uses \cs12.
  if (styled) m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle + (story == TStory::Endnotes ? 2 : 1));
  WriteSpecialChar(scNoteNumber);
  if (styled) m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle);
}

// Writes the start or end of a field, bookmark, note reference, note number or anchored shape.
// openRanges links the two: a start with work left for its end is added, and an end does something
// only if its field is found there.
void TRtfBodyWriter::WriteRtfRangeMark(const TContentToken& token, int32_t par, bool start, bool whole,
                                       const TCharProps& props) {
  TDocWriteContext& context = m_writer.Context();
  if (context.HasFlag(sfTextOnlyRanges)) return;
  TField* field = FieldHandles().Find(static_cast<THandle>(token.value));
  if (field == nullptr) return;
  const TStory story = context.doc.StoryOfPar(par);
  const bool inNoteStory = story == TStory::Footnotes || story == TStory::Endnotes;
  const int32_t noteStyleOffset = story == TStory::Endnotes ? 2 : 1;
  if (!start) {
    // An end whose start lies before the saved range finds no entry and is ignored, as its closing
    // braces would have no opening ones. Searching the list, instead of taking the last entry,
    // allows bookmarks to overlap other ranges.
    const auto it = std::find(m_writer.openRanges.begin(), m_writer.openRanges.end(), field);
    if (it == m_writer.openRanges.end()) return;
    m_writer.openRanges.erase(it);
    switch (field->Kind()) {
      case TFieldKind::Field:
        m_writer.inSymbolField = false;
        // The start opened four groups, closed the inner two after the instruction and opened two
        // more for the result, so four are open here. The state pushed before them becomes current
        // again.
        m_writer.WriteRtfText("}}}}");
        m_writer.PopRtfState();
        RewriteSectionAfterField(*field);
        break;
      case TFieldKind::Bookmark:
        // Hidden bookmarks leave no trace in the output, but they are still entered in openRanges
        // and removed from it.
        if ((field->flags & ffHidden) == 0) {
          m_writer.WriteRtfText("{\\*\\bkmkend ");
          m_writer.WriteRtfString(field->text, true);
          m_writer.WriteRtfText("}");
        }
        break;
      case TFieldKind::NoteReference:
        // No character inside the reference has triggered the note yet, so it is written now,
        // before the style changes back.
        if (m_writer.notePending) WriteRtfNote();
        m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle);
        break;
      case TFieldKind::NoteNumberMark:
        if (inNoteStory) m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle);
        break;
      default:
        break;
    }
    return;
  }
  switch (field->Kind()) {
    case TFieldKind::Field: {
      // The formatting is written before the outer brace and then pushed, so the saved state is
      // one the reader also holds outside the group when the field ends.
      m_writer.WriteCharStateChanges(props);
      m_writer.PushRtfState();
      m_writer.WriteRtfText("{{\\field{\\*\\fldinst{");
      const THandle font = static_cast<THandle>(m_writer.charState[cpFont]);
      m_writer.WriteRtfValue(kwF, m_writer.FontNumber(font, m_writer.charsetSlot));
      if (IsDateTimeField(field->FieldType()) && props[cpLanguage] != m_writer.charState[cpLanguage])
        m_writer.WriteRtfValue(kwLang, props[cpLanguage]);
      m_writer.WriteRtfText("  ");
      m_writer.WriteRtfString(field->text, true);
      // The form field's data belongs inside the instruction group, which is closed on the next
      // line.
      if (field->formField) WriteFormField(*field->formField);
      m_writer.WriteRtfText(" }}{\\fldrslt{");
      m_writer.WriteRtfValue(kwF, m_writer.FontNumber(font, m_writer.charsetSlot));
      // A check box's box, like a symbol's character, comes from what the instruction holds.
      m_writer.inSymbolField = field->FieldType() == kFieldTypeSymbol ||
                               (field->formField && field->formField->type == TFormFieldType::CheckBox);
      break;
    }
    case TFieldKind::Bookmark:
      if ((field->flags & ffHidden) == 0) {
        m_writer.WriteRtfText("{\\*\\bkmkstart ");
        m_writer.WriteRtfString(field->text, true);
        m_writer.WriteRtfText("}");
      }
      break;
    case TFieldKind::NoteReference:
      m_writer.currentNote = field;
      m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle + (field->noteKind == TNoteKind::Endnote ? 2 : 1));
      // Only marks the note as due: the reference's character must come first, and WriteContent
      // calls WriteRtfNote after it.
      m_writer.notePending = true;
      break;
    case TFieldKind::NoteNumberMark:
      if (inNoteStory) m_writer.WriteRtfValue(kwCs, m_writer.defaultCharStyle + noteStyleOffset);
      break;
    // A shape is complete with its start mark. It returns without entering openRanges, so its end
    // mark is ignored later.
    case TFieldKind::ShapeAnchor:
      if (!whole) return;
      if (TShape* shape = ShapeHandles().Find(field->AnchoredShape())) TRtfPictureWriter(m_writer).WriteRtfShape(*shape, par);
      return;
    default:
      return;
  }
  m_writer.openRanges.push_back(field);
}

// Writes the form field's settings as a \formfield destination. Only a check box has state and
// size words; name and default text are written for each type, even when empty.
void TRtfBodyWriter::WriteFormField(const TFormFieldRecord& record) {
  m_writer.WriteRtfText(" {\\*\\formfield{");
  m_writer.WriteRtfValue(kwFftype, static_cast<int>(record.type));
  if (record.type == TFormFieldType::CheckBox) {
    m_writer.WriteRtfValue(kwFfres, record.checked ? 1 : 0);
    m_writer.WriteRtfValue(kwFfdefres, record.defaultChecked ? 1 : 0);
    // \ffsize is 0 for an automatic size and 1 for an exact one, so the flag is turned round here.
    m_writer.WriteRtfValue(kwFfsize, record.autoSize ? 0 : 1);
    if (record.size > 0) m_writer.WriteRtfValue(kwFfhps, record.size);
  }
  m_writer.WriteRtfDestText(kwFfname, record.name, true);
  m_writer.WriteRtfDestText(kwFfdeftext, record.defaultText, true);
  m_writer.WriteRtfText("}}");
}

// A field that contains a section break has had the new section's words written inside its own
// groups, and the closing braces take them back. They are repeated here for the text after the
// field. A field within one section needs nothing.
void TRtfBodyWriter::RewriteSectionAfterField(const TField& field) {
  TDoc& doc = m_writer.Context().doc;
  const TTextRange range = FieldRange(doc, field);
  TSection& first = doc.SectionOfPar(range.start.paragraph);
  if (&doc.SectionOfPar(range.end.paragraph) == &first) return;
  int32_t after = range.end.paragraph;
  // When the field reaches its paragraph's last character, the text after it belongs to the next
  // paragraph, which may be in another section. With 5 characters this holds from an end position
  // of 4.
  if (range.end.character >= doc.Par(after).CharCount() - 1) after = std::min(after + 1, doc.StoryLastPar(TStory::Main));
  m_writer.WriteRtfKeyword(kwSectd);
  WriteRtfSectionProps(doc.SectionOfPar(after));
  WriteRtfSectionBreak(first);
}

// Writes the text of the note whose reference is being written, as a group in the middle of the
// paragraph. WriteRtfParagraph is entered again from inside WriteContent, so all tracked state,
// including the current paragraph, is saved first and restored after the closing brace.
void TRtfBodyWriter::WriteRtfNote() {
  // Cleared before the early return, so that a reference without a note text is not tried again
  // after each following character.
  m_writer.notePending = false;
  TField* reference = m_writer.currentNote;
  if (reference == nullptr || reference->partner == nullptr || m_writer.writingNote) return;
  TDoc& doc = m_writer.Context().doc;
  const TCharProps savedChars = m_writer.charState;
  const bool savedCapsOff = m_writer.capsOffWritten;
  const int32_t savedSlot = m_writer.charsetSlot;
  const TParFormat savedFormat = m_writer.lastParFormat;
  const int32_t savedPar = m_writer.currentPar;
  const bool endnote = reference->noteKind == TNoteKind::Endnote;
  m_writer.WriteRtfGroupKeyword(kwFootnote);
  if (endnote) m_writer.WriteRtfKeyword(kwFtnalt);
  m_writer.ResetRtfFormat();
  const TTextRange text = FieldRange(doc, *reference->partner);
  m_writer.writingNote = true;
  for (int32_t par = text.start.paragraph; par <= text.end.paragraph && par < doc.ParCount(); ++par) {
    const bool last = par == text.end.paragraph;
    // The last paragraph is written without its final character, its paragraph mark: the group's
    // end closes the note, and a written mark would read back as one more empty paragraph.
    WriteRtfParagraph(par, 0, last ? doc.Par(par).CharCount() - 1 : -1);
  }
  m_writer.writingNote = false;
  m_writer.WriteRtfText("}");
  m_writer.charState = savedChars;
  m_writer.capsOffWritten = savedCapsOff;
  m_writer.charsetSlot = savedSlot;
  m_writer.lastParFormat = savedFormat;
  m_writer.currentPar = savedPar;
}

// Writes one header or footer as a group, with the same saving and restoring of state as a note.
// Unlike a note, its last paragraph keeps its mark.
void TRtfBodyWriter::WriteRtfHeaderFooter(TField* container, const TSection& section, bool first,
                                          TRtfKeyword keyword) {
  if (container == nullptr || m_writer.Context().HasFlag(sfNoHeadersFooters)) return;
  TDoc& doc = m_writer.Context().doc;
  if (!RangeReachesEnd(section, m_writer.Context().range)) return;
  // In the first section an empty header can be left out. In a later one it must be written,
  // because a section without its own header takes over that of the section before.
  if (first && IsEmptyHeaderFooter(doc, *container)) return;
  const TCharProps savedChars = m_writer.charState;
  const bool savedCapsOff = m_writer.capsOffWritten;
  const int32_t savedSlot = m_writer.charsetSlot;
  const TParFormat savedFormat = m_writer.lastParFormat;
  const int32_t savedPar = m_writer.currentPar;
  m_writer.WriteRtfGroupKeyword(keyword);
  m_writer.ResetRtfFormat();
  const TTextRange range = FieldRange(doc, *container);
  for (int32_t par = range.start.paragraph; par <= range.end.paragraph && par < doc.ParCount(); ++par)
    WriteRtfParagraph(par, 0, -1);
  m_writer.WriteRtfText("}");
  m_writer.charState = savedChars;
  m_writer.capsOffWritten = savedCapsOff;
  m_writer.charsetSlot = savedSlot;
  m_writer.lastParFormat = savedFormat;
  m_writer.currentPar = savedPar;
}

void TRtfBodyWriter::WriteRtfSectionProps(TSection& section) {
  TDocWriteContext& context = m_writer.Context();
  TDoc& doc = context.doc;
  doc.UpdateSectionRanges();
  // The section in which the saved range starts provides the document-wide settings; the others
  // state only what is different.
  const bool first = section.firstPar <= context.range.start.paragraph;
  TPageSettings base;
  ClearPageParams(base);
  // Later sections are compared with the range's first section, not with the one before them,
  // because \sectd returns to the document's values. If the first is 12240 wide, a section of
  // 15840 gets \pgwsxn15840 and a following one of 12240 gets no width word.
  if (!first) base = doc.SectionOfPar(context.range.start.paragraph).pageSettings;
  const TPageSettings& page = section.pageSettings;
  const struct {
    int32_t value;
    int32_t old;
    TRtfKeyword document;
    TRtfKeyword section;
  } measures[] = {{page.pageWidth, base.pageWidth, kwPaperw, kwPgwsxn},
                  {page.pageHeight, base.pageHeight, kwPaperh, kwPghsxn},
                  {page.marginLeft, base.marginLeft, kwMargl, kwMarglsxn},
                  {page.marginRight, base.marginRight, kwMargr, kwMargrsxn},
                  {page.marginTop, base.marginTop, kwMargt, kwMargtsxn},
                  {page.marginBottom, base.marginBottom, kwMargb, kwMargbsxn}};
  for (const auto& measure : measures)
    if (measure.value != measure.old) m_writer.WriteRtfValue(first ? measure.document : measure.section, measure.value);
  if (page.orientation == 1) m_writer.WriteRtfKeyword(kwLndscpsxn);
  // This word and \facingp below apply to the whole document, so they are taken from the first
  // section alone.
  if (first && page.mirrorMargins) m_writer.WriteRtfKeyword(kwMargmirror);
  // 720 twips is what a reader assumes for both distances, so that value is not written.
  if (page.headerDistance != 720) m_writer.WriteRtfValue(kwHeadery, page.headerDistance);
  if (page.footerDistance != 720) m_writer.WriteRtfValue(kwFootery, page.footerDistance);
  if (first && page.facingPages) m_writer.WriteRtfKeyword(kwFacingp);
  if (page.differentFirstPage) m_writer.WriteRtfKeyword(kwTitlepg);
  if (page.endnotesNotHere == 0 && section.endnotes.placement != 3) m_writer.WriteRtfKeyword(kwEndnhere);

  switch (section.pageNumberFormat) {
    case 0: m_writer.WriteRtfKeyword(kwPgndec); break;
    case 2: m_writer.WriteRtfKeyword(kwPgnucltr); break;
    case 3: m_writer.WriteRtfKeyword(kwPgnlcrm); break;
    case 4: m_writer.WriteRtfKeyword(kwPgnucrm); break;
    default: m_writer.WriteRtfKeyword(kwPgnlcltr); break;
  }
  // A negative start means that page numbers run on from the section before.
  if (section.pageNumberStart < 0) {
    m_writer.WriteRtfKeyword(kwPgncont);
  } else {
    m_writer.WriteRtfKeyword(kwPgnrestart);
    m_writer.WriteRtfValue(kwPgnstarts, section.pageNumberStart);
  }

  const TSectionFormat& format = section.format;
  if (format.columnCount > 1) {
    m_writer.WriteRtfValue(kwCols, format.columnCount);
    if (format.columnGap != 720) m_writer.WriteRtfValue(kwColsx, format.columnGap);
    if (!format.equalWidth) {
      for (size_t i = 0; i < format.columns.size(); ++i) {
        m_writer.WriteRtfValue(kwColno, static_cast<int64_t>(i + 1));
        m_writer.WriteRtfValue(kwColw, format.columns[i].width);
        // The last column has no space after it: with three columns, \colsr follows the widths of
        // the first and second only.
        if (i + 1 < format.columns.size()) m_writer.WriteRtfValue(kwColsr, format.columns[i].spaceAfter);
      }
    }
    if (format.lineBetween) m_writer.WriteRtfKeyword(kwLinebetcol);
  }

  const THeaderLinks& links = section.headers;
  const struct {
    int even, odd, firstPage;
    TRtfKeyword single, right, left, title;
  } kinds[] = {{hlEvenHeader, hlHeader, hlFirstHeader, kwHeader, kwHeaderr, kwHeaderl, kwHeaderf},
               {hlEvenFooter, hlFooter, hlFirstFooter, kwFooter, kwFooterr, kwFooterl, kwFooterf}};
  for (const auto& kind : kinds) {
    TField* even = links[static_cast<size_t>(kind.even)];
    // Without an even-page header, one \header serves both sides. With one, the odd header goes to
    // the right pages and the even one to the left. An empty even header in a later section still
    // counts, so that it replaces the one the section would inherit.
    if (even == nullptr || (IsEmptyHeaderFooter(doc, *even) && first)) {
      WriteRtfHeaderFooter(links[static_cast<size_t>(kind.odd)], section, first, kind.single);
    } else {
      WriteRtfHeaderFooter(links[static_cast<size_t>(kind.odd)], section, first, kind.right);
      WriteRtfHeaderFooter(even, section, first, kind.left);
    }
    WriteRtfHeaderFooter(links[static_cast<size_t>(kind.firstPage)], section, first, kind.title);
  }

  const TNoteOptions& foot = section.footnotes;
  if (foot.placement == 1) m_writer.WriteRtfKeyword(kwSftnbj);
  if (foot.placement == 2) m_writer.WriteRtfKeyword(kwSftntj);
  m_writer.WriteRtfValue(kwSftnstart, foot.startNumber);
  m_writer.WriteRtfKeyword(foot.restart == 0 ? "sftnrstcont" : foot.restart == 1 ? "sftnrestart" : "sftnrstpg");
  // The suffix is joined to the prefix for section footnotes, so "nar" gives "sftnnar"; the result
  // must be a word of the keyword table. A format without a suffix writes nothing.
  if (const std::string_view suffix = NoteNumberingSuffix(foot.numberFormat); !suffix.empty())
    m_writer.WriteRtfKeyword(FindRtfKeyword("sftn" + std::string(suffix)));
  const TNoteOptions& end = section.endnotes;
  m_writer.WriteRtfValue(kwSaftnstart, end.startNumber);
  // Endnotes have words only for counting on and for restarting in each section; other values
  // write nothing.
  if (end.restart == 0) m_writer.WriteRtfKeyword(kwSaftnrstcont);
  if (end.restart == 1) m_writer.WriteRtfKeyword(kwSaftnrestart);
  if (const std::string_view suffix = NoteNumberingSuffix(end.numberFormat); !suffix.empty())
    m_writer.WriteRtfKeyword(FindRtfKeyword("saftn" + std::string(suffix)));
  const TLineNumbering& numbering = section.lineNumbering;
  // A count of 0 means no line numbers, and the other settings are then not written either.
  if (numbering.countBy > 0) {
    m_writer.WriteRtfValue(kwLinemod, numbering.countBy);
    if (numbering.distance != 0) m_writer.WriteRtfValue(kwLinex, numbering.distance);
    if (numbering.start > 1) m_writer.WriteRtfValue(kwLinestarts, numbering.start);
    if (numbering.restart == 1) m_writer.WriteRtfKeyword(kwLinerestart);
    // Every other value counts on through the sections.
    if (numbering.restart >= 2) m_writer.WriteRtfKeyword(kwLinecont);
  }
  // The same range test governs the headers and footers, so a section that the range cuts short
  // goes without them and without this word.
  if (RangeReachesEnd(section, context.range)) m_writer.WriteRtfKeyword(kwSectfullsaved);
}

// Has to come after \sectd, which would reset it. Kinds not listed write nothing and leave the
// reader at its default, a break to a new page.
void TRtfBodyWriter::WriteRtfSectionBreak(const TSection& section) {
  switch (section.format.breakType) {
    case TSectionBreak::Continuous: m_writer.WriteRtfKeyword(kwSbknone); break;
    case TSectionBreak::EvenPage: m_writer.WriteRtfKeyword(kwSbkeven); break;
    case TSectionBreak::OddPage: m_writer.WriteRtfKeyword(kwSbkodd); break;
    default: break;
  }
}
