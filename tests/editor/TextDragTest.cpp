// Selected text dragged in a document window: a click into the selection, drops inside it, moves
// and copies with their cursors, prompts and drop caret, the system drag out of the window, and
// the link between the operations of two documents.

#include "editor/TextDrag.h"

#include <QCursor>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <span>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/WriterFrame.h"
#include "platform/Clipboard.h"
#include "platform/TickClock.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/SystemMetrics.h"
#include "resources/Resources.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"
#include "tests/support/InstalledLoader.h"

namespace {

using platform::ui::TDropEffect;

// The window shows the program's cursor picture of that name.
bool ShowsCursorPicture(const QWidget& window, const char* name) {
  // The picture is looked up in the program's resources and decoded, then compared pixel by pixel
  // with the window's cursor, so no cursor name is needed from the window.
  const QCursor cursor = window.cursor();
  const std::span<const uint8_t> bytes = FindResource("PNG", name);
  QImage picture;
  // The shape is checked first because only a bitmap cursor has a pixmap to compare. A picture
  // that cannot be decoded counts as not shown.
  if (cursor.shape() != Qt::BitmapCursor || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")) {
    return false;
  }
  // QImage equality also compares the pixel format, so both sides are brought to one format before
  // the comparison.
  return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == picture.convertToFormat(QImage::Format_ARGB32);
}

// Holds one document of a single paragraph with its form, a mouse that sends events to it, and
// records of the sounds and the status text. The tests select by character offset, drag with
// DragTo, release themselves and then compare Text() and the undo history.
class TextDragTest : public DocFormTest {
 protected:
  // The base class is set up first, then the document, its form and the mouse, since each is made
  // from the one before.
  void SetUp() override {
    DocFormTest::SetUp();
    InstallDocumentWriter();
    // Offsets used throughout, ends exclusive: "alpha" is 0 to 5, "beta" 6 to 10, "gamma" 11 to
    // 16, and the full stop is character 16.
    TContentBuilder first;
    first.Text(u"alpha beta gamma. Second sentence here.");
    doc = &NewDoc(std::vector<TParDescription>{{first.Mark()}});
    form = &Form(*doc);
    mouse.emplace(*form, *doc);
    DocFormHooks().fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
    DocFormHooks().showStatusMessage = [this](const std::u16string& text) { status = text; };
  }
  // Undoes the global settings a test may have changed, so that the next test starts from the
  // defaults.
  void TearDown() override {
    // Runners set by the tests capture local variables by reference, which are gone by now; the
    // empty runner makes sure none of them stays installed.
    platform::ui::SetSystemDragRunner({});
    EditOptions() = {};
    // The mouse was built on the form and the document, so it goes before the base class tears
    // down.
    mouse.reset();
    DocFormTest::TearDown();
  }
  // The paragraphs' text, joined by "|".
  std::u16string Text() const {
    std::u16string text;
    // CharCount() includes the paragraph mark, so the range ends one character earlier and the
    // mark stays out of the text.
    for (int32_t p = 0; p < doc->ParCount(); ++p)
      text += (p ? u"|" : u"") + GetFragmentText(*doc, {TextPosAt(p, 0), TextPosAt(p, doc->Par(p).CharCount() - 1)}, rtPlain);
    return text;
  }
  // The text for a failure message (it is plain ASCII).
  std::string TextForMessage() const {
    const std::u16string text = Text();
    return {text.begin(), text.end()};
  }
  // Offsets are in the first paragraph and the end is exclusive: Select(6, 10) selects "beta".
  void Select(int32_t from, int32_t to) { SelectRange(*doc, TextPosAt(0, from), TextPosAt(0, to), sfReplace); }
  // Presses on the selection and moves past the drag distance to the point.
  void DragTo(platform::TPoint from, platform::TPoint to, Qt::KeyboardModifiers modifiers = {}) {
    mouse->Press(from, modifiers);
    // The first move goes down by exactly the drag distance, which is enough to turn the press
    // into a drag; the second carries the drag to its target. The button stays down, so the caller
    // decides whether to release, cancel or move on.
    mouse->Move({from.x, from.y + platform::ui::DragDistance()}, Qt::LeftButton, modifiers);
    mouse->Move(to, Qt::LeftButton, modifiers);
  }

  // "alpha" moved from the start to behind "gamma".
  bool MovedBehindGamma() const {
    // Compares only the order of the words, so spaces added or removed by the drop do not matter.
    // The test for npos is needed because npos is larger than any position: a lost "alpha" would
    // otherwise count as standing behind "gamma".
    const std::u16string text = Text();
    return text.find(u"alpha") != std::u16string::npos && text.find(u"alpha") > text.find(u"gamma") &&
           text.find(u"beta") < text.find(u"gamma");
  }
  // What the window shows, feedback over it included.
  QImage Shown() {
    // Pending events run first, so that repaints caused by the last mouse event are in the
    // picture.
    uitest::RunEventLoop(10);
    return uitest::ShownPixels(&host);
  }

  // As a member it exists before SetUp runs and outlives TearDown.
  testsupport::TInstalledLoader loader;  // with the writers: the RTF a drop moves goes through
  TDoc* doc = nullptr;
  TDocForm* form = nullptr;
  // Optional because it can only be built in SetUp, once the form and document exist.
  std::optional<testsupport::TMouseEvents> mouse;
  // Sounds accumulate over the whole test, so they can be counted; of the status messages only the
  // last is kept.
  std::vector<int32_t> sounds;
  std::u16string status;
};

TEST_F(TextDragTest, APressOnTheSelectionReleasedWithoutMovingPlacesTheCaret) {
  Select(6, 10);
  // The left edge of character 8 lies inside the selected "beta", so the press could begin a drag;
  // only the release without movement makes it a click.
  mouse->Click(mouse->CharEdge(0, 8));
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(doc->caret.character, 8);
  // A movement short of the drag distance is still a click.
  Select(6, 10);
  const platform::TPoint p = mouse->CharEdge(0, 8);
  mouse->Press(p);
  // One pixel less than the drag distance, the largest sideways movement that must not start a
  // drag. DragTo moves by the full distance.
  mouse->Move({p.x + platform::ui::DragDistance() - 1, p.y});
  mouse->Release({p.x + platform::ui::DragDistance() - 1, p.y});
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
}

TEST_F(TextDragTest, ADropInsideTheDraggedRangeChangesNothing) {
  Select(0, 10);
  // The drop goes to character 7, strictly inside the selected 0 to 10. The selection collapses as
  // after a click, and no undo entry may appear for a move that changes nothing.
  DragTo(mouse->CharPoint(0, 2), mouse->CharPoint(0, 7));
  mouse->Release(mouse->CharPoint(0, 7));
  EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
  EXPECT_FALSE(HasSelection(*doc));
  EXPECT_EQ(doc->History().Count(), 0);
}

TEST_F(TextDragTest, AMoveIsOneOperationWithItsCursorPromptAndDropCaret) {
  Select(0, 6);
  // Taken after the selection is made, so that a later difference comes from the drag's feedback
  // and not from the selection.
  const QImage before = Shown();
  DragTo(mouse->CharPoint(0, 1), mouse->CharPoint(0, 15));
  EXPECT_TRUE(ShowsCursorPicture(*form->Widget(), "DragText"));
  EXPECT_EQ(status, u"Move to where?   Hold the Ctrl key down to copy.");
  EXPECT_EQ(platform::ui::OverlayShapeCount(form->Widget()), 1) << "the drop caret";
  EXPECT_NE(Shown(), before);
  // A further move within the same drag: the sound belongs to the start of the drag and must not
  // repeat with each movement.
  mouse->Move(mouse->CharPoint(0, 14));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 10000), 1) << "the drag sound once";
  mouse->Release(mouse->CharPoint(0, 14));
  EXPECT_EQ(platform::ui::OverlayShapeCount(form->Widget()), 0);
  EXPECT_TRUE(MovedBehindGamma()) << TextForMessage();
  // Deleting the text at the old place and inserting it at the new one must form one entry, so
  // that a single undo reverses both.
  EXPECT_EQ(doc->History().Count(), 1);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 10020), sounds.end());
  doc->History().Undo();
  EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
}

// A word dragged without its space keeps words apart at both places under "Smart Cut & Paste";
// without the option the text goes exactly where it is dropped.
TEST_F(TextDragTest, ADroppedWordIsSpacedSmartly) {
  // Offsets refer to the text before the drag. Moving "alpha" (0 to 5) to 16 without the option
  // leaves its space at the front and joins the words: " beta gammaalpha.". With the option the
  // leading space goes and one is put before "alpha": "beta gamma alpha.".
  const struct {
    const char* name;
    int32_t from, to;  // the selected word
    int32_t drop;      // the character whose left edge the drop goes to
    Qt::KeyboardModifiers keys;
    bool smart;
    std::u16string text;
  } cases[] = {
      {"move before a full stop", 0, 5, 16, {}, true, u"beta gamma alpha. Second sentence here."},
      {"copy to the start", 6, 10, 0, Qt::ControlModifier, true, u"beta alpha beta gamma. Second sentence here."},
      {"move without the option", 0, 5, 16, {}, false, u" beta gammaalpha. Second sentence here."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set or cleared in each case, because the options are global and keep their value from the
    // case before.
    if (c.smart) EditOptions().flags |= kEditSmartCutAndPaste;
    else EditOptions().flags &= ~kEditSmartCutAndPaste;
    Select(c.from, c.to);
    // The drop aims at a character's left edge, since these cases depend on the exact offset at
    // which the text arrives.
    DragTo(mouse->CharPoint(0, c.from + 1), mouse->CharEdge(0, c.drop), c.keys);
    mouse->Release(mouse->CharEdge(0, c.drop), c.keys);
    EXPECT_EQ(Text(), c.text);
    // The adjusted spaces must belong to the same operation as the move, or the single undo below
    // would not restore the text.
    ASSERT_EQ(doc->History().Count(), 1);
    doc->History().Undo();
    EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
    // Empties the history so that the count of 1 holds for the next case too.
    doc->History().ClearUndoHistory();
  }
}

// The dropped text is the selection afterwards, wherever it went; one undo restores the text.
TEST_F(TextDragTest, TheDroppedTextIsSelected) {
  // A move to the right lands further left than its drop point, because the text is removed in
  // front of it: "beta" dropped at 16 starts at 16 - 4 = 12, while its copy starts at 16. For the
  // smart move, 16 - 5 = 11, less the removed leading space and plus the added one, is 11 again;
  // the added space stands at 10, outside the selection.
  const struct {
    const char* name;
    int32_t from, to;  // the selected text
    int32_t drop;      // the character whose left edge the drop goes to
    Qt::KeyboardModifiers keys;
    bool smart;
    int32_t selectedAt;  // where the selected drop starts
    std::u16string selected;
  } cases[] = {
      {"move right", 6, 10, 16, {}, false, 12, u"beta"},
      {"move left", 11, 16, 0, {}, false, 0, u"gamma"},
      {"copy right", 6, 10, 16, Qt::ControlModifier, false, 16, u"beta"},
      {"copy left", 6, 10, 0, Qt::ControlModifier, false, 0, u"beta"},
      {"smart move right: the added space stays out", 0, 5, 16, {}, true, 11, u"alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.smart) EditOptions().flags |= kEditSmartCutAndPaste;
    else EditOptions().flags &= ~kEditSmartCutAndPaste;
    Select(c.from, c.to);
    DragTo(mouse->CharPoint(0, c.from + 1), mouse->CharEdge(0, c.drop), c.keys);
    mouse->Release(mouse->CharEdge(0, c.drop), c.keys);
    // Stops the case here without a selection, as the range read next would mean nothing.
    ASSERT_TRUE(HasSelection(*doc)) << TextForMessage();
    const TTextRange selection = doc->Selection().GetOuterRange();
    EXPECT_EQ(selection.start.character, c.selectedAt);
    EXPECT_EQ(GetFragmentText(*doc, selection, rtPlain), c.selected);
    ASSERT_EQ(doc->History().Count(), 1);
    doc->History().Undo();
    EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
    doc->History().ClearUndoHistory();
  }
}

// The drag begins with Ctrl held and is switched to a move and back while the mouse rests, so
// cursor and prompt must follow the switch itself and not wait for a movement.
TEST_F(TextDragTest, CtrlCopiesAndSwitchesDuringTheDrag) {
  Select(0, 6);
  DragTo(mouse->CharPoint(0, 1), mouse->CharPoint(0, 15), Qt::ControlModifier);
  EXPECT_TRUE(ShowsCursorPicture(*form->Widget(), "DupText"));
  EXPECT_EQ(status, u"Copy to where?");
  // Ctrl let go: a move again.
  form->SwitchTextDragCopy(false);
  EXPECT_TRUE(ShowsCursorPicture(*form->Widget(), "DragText"));
  EXPECT_EQ(status, u"Move to where?   Hold the Ctrl key down to copy.");
  form->SwitchTextDragCopy(true);
  mouse->Release(mouse->CharPoint(0, 15), Qt::ControlModifier);
  const std::u16string text = Text();
  // rfind with position 0 tests for a prefix: the original words must still stand at the start.
  // The search from 5 then skips the original "alpha" and can only find the copy.
  EXPECT_EQ(text.rfind(u"alpha beta gamma", 0), 0u);
  EXPECT_NE(text.find(u"alpha", 5), std::u16string::npos) << "copied";
}

TEST_F(TextDragTest, CancelModeErasesTheFeedbackAndLeavesTheDocument) {
  Select(0, 6);
  const QImage before = Shown();
  DragTo(mouse->CharPoint(0, 1), mouse->CharPoint(0, 15));
  EXPECT_NE(Shown(), before);
  // Cancels while the button is still down. The release that follows must find no drag left, or it
  // would drop the text after all.
  form->WMCancelMode();
  EXPECT_EQ(platform::ui::OverlayShapeCount(form->Widget()), 0);
  EXPECT_FALSE(form->Flags & (TDocForm::kInternalTextDrag | TDocForm::kInvertedCaret));
  mouse->Release(mouse->CharPoint(0, 15));
  EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
  EXPECT_EQ(doc->History().Count(), 0);
}

// Focus loss and Esc end a drag as cancel mode does.
TEST_F(TextDragTest, FocusLossOrEscDuringADragLeavesTheDocumentAsItWas) {
  // Both ways run on the same document; that works because each pass must leave the text and the
  // history untouched.
  for (const bool focusLoss : {true, false}) {
    SCOPED_TRACE(focusLoss ? "focus loss" : "Esc");
    Select(0, 6);
    DragTo(mouse->CharPoint(0, 1), mouse->CharPoint(0, 15));
    // Makes sure that a drag is really under way; without it the checks after the cancel would
    // pass even if nothing had started.
    ASSERT_EQ(platform::ui::OverlayShapeCount(form->Widget()), 1);
    if (focusLoss) {
      form->WMKillFocus();
    } else {
      TKeyMessage esc;
      esc.virtualKey = 27;
      form->WMKeyDown(esc);
    }
    EXPECT_EQ(platform::ui::OverlayShapeCount(form->Widget()), 0);
    EXPECT_FALSE(form->Flags & TDocForm::kInternalTextDrag);
    mouse->Release(mouse->CharPoint(0, 15));
    EXPECT_EQ(Text(), u"alpha beta gamma. Second sentence here.");
    EXPECT_EQ(doc->History().Count(), 0);
  }
}

TEST_F(TextDragTest, LeavingTheWindowStartsASystemDrag) {
  std::vector<std::string> formats;
  TDropEffect effect = TDropEffect::Copy;
  // Stands in for the desktop's drag: it notes the offered formats and reports whatever effect
  // holds at that moment. The effect is captured by reference, so the test sets the outcome of
  // each drag beforehand.
  platform::ui::SetSystemDragRunner([&](QWidget*, const std::vector<platform::ui::TDragOffer>& offers) {
    formats.clear();
    for (const auto& offer : offers) formats.push_back(offer.format);
    return effect;
  });
  std::vector<std::pair<int32_t, uint8_t>> run;
  // Commands are only recorded, not carried out, so the text stays whole and "alpha" can be
  // selected again for the next drag. The undo name is read during the call, when the override
  // must be in place.
  DocFormHooks().executeCommandOn = [&](TDoc& target, int32_t id) { run.push_back({id, target.nameOverride}); };
  // Ten pixels beyond the right edge, so the move in DragTo leaves the window.
  const platform::TPoint outside{form->Widget()->width() + 10, 40};

  // A copy keeps the source.
  Select(0, 5);
  DragTo(mouse->CharPoint(0, 1), outside);
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0], "text/rtf");
  // Only the beginning is compared, as a MIME type may carry parameters such as a character set.
  EXPECT_EQ(formats[1].rfind("text/plain", 0), 0u) << formats[1];
  EXPECT_TRUE(run.empty());
  EXPECT_FALSE(form->Flags & TDocForm::kInternalTextDrag) << "the desktop's drag ended the mouse state";

  // A move deletes it through the Delete command, named "Drag & Drop".
  effect = TDropEffect::Move;
  Select(0, 5);
  DragTo(mouse->CharPoint(0, 1), outside);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].first, 3200);
  EXPECT_EQ(run[0].second, unDragDrop);

  // Back over its own window the drag goes on inside.
  effect = TDropEffect::Returned;
  Select(0, 5);
  DragTo(mouse->CharPoint(0, 1), outside);
  // Unlike the finished copy above, a returned drag keeps its state, so the next move shows the
  // drop caret again and the release drops the text inside the window.
  EXPECT_TRUE(form->Flags & TDocForm::kInternalTextDrag);
  mouse->Move(mouse->CharPoint(0, 15));
  EXPECT_TRUE(form->Flags & TDocForm::kInvertedCaret);
  mouse->Release(mouse->CharPoint(0, 15));
  EXPECT_TRUE(MovedBehindGamma());
}

// A move out of the window into another window of the program: the drag offers the selection,
// rendered when the target asks for it, the target inserts it selected, and the source's deletion
// is linked with that drop, so that undoing the drop undoes the move.
TEST_F(TextDragTest, AMoveIntoAnotherWindowOfTheProgramIsLinkedWithItsDrop) {
  EditOptions().flags |= kEditDragAndDrop;
  TContentBuilder targetText;
  targetText.Text(u"target");
  TDoc& target = NewDoc(std::vector<TParDescription>{{targetText.Mark()}});
  TDocForm& targetForm = Form(target);
  // Here the commands really change the documents, since the test checks the text and history on
  // both sides. A deletion takes the range selected in the document it is given.
  DocFormHooks().executeCommandOn = [](TDoc& into, int32_t id) {
    if (id == kCmdPaste) {
      TPasteData data;
      PerformOperation(into, TOperationKind::Paste, TPasteArgs{&data});
    } else if (id == 3200) {
      const TTextRange range = into.Selection().GetRange(0);
      PerformOperation(into, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = range.start, .end = range.end});
    }
  };
  std::string rtf;
  // Plays the desktop and the target window in one call: it renders the offers, then sends enter,
  // over and drop to the target. All this happens before the source learns the result, so the drop
  // is already in the target's history when the source deletes its text and links the two.
  platform::ui::SetSystemDragRunner([&](QWidget*, const std::vector<platform::ui::TDragOffer>& offers) {
    QMimeData mime;
    for (const platform::ui::TDragOffer& offer : offers) {
      // Rendering happens while the source still has its selection; its deletion comes only after
      // the runner returns.
      const std::string bytes = offer.render();
      if (offer.format == "text/rtf") rtf = bytes;
      mime.setData(QString::fromStdString(offer.format), QByteArray::fromStdString(bytes));
    }
    const std::unique_ptr<platform::TClipboardSource> data = platform::MimeDataSource(&mime);
    const platform::TPoint point{targetForm.DocArea.left + 2, targetForm.DocArea.top + 2};
    const uint8_t both = TDocForm::kAllowCopy | TDocForm::kAllowMove;
    (void)targetForm.DragEnter(*data, TDocForm::kKeyLeft, point, both);
    (void)targetForm.DragOver(TDocForm::kKeyLeft, point);
    // The target's answer becomes the result of the source's drag, and a move is what makes the
    // source delete its text.
    return targetForm.Drop(*data, TDocForm::kKeyLeft, point);
  });
  // Takes "beta" with the space behind it, so that the source is left with single spaces: "alpha
  // gamma.".
  Select(6, 11);
  DragTo(mouse->CharPoint(0, 7), {form->Widget()->width() + 10, 40});
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  EXPECT_NE(rtf.find(" beta"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("gamma"), std::string::npos) << rtf;
  EXPECT_EQ(Text(), u"alpha gamma. Second sentence here.");
  ASSERT_TRUE(HasSelection(target));
  const TTextRange dropped = target.Selection().GetRange(0);
  EXPECT_EQ(GetFragmentText(target, {dropped.start, dropped.end}, rtPlain), u"beta ") << "the drop stays selected";
  const TUndoHistory& history = target.History();
  // The cursor indexes the entry read next; a negative value would mean there is no operation to
  // look at.
  ASSERT_GE(history.Cursor(), 0);
  EXPECT_EQ(history.At(history.Cursor()).nameIndex, unDragDrop) << "linked with the source's deletion";
}

// A move into another document links its deletion with the drop there; closing either document
// leaves the other's undo working on its own.
TEST_F(TextDragTest, TheLinkOfTwoDocumentsEndsWithEither) {
  for (const bool closeTarget : {true, false}) {
    SCOPED_TRACE(closeTarget ? "target closed" : "source closed");
    TContentBuilder sourceText, targetText;
    sourceText.Text(u"moved");
    targetText.Text(u"target");
    TDoc& source = NewDoc(std::vector<TParDescription>{{sourceText.Mark()}});
    TDoc& target = NewDoc(std::vector<TParDescription>{{targetText.Mark()}});
    // An empty range at 6 puts the caret behind "target", where the next operation inserts.
    SelectRange(target, TextPosAt(0, 6), TextPosAt(0, 6), sfReplace);
    PerformOperation(target, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u" moved"});
    // The order matters: the target's drop is published first, then the source deletes, and the
    // link joins that deletion with the published drop.
    PublishDropOperation(target);
    PerformOperation(source, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = TextPosAt(0, 0), .end = TextPosAt(0, 5)});
    ASSERT_TRUE(LinkWithDropOperation(source));
    EXPECT_EQ(target.History().At(target.History().Cursor()).nameIndex, unDragDrop);
    EXPECT_FALSE(LinkWithDropOperation(source)) << "taken once";

    TDoc& survivor = closeTarget ? source : target;
    TDoc* closed = closeTarget ? &target : &source;
    // The fixture owns the documents through this list, so erasing the entry closes the document.
    // Its reference must not be used from here on.
    std::erase_if(docs, [&](const auto& d) { return d.get() == closed; });
    // The survivor undoes its own half only: the source gets "moved" back, the target loses "
    // moved" and reads "target".
    survivor.History().Undo();
    const std::u16string text = GetFragmentText(survivor, {TextPosAt(0, 0), TextPosAt(0, survivor.Par(0).CharCount() - 1)}, rtPlain);
    EXPECT_EQ(text, closeTarget ? u"moved" : u"target");
    // Closes the survivor as well, so the second pass starts without documents from the first.
    std::erase_if(docs, [&](const auto& d) { return d.get() == &survivor; });
  }
}

// The drop is published but its document is closed before the source asks for it. The link must
// then be refused, and the source's deletion must remain an ordinary operation without a partner.
TEST_F(TextDragTest, APublishedDropOfAClosedDocumentIsNotLinked) {
  TContentBuilder text;
  text.Text(u"target");
  TDoc& target = NewDoc(std::vector<TParDescription>{{text.Mark()}});
  PerformOperation(target, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"x"});
  PublishDropOperation(target);
  std::erase_if(docs, [&](const auto& d) { return d.get() == &target; });
  PerformOperation(*doc, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = TextPosAt(0, 0), .end = TextPosAt(0, 5)});
  EXPECT_FALSE(LinkWithDropOperation(*doc));
  EXPECT_EQ(doc->History().At(doc->History().Cursor()).partner, nullptr);
}

}  // namespace
