// Drops of other programs' data on the document window, driven with QMimeData.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "base/ProgramOptions.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/SplitView.h"
#include "document/model/DocNavigation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "editor/SplitPanes.h"
#include "platform/Clipboard.h"
#include "tests/editor/DocFormFixture.h"

using platform::ui::TDropEffect;

namespace {

// Plays the part of the program around the window: the hooks carry out or just note what a drop
// asks for, so a test can make the paste fail or see which files arrived.
class DocDropTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    previousFlags = EditOptions().flags;
    // Drag and drop is switched on whatever the flags were; TearDown puts the saved value back.
    EditOptions().flags |= kEditDragAndDrop;
    DocFormHooks().executeCommandOn = [this](TDoc& doc, int32_t id) {
      commands.push_back(id);
      // Every command is noted, but only the paste has an effect. With pasteWorks off the document
      // stays unchanged, which is how a failed paste looks to the drop.
      if (id != kCmdPaste || !pasteWorks) return;
      TPasteData data;
      PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data});
    };
    DocFormHooks().insertDroppedFiles = [this](TDoc&, const std::vector<std::filesystem::path>& files, bool links) {
      // The files are noted and not opened, so the paths in the tests need not exist.
      dropped = files;
      droppedAsLinks = links;
    };
  }
  void TearDown() override {
    EditOptions().flags = previousFlags;
    DocFormTest::TearDown();
  }
  // Drags the data in over the middle of the document area and drops it there.
  TDropEffect DragAndDrop(TDoc& doc, const QMimeData& mime, uint8_t keys, uint8_t allowed, TDropEffect* entered = nullptr) {
    TDocForm& form = Form(doc);
    // The point is 40 pixels in from the area's top left corner, clear of its edges.
    const platform::TPoint point{form.DocArea.left + 40, form.DocArea.top + 40};
    const std::unique_ptr<platform::TClipboardSource> data = platform::MimeDataSource(&mime);
    // Enter, over and drop are called in the order of a real drag. The effect on entering is
    // handed out separately, since it is what the user sees before releasing.
    const TDropEffect enter = form.DragEnter(*data, keys, point, allowed);
    if (entered) *entered = enter;
    form.DragOver(keys, point);
    return form.Drop(*data, keys, point);
  }
  static std::u16string Text(TDoc& doc) { return GetRangeText(doc, {0, 0, doc.Par(0).CharCount()}, 0); }
  static std::u16string Selected(TDoc& doc) {
    // Without a selection there is no range 0 to read, so the result is empty.
    if (!HasSelection(doc)) return {};
    const TTextRange range = doc.Selection().GetRange(0);
    return GetFragmentText(doc, {range.start, range.end}, rtPlain);
  }

  uint32_t previousFlags = 0;
  bool pasteWorks = true;
  std::vector<std::filesystem::path> dropped;
  bool droppedAsLinks = false;
};

constexpr uint8_t kBoth = TDocForm::kAllowCopy | TDocForm::kAllowMove;

}  // namespace

TEST_F(DocDropTest, TextMovesOrCopiesByKeysAndTheSourcesChoice) {
  struct TCase {
    uint8_t keys;
    uint8_t allowed;
    TDropEffect effect;
  };
  // With both effects allowed, no key moves, Ctrl copies and Ctrl with Shift moves again. A source
  // that allows just copying gets a copy even without a key.
  const TCase cases[] = {
      {0, kBoth, TDropEffect::Move},
      {TDocForm::kKeyCtrl, kBoth, TDropEffect::Copy},
      {TDocForm::kKeyCtrl | TDocForm::kKeyShift, kBoth, TDropEffect::Move},
      {0, TDocForm::kAllowCopy, TDropEffect::Copy},
      {TDocForm::kKeyCtrl, TDocForm::kAllowCopy, TDropEffect::Copy},
  };
  for (const TCase& c : cases) {
    TDoc& doc = NewDoc(1);
    QMimeData mime;
    mime.setText(QStringLiteral("dropped "));
    TDropEffect entered = TDropEffect::None;
    // Counted before the drop, to show that insertion and selection together cost a single undo
    // step.
    const int32_t undo = doc.History().Count();
    EXPECT_EQ(DragAndDrop(doc, mime, c.keys, c.allowed, &entered), c.effect) << int(c.keys) << " " << int(c.allowed);
    EXPECT_EQ(entered, c.effect);
    EXPECT_NE(Text(doc).find(u"dropped"), std::u16string::npos);
    EXPECT_EQ(Selected(doc), u"dropped ") << "the dropped text stays selected";
    EXPECT_EQ(doc.History().Count(), undo + 1);
    // The drop must clear all of the target state, or the window would go on as if a drag were
    // still over it.
    EXPECT_EQ(Form(doc).Flags & TDocForm::kDropTargetState, 0U);
  }
}

TEST_F(DocDropTest, NothingInsertedReportsNoEffectSoTheSourceKeepsItsData) {
  struct TCase {
    const char* name;
    bool optionOn;
    bool pasteWorks;
    bool pastable;
  };
  // Each case switches off exactly one of the three conditions for a drop, so a result of None can
  // be traced to it.
  const TCase cases[] = {
      {"option off", false, true, true},
      {"paste failed", true, false, true},
      {"nothing pastable", true, true, false},
  };
  for (const TCase& c : cases) {
    TDoc& doc = NewDoc(1);
    if (!c.optionOn) EditOptions().flags &= ~kEditDragAndDrop;
    pasteWorks = c.pasteWorks;
    QMimeData mime;
    if (c.pastable)
      mime.setText(QStringLiteral("lost"));
    else
      mime.setData(QStringLiteral("application/x-unknown-thing"), QByteArray("data"));
    const std::u16string before = Text(doc);
    EXPECT_EQ(DragAndDrop(doc, mime, 0, kBoth), TDropEffect::None) << c.name;
    EXPECT_EQ(Text(doc), before) << c.name;
    // Both switches go back on, so the next case starts with its own condition alone.
    EditOptions().flags |= kEditDragAndDrop;
    pasteWorks = true;
  }
}

TEST_F(DocDropTest, FilesInsertOrLinkAndClipItemsRunInsertClip) {
  TDoc& doc = NewDoc(1);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.rtf")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
  (void)DragAndDrop(doc, files, 0, kBoth);
  ASSERT_EQ(dropped.size(), 2U);
  // Without a key the files are inserted; the same drop with Ctrl links them.
  EXPECT_FALSE(droppedAsLinks);
  (void)DragAndDrop(doc, files, TDocForm::kKeyCtrl, kBoth);
  EXPECT_TRUE(droppedAsLinks);

  QMimeData clip;
  // The clip library's drag offers its format without data.
  clip.setData(QString::fromStdString(platform::ClipItemMime()), QByteArray());
  // Cleared so that commands from the file drops above cannot count towards the clip.
  commands.clear();
  (void)DragAndDrop(doc, clip, 0, kBoth);
  // Counts this one command, so others noted during the drop do not matter.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 5200), 1);
}

// A drag entering the inactive pane of a split window swaps the views: the drop goes to the view
// then live under the pointer. Released over the pane itself it inserts nothing and says so.
TEST_F(DocDropTest, TheInactivePaneTakesADragByMakingItsViewTheLiveOne) {
  TDoc& doc = NewDoc(3);
  TDocForm& form = Form(doc);
  ToggleSplitView(doc);
  // Lets the pending events of the split run before the inactive pane is looked up.
  uitest::RunEventLoop(5);
  ASSERT_NE(form.InactivePane, nullptr);
  QMimeData mime;
  mime.setText(QStringLiteral("dropped "));
  // Noted before the drag enters; a changed value is the sign that the two views have swapped.
  const bool order = doc.Navigation().split.paneOrder;
  const QPointF inPane(20, 20);
  QDragEnterEvent enter(inPane.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // The event goes straight to the pane's widget, in the pane's own coordinates, and not through
  // the form's drag methods as in the other tests.
  QCoreApplication::sendEvent(form.InactivePane, &enter);
  EXPECT_NE(doc.Navigation().split.paneOrder, order) << "the views swapped";
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_FALSE(HasSelection(doc));

  // Read after the swap, so the comparison covers the drop alone.
  const std::u16string before = Text(doc);
  QDropEvent drop(inPane, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form.InactivePane, &drop);
  EXPECT_FALSE(drop.isAccepted()) << "a moving source keeps its data";
  EXPECT_EQ(Text(doc), before);
}
