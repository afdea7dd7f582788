#include "document/ops/OperationDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/StandInMethods.h"
#include "tests/support/TypingMethods.h"

namespace {

// Inserts "k" at the caret: a method that records one change.
bool InsertK(TDoc& doc, const TOperationArgs&) {
  TMemory text;
  text.AppendText(u"k");
  auto sub = TInsDelOperation::Insertion(doc, TStory::Main, doc.caret.paragraph, doc.caret.character, text, TTextObjects::None);
  sub->Redo();
  doc.CurrentPostActions().caret = sub->PositionAfter();
  doc.History().AddSubOperation(std::move(sub));
  return true;
}

// Adds an empty paragraph, so that the caret has a place where text can go.
struct TDispatchDocument : TShownDocument {
  TDispatchDocument() { AddParagraphMark(*doc); }
};

}  // namespace

TEST(OperationDispatcher, EveryKindHasANameAndARecord) {
  for (int k = 0; k < kOperationKindCount; ++k) {
    const auto kind = static_cast<TOperationKind>(k);
    // Holds for each kind even without arguments, so a name can be looked up for an operation that
    // was given none.
    EXPECT_LT(OperationNameIndex(kind, {}), kUndoNameCount) << k;
  }
  struct TCase {
    TOperationKind kind;
    TOperationArgs args;
    const char* name;
  };
  // For some kinds the arguments decide the name: resetting to the style is "font format" with 1
  // and "format paragraph" with 0. A kind that does not exist gets the general name "operation".
  const std::vector<TCase> cases = {
      {TOperationKind::ChangePageSettings, {}, "change page settings"},
      {TOperationKind::InsertTextAtCaret, {}, "text input"},
      {TOperationKind::ResetToStyleFormat, TResetToStyleArgs{{}, 1}, "font format"},
      {TOperationKind::ResetToStyleFormat, TResetToStyleArgs{{}, 0}, "format paragraph"},
      {TOperationKind::StepParagraphs, TStepParagraphsArgs{{}, 6, 1}, "Lists"},
      {TOperationKind::FormatDocumentStyles, TFormatDocumentStylesArgs{nullptr, 2}, "format document styles"},
      {TOperationKind::ConvertText, TConvertTextArgs{{}, 3, 0}, "invert case"},
      {TOperationKind::FormatDropCaps, {}, "drop caps"},
      {TOperationKind::SetDefaultLanguage, {}, "change default language"},
      {static_cast<TOperationKind>(99), {}, "operation"},
  };
  for (const TCase& c : cases) EXPECT_EQ(UndoName(OperationNameIndex(c.kind, c.args)), c.name);
  // Index 0 is the empty alternative, for kinds that take no arguments.
  EXPECT_EQ(OperationArgsIndex(TOperationKind::ApplyFormatBrush), 0u);
  EXPECT_NE(OperationArgsIndex(TOperationKind::FormatCharacters), 0u);
  EXPECT_EQ(UndoMenuCaption(unPaste), "&Undo paste");
  // A single & marks the access key in a menu, so the one that belongs to the name is doubled to
  // show up as a character.
  EXPECT_EQ(RedoMenuCaption(unDragDrop), "&Redo Drag && Drop");
}

TEST(OperationDispatcher, MissingArgumentsReadAsZeroRecords) {
  TDispatchDocument shown;
  TStandInMethods methods;
  TFormatCharactersArgs received;
  // Not zero at the start, so the 0 expected below proves that the method received a fresh record.
  received.options = 99;
  methods.Install(TOperationKind::FormatCharacters, {.method = [&](TDoc& doc, const TOperationArgs& args) {
                    received = std::get<TFormatCharactersArgs>(args);
                    return InsertK(doc, args);
                  }});
  EXPECT_TRUE(PerformOperation(*shown.doc, TOperationKind::FormatCharacters));
  EXPECT_EQ(received.fragments, nullptr);
  EXPECT_EQ(received.props, nullptr);
  EXPECT_EQ(received.options, 0);
  const TCharProps props{};
  PerformOperation(*shown.doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{}, &props, 4});
  EXPECT_EQ(received.props, &props);
  EXPECT_EQ(received.options, 4);
  // Arguments of another kind are refused with an exception before a change is under way, so no
  // document stays marked as being changed.
  EXPECT_THROW(PerformOperation(*shown.doc, TOperationKind::FormatCharacters, TApplyStyleArgs{}), std::invalid_argument);
  EXPECT_EQ(DocumentBeingChanged(), nullptr);
}

// A number without an operation behind it must leave the document as it was: no history entry, no
// modified flag, no sign of a commit.
TEST(OperationDispatcher, UnknownKindsRecordNothing) {
  TDispatchDocument shown;
  for (TOperationKind kind : {static_cast<TOperationKind>(87), static_cast<TOperationKind>(255)}) {
    EXPECT_FALSE(PerformOperation(*shown.doc, kind));
    EXPECT_EQ(shown.doc->History().Count(), 0);
    EXPECT_FALSE(shown.doc->IsModified());
    EXPECT_FALSE(shown.doc->Flags().Test(TDocFlag::LastOperationCommitted));
  }
}

TEST(OperationDispatcher, AKindWithoutItsMethodIsNeverASuccess) {
  TDispatchDocument shown;
  TStandInMethods methods;
  methods.Install(TOperationKind::ApplyList, {});
#ifdef NDEBUG
  EXPECT_FALSE(PerformOperation(*shown.doc, TOperationKind::ApplyList));
#else
  // The death test runs the call in a child process, so the document here stays untouched and the
  // checks below hold in both kinds of build.
  EXPECT_DEATH(PerformOperation(*shown.doc, TOperationKind::ApplyList), "never installed");
#endif
  EXPECT_EQ(shown.doc->History().Count(), 0);
  EXPECT_FALSE(shown.doc->IsModified());
  EXPECT_EQ(DocumentBeingChanged(), nullptr);
}

// The override waits for a commit, not for a call: the operation that returns false leaves it in
// place, the next one that commits uses it up, and the one after that has its usual name again.
TEST(OperationDispatcher, TheNameOverrideGoesToTheNextCommitOnly) {
  TDispatchDocument shown;
  TStandInMethods methods;
  methods.Install(TOperationKind::FormatCharacters, {.method = InsertK});
  methods.Install(TOperationKind::ApplyList, {.method = [](TDoc&, const TOperationArgs&) { return false; }});
  TDoc& doc = *shown.doc;
  doc.nameOverride = unFontColor;
  PerformOperation(doc, TOperationKind::ApplyList);  // commits nothing: the override stays
  EXPECT_EQ(doc.nameOverride, unFontColor);
  PerformOperation(doc, TOperationKind::FormatCharacters);
  EXPECT_EQ(UndoName(doc.History().At(0).nameIndex), "font color");
  // 255 means that no override is set.
  EXPECT_EQ(doc.nameOverride, 255);
  PerformOperation(doc, TOperationKind::FormatCharacters);
  EXPECT_EQ(UndoName(doc.History().At(1).nameIndex), "font format");
}

// FormatParagraphs is the counterexample that does scroll, which shows that the log would catch a
// scroll by the other three.
TEST(OperationDispatcher, SomeKindsKeepTheView) {
  TDispatchDocument shown;
  TStandInMethods methods;
  for (TOperationKind kind : {TOperationKind::ChangePageSettings, TOperationKind::ShrinkPageCount, TOperationKind::UpdateStyle,
                              TOperationKind::FormatParagraphs})
    methods.Install(kind, {.method = InsertK});
  struct TCase {
    TOperationKind kind;
    bool scrolls;
  };
  for (const TCase& c : {TCase{TOperationKind::ChangePageSettings, false}, TCase{TOperationKind::ShrinkPageCount, false},
                         TCase{TOperationKind::UpdateStyle, false}, TCase{TOperationKind::FormatParagraphs, true}}) {
    // Leaves only the calls of this one case in the log.
    shown.log.Clear();
    ASSERT_TRUE(PerformOperation(*shown.doc, c.kind));
    EXPECT_EQ(shown.log.Has("layout.ScrollToCaret 0"), c.scrolls) << static_cast<int>(c.kind);
  }
}

// The method runs and its change stays in the text, but nothing can be undone and the document
// does not count as modified.
TEST(OperationDispatcher, WindowlessDocumentsKeepTheChangeWithoutHistory) {
  auto doc = CreateWindowlessDocument();
  AddParagraphMark(*doc);
  TStandInMethods methods;
  methods.Install(TOperationKind::FormatCharacters, {.method = InsertK});
  EXPECT_TRUE(PerformOperation(*doc, TOperationKind::FormatCharacters));  // it changed the text
  EXPECT_EQ(PlainText(*doc), "k");
  EXPECT_EQ(doc->History().Count(), 0);
  EXPECT_FALSE(doc->IsModified());
}

// A chained operation is undone together with the one before it. Four operations are recorded, two
// of them chained, so two undos empty the text: "kkkk", "kk", "". Splitting cells gets its
// follow-up from the dispatcher itself, the symbol gets one from its afterCommit.
TEST(OperationDispatcher, FollowUpsChainToTheirOperation) {
  TDispatchDocument shown;
  TStandInMethods methods;
  methods.Install(TOperationKind::SplitCells, {.method = InsertK});
  methods.Install(TOperationKind::DistributeRowsEvenly, {.method = InsertK});
  // The order counts: the name must be set before the inner operation commits, and chaining
  // applies to the last operation in the history, so it comes after.
  methods.Install(TOperationKind::InsertSymbol,
                  {.method = InsertK, .afterCommit = [](TDoc& doc, const TOperationArgs&, bool) {
                     doc.nameOverride = unInsertSymbol;
                     PerformOperation(doc, TOperationKind::DistributeRowsEvenly);
                     ChainLastOperation(doc);
                   }});
  TDoc& doc = *shown.doc;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::SplitCells));
  ASSERT_EQ(doc.History().Count(), 2);
  EXPECT_EQ(doc.History().At(1).nameIndex, unFormatTable);
  EXPECT_TRUE(doc.History().At(1).flags & ofChained);
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::InsertSymbol));
  ASSERT_EQ(doc.History().Count(), 4);
  EXPECT_EQ(doc.History().At(3).nameIndex, unInsertSymbol);
  EXPECT_EQ(PlainText(doc), "kkkk");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "kk");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "");
}

// The scripted prompts take the message in place of a dialog and keep it for the check.
TEST(OperationDispatcher, AFailedShrinkTellsTheUser) {
  TDispatchDocument shown;
  TStandInMethods methods;
  methods.Install(TOperationKind::ShrinkPageCount, {.method = [](TDoc&, const TOperationArgs&) { return false; }});
  platform::TScriptedPrompts prompts;
  PerformOperation(*shown.doc, TOperationKind::ShrinkPageCount);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot shrink page count.");
}

// When a method throws, the unfinished operation is dropped, but the document stays marked as
// being changed, so a handler further up can still find out which one was affected.
TEST(OperationDispatcher, AnEscapingErrorLeavesTheDocumentMarkedAndCommitsNothing) {
  TDispatchDocument shown;
  TStandInMethods methods;
  methods.Install(TOperationKind::FormatParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) -> bool {
                    InsertK(doc, args);
                    throw std::runtime_error("method failed");
                  }});
  methods.Install(TOperationKind::FormatCharacters, {.method = InsertK});
  TDoc& doc = *shown.doc;
  // Taken before the failure, to check that the flags saved for the operation are unwound although
  // the method never returned.
  const int depth = doc.Flags().Depth();
  EXPECT_THROW(PerformOperation(doc, TOperationKind::FormatParagraphs), std::runtime_error);
  EXPECT_EQ(DocumentBeingChanged(), &doc);
  EXPECT_EQ(doc.History().Count(), 0);
  EXPECT_EQ(doc.History().CurrentOperation(), nullptr);
  EXPECT_EQ(doc.Flags().Depth(), depth);
  ForgetDocumentBeingChanged();  // what the shell's handler does after the emergency save
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::FormatCharacters));
  // Only the second operation is in the history; the "k" inserted before the exception has no
  // entry.
  EXPECT_EQ(doc.History().Count(), 1);
}
