// Deleting and pasting as the running program does them: a deletion that cuts through tables
// repairs the table it leaves, deleting everything leaves one paragraph in the default style
// without direct formats, and deleting from the first section across its break to the end gives
// what remains the first section's format and page.

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <string>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "tests/program/DocumentWindowFixture.h"

namespace {

using DeletionRulesTest = testsupport::TDocumentWindowFixture;

int32_t ParOfText(TDoc& doc, std::u16string_view text) {
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string own;
    doc.Par(i).BuildText(own);
    if (own.starts_with(text)) return i;
  }
  return -1;
}

// A plain table, a paragraph and a table whose one row repeats as a header: with the paragraph
// gone the two tables are one, and a header row below a plain row is no header.
constexpr char kTwoTables[] =
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
    "\\pard between\\par"
    "\\trowd\\trhdr\\cellx2000\\cellx4000\\pard\\intbl c\\cell d\\cell\\row"
    "\\pard end";

TEST_F(DeletionRulesTest, DeletingOrPastingOverTheTextBetweenTwoTablesRepairsTheJoinedTable) {
  enum class TWay { DeleteKey, Paste };
  for (const TWay way : {TWay::DeleteKey, TWay::Paste}) {
    TDoc& doc = Open(kTwoTables);
    const int32_t between = ParOfText(doc, u"between");
    ASSERT_GT(between, 0);
    const int32_t lowerTable = between + 1;
    ASSERT_TRUE(IsTablePar(doc, lowerTable));
    ASSERT_EQ(RowProps(doc, lowerTable)->format.headerRow, 1);
    MoveCaretTo(doc, between, 0, 0, 0);
    ExecuteCommand(kCmdSelectParagraph);
    if (way == TWay::DeleteKey) {
      Key(doc, Qt::Key_Delete);
    } else {
      QApplication::clipboard()->setText(QStringLiteral("x"));
      Key(doc, Qt::Key_V, Qt::ControlModifier);
    }
    ASSERT_EQ(ParOfText(doc, u"between"), -1) << "the paragraph between went";
    const int32_t joined = ParOfText(doc, way == TWay::DeleteKey ? u"c" : u"x");
    ASSERT_GT(joined, 0) << Text(doc);
    ASSERT_TRUE(IsTablePar(doc, joined));
    EXPECT_EQ(RowProps(doc, joined)->format.headerRow, 0) << (way == TWay::DeleteKey ? "delete" : "paste");
    // Undo brings both tables back as they were.
    Key(doc, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(ParOfText(doc, u"between"), between);
    EXPECT_EQ(RowProps(doc, lowerTable)->format.headerRow, 1);
  }
}

TEST_F(DeletionRulesTest, DeletingEverythingLeavesOneParagraphInTheDefaultStyleWithoutDirectFormats) {
  const std::string styles = "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1\\sbasedon0\\snext0\\b\\fs32 heading 1;}}";
  for (const char* body : {"\\pard\\s1\\qc\\b\\fs32 Title\\par\\pard\\s0 Body", "\\pard\\s0\\qc\\li720 Centred\\par\\pard Body"}) {
    TDoc& doc = Open(styles + body);
    ASSERT_EQ(GetParProp(doc.Par(0).Format(), ppAlignment), 1) << body;
    Key(doc, Qt::Key_A, Qt::ControlModifier);
    Key(doc, Qt::Key_Delete);
    ASSERT_EQ(Text(doc), "") << body;
    const TPar& left = doc.Par(0);
    EXPECT_EQ(GetParProp(left.Format(), ppStyle), 0) << body;
    const TStyle* style = GetParStyle(left);
    ASSERT_NE(style, nullptr);
    TParFormat own;
    ResolveStyleFormats(*style, nullptr, &own, TResolveFlags::ListIndents);
    EXPECT_EQ(GetParProp(left.Format(), ppAlignment), GetParProp(own, ppAlignment)) << body;
    EXPECT_EQ(GetParProp(left.Format(), ppLeftIndent), GetParProp(own, ppLeftIndent)) << body;
  }
}

TEST_F(DeletionRulesTest, DeletingFromTheFirstSectionToTheEndKeepsTheFirstSectionsFormatAndPage) {
  TDoc& doc = Open(
      "\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\cols2\\pard First part\\sect"
      "\\sectd\\pgwsxn12240\\pghsxn15840\\cols1\\pard Second part\\par\\pard Last words");
  ASSERT_EQ(doc.Sections().size(), 2u);
  MoveCaretTo(doc, 0, 5, 0, 0);
  Key(doc, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  Key(doc, Qt::Key_Delete);
  EXPECT_EQ(Text(doc), "First");
  ASSERT_EQ(doc.Sections().size(), 1u);
  const TSection& left = *doc.Sections().front();
  EXPECT_EQ(left.format.columnCount, 2);
  EXPECT_EQ(left.pageSettings.orientation, 1);
  EXPECT_EQ(left.pageSettings.pageWidth, 15840);
  EXPECT_EQ(left.pageSettings.pageHeight, 12240);
}

}  // namespace
