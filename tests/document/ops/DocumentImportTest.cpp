/*
 * Checks how the content of one document gets into another in two steps: ImportDocumentContent
 * brings over what the text refers to and fills a buffer, then InsertFragmentAtCaret puts that
 * buffer in at the caret. Both steps take the same count of paragraph ends, and the import needs
 * an open operation in the destination's history. The results are compared as text dumps, in which
 * a token shows as its number and value, and through the styles, shapes, sections and fields the
 * destination holds afterwards. Two tests also undo the whole import.
 */
#include "document/ops/DocumentImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Typing.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Imports the source into the shown document at its caret and inserts the text there.
std::string ImportAndInsert(TDoc& doc, TDoc& source, int32_t parEnds) {
  // The insertion is performed by its operation kind below, so the text operations have to be
  // registered first.
  InstallTextOperationMethods();
  TMemory buffer;
  // The import runs inside this operation, which is popped before the insertion starts one of its
  // own. It is not committed, so tests that undo the import do these steps themselves.
  const auto op = doc.History().BeginOperation(0);
  ImportDocumentContent(doc, source, parEnds, buffer);
  doc.History().PopOperation();
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::InsertFragmentAtCaret, TInsertFragmentArgs{&buffer, parEnds, 0}));
  return DumpDocument(doc);
}

// The source starts with two paragraphs, "ab" and "cd"; a test that needs other content fills it
// again. The member initializers run before the constructor's body, so the source exists by the
// time it is filled.
struct TImport {
  TImport() { FillParagraphs(*source, {{TContentBuilder().Text(u"ab").Mark()}, {TContentBuilder().Text(u"cd").Mark()}}); }
  TShownDocument shown;
  TDoc& doc() { return *shown.doc; }
  std::unique_ptr<TDoc> source = CreateWindowlessDocument();
};

// With a count of 0 no paragraph mark comes along: "ab" lands between "x" and "y", and "cd" is
// left out.
TEST(DocumentImport, WithoutParagraphEndOnlyTheFirstParagraphsTextComes) {
  TImport t;
  FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()}});
  SetTextPos(t.doc().caret, 0, 1);
  EXPECT_EQ(ImportAndInsert(t.doc(), *t.source, 0), "0|xaby<mark>\n");
}

// With a count of 1 the first paragraph brings its mark and splits "xy" at the caret; the "cd"
// after it joins the remaining "y".
TEST(DocumentImport, WholeParagraphsAndTheRestOfTheLast) {
  TImport t;
  FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()}});
  SetTextPos(t.doc().caret, 0, 1);
  EXPECT_EQ(ImportAndInsert(t.doc(), *t.source, 1), "0|xab<mark>\n0|cdy<mark>\n");
}

// A count of 2 takes both source paragraphs with their marks, that is the whole text. Only a
// destination without text of its own takes the page width 9999; one that holds "xy" keeps the
// width it had.
TEST(DocumentImport, AWholeDocumentIntoAnEmptyOneTakesItsCompleteLastSection) {
  for (const bool emptyDestination : {true, false}) {
    TImport t;
    TSection& sourceSection = *t.source->Sections().back();
    sourceSection.pageSettings.pageWidth = 9999;
    sourceSection.completeFormat = true;
    if (emptyDestination) FillParagraphs(t.doc(), {{TContentBuilder().Mark()}});
    else FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()}});
    t.doc().UpdateSectionRanges();
    const int32_t before = t.doc().Sections().back()->pageSettings.pageWidth;
    ImportAndInsert(t.doc(), *t.source, 2);
    EXPECT_EQ(t.doc().Sections().back()->pageSettings.pageWidth, emptyDestination ? 9999 : before);
  }
}

TEST(DocumentImport, ShapesMoveToTheDestination) {
  TImport t;
  auto* picture = new TShape(t.source.get());
  t.source->AddShape(picture);
  // The text refers to the shape by its handle, and the dump below expects the same number in the
  // destination: the shape itself moves and is not copied.
  FillParagraphs(*t.source, {{TContentBuilder().Token(ttShape, static_cast<int32_t>(picture->Handle())).Mark()}});
  FillParagraphs(t.doc(), {{TContentBuilder().Mark()}});
  const std::string dump = ImportAndInsert(t.doc(), *t.source, 1);
  EXPECT_EQ(dump, "0|<27:" + std::to_string(static_cast<int32_t>(picture->Handle())) + "><mark>\n0|<mark>\n");
  EXPECT_TRUE(t.source->Shapes().empty());
  EXPECT_EQ(t.doc().Shapes(), std::vector<TShape*>{picture});
  EXPECT_EQ(picture->Doc(), &t.doc());
  // Destroying the source shows that the shape no longer belongs to it; a shape still owned there
  // would take its handle along.
  t.source.reset();
  EXPECT_TRUE(ShapeHandles().IsLive(picture->Handle()));
}

}  // namespace

TEST(DocumentImport, StylesTheDestinationLacksComeOverByName) {
  TImport t;
  auto quote = std::make_unique<TStyle>(t.source->Styles());
  quote->Name = quote->DisplayName = u"Pull Quote";
  SetParProp(quote->ParFormat, ppLeftIndent, 720);
  t.source->Styles().AddStyle(std::move(quote));
  const int sourceStyle = t.source->Styles().FindByName(u"Pull Quote");
  // A style number counts only within its own document's style sheet, so the import has to
  // translate this one to the number the style gets in the destination.
  SetParProp(t.source->Par(0).Format(), ppStyle, sourceStyle);
  FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()}});
  SetTextPos(t.doc().caret, 0, 1);
  ASSERT_LT(t.doc().Styles().FindByName(u"Pull Quote"), 0);
  const int stylesBefore = t.doc().Styles().Count();

  InstallTextOperationMethods();
  TUndoHistory& history = t.doc().History();
  // Import and insertion share one operation here, so that a single Undo takes back the text as
  // well as the added style. It is popped before it is committed.
  std::unique_ptr<TOperation> op = history.BeginOperation(0);
  TMemory buffer;
  ImportDocumentContent(t.doc(), *t.source, 2, buffer);
  InsertFragmentAtCaret(t.doc(), buffer, 2, 0);
  history.PopOperation();
  history.CommitOperation(std::move(op));
  const int imported = t.doc().Styles().FindByName(u"Pull Quote");
  ASSERT_GE(imported, 0);
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppStyle), imported);  // "x" + "ab", ended by its mark
  history.Undo();
  EXPECT_EQ(t.doc().Styles().Count(), stylesBefore);
}

TEST(DocumentImport, SectionBreaksComeAsSectionsOfTheDestinationInItsMainTextOnly) {
  for (const bool intoMainText : {true, false}) {
    SCOPED_TRACE(intoMainText ? "main text" : "header");
    TImport t;
    auto* broken = new TSection(*t.source);
    broken->SetDefaults();
    broken->pageSettings.pageWidth = 9999;
    auto* header = new TField(TFieldKind::HeaderFooter);
    broken->headers[hlHeader] = header;
    // The first source paragraph ends in a section break instead of a mark, and the break's value
    // is the handle of the section that owns the header.
    FillParagraphs(*t.source,
                   {{TContentBuilder().Text(u"ab").Token(ttSectionBreak, static_cast<int32_t>(broken->Handle()))},
                    {TContentBuilder().Text(u"cd").Mark()},
                    {TContentBuilder().Start(header->Handle()).Text(u"H").Mark().End(header->Handle()), TStory::HeadersFooters}},
                   {header});
    t.source->AddSectionFront(broken);
    auto* ownHeader = new TField(TFieldKind::HeaderFooter);
    FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()},
                             {TContentBuilder().Start(ownHeader->Handle()).Text(u"O").Mark().End(ownHeader->Handle()),
                              TStory::HeadersFooters}},
                   {ownHeader});
    // Field tokens take up no character position, so position 1 of the header paragraph is behind
    // its "O", just as position 1 of "xy" is behind the "x".
    t.doc().caret = intoMainText ? PosAt(0, 1) : PosAt(1, 1);
    const std::string before = DumpDocument(t.doc());

    InstallTextOperationMethods();
    TUndoHistory& history = t.doc().History();
    std::unique_ptr<TOperation> op = history.BeginOperation(0);
    TMemory buffer;
    ImportDocumentContent(t.doc(), *t.source, 1, buffer);
    InsertFragmentAtCaret(t.doc(), buffer, 1, 0);
    history.PopOperation();
    history.CommitOperation(std::move(op));

    // The imported header paragraph is expected ahead of the destination's own. The string stops
    // after "O" because the end of that paragraph is added below.
    const std::string headers = "3|<28:" + std::to_string(static_cast<int32_t>(header->Handle())) + ">H<mark><29:" +
                                std::to_string(static_cast<int32_t>(header->Handle())) + ">\n3|<28:" +
                                std::to_string(static_cast<int32_t>(ownHeader->Handle())) + ">O";
    t.doc().UpdateSectionRanges();
    // In the main text the break stays a break, now with the handle of a section the destination
    // owns, and that section keeps the very same header field.
    if (intoMainText) {
      ASSERT_EQ(t.doc().Sections().size(), 2u);
      const TSection& first = *t.doc().Sections().front();
      EXPECT_EQ(&first.Owner(), &t.doc());
      EXPECT_EQ(first.pageSettings.pageWidth, 9999);
      EXPECT_EQ(first.headers[hlHeader], header);
      EXPECT_EQ(DumpDocument(t.doc()), "0|xab<24:" + std::to_string(static_cast<int32_t>(first.Handle())) +
                                           ">\n0|cdy<mark>\n" + headers + "<mark><29:" +
                                           std::to_string(static_cast<int32_t>(ownHeader->Handle())) + ">\n");
    } else {
      // Inside a header no section can begin: the break arrives as a plain paragraph mark and the
      // section count stays at 1.
      EXPECT_EQ(t.doc().Sections().size(), 1u);
      EXPECT_NE(DumpDocument(t.doc()).find("3|<28:" + std::to_string(static_cast<int32_t>(ownHeader->Handle())) +
                                           ">Oab<mark>"),
                std::string::npos);
    }
    history.Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
    t.doc().UpdateSectionRanges();
    EXPECT_EQ(t.doc().Sections().size(), 1u);
  }
}

// What follows "ab" in the source belongs to the header story, so nothing is joined to the "y"
// after the split. The destination gains its first header paragraph.
TEST(DocumentImport, HeadersComeIntoADocumentThatHasNoneYet) {
  TImport t;
  auto* header = new TField(TFieldKind::HeaderFooter);
  FillParagraphs(*t.source, {{TContentBuilder().Text(u"ab").Mark()},
                             {TContentBuilder().Start(header->Handle()).Text(u"H").Mark().End(header->Handle()),
                              TStory::HeadersFooters}},
                 {header});
  FillParagraphs(t.doc(), {{TContentBuilder().Text(u"xy").Mark()}});
  SetTextPos(t.doc().caret, 0, 1);
  const std::string marks = std::to_string(static_cast<int32_t>(header->Handle()));
  EXPECT_EQ(ImportAndInsert(t.doc(), *t.source, 1), "0|xab<mark>\n0|y<mark>\n3|<28:" + marks + ">H<mark><29:" + marks + ">\n");
  EXPECT_EQ(t.doc().StoryParCount(TStory::HeadersFooters), 1);
}
