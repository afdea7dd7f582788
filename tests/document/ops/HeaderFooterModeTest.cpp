/*
 * Checks entering and leaving header and footer editing, and the page numbers and styles that come
 * with it. Entering creates the missing containers as one undoable step and moves the caret into
 * one of them, and leaving puts the caret back in the body. The tests share a fixture with a
 * single body paragraph, so header and footer paragraphs start at index 1. Containers are reached
 * through the first section's links, which stay null until something creates them.
 */
#include "document/ops/HeaderFooterMode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/NavigationOptions.h"
#include "document/model/PageFieldUpdate.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

constexpr int kHeaderStyleId = 31;
constexpr int kFooterStyleId = 32;

// Gives each test a shown document whose only paragraph is "body".
class HeaderFooterModeTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallTextOperationMethods();
    FillParagraphs(doc, {{TContentBuilder().Text(u"body").Mark()}});
    // A place other than the start, so the tests can tell a restored caret from one that was
    // merely reset.
    doc.caret = PosAt(0, 2);
  }
  // Brings the section ranges up to date first, since the tests call this after operations that
  // add or remove paragraphs.
  TSection& First() {
    doc.UpdateSectionRanges();
    return *doc.Sections().front();
  }
  // Reads the first paragraph of the container. The link must already be filled, because it is
  // dereferenced without a check.
  int32_t Alignment(int link) {
    TField* container = First().headers[static_cast<size_t>(link)];
    return GetParProp(doc.Par(FieldRange(doc, *container).start.paragraph).Format(), ppAlignment);
  }
  // Looks only at the container's start, so it finds a PAGE field that opens the container but not
  // one that follows other text.
  bool HasPageField(int link) {
    TField* container = First().headers[static_cast<size_t>(link)];
    return FieldOfTypeAt(doc, FieldRange(doc, *container).start, kFieldTypePage) != nullptr;
  }

  TShownDocument shown;
  // Refers into shown and must be declared after it, because members are initialised in the order
  // of their declaration.
  TDoc& doc = *shown.doc;
};

}  // namespace

// The first entry creates six containers with one paragraph each. Later entries find them and add
// no step, so a single undo at the end removes all six.
TEST_F(HeaderFooterModeTest, EnteringMakesMissingContainersOnceAndLeavingRestoresTheCaret) {
  // Print preview is switched on first to show that entering leaves it and goes to print layout.
  doc.View().SetPrintPreview(true);
  ToggleHeaderFooterEditing(doc, nullptr, 0);
  EXPECT_FALSE(doc.View().PrintPreview());
  EXPECT_EQ(doc.View().ViewMode(), TViewMode::PrintLayout);
  EXPECT_EQ(doc.History().Count(), 1);
  EXPECT_EQ(doc.History().CurrentOperation(), nullptr);  // the committed step is no longer recording
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), 6);
  for (TField* link : First().headers) ASSERT_NE(link, nullptr);
  EXPECT_EQ(EditedContainer(doc), First().headers[hlHeader]);
  EXPECT_EQ(doc.StoryOfPar(doc.caret.paragraph), TStory::HeadersFooters);
  // The story that is not being edited is dimmed: the body while in the header, and the header
  // paragraph at index 1 after leaving.
  EXPECT_TRUE(IsParDimmed(doc, 0));
  EXPECT_FALSE(IsParDimmed(doc, doc.caret.paragraph));

  ToggleHeaderFooterEditing(doc, nullptr, 0);
  EXPECT_FALSE(IsEditingHeaderFooter(doc));
  EXPECT_TRUE(SamePos(doc.caret, PosAt(0, 2)));
  EXPECT_FALSE(IsParDimmed(doc, 0));
  EXPECT_TRUE(IsParDimmed(doc, 1));

  // All six there: entering records nothing, and leaves nothing recording.
  ToggleHeaderFooterEditing(doc, nullptr, 0);
  EXPECT_EQ(doc.History().Count(), 1);
  EXPECT_EQ(doc.History().CurrentOperation(), nullptr);
  ToggleHeaderFooterEditing(doc, nullptr, 0);

  doc.History().Undo();
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), 0);
  EXPECT_EQ(First().headers[hlHeader], nullptr);
}

TEST_F(HeaderFooterModeTest, PageNumbersRefuseAFooterWithOtherText) {
  // Entering and leaving once creates the containers, so there is a footer to type into.
  ToggleHeaderFooterEditing(doc, nullptr, 0);
  ToggleHeaderFooterEditing(doc, nullptr, 0);
  doc.caret = FieldRange(doc, *First().headers[hlFooter]).start;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"Draft", .flags = 0}));
  const int32_t count = doc.History().Count();
  platform::TScriptedPrompts prompts;
  // The answer has to be queued before the operation asks.
  prompts.PushChoice("OK");
  // The footer holds "Draft", so the call fails with a message and adds no step. The same request
  // for the header succeeds afterwards, so text in the footer does not block the headers.
  EXPECT_FALSE(InsertPageNumbers(doc, {TPageNumberPosition::Footer, TPageNumberAlignment::Right, true}));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("nonempty headers or footers"), std::string::npos);
  EXPECT_EQ(doc.History().Count(), count);
  // Headers hold nothing: they take page numbers.
  EXPECT_TRUE(InsertPageNumbers(doc, {TPageNumberPosition::Header, TPageNumberAlignment::Center, false}));
  EXPECT_TRUE(HasPageField(hlHeader));
  EXPECT_FALSE(HasPageField(hlFirstHeader));
  EXPECT_EQ(Alignment(hlHeader), 1);
  // The last argument was false, which keeps the number off the first page: the section gets a
  // different first page, and its header has no PAGE field.
  EXPECT_EQ(First().pageSettings.differentFirstPage, 1);
}

// No containers exist yet, so inserting the numbers also creates them and enters editing. Outside
// means right, 2, in the ordinary footer and left, 0, in the even one, which needs facing pages
// switched on.
TEST_F(HeaderFooterModeTest, OutsideNumbersGoRightOnOddAndLeftOnEvenPagesInOneUndoStep) {
  ASSERT_TRUE(InsertPageNumbers(doc, {TPageNumberPosition::Footer, TPageNumberAlignment::Outside, true}));
  EXPECT_TRUE(IsEditingHeaderFooter(doc));
  EXPECT_EQ(EditedContainer(doc), First().headers[hlFooter]);
  EXPECT_TRUE(HasPageField(hlFooter));
  EXPECT_TRUE(HasPageField(hlEvenFooter));
  EXPECT_EQ(Alignment(hlFooter), 2);
  EXPECT_EQ(Alignment(hlEvenFooter), 0);
  EXPECT_EQ(First().pageSettings.facingPages, 1);
  // Each PAGE field nests inside its container: their marks never cross (the container's
  // character properties may stand between them).
  const std::string dump = DumpDocument(doc);
  // Tokens 28 and 29 open and close a field with the same number. The back references require the
  // inner field to close before the mark and the container after it, and only tokens 0 to 22 may
  // stand in between. The two matches are the ordinary and the even footer.
  const std::regex nested(R"(<28:(\d+)><28:(\d+)>(?:<(?:1?\d|2[0-2]):-?\d+>)*\?<29:\2><mark><29:\1>)");
  EXPECT_EQ(std::distance(std::sregex_iterator(dump.begin(), dump.end(), nested), std::sregex_iterator()), 2) << dump;

  ToggleHeaderFooterEditing(doc, nullptr, 0);
  // One undo takes back the containers, the numbers and the facing pages setting together.
  doc.History().Undo();
  EXPECT_EQ(First().pageSettings.facingPages, 0);
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), 0);
}

// A style missing from the document is taken from the format template, or from the default set if
// the template lacks it too. Both sources are covered here, Footer by the first and Header by the
// second.
TEST_F(HeaderFooterModeTest, MissingHeaderAndFooterStylesComeWithTheContainers) {
  struct TTemplateShell : TNullDocShellHooks {
    std::shared_ptr<TDoc> FormatTemplate(TDoc&) override { return formatTemplate; }
    std::shared_ptr<TDoc> formatTemplate = std::make_shared<TDoc>();
  } shell;
  // The template has a Footer of its own and no Header.
  TStyleList& templateStyles = shell.formatTemplate->Styles();
  // The size 17 marks the template's Footer, so the check further down can tell where the style
  // came from.
  templateStyles[templateStyles.IndexOfBuiltIn(kFooterStyleId)].CharProps[cpSize] = 17;
  templateStyles.DeleteStyle(templateStyles.IndexOfBuiltIn(kHeaderStyleId));
  // The shell is a local object, so the earlier hooks are kept and put back at the end.
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  TStyleList& styles = doc.Styles();
  for (int id : {kHeaderStyleId, kFooterStyleId}) styles.DeleteStyle(styles.IndexOfBuiltIn(id));
  // Counted after the two styles are deleted, because undo has to remove the added styles as well
  // as the containers.
  const int32_t styleCount = styles.Count();

  ToggleHeaderFooterEditing(doc, nullptr, 0);
  const int header = styles.IndexOfBuiltIn(kHeaderStyleId);
  const int footer = styles.IndexOfBuiltIn(kFooterStyleId);
  ASSERT_GE(header, 0);
  ASSERT_GE(footer, 0);
  EXPECT_EQ(GetParProp(doc.Par(FieldRange(doc, *First().headers[hlHeader]).start.paragraph).Format(), ppStyle), header);
  TCharProps look;
  ResolveStyleFormats(styles[footer], &look, nullptr);
  EXPECT_EQ(look[cpSize], 17);  // from the template
  // From the default set: a centre stop in the middle of the text and a right stop at its end.
  const int32_t width = First().pageSettings.textWidth;
  const TTabTable& tabs = TabManager().Table(GetParProp(styles[header].ParFormat, ppTabTable));
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, width / 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).alignment, TTabAlign::Center);
  EXPECT_EQ(UnpackTabStop(tabs[1]).position, width);
  EXPECT_EQ(UnpackTabStop(tabs[1]).alignment, TTabAlign::Right);
  EXPECT_EQ(doc.History().Count(), 1);  // one step with the containers

  ToggleHeaderFooterEditing(doc, nullptr, 0);
  doc.History().Undo();
  EXPECT_EQ(styles.Count(), styleCount);
  SetDocShellHooks(previous);
}

// Page fields change their length when pages are laid out again, and that is not recorded in the
// history. Undo and redo must still find the right places and show the earlier digits.
TEST_F(HeaderFooterModeTest, UndoInAHeaderPutsBackThePageFieldsItSawAfterRepagination) {
  ToggleHeaderFooterEditing(doc, nullptr, 0);
  ASSERT_TRUE(IsEditingHeaderFooter(doc));
  const int32_t headerPar = FieldRange(doc, *EditedContainer(doc)).start.paragraph;
  const auto headerText = [&] { return DescribeContent(doc.Par(headerPar).Content()); };
  // Each step goes to the end of the header's text.
  const auto perform = [&](TOperationKind kind, const TOperationArgs& args) {
    // Stops one short of the count to stay before the paragraph mark. It is worked out anew for
    // each step, since the step before made the text longer.
    SetTextPos(doc.caret, headerPar, doc.Par(headerPar).CharCount() - 1);
    return PerformOperation(doc, kind, args);
  };
  ASSERT_TRUE(perform(TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = kFieldTypePage, .arguments = {}}));
  ASSERT_TRUE(perform(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u" of ", .flags = 0}));
  ASSERT_TRUE(perform(TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = 26, .arguments = {}}));
  const std::string before = DumpDocument(doc);
  ASSERT_TRUE(perform(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"!", .flags = 0}));
  const std::string after = DumpDocument(doc);
  EXPECT_TRUE(std::regex_search(headerText(), std::regex(">\\d<29:\\d+> of <28:\\d+>\\d<29:\\d+>!<mark>"))) << headerText();

  // Re-pagination outside the history: the header is now laid out on page 12 of 345.
  const auto repaginate = [&] {
    // Sets the page count by hand and raises the flag around the update so that 345 is kept. The
    // page index counts from 0, so 11 shows as 12.
    doc.headerFooterValues.pageCount = 345;
    doc.Flags().Set(TDocFlag::HeaderFooterValuesKept);
    UpdateFieldsForPage(doc, 11, FieldRange(doc, *EditedContainer(doc)));
    doc.Flags().Clear(TDocFlag::HeaderFooterValuesKept);
  };
  repaginate();
  ASSERT_TRUE(std::regex_search(headerText(), std::regex(">12<29:\\d+> of <28:\\d+>345<29:\\d+>!<mark>"))) << headerText();

  // Undo takes back the "!" typed after the short page numbers, and shows what was there.
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  repaginate();
  doc.History().Redo();
  EXPECT_EQ(DumpDocument(doc), after);
}
