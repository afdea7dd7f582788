// Range objects around table edits that delete whole paragraphs (rows, cells, row ends): the
// marks at the start of the paragraph after the deleted ones stay there, through undo and redo.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableConversion.h"
#include "document/ops/TableOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

struct TMarkedTable {
  // x$ a| b| # c| d| # e| f| # z$ with field D around "d", bookmark E around "e" and bookmark Z
  // around "z".
  TMarkedTable() {
    InstallTableOperationMethods();
    TTableBuilder(doc()).Text(u"x").Grid("a|b;c|d;e|f").Text(u"z");
    Enclose('D', CreateField(kFieldTypePage), 5, 5, 1);
    Enclose('E', CreateBookmark(u"E"), 7, 7, 1);
    Enclose('Z', CreateBookmark(u"Z"), 10, 10, 1);
  }
  TDoc& doc() { return *shown.doc; }

  // Puts the object's start in front of everything at (startPar, 0) and its end at endChar of
  // endPar, in front of the marks already there.
  void Enclose(char name, std::unique_ptr<TField> field, int32_t startPar, int32_t endPar, int32_t endChar) {
    TField* object = field.release();
    doc().AddRangeObject(object);
    names[object->Handle()] = name;
    TMemory token;
    AppendContentToken(token, ttFieldEnd, static_cast<int32_t>(object->Handle()));
    TPar& last = doc().Par(endPar);
    last.EditContent().Insert(token.Data(), endChar > 0 ? last.CharEndOffset(endChar - 1) : 0, token.Length());
    last.ContentChanged(0);
    token.Clear();
    AppendContentToken(token, ttFieldStart, static_cast<int32_t>(object->Handle()));
    TPar& first = doc().Par(startPar);
    first.EditContent().Insert(token.Data(), 0, token.Length());
    first.ContentChanged(0);
    doc().Flags().Set(TDocFlag::RangeObjectsStale);
  }

  // The text with each object's start as "<N" and its end as "N>"; every mark must name a
  // range object of the document and every object must have both marks.
  std::string MarkedTexts() {
    std::string out;
    std::map<THandle, int> starts;
    std::map<THandle, int> ends;
    for (int32_t i = 0; i < doc().ParCount(); ++i) {
      if (i > 0) out += ' ';
      const TMemory& content = doc().Par(i).Content();
      TContentWalker walker(content.Data(), content.Length());
      TContentItem item;
      while (walker.Next(item)) {
        if (!item.isToken) {
          for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
            out += static_cast<char>(ReadTextUnit(content.Data(), offset));
          continue;
        }
        const auto handle = static_cast<THandle>(item.token.value);
        switch (item.token.tag) {
          case ttFieldStart:
            ++starts[handle];
            out += std::string("<") + names[handle];
            break;
          case ttFieldEnd:
            ++ends[handle];
            out += std::string(1, names[handle]) + ">";
            break;
          case ttCellEnd: out += "|"; break;
          case ttRowEnd: out += "#"; break;
          case ttSpecialChar: out += item.token.value == scParagraphMark ? "$" : "?"; break;
          default: break;
        }
      }
    }
    for (const TField* field : doc().RangeObjects()) {
      EXPECT_EQ(starts[field->Handle()], 1) << names[field->Handle()];
      EXPECT_EQ(ends[field->Handle()], 1) << names[field->Handle()];
    }
    for (const auto* marks : {&starts, &ends}) {
      for (const auto& [handle, count] : *marks) {
        const bool inDocument = std::any_of(doc().RangeObjects().begin(), doc().RangeObjects().end(),
                                            [&](const TField* f) { return f->Handle() == handle; });
        EXPECT_TRUE(inDocument || count == 0) << names[handle];
      }
    }
    return out;
  }

  std::map<THandle, char> names;
  TShownDocument shown;
};

}  // namespace

TEST(TableRangeMarks, MarksStartingTheParagraphAfterDeletedOnesStay) {
  const std::string original = "x$ a| b| # c| <DdD>| # <EeE>| f| # <ZzZ>$";
  const struct {
    const char* what;
    TOperationKind kind;
    TOperationArgs args;
    int32_t caretPar;
    std::string after;
  } cases[] = {
      {"rows", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 2}, 4, "x$ a| b| # <EeE>| f| # <ZzZ>$"},
      {"cell shifting up", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}, 4,
       "x$ a| b| # <EeE>| <DdD>| # | f| # <ZzZ>$"},
      {"cell shifting left", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 1}, 4,
       "x$ a| b| # <DdD>| # <EeE>| f| # <ZzZ>$"},
      {"table to text", TOperationKind::TableToText, {}, 1, "x$ a,b$ c,<DdD>$ <EeE>,f$ <ZzZ>$"},
  };
  TableToTextSettings().separator = u',';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMarkedTable t;
    ASSERT_EQ(t.MarkedTexts(), original);
    SetTextPos(t.doc().caret, c.caretPar, 0);
    const std::string before = DumpDocument(t.doc());
    PerformCheckingUndoRedo(t.doc(), c.kind, c.args, 2);
    EXPECT_EQ(t.MarkedTexts(), c.after);
    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
    EXPECT_EQ(t.MarkedTexts(), original);
  }
  TableToTextSettings().separator = 9;
}

TEST(TableRangeMarks, ObjectsReachingOutOfDeletedParagraphsKeepBothMarks) {
  TMarkedTable t;
  // W over the whole second row, its end starting the third; V from cell "c" into "e".
  t.Enclose('W', CreateBookmark(u"W"), 4, 7, 0);
  t.Enclose('V', CreateBookmark(u"V"), 4, 7, 1);
  const std::string original = "x$ a| b| # <V<Wc| <DdD>| # W><EeV>E>| f| # <ZzZ>$";
  ASSERT_EQ(t.MarkedTexts(), original);
  SetTextPos(t.doc().caret, 4, 0);
  const std::string before = DumpDocument(t.doc());
  PerformCheckingUndoRedo(t.doc(), TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 2}, 2);
  EXPECT_EQ(t.MarkedTexts(), "x$ a| b| # <V<EeV>E>| f| # <ZzZ>$");
  t.doc().History().Undo();
  EXPECT_EQ(DumpDocument(t.doc()), before);
  EXPECT_EQ(t.MarkedTexts(), original);
}
