/*
 * Answers table questions straight from the paragraphs, by their in-table attribute and last
 * character. Nothing is cached, so a call sees the text as it stands. The basic tests check the
 * index themselves, so a neighbour such as par - 1 can be passed unchecked.
 */
#include "document/model/TableCells.h"

#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"

namespace {

constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;

}  // namespace

bool IsInCell(const TDoc& doc, int32_t par) {
  return par >= 0 && par < doc.ParCount() && GetParProp(doc.Par(par).Format(), ppInTable) != 0;
}

bool EndsCell(const TDoc& doc, int32_t par) {
  return par >= 0 && par < doc.ParCount() && doc.Par(par).GetLastChar() == kCellEndCode;
}

bool IsRowEndPar(const TDoc& doc, int32_t par) {
  return par >= 0 && par < doc.ParCount() && doc.Par(par).CharCount() == 1 && doc.Par(par).GetLastChar() == kRowEndCode;
}

// Tables with no paragraph between them count as one. A paragraph just below a table also gets
// that table's start, which is why InSameTable tests IsInCell first.
int32_t TableStart(const TDoc& doc, int32_t par) {
  while (par > 0 && IsInCell(doc, par - 1)) --par;
  return par;
}

bool InSameTable(const TDoc& doc, int32_t a, int32_t b) {
  return IsInCell(doc, a) && IsInCell(doc, b) && TableStart(doc, a) == TableStart(doc, b);
}

bool StartsCell(const TDoc& doc, int32_t par) {
  return IsInCell(doc, par) && (par == TableStart(doc, par) || EndsCell(doc, par - 1) || IsRowEndPar(doc, par - 1));
}

bool StartsRow(const TDoc& doc, int32_t par) {
  return IsInCell(doc, par) && (par == TableStart(doc, par) || IsRowEndPar(doc, par - 1));
}
