/*
 * Runs the joining, splitting, sorting and moving of paragraphs through the operation dispatcher
 * and compares the outcome as text, in which $ ends a paragraph, | a table cell and # a row. A
 * builder fills the document, the operation is performed with undo and redo checked, and the texts
 * are read afterwards. The bookmark tests use a second notation with <B and B> at the bookmark's
 * ends, because those marks have to stay in order while the paragraphs around them change places.
 * The remaining tests cover progress, refusal messages, note texts and the offer to select
 * duplicates.
 */
#include "document/ops/ParagraphOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/model/DocShell.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/TableStructure.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/RangeMarks.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Installs the paragraph methods on construction, so that a test can go to the dispatcher as soon
// as it has one of these.
struct TParDoc {
  TParDoc() { InstallParagraphOperationMethods(); }
  TDoc& doc() { return *shown.doc; }
  // The check ends with the operation in effect, so the returned texts show its result and not the
  // undone state.
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args) {
    PerformCheckingUndoRedo(doc(), kind, args, 2);
    return ParTexts(doc());
  }
  TShownDocument shown;
};

// Records the progress displays started while it lives. It installs itself as the shell hooks and
// puts the earlier ones back on destruction, so such objects have to be destroyed in the reverse
// order of their creation.
class TProgressLog : public TNullDocShellHooks {
 public:
  TProgressLog() { m_previous = SetDocShellHooks(this); }
  ~TProgressLog() override { SetDocShellHooks(m_previous); }
  void StartProgress(const std::string& message, int32_t range) override {
    started.push_back(message + " " + std::to_string(range));
  }
  std::vector<std::string> started;

 private:
  TDocShellHooks* m_previous;
};

}  // namespace

TEST(ParagraphOperations, JoiningKeepsBlankParagraphsAsSeparators) {
  TParDoc t;
  // The span 0..4 leaves out "z". The blank paragraph at index 2 splits the rest into two groups,
  // so "a" joins "b" and "c" joins "d", with a space put between the texts.
  TTableBuilder(t.doc()).Text(u"a").Text(u"b").Text(u"").Text(u"c").Text(u"d").Text(u"z");
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::JoinParagraphs, TParagraphSpanArgs{.firstPar = 0, .lastPar = 4}),
            "a b$ $ c d$ z$");
  // Progress shows for more than 50 paragraphs beyond the first.
  for (const int32_t last : {50, 51}) {
    TProgressLog progress;
    TParDoc many;
    TTableBuilder b(many.doc());
    // Fills paragraphs 0 to last + 1, one more than the span, so that two remain after the join.
    // With last = 50 there are 50 paragraphs beyond the first and no progress is started; 51 is
    // the first count that starts it.
    for (int32_t i = 0; i <= last + 1; ++i) b.Text(u"w");
    // The builder is still alive here, so it is finished explicitly before the operation runs on
    // the document.
    b.Finish();
    PerformOperation(many.doc(), TOperationKind::JoinParagraphs, TParagraphSpanArgs{.firstPar = 0, .lastPar = last});
    EXPECT_EQ(progress.started.size(), last == 51 ? 1u : 0u);
    EXPECT_EQ(many.doc().ParCount(), 2);
  }
}

TEST(ParagraphOperations, SplittingAtLaidOutLines) {
  TParDoc t;
  TTableBuilder(t.doc()).Text(u"one two six").Text(u"z");
  SetParProp(t.doc().Par(0).Format(), ppLeftIndent, 360);
  // Laid out in three lines.
  for (const int32_t first : {0, 4, 8}) {
    // The split follows the recorded line starts, so the lines are entered by hand. Starts at 0, 4
    // and 8 cut "one two six" into "one ", "two " and "six", with the spaces left at the ends of
    // the first two.
    TLine* line = t.shown.layout.NewLine();
    line->FirstChar = first;
    t.doc().Par(0).Lines().push_back(line);
  }
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitParagraphs, TParagraphSpanArgs{.firstPar = 0, .lastPar = 0}),
            "one $ two $ six$ z$");
  // The indent was set on the single original paragraph, so finding it on all three shows that the
  // new paragraphs take over its format.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(GetParProp(t.doc().Par(i).Format(), ppLeftIndent), 360);
  // One line: nothing.
  TParDoc single;
  TTableBuilder(single.doc()).Text(u"one").Text(u"z");
  EXPECT_FALSE(PerformOperation(single.doc(), TOperationKind::SplitParagraphs, TParagraphSpanArgs{}));
}

TEST(ParagraphOperations, SortingKeepsTablesApart) {
  TParDoc t;
  // In the grid text | separates cells, ; separates rows and / separates paragraphs inside a cell.
  // Although the span covers the whole document, nothing crosses a boundary: "b", "a" are sorted
  // before the table, "d", "c" after it, and "y", "x" within their own cell.
  TTableBuilder(t.doc()).Text(u"b").Text(u"a").Grid("y/x|q;n/m|k").Text(u"d").Text(u"c");
  const int32_t last = t.doc().ParCount() - 1;
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SortParagraphs, TSortParagraphsArgs{.firstPar = 0, .lastPar = last}),
            "a$ b$ x$ y| q| # m$ n| k| # c$ d$");
}

TEST(ParagraphOperations, MovingParagraphs) {
  {
    // The first paragraph of the main text does not move up.
    TParDoc t;
    TTableBuilder(t.doc()).Text(u"a").Text(u"b");
    SetTextPos(t.doc().caret, 0, 0);
    EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = -1}));
    // Sets the caret again so that the second move starts from a known place, whatever the refused
    // one did to it.
    SetTextPos(t.doc().caret, 0, 0);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = 1}), "b$ a$");
  }
  {
    // Down past a table: the whole row is skipped.
    TParDoc t;
    // The distance is one, yet "a" passes both cells and the row end, since it cannot stop inside
    // a row. It lands between the two rows, so the table is parted there.
    TTableBuilder(t.doc()).Text(u"a").Grid("x|y;u|v").Text(u"z");
    SetTextPos(t.doc().caret, 0, 0);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = 1}),
              "x| y| # a$ u| v| # z$");
  }
  // Notes, headers, tables and multiple selections: a message and no change.
  const struct {
    TStory story;
    bool twoRanges;
    bool inTable;
    std::string message;
  } refusals[] = {
      {TStory::Footnotes, false, false, kMsgNotOnNotes},
      {TStory::HeadersFooters, false, false, kMsgNotOnHeaders},
      {TStory::Main, true, true, kMsgNotOnTables},
      {TStory::Main, true, false, kMsgNotOnMultiSelection},
  };
  for (const auto& r : refusals) {
    // Records the messages shown during the case. No answer is queued, as these messages offer no
    // choice the test depends on.
    platform::TScriptedPrompts prompts;
    TParDoc t;
    {
      // The builder has a block of its own so that it is gone, and the document complete, before
      // the first dump is taken.
      TTableBuilder b(t.doc());
      if (r.inTable) b.Grid("a|b;c|d").Text(u"z");
      else b.Text(u"a").Text(u"b").Text(u"c").Text(u"n", TStory::Footnotes).Text(u"h", TStory::HeadersFooters);
    }
    const std::string before = DumpDocument(t.doc());
    const int32_t par = r.story == TStory::Main ? 0 : t.doc().StoryFirstPar(r.story);
    SetTextPos(t.doc().caret, par, 0);
    // The table case also has two ranges, yet it expects the table message, so the check for
    // tables wins over the one for multiple selections. Its second range is in paragraph 3, the
    // cell "c" after "a", "b" and the row end; the text case uses paragraph 2.
    if (r.twoRanges) {
      t.doc().Selection().SetCount(2);
      SetTextRange(t.doc().Selection().GetRange(0), 0, 0, 0, 1);
      SetTextRange(t.doc().Selection().GetRange(1), r.inTable ? 3 : 2, 0, r.inTable ? 3 : 2, 1);
    }
    EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = 1}));
    EXPECT_EQ(DumpDocument(t.doc()), before);
    // Must hold before the first entry is read below, and it also shows that a refusal gives one
    // message and not several.
    ASSERT_EQ(prompts.Asked().size(), 1u);
    std::string shown = r.message;
    std::replace(shown.begin(), shown.end(), '\r', '\n');  // the box breaks lines at CR
    EXPECT_EQ(prompts.Asked()[0].text, shown);
  }
}

namespace {

// Paragraphs of the texts with bookmark B from (startPar, startChar) to (endPar, endChar).
struct TBookmarkedParagraphs {
  // Declared ahead of the marks, which are constructed on this document and therefore need it to
  // exist first.
  TParDoc t;
  TRangeMarks marks{t.doc()};
  TBookmarkedParagraphs(const std::vector<const char16_t*>& texts, int32_t startPar, int32_t startChar,
                        int32_t endPar, int32_t endChar) {
    TTableBuilder builder(t.doc());
    for (const char16_t* text : texts) builder.Text(text);
    // The start character comes last in this call, behind the end position, so the arguments are
    // not in the order of the constructor's own parameters.
    marks.Enclose('B', CreateBookmark(u"B"), startPar, endPar, endChar, startChar);
  }
};

}  // namespace

TEST(ParagraphOperations, MovedParagraphsLeaveMarksOfObjectsReachingOutside) {
  // Two letters in "bx" leave room for a mark strictly inside the paragraph, which the one-letter
  // texts cannot offer.
  const std::vector<const char16_t*> kMidTexts = {u"a", u"bx", u"c", u"d"};
  // A bookmark lying wholly inside the moved paragraph travels with it, as in "b<BB>x$ a$". If it
  // reaches outside, its mark stays behind and goes to the neighbouring text: moving "bx" up turns
  // "<Ba$ bB>x$ c$" into "bx$ <Ba$ B>c$", with the end now at the start of "c". When no paragraph
  // follows, as after moving "d" up, the end closes the text of "c" instead.
  const struct {
    const char* what;
    int32_t startPar, endPar, endChar;  // bookmark B
    int32_t caretPar, distance;
    std::string original, after;
    int32_t startChar = 0;
    std::vector<const char16_t*> texts = {u"a", u"b", u"c", u"d"};
  } cases[] = {
      {"end starting the paragraph moved up", 0, 1, 0, 1, -1, "<Ba$ B>b$ c$ d$", "b$ <Ba$ B>c$ d$"},
      {"end closing the paragraph moved up", 0, 1, 1, 1, -1, "<Ba$ bB>$ c$ d$", "b$ <Ba$ B>c$ d$"},
      {"start of the paragraph moved down", 1, 2, 1, 1, 1, "a$ <Bb$ cB>$ d$", "a$ <BcB>$ b$ d$"},
      {"end starting the last paragraph moved up", 2, 3, 0, 3, -1, "a$ b$ <Bc$ B>d$", "a$ b$ d$ <BcB>$"},
      {"start of the paragraph moved down past one ending there", 1, 2, 0, 1, 1, "a$ <Bb$ B>c$ d$", "a$ <BB>c$ b$ d$"},
      {"object inside the moved paragraph", 1, 1, 1, 1, -1, "a$ <BbB>$ c$ d$", "<BbB>$ a$ c$ d$"},
      {"end inside the paragraph moved up", 0, 1, 1, 1, -1, "<Ba$ bB>x$ c$ d$", "bx$ <Ba$ B>c$ d$", 0, kMidTexts},
      {"start inside the paragraph moved down", 1, 2, 1, 1, 1, "a$ b<Bx$ cB>$ d$", "a$ <BcB>$ bx$ d$", 1, kMidTexts},
      {"object inside the middle of the moved paragraph", 1, 1, 1, 1, -1, "a$ b<BB>x$ c$ d$", "b<BB>x$ a$ c$ d$", 1,
       kMidTexts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBookmarkedParagraphs b(c.texts, c.startPar, c.startChar, c.endPar, c.endChar);
    TParDoc& t = b.t;
    TRangeMarks& marks = b.marks;
    // Confirms the starting marks, since a misplaced bookmark would make the comparison after the
    // move meaningless.
    ASSERT_EQ(marks.Texts(), c.original);
    SetTextPos(t.doc().caret, c.caretPar, 0);
    const std::string before = DumpDocument(t.doc());
    PerformCheckingUndoRedo(t.doc(), TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = c.distance}, 2);
    EXPECT_EQ(marks.Texts(), c.after);
    // The check above left the move in effect, so one more undo has to bring back both the dump
    // and the marks.
    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
    EXPECT_EQ(marks.Texts(), c.original);
  }
}

TEST(ParagraphOperations, SortedParagraphsKeepObjectsReachingOutsideInOrder) {
  // Sorting paragraphs 1..2 ("c", "b"). Marks at the stretch's edges stay there; any other mark in
  // a sorted paragraph whose object reaches outside it goes to the stretch's edge, so the object
  // widens over the stretch instead of ending before it starts.
  const std::vector<const char16_t*> kMidTexts = {u"a", u"cx", u"by", u"d"};
  // In "a$ c<Bx$ bB>y$ d$" both marks stand inside sorted paragraphs and belong to an object that
  // leaves them, so they go to the two edges: the start before "by", now first, and the end behind
  // "cx", now last. If just one end lies in the stretch, that one moves alone, as in "b<By$ dB>$",
  // which becomes "<Bby$ cx$ dB>$". A bookmark within one paragraph keeps its place in the text,
  // as "c<BB>x" shows.
  const struct {
    const char* what;
    int32_t startPar, endPar, endChar;  // bookmark B
    std::string original, after;
    int32_t startChar = 0;
    std::vector<const char16_t*> texts = {u"a", u"c", u"b", u"d"};
  } cases[] = {
      {"object from the first sorted paragraph into the next", 1, 2, 0, "a$ <Bc$ B>b$ d$", "a$ <Bb$ cB>$ d$"},
      {"object over the whole stretch", 1, 2, 1, "a$ <Bc$ bB>$ d$", "a$ <Bb$ cB>$ d$"},
      {"object from before ending at a sorted paragraph's start", 0, 2, 0, "<Ba$ c$ B>b$ d$", "<Ba$ b$ cB>$ d$"},
      {"object from before ending behind the stretch's text", 0, 2, 1, "<Ba$ c$ bB>$ d$", "<Ba$ b$ cB>$ d$"},
      {"object from a sorted paragraph reaching past the stretch", 2, 3, 1, "a$ c$ <Bb$ dB>$", "a$ <Bb$ c$ dB>$"},
      {"object from the stretch's start reaching past it", 1, 3, 0, "a$ <Bc$ b$ B>d$", "a$ <Bb$ c$ B>d$"},
      {"object inside a sorted paragraph", 1, 1, 1, "a$ <BcB>$ b$ d$", "a$ b$ <BcB>$ d$"},
      {"object between the middles of the sorted paragraphs", 1, 2, 1, "a$ c<Bx$ bB>y$ d$", "a$ <Bby$ cxB>$ d$", 1,
       kMidTexts},
      {"object from before ending inside a sorted paragraph", 0, 2, 1, "<Ba$ cx$ bB>y$ d$", "<Ba$ by$ cxB>$ d$", 0,
       kMidTexts},
      {"object from inside a sorted paragraph reaching past the stretch", 2, 3, 1, "a$ cx$ b<By$ dB>$",
       "a$ <Bby$ cx$ dB>$", 1, kMidTexts},
      {"object inside the middle of a sorted paragraph", 1, 1, 1, "a$ c<BB>x$ by$ d$", "a$ by$ c<BB>x$ d$", 1,
       kMidTexts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBookmarkedParagraphs b(c.texts, c.startPar, c.startChar, c.endPar, c.endChar);
    TParDoc& t = b.t;
    TRangeMarks& marks = b.marks;
    ASSERT_EQ(marks.Texts(), c.original);
    const std::string before = DumpDocument(t.doc());
    PerformCheckingUndoRedo(t.doc(), TOperationKind::SortParagraphs, TSortParagraphsArgs{.firstPar = 1, .lastPar = 2},
                            2);
    EXPECT_EQ(marks.Texts(), c.after);
    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
    EXPECT_EQ(marks.Texts(), c.original);
  }
}

TEST(ParagraphOperations, SortingParagraphsInOrderLeavesTheirMarks) {
  TParDoc t;
  TTableBuilder(t.doc()).Text(u"a").Text(u"b").Text(u"c");
  TRangeMarks marks(t.doc());
  // The end mark stands at the start of paragraph 1, a place from which a real reordering would
  // carry it to the stretch's end. The texts are already in order, so it has to stay where it is.
  marks.Enclose('B', CreateBookmark(u"B"), 0, 1, 0);
  const std::string before = DumpDocument(t.doc());
  PerformOperation(t.doc(), TOperationKind::SortParagraphs, TSortParagraphsArgs{.firstPar = 0, .lastPar = 2});
  EXPECT_EQ(DumpDocument(t.doc()), before);
  EXPECT_EQ(marks.Texts(), "<Ba$ B>b$ c$");
}

TEST(ParagraphOperations, NoteTextsFollowTheirReferencesAfterSortingAndMoving) {
  const struct {
    const char* name;
    TOperationKind kind;
    TOperationArgs args;
  } cases[] = {
      {"sort", TOperationKind::SortParagraphs, TSortParagraphsArgs{.firstPar = 0, .lastPar = 1}},
      {"move up", TOperationKind::MoveParagraphs, TMoveParagraphsArgs{.distance = -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TParDoc t;
    InstallNoteOperationMethods();
    TDoc& doc = t.doc();
    TTableBuilder(doc).Text(u"b").Text(u"a").Text(u"z");
    // A footnote after "b", then one after "a".
    const TInsertNoteOptions footnote;
    for (const int32_t par : {0, 1}) {
      // Position 1 is just behind the paragraph's single letter, so the reference follows it.
      SetTextPos(doc.caret, par, 1);
      ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &footnote}));
    }
    // The move goes by the caret, which is put into "a" with no selection left over from inserting
    // the notes. The sort takes its span from the arguments instead.
    SetTextPos(doc.caret, 1, 0);
    doc.Selection().Clear();
    PerformCheckingUndoRedo(doc, c.kind, c.args, 2);
    // "a" now comes first, and so must its note text.
    EXPECT_EQ(ParTexts(doc).substr(0, 14), "a<16>$ b<16>$ ");
    RefreshFieldList(doc);
    std::vector<const TField*> notes;
    for (const TField* field : doc.RangeObjects())
      if (field->Kind() == TFieldKind::NoteText) notes.push_back(field);
    ASSERT_EQ(notes.size(), 2u);
    // Orders the note texts by where they stand in the document. The partner of a note text is its
    // reference, so the first text must lead to paragraph 0; had the texts stayed in their old
    // order, it would lead to paragraph 1.
    std::sort(notes.begin(), notes.end(), [](const TField* x, const TField* y) {
      return x->range.start.paragraph < y->range.start.paragraph;
    });
    EXPECT_EQ(notes[0]->partner->range.start.paragraph, 0);
    EXPECT_EQ(notes[1]->partner->range.start.paragraph, 1);
  }
}

TEST(ParagraphOperations, SortingOffersToSelectTheDuplicatesOnly) {
  struct TCase {
    const char* name;
    std::vector<std::u16string> texts;
    const char* answer;                 // nullptr: nothing is asked
    std::vector<int32_t> selectedPars;  // after the answer
  };
  // In the second case the texts sort to "a", "ab", "b", "b", "b". The first "b", at index 2, is
  // the one to keep and is left out, so the selection holds paragraphs 3 and 4. "ab" does not
  // count as a duplicate of "a", since whole texts are compared.
  const TCase cases[] = {
      {"no duplicates", {u"b", u"a", u"c"}, nullptr, {}},
      {"duplicates, yes", {u"b", u"a", u"b", u"ab", u"b"}, "Yes", {3, 4}},
      {"duplicates, no", {u"b", u"a", u"b"}, "No", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TScriptedPrompts prompts;
    // The answer has to be queued before the sort, because the question is asked while the
    // operation runs.
    if (c.answer) prompts.PushChoice(c.answer);
    TParDoc t;
    {
      TTableBuilder b(t.doc());
      for (const std::u16string& text : c.texts) b.Text(text);
      // Closes the document with a paragraph outside the sorted span, which ends at the last of
      // the case's texts.
      b.Text(u"z");
    }
    const int32_t last = static_cast<int32_t>(c.texts.size()) - 1;
    ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::SortParagraphs,
                                 TSortParagraphsArgs{.firstPar = 0, .lastPar = last}));
    ASSERT_EQ(prompts.Asked().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(prompts.Asked()[0].text,
                "The current selection includes several paragraphs with identical text. Would you like Corvanta to "
                "select all the duplicate items?");
    }
    // Cases that expect no selection are done here; the front element read further down needs a
    // list that is not empty.
    if (c.selectedPars.empty()) continue;
    const TCompoundFragment& selection = t.doc().Selection();
    ASSERT_EQ(selection.GetCount(), static_cast<int32_t>(c.selectedPars.size()));
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const int32_t par = c.selectedPars[static_cast<size_t>(i)];
      // The duplicates are separate ranges, one per paragraph from its first position to its
      // character count, even where the paragraphs are adjacent.
      EXPECT_TRUE(SameRange(selection.GetRange(i), TTextRange{PosAt(par, 0), PosAt(par, t.doc().Par(par).CharCount())}))
          << i;
    }
    EXPECT_TRUE(SamePos(t.doc().caret, PosAt(c.selectedPars.front(), 0)));
    EXPECT_EQ(t.doc().History().Count(), 1);  // selecting is no change
  }
}
