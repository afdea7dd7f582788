/*
 * Turns a document's state into text and compares these texts around undo and redo. Each helper
 * describes one kind of object, one line or more for each, and DumpDocumentState() joins them to
 * the content dump. PerformCheckingUndoRedo() takes one dump before the operation and one after
 * it, then holds every undo against the first and every redo against the second. Handles are part
 * of the text, so an object that comes back under another handle counts as a difference.
 */
#pragma once
// Performs an operation kind and checks that each undo gives back the whole document state as it
// was before and each redo the state as the operation left it: content and paragraph formats,
// table row formats, sections with their page settings and header links, lists, styles, range
// objects and shapes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/ContentToken.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"

namespace undocheck {

// Every value gets a space in front, so the result can follow a word directly: "section" +
// Values({0, 4}) gives "section 0 4".
inline std::string Values(std::initializer_list<int64_t> values) {
  std::string out;
  for (int64_t v : values) out += " " + std::to_string(v);
  return out;
}

// Only properties that are set appear, each with its index, so one that changes from unset to a
// value shows up as a new entry such as " c3=1".
inline std::string SetCharProps(const TCharProps& props) {
  std::string out;
  for (int n = 0; n < kCharPropCount; ++n)
    if (props[static_cast<size_t>(n)] != kUnsetProp) out += " c" + std::to_string(n) + "=" + std::to_string(props[static_cast<size_t>(n)]);
  return out;
}

inline std::string Text(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A row format as a checksum of its words (it is copied and compared as one block), less what
// the layout resolves into it: the effective border widths and the table width.
inline uint64_t RowFormatSum(TRowFormat format) {
  // The format was passed by value, so clearing these fields leaves the document's row alone. Left
  // in, they could make two dumps differ merely because a layout ran between them.
  for (TCellFormat& cell : format.cells) {
    cell.working = {};
    for (TCellBorder& border : cell.borders) border.reserved = {};
  }
  format.layoutWidths = {};
  uint64_t sum = 1469598103934665603ull;
  for (size_t w = 0; w < kRowFormatWords; ++w) {
    const uint32_t word = RowFormatWord(format, w);
    // Bytes are taken from the low end by shifting, so the sum doesn't depend on the machine's
    // byte order. The multiplication after each byte makes its position count as well as its
    // value.
    for (int shift = 0; shift < 32; shift += 8) sum = (sum ^ ((word >> shift) & 0xFF)) * 1099511628211ull;
  }
  return sum;
}

// Rows are found through the row-end tokens in the content, not through the document's own table
// of rows, so a row that no paragraph refers to is not listed.
inline std::string Rows(TDoc& doc) {
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const TPar& par = doc.Par(i);
    for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
      if (!item.isToken || item.token.tag != ttRowEnd) continue;
      const TTableRow* row = TableRowHandles().Lookup(static_cast<THandle>(item.token.value));
      // A handle that leads to no row is written as "none" and not skipped, so an undo that
      // restores the token but not its row is caught.
      out += "row " + std::to_string(i) + (row ? " " + std::to_string(RowFormatSum(row->format)) : " none") + "\n";
    }
  }
  return out;
}

inline std::string Sections(TDoc& doc) {
  // Marked stale first so that the paragraph ranges are worked out from the present content and
  // not left over from before the operation. This is why the document can't be const here.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.UpdateSectionRanges();
  std::string out;
  for (const TSection* s : doc.Sections()) {
    const TPageSettings& p = s->pageSettings;
    out += "section" + Values({s->firstPar, s->lastPar, static_cast<int>(s->format.breakType), s->format.columnCount,
                               s->format.equalWidth, s->format.columnGap, s->format.lineBetween});
    for (const TColumnFormat& c : s->format.columns) out += Values({c.width, c.spaceAfter});
    out += " page" + Values({p.pageWidth, p.pageHeight, p.orientation, p.marginLeft, p.marginRight, p.marginTop,
                             p.marginBottom, p.headerDistance, p.footerDistance, p.mirrorMargins, p.facingPages,
                             p.differentFirstPage, p.endnotesNotHere, p.textWidth});
    out += " numbers" + Values({s->pageNumberFormat, s->pageNumberStart});
    for (const TNoteOptions* n : {&s->footnotes, &s->endnotes})
      out += " notes" + Values({n->placement, n->numberFormat, n->startNumber, n->restart});
    out += " headers";
    // A missing link is written as 0, which keeps the position of the others: links to the second
    // slot only and to the first slot only give different texts.
    for (const TField* link : s->headers) out += " " + std::to_string(link ? link->Handle() : 0);
    out += "\n";
  }
  return out;
}

// The levels follow their list in order and carry no number of their own; their place in the text
// tells which level differs.
inline std::string Lists(const TDoc& doc) {
  std::string out;
  for (const auto& list : doc.AutoLists()) {
    out += "list " + std::to_string(list->Handle()) + Values({list->flags}) + "\n";
    for (const TListLevel& level : list->levels)
      out += " level" + Values({level.startNumber, level.numberFormat, level.alignment,
                                static_cast<int>(level.follower), level.legal, level.noRestart}) +
             " " + Text(level.numberText) + SetCharProps(level.charProps) + DescribeParFormat(level.parFormat) + "\n";
  }
  return out;
}

inline std::string Styles(TDoc& doc) {
  std::string out;
  const TStyleList& styles = doc.Styles();
  for (int i = 0; i < styles.Count(); ++i) {
    // Lines follow the index order of the styles. BaseIndex and NextIndex refer to other styles by
    // position, so an undo must put a style back in its old place and not just somewhere in the
    // list.
    const TStyle& s = styles[i];
    out += "style " + Text(s.Name) + Values({s.BuiltInId, s.BaseIndex, s.NextIndex, s.HotKey, s.IsCharStyle}) +
           SetCharProps(s.CharProps) + DescribeParFormat(s.ParFormat) + "\n";
  }
  return out;
}

inline std::string RangeObjects(TDoc& doc) {
  // As with the sections, the list is refreshed first, so that the ranges compared belong to the
  // content as it is now.
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  RefreshFieldList(doc);
  std::string out;
  for (const TField* f : doc.RangeObjects())
    out += "object " + std::to_string(f->Handle()) +
           Values({static_cast<int>(f->Kind()), f->FieldType(), f->flags, f->range.start.paragraph,
                   f->range.start.character, f->range.end.paragraph, f->range.end.character}) +
           " " + Text(f->text) + "\n";
  return out;
}

// Removed shapes remain in the document's list. If they were written out, the state after undoing
// an insertion would never equal the one before it.
inline std::string Shapes(const TDoc& doc) {
  std::string out;
  for (const TShape* shape : doc.Shapes()) {
    if (shape->IsRemoved()) continue;  // kept for the undo history only
    const TShapeProps& p = shape->Props();
    // The wrap polygon enters only by its length; the remaining values and the property pairs
    // below are compared in full.
    out += "shape " + std::to_string(shape->Handle()) +
           Values({p.naturalWidth, p.naturalHeight, p.scaleX, p.scaleY, p.wrapKind, p.wrapSide,
                   p.zOrder, p.position.left, p.position.top, p.position.right, p.position.bottom,
                   p.wrapPolygon.Length()});
    for (const auto& [id, value] : p.Pairs()) out += Values({id, value});
    out += "\n";
  }
  return out;
}

}  // namespace undocheck

// Everything an undo must give back.
inline std::string DumpDocumentState(TDoc& doc) {
  // The parts start their lines with words of their own ("row", "section", "list", "style",
  // "object", "shape"), so a failed comparison shows at once which kind of object differs.
  return DumpDocument(doc) + undocheck::Rows(doc) + undocheck::Sections(doc) + undocheck::Lists(doc) +
         undocheck::Styles(doc) + undocheck::RangeObjects(doc) + undocheck::Shapes(doc);
}

// Undoes and redoes the operation `rounds` times; returns the dump of the content after it.
inline std::string PerformCheckingUndoRedo(TDoc& doc, TOperationKind kind, const TOperationArgs& args, int rounds = 1) {
  // With one round four dumps are made: before, after, after the undo and after the redo. Each
  // further round adds two, and repeats the pair on a document that has already been through a
  // redo.
  const std::string before = DumpDocumentState(doc);
  // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and can't be
  // used in a function that returns a string.
  EXPECT_TRUE(PerformOperation(doc, kind, args));
  const std::string after = DumpDocumentState(doc);
  for (int i = 0; i < rounds; ++i) {
    // A single undo has to take back the whole operation, so the kind must commit as one step of
    // the history.
    doc.History().Undo();
    EXPECT_EQ(DumpDocumentState(doc), before);
    doc.History().Redo();
    EXPECT_EQ(DumpDocumentState(doc), after);
  }
  // The document is left in its redone state. Only the content dump is returned, which keeps the
  // text a test compares free of sections, styles and the rest.
  return DumpDocument(doc);
}
