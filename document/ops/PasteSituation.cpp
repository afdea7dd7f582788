/*
 * Collects the facts a paste depends on and picks the command from them. DescribePaste queries the
 * document and the loaded content; ChoosePasteCommand looks only at the resulting struct, so a
 * choice can be followed from its values alone. Its tests are ordered and the first match wins, so
 * moving one changes which command a mixed situation gets.
 */
#include "document/ops/PasteSituation.h"

#include "base/FormatProps.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/FloatingShapePaste.h"
#include "document/ops/PasteContent.h"

namespace {

// The work document's main text is one table, with at most an empty paragraph after it.
bool ContentIsOneTable(const TDoc& temp) {
  const int32_t first = temp.StoryFirstPar(TStory::Main);
  const int32_t last = temp.StoryLastPar(TStory::Main);
  if (last < first || !IsTablePar(temp, first)) return false;
  const int32_t tableEnd = TableRange(temp, first).end.paragraph;
  // A table ending at paragraph 9 qualifies when 9 is the last paragraph, or when 10 is the last
  // and holds at most its own mark.
  return tableEnd == last || (tableEnd + 1 == last && temp.Par(last).CharCount() <= 1);
}

}  // namespace

TPasteSituation DescribePaste(TDoc& doc, const TPasteData& data, const TLoadedContent& content,
                              uint16_t programWord) {
  TPasteSituation situation;
  situation.kind = data.kind;
  situation.flags = data.flags;
  situation.command = data.command;
  situation.plainText = content.plain;
  situation.onlyFloatingShapes = !content.plain && HoldsOnlyFloatingShapes(*content.temp);
  situation.programWord = programWord;
  situation.editingHeaderFooter = doc.StoryOfPar(doc.caret.paragraph) == TStory::HeadersFooters;
  situation.structureLocked = doc.Flags().Test(TDocFlag::PasteKeepsStructure);
  situation.hasSelection = !IsRangeEmpty(doc.Selection().GetOuterRange()) && doc.Selection().GetCount() > 0;
  situation.rangeCount = doc.Selection().GetCount();
  situation.caretInTable = GetParProp(doc.Par(doc.caret.paragraph).Format(), ppInTable) == 1;
  // Row and table lookups need a caret inside a table; elsewhere these facts keep their false
  // defaults.
  if (situation.caretInTable) {
    situation.caretParIsRowEnd = IsRowEnd(doc, doc.caret.paragraph);
    situation.caretRowIsFirst =
        RowRange(doc, doc.caret.paragraph).start.paragraph == TableRange(doc, doc.caret.paragraph).start.paragraph;
  }
  situation.contentIsOneTable = !content.plain && ContentIsOneTable(*content.temp);
  situation.contentTableType = content.plain ? 255 : content.tableType;
  // Without a selection there may be no range to ask for, so GetRange is reached only behind this
  // test.
  if (situation.hasSelection) {
    const TCompoundFragment& selected = doc.Selection();
    situation.selectionInTable = IsSelectionInTable(doc);
    situation.selectsCells = IsTableCellSelection(doc, selected);
    const TTextRange& lastRange = selected.GetRange(selected.GetCount() - 1);
    situation.firstAndLastInOneCell = InSameCell(doc, selected.GetRange(0).start.paragraph, lastRange.end.paragraph);
    if (situation.selectionInTable) {
      situation.selectionTableType = static_cast<uint8_t>(GetTableSelectionType(doc));
      situation.rangeEndsAtRowEnd = IsRowEnd(doc, lastRange.end.paragraph);
    }
  }
  return situation;
}

TPasteDecision ChoosePasteCommand(const TPasteSituation& s) {
  // Floating shapes are tested first, so they override even a requested command or a column block.
  if (s.onlyFloatingShapes) return {kCmdPaste};
  const bool atCaretOnly = (s.flags & pdAtCaretOnly) != 0;
  if (s.kind == TPasteKind::Clipboard && (s.programWord & pwColumnBlock) && !s.editingHeaderFooter && !s.structureLocked)
    return {kCmdPasteColumnBlock};
  // Only the general paste command is refined by table; a specific command passes on to the later
  // tests. With pdAtCaretOnly the selection will be dropped, so it counts as absent.
  if (s.command == kCmdPaste && !s.plainText && ((!s.hasSelection && s.caretInTable) || (atCaretOnly && s.caretInTable))) {
    switch (s.contentTableType) {
      case 0: return {kCmdPasteCells};
      // Copied columns become new columns only from the table's first row; from a lower row they
      // are pasted as cells.
      case 1: return {s.caretRowIsFirst ? kCmdPasteAsNewColumns : kCmdPasteCells};
      case 2:
      case 3: return {s.caretParIsRowEnd ? kCmdPasteCells : kCmdPasteAsNewRows};
      default: return {s.contentIsOneTable ? kCmdPasteAsNewRows : kCmdPasteAsCellContents};
    }
  }
  if (s.hasSelection && !atCaretOnly) {
    if (!s.selectionInTable && s.rangeCount >= 2) return {kCmdPasteEveryRange};
    if (s.selectionInTable && s.contentIsOneTable) {
      const bool rows = s.contentTableType == 2 || s.contentTableType == 3;
      const bool selectedRows = s.selectionTableType == 2 || s.selectionTableType == 3;
      // Copied rows over one range of selected rows that ends at a row end use the general paste
      // with table repair. The same rows over two ranges paste over the cells.
      if (rows && selectedRows && s.rangeCount == 1 && s.rangeEndsAtRowEnd) return {kCmdPaste, true};
      return {kCmdPasteOverCells};
    }
    if (s.selectionInTable)
      return {s.selectsCells && !s.firstAndLastInOneCell ? kCmdPasteValuesIntoCells : kCmdPasteEveryRange};
  }
  return {s.command};
}
