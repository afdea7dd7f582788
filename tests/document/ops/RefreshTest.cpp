/*
 * Checks what happens to pages, caret, selection and view once an operation is done. Operations
 * collect their wishes in the document's post-actions, and the refresh then turns these into
 * layout calls, which a fake layout writes to a log for the tests to search. The first tests
 * follow the page from which layout must be redone, the next the caret and scrolling. The last
 * test concerns loading and writing through a replaceable document-files object.
 */
#include "document/ops/Refresh.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/DocShell.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/PostActions.h"
#include "document/model/Shape.h"
#include "platform/TickClock.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TypingMethods.h"

namespace {

// Four paragraphs of the main text on pages 0, 3, 4 and 5.
struct TPagedDocument : TShownDocument {
  TTypingMethods methods;
  TPagedDocument() {
    // Paragraph 0 exists already and only receives its mark; the loop adds paragraphs 1 to 3.
    AddParagraphMark(*doc);
    for (int i = 1; i < 4; ++i) {
      std::unique_ptr<TPar> par = NewPar(*doc);
      par->Format() = DefaultParFormat();
      par->AppendToken(ttSpecialChar, scParagraphMark);
      doc->InsertPar(i, std::move(par), TStory::Main);
    }
    // No paragraph is placed on pages 1 and 2, which leaves room to step back before page 3.
    const int pages[] = {0, 3, 4, 5};
    for (int i = 0; i < 4; ++i) layout.PlaceOnPage(*doc, i, pages[i]);
  }
};

// Installs itself as the hooks for its own lifetime and puts the previous ones back on
// destruction, so it must not outlive a later replacement. It counts the requests to refresh the
// highlights.
class TFindPage : public TNullControlBoardHooks {
 public:
  TFindPage() { m_previous = SetControlBoardHooks(this); }
  ~TFindPage() override { SetControlBoardHooks(m_previous); }
  bool FindPageExists() const override { return true; }
  void RefreshFindHighlights(TDoc&) override { ++refreshed; }
  int refreshed = 0;

 private:
  TControlBoardHooks* m_previous;
};

}  // namespace

TEST(Refresh, RepaginationStartsBeforeKeptParagraphsAndCarriedPages) {
  struct TCase {
    const char* name;
    bool keepWithNext;     // paragraph 1 keeps with paragraph 2
    bool pageTwoCarries;   // page 2 continues notes from page 1
    int32_t firstPage;
  };
  // Paragraph 2 is on page 4, so the mark falls on page 3. If paragraph 1 on page 3 is kept with
  // it, the start is 3 - 1 = 2. If page 2 in turn continues notes from page 1, it moves to 1.
  for (const TCase& c : {TCase{"the page before the changed one", false, false, 3},
                         TCase{"stepped back to the paragraph kept with it", true, false, 2},
                         TCase{"and over a page that carries material over", true, true, 1}}) {
    SCOPED_TRACE(c.name);
    TPagedDocument paged;
    TDoc& doc = *paged.doc;
    SetParProp(doc.Par(1).Format(), ppKeepWithNext, c.keepWithNext ? 1 : 0);
    if (c.pageTwoCarries) {
      paged.layout.PlaceOnPage(doc, 0, 0);
      // Notes left pending on page 1 are what make page 2 depend on it.
      doc.Pages()[1]->pendingFootnotes = NewCompoundFragmentFromRange(TTextRange{{0, 0}, {0, 1}});
    }
    MarkRepaginateFrom(doc, 2);
    EXPECT_EQ(doc.CurrentPostActions().firstPageToRepaginate, c.firstPage);
    MarkRepaginateFrom(doc, 3);  // a later page does not move the mark
    EXPECT_EQ(doc.CurrentPostActions().firstPageToRepaginate, c.firstPage);
    doc.CurrentPostActions().Reset();
  }
  TPagedDocument paged;
  paged.doc->Flags().Set(TDocFlag::NoRepaginateMarks);
  MarkRepaginateFrom(*paged.doc, 2);
  EXPECT_EQ(paged.doc->CurrentPostActions().firstPageToRepaginate, kNoPage);
}

TEST(Refresh, PaginatesPastTheVisiblePagesAndPlacesCaretAndSelection) {
  TPagedDocument paged;
  TDoc& doc = *paged.doc;
  paged.layout.lastVisiblePage = 7;
  SetTextPos(doc.caret, 2, 0);
  // Clearing the log drops the entries from the setup, so that a match can only come from the
  // typed character.
  paged.log.Clear();
  TypeChar(doc, u'x');
  // Paragraph 2 is on page 4: re-pagination from page 3 to the last visible page + 5.
  EXPECT_TRUE(paged.log.Has("layout.Paginate 3..12"));
  EXPECT_TRUE(paged.log.Has("layout.Selection 0:0-0:0"));
  EXPECT_TRUE(paged.log.Has("layout.ScrollToCaret 3"));
  EXPECT_TRUE(paged.log.Has("layout.SetCaretPos 2:1"));
  EXPECT_EQ(doc.caret.paragraph, 2);
  EXPECT_EQ(doc.caret.character, 1);

  // Undoing a typed character scrolls as typing does; the caret goes back.
  paged.log.Clear();
  doc.History().Undo();
  EXPECT_TRUE(paged.log.Has("layout.ScrollToCaret 3"));
  EXPECT_EQ(doc.caret.character, 0);

  // In Draft views with floating shapes only up to the last visible page.
  doc.View().SetViewMode(TViewMode::Draft);
  auto* shape = new TShape;
  doc.AddShape(shape);
  auto* anchor = new TField(TFieldKind::ShapeAnchor);
  // The anchor points to the shape by handle; shape and anchor are both added, since the narrower
  // page limit applies to floating shapes.
  anchor->SetAnchoredShape(shape->Handle());
  doc.AddRangeObject(anchor);
  // With everything on page 4 the start is again page 3, but the end is now the last visible page,
  // 7, without the extra five.
  for (int32_t i = 0; i < 4; ++i) paged.layout.PlaceOnPage(doc, i, 4);  // laid out again
  paged.log.Clear();
  TypeChar(doc, u'y');
  EXPECT_TRUE(paged.log.Has("layout.Paginate 3..7"));
}

TEST(Refresh, SelectionCaretAndFindStampFollowThePostActions) {
  TPagedDocument paged;
  TDoc& doc = *paged.doc;
  TFindPage findPage;
  // A distinctive tick value: had the stamp been taken from the clock, it would read 4242 and not
  // 0.
  const platform::TTickSource previousClock = platform::SetTickSource([] { return 4242u; });
  DocShell();  // the active document is the shell's; none here, so the stamp stays
  ControlBoardChangeStamp = 0;
  TPostActions& post = doc.PostActions();
  // Both a selection and a caret are requested, in different paragraphs, to show which one
  // decides.
  post.selection->SetRange(1, 0, 1, 1);
  SetTextPos(post.caret, 0, 99);  // past the paragraph: limited to its last character
  RefreshAfterOperation(doc);
  EXPECT_EQ(findPage.refreshed, 1);
  EXPECT_EQ(ControlBoardChangeStamp, 0u);
  // The selection is off screen: the caret goes to its start and the view follows.
  EXPECT_EQ(doc.caret.paragraph, 1);
  EXPECT_EQ(doc.caret.character, 0);
  EXPECT_TRUE(paged.log.Has("layout.Selection 1:0-1:1"));
  EXPECT_TRUE(paged.log.Has("layout.ScrollToCaret 0"));
  EXPECT_TRUE(post.selection->IsEmpty());  // the post-actions are used up

  // No selection this time, so the requested caret counts. Paragraph 0 holds only its mark, so 99
  // is limited to 0.
  SetTextPos(post.caret, 0, 99);
  paged.log.Clear();
  {
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    RefreshAfterOperation(doc);
  }
  EXPECT_EQ(doc.caret.character, 0);
  EXPECT_FALSE(paged.log.Has("layout.ScrollToCaret 0"));
  EXPECT_TRUE(paged.log.Has("layout.SetCaretPos 0:0 keepView"));
  // The refresh must leave no flag nesting behind once the guard is gone.
  EXPECT_EQ(doc.Flags().Depth(), 0);
  platform::SetTickSource(previousClock);
}

TEST(DocumentFiles, TheSeamAnswersThroughOneErrorType) {
  auto work = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  const uint8_t data[] = {'{', '\\', 'r', 't', 'f', '}'};
  // The array has no terminating zero, so its size is passed along.
  InitOpeningOptionsFromMemory(opening, data, sizeof data);
  EXPECT_EQ(opening.source, TDocSource::Memory);
  // Until an implementation is set, loading answers with an error result.
  EXPECT_EQ(DocumentFiles().Load(*work, opening).error, TDocFileError::NotAvailable);

  // Load reports through the options and WriteToFile through the target, so the test can tell that
  // the calls reached this object. Formats other than plain text, or a missing target, are
  // refused.
  class TTextWriter : public TDocumentFiles {
   public:
    TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
      options.mainTextParEnds = doc.StoryParCount(TStory::Main);
      return {};
    }
    TDocFileResult WriteToFile(TDoc&, const TDocSavingOptions& options) override {
      if (options.format != TDocFormat::PlainText || !options.target) return {TDocFileError::NotAvailable, {}};
      options.target->AppendText(u"text");
      return {};
    }
  } writer;
  TDocumentFiles* previous = SetDocumentFiles(&writer);
  EXPECT_TRUE(DocumentFiles().Load(*work, opening).Ok());
  EXPECT_EQ(opening.mainTextParEnds, 1);
  TMemory target;
  TDocSavingOptions saving;
  saving.format = TDocFormat::PlainText;
  saving.encoding = TTextEncoding::Utf16Le;
  saving.target = &target;
  EXPECT_TRUE(DocumentFiles().WriteToFile(*work, saving).Ok());
  // Four characters at two bytes each in UTF-16 make 8.
  EXPECT_EQ(target.Length(), 8);
  saving.format = TDocFormat::Rtf;
  EXPECT_EQ(DocumentFiles().WriteToFile(*work, saving).error, TDocFileError::NotAvailable);
  // The writer is a local object, so the global pointer must be put back before it goes out of
  // scope.
  SetDocumentFiles(previous);
}
