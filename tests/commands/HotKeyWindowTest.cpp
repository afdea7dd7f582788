// Hot keys as a user presses them: key events into a document window on a fixture document, with
// the program's command manager, the hot-key manager behind the window's hooks and the font and
// file commands installed.

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/ProgramOptions.h"
#include "base/FontManager.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "commands/HotKeys.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/FastNavForm.h"
#include "editor/SelectionSlots.h"
#include "formats/Backups.h"
#include "formats/DocumentFileHandle.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Names the document that commands act on. The pointer is not owned, so it has to be set to null
// before that document is destroyed.
class TActiveDocument : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return active; }
  TDoc* active = nullptr;
};

class TRecordedEvents : public TNullShellServices {
 public:
  void FireEvent(int eventId) override { events.push_back(eventId); }
  std::vector<int> events;
};

// Delivers one event synchronously: the event can live on the stack, and its effect can be checked
// on the next line. Unlike a QTest click it sends no matching release, so a key can be held down.
void SendKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent event(type, key, modifiers, text);
  QApplication::sendEvent(window, &event);
}

// BuildText includes the paragraph mark, which is taken off so that tests compare only what was
// typed. An empty paragraph gives an empty string.
std::u16string Text(TDoc& doc, int32_t par = 0) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  if (!text.empty()) text.pop_back();
  return text;
}

// One letter a character: '1' bold, '0' not.
std::string BoldMask(TDoc& doc) {
  std::string mask;
  for (int32_t i = 0; i < static_cast<int32_t>(Text(doc).size()); ++i) {
    TCharProps props{};
    // Position i + 1 lies just after character i, and the attributes there are those of the
    // character before it. With 4 to 10 bold, index 4 is read at position 5 and index 9 at
    // position 10, which gives six ones.
    CharAttrsAt(doc, PosAt(0, i + 1), props);
    mask += props[cpBold] == 1 ? '1' : '0';
  }
  return mask;
}

class HotKeyWindowTest : public DocFormTest {
 protected:
  // The managers are created anew for each test, so keys a test assigns do not reach the next one.
  // The slots are program-wide and hold document pointers, so they are emptied both here and in
  // TearDown.
  void SetUp() override {
    DocFormTest::SetUp();
    m_previousShell = SetDocShellHooks(&shell);
    SetShellServices(&events);
    CreateCommandManager();
    InstallFileCommands();
    InstallFontCommands();
    CreateHotKeyManager();
    InstallHotKeyWindowHooks();
    SelectionSlots() = {};
  }
  // Slots, command ranges and the active document are cleared before the base class tears down, so
  // nothing still points at a document by then. The shell hooks are put back last: calls made
  // during the base teardown still reach a live object, which names no active document.
  void TearDown() override {
    SelectionSlots() = {};
    SetCommandRange(TCommandRangeKind::File, nullptr);
    SetCommandRange(TCommandRangeKind::Font, nullptr);
    SetCommandRange(TCommandRangeKind::FontVar, nullptr);
    SetShellServices(nullptr);
    shell.active = nullptr;
    DocFormTest::TearDown();
    SetDocShellHooks(m_previousShell);
  }

  // Makes the new document the active one as well, because commands find their document through
  // the shell and not through the window that got the key.
  TDoc& TextDoc(std::u16string_view text) {
    TDoc& doc = NewDoc({{TContentBuilder().Text(text).Mark()}});
    shell.active = &doc;
    return doc;
  }
  QWidget* Window(TDoc& doc) { return Form(doc).Widget(); }
  // Offsets count characters of the first paragraph, with the end left out: 4 to 10 covers the six
  // characters of "quick " with its space. An earlier selection is replaced.
  static void Select(TDoc& doc, int32_t start, int32_t end) {
    SelectRange(doc, PosAt(0, start), PosAt(0, end), sfReplace);
  }

  TActiveDocument shell;
  TRecordedEvents events;

 private:
  TDocShellHooks* m_previousShell = nullptr;
};

// The key is a toggle over the whole selection: bold goes off only when all of it is bold already,
// otherwise it goes on. A single Undo brings back all ten characters that the last press changed.
TEST_F(HotKeyWindowTest, CtrlBTogglesBoldOfTheSelectionAndUndoesAsOneStep) {
  TDoc& doc = TextDoc(u"The quick brown fox");
  Select(doc, 4, 10);
  QTest::keyClick(Window(doc), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(BoldMask(doc), "0000111111000000000");
  EXPECT_EQ(CommandManager().GetCheckState(kCommandBold), 1);
  // One press fires one event, which also shows that the command did not run twice.
  EXPECT_EQ(events.events, std::vector<int>{4200});
  Select(doc, 0, 10);  // partly bold: all of it becomes bold
  QTest::keyClick(Window(doc), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(BoldMask(doc), "1111111111000000000");
  QTest::keyClick(Window(doc), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(BoldMask(doc), "0000000000000000000");
  doc.History().Undo();
  EXPECT_EQ(BoldMask(doc), "1111111111000000000");
}

TEST_F(HotKeyWindowTest, ItalicAndUnderlineKeysFormatTheSelection) {
  TDoc& doc = TextDoc(u"abc");
  Select(doc, 0, 2);
  QTest::keyClick(Window(doc), Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(Window(doc), Qt::Key_U, Qt::ControlModifier);
  TCharProps props{};
  CharAttrsAt(doc, PosAt(0, 1), props);
  EXPECT_EQ(props[cpItalic], 1);
  EXPECT_EQ(props[cpUnderline], 1);
  // Position 3 reads the "c", which lies outside the selection 0 to 2 and must stay plain.
  CharAttrsAt(doc, PosAt(0, 3), props);
  EXPECT_EQ(props[cpItalic], 0);
  QTest::keyClick(Window(doc), Qt::Key_U, Qt::ControlModifier);
  CharAttrsAt(doc, PosAt(0, 1), props);
  EXPECT_EQ(props[cpUnderline], 0);
  // Underline appears twice because switching it off fires the event just as switching it on does.
  EXPECT_EQ(events.events, (std::vector<int>{4220, 4240, 4240}));
}

TEST_F(HotKeyWindowTest, SizeAndFontKeysCarryTheirValuesToTheCommands) {
  platform::TScriptedPrompts prompts;  // an installed font asks nothing
  TDoc& doc = TextDoc(u"abc");
  Select(doc, 0, 2);
  TCharProps props{};
  CharAttrsAt(doc, PosAt(0, 1), props);
  const TRegFont* face = nullptr;
  // Looks for an installed face other than the one the text already has; otherwise the font check
  // below could pass without the command doing anything. The loop has no early exit, so the last
  // match is taken.
  for (const auto& font : FontManager().Fonts())
    if (font->Installed && static_cast<int32_t>(font->Handle) != props[cpFont]) face = font.get();
  ASSERT_NE(face, nullptr);
  const uint8_t ctrlAlt = platform::ui::kCtrlBit | platform::ui::kAltBit;  // with F11 (0x7A) and F12 (0x7B)
  // The value 36 and the font name are stored with the key and handed to the command when it is
  // pressed. The text must then show the same 36 as its size.
  HotKeyManager().AddParamHotKey(THotKeyParamKind::FontSize, {{}, 36}, MakeHotKey(ctrlAlt, 0x7A));
  HotKeyManager().AddParamHotKey(THotKeyParamKind::Font, {face->Name, 0}, MakeHotKey(ctrlAlt, 0x7B));
  QTest::keyClick(Window(doc), Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(Window(doc), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier);
  CharAttrsAt(doc, PosAt(0, 1), props);
  EXPECT_EQ(props[cpSize], 36);
  EXPECT_EQ(props[cpFont], static_cast<int32_t>(face->Handle));
  CharAttrsAt(doc, PosAt(0, 3), props);
  // The "c" was not selected, so a size set on the whole paragraph would be caught here.
  EXPECT_NE(props[cpSize], 36);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(HotKeyWindowTest, UnknownChordIsSwallowedNotTyped) {
  TDoc& doc = TextDoc(u"ab");
  doc.caret = PosAt(0, 2);
  // Ctrl+K starts a chord and the first Q completes one that is bound to nothing. That Q is used
  // up by the chord and must not be typed; the second Q finds no chord waiting and is ordinary
  // text.
  QTest::keyClick(Window(doc), Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(Window(doc), Qt::Key_Q);
  EXPECT_EQ(Text(doc), u"ab");
  QTest::keyClick(Window(doc), Qt::Key_Q);
  EXPECT_EQ(Text(doc), u"abq");
}

TEST_F(HotKeyWindowTest, NoHotKeyRunsWhileAltGrIsHeld) {
  TDoc& doc = TextDoc(u"abc");
  Select(doc, 0, 3);
  QKeyEvent altGrDown(QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier);
  QApplication::sendEvent(Window(doc), &altGrDown);
  // The key passed here carries no AltGr mark of its own, so the refusal comes from what the
  // manager remembers of the press sent to the window. After the release the very same key runs
  // the command.
  EXPECT_FALSE(HotKeyManager().ProcessKey({platform::ui::kCtrlBit, 'B'}));
  QKeyEvent altGrUp(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
  QApplication::sendEvent(Window(doc), &altGrUp);
  EXPECT_EQ(BoldMask(doc), "000");
  EXPECT_TRUE(HotKeyManager().ProcessKey({platform::ui::kCtrlBit, 'B'}));
  EXPECT_EQ(BoldMask(doc), "111");
}

TEST_F(HotKeyWindowTest, AltWithKeypadDigitsEntersTheCodeOnceAtTheRelease) {
  struct TCase {
    std::vector<Qt::Key> digits;
    char16_t typed;
  };
  // The same number, 233, gives two characters: theta in code page 437, and e with an acute accent
  // in 1252 when a leading 0 is typed. So the digits have to be kept as typed, since their value
  // alone would lose the zero.
  const TCase cases[] = {
      {{Qt::Key_2, Qt::Key_3, Qt::Key_4}, u'\u03A9'},              // the OEM code page 437
      {{Qt::Key_2, Qt::Key_3, Qt::Key_3}, u'\u0398'},
      {{Qt::Key_0, Qt::Key_2, Qt::Key_3, Qt::Key_3}, u'\u00E9'},   // a leading 0: code page 1252
  };
  for (const TCase& c : cases) {
    TDoc& doc = TextDoc(u"");
    QWidget* window = Window(doc);
    // Alt stays held over the digits (QTest's clicks would let it go after each).
    SendKey(window, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    for (const Qt::Key digit : c.digits) {
      // The event carries the digit as text, as a real keypad press does, so the window would type
      // it if the manager did not take it first.
      const QString text(QChar(u'0' + (digit - Qt::Key_0)));
      SendKey(window, QEvent::KeyPress, digit, Qt::AltModifier | Qt::KeypadModifier, text);
      SendKey(window, QEvent::KeyRelease, digit, Qt::AltModifier | Qt::KeypadModifier, text);
    }
    // Until Alt is released the digits are only collected: neither they nor the character may show
    // in the text yet.
    EXPECT_EQ(Text(doc), u"");
    EXPECT_TRUE(HotKeyManager().Collecting());
    SendKey(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(Text(doc), std::u16string(1, c.typed));
    EXPECT_FALSE(HotKeyManager().Collecting());
    // Nothing of the code is left to eat the next character.
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(Text(doc), std::u16string(1, c.typed) + u"a");
  }
}

TEST_F(HotKeyWindowTest, CtrlSSavesAModifiedDocumentAndIsThenDisabled) {
  const fs::path folder = testsupport::TempDir() / "hotkey-save";
  fs::create_directories(folder);
  // Keeps the backup options and puts them back at the end of the scope, so switching backups off
  // stays within this test.
  testsupport::TScopedOptions<TBackupOptions> backups{BackupOptions()};
  BackupOptions().enabled = false;
  InstallDocumentWriter();
  TDoc& doc = TextDoc(u"Saved text");
  const fs::path path = folder / "Saved.rtf";
  // The file must exist before a handle can be opened on it, and its old text lets the check after
  // the save tell a rewritten file from an untouched one.
  std::ofstream(path) << "{\\rtf1 old}";
  doc.fileName = path;
  ASSERT_TRUE(OpenFileHandle(doc, path));
  // A document that has not been modified needs no saving, so the command starts out disabled,
  // with a reason to match.
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandSave));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the active document doesn't require saving");
  doc.SetModified(true);
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandSave));
  QTest::keyClick(Window(doc), Qt::Key_S, Qt::ControlModifier);
  std::ifstream in(path);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.substr(0, 6), "{\\rtf1");
  EXPECT_NE(saved.find("Saved text"), std::string::npos);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(events.events, std::vector<int>{2060});
  // Saved: the key stays silent and saves nothing again.
  platform::TScriptedPrompts prompts;
  // F2 is the other key bound to Save. The command is disabled again by now, and this is one of
  // the reasons that bring up no message, so neither a prompt nor a second event may appear.
  QTest::keyClick(Window(doc), Qt::Key_F2);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_EQ(events.events, std::vector<int>{2060});
}

TEST_F(HotKeyWindowTest, FastNavigationDigitsMarkAndFreeSlotsAndCtrlDigitJumpsBack) {
  TDoc& doc = TextDoc(u"one two three four");
  // Two ranges: one hidden bookmark each.
  doc.Selection().SetRange(0, 0, 0, 3);
  // Offsets 0 to 3 are "one" and 8 to 13 are "three", so the gap between the ranges has to survive
  // the round trip through the slot.
  doc.Selection().InsertRange(1, {PosAt(0, 8), PosAt(0, 13)});
  ASSERT_EQ(doc.Selection().GetCount(), 2);
  {
    TFastNavForm dialog(doc);
    QTest::keyClick(&dialog, Qt::Key_2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(SelectionSlots()[2].doc, &doc);
  EXPECT_EQ(SelectionSlots()[2].marks, (std::vector<std::u16string>{u"__fastnav1", u"__fastnav2"}));
  // Setting the bookmarks counts as an edit with its own name in the undo list, not as a silent
  // change.
  EXPECT_EQ(doc.History().At(doc.History().Cursor()).nameIndex, unFastNavigation);
  // Only the first nine characters are compared, which is exactly the page part of the hint.
  EXPECT_EQ(FastNavSlotHint(2).substr(0, 9), u" (page 1)");

  // Shrinks the selection to a bare caret elsewhere, so the two ranges found after Ctrl+2 can only
  // have come from the slot.
  SelectRange(doc, PosAt(0, 17), PosAt(0, 17), sfReplace);
  doc.caret = PosAt(0, 17);
  QTest::keyClick(Window(doc), Qt::Key_2, Qt::ControlModifier);
  ASSERT_EQ(doc.Selection().GetCount(), 2);
  EXPECT_EQ(doc.Selection().GetRange(0).start.character, 0);
  EXPECT_EQ(doc.Selection().GetRange(0).end.character, 3);
  EXPECT_EQ(doc.Selection().GetRange(1).start.character, 8);
  EXPECT_EQ(doc.Selection().GetRange(1).end.character, 13);

  {
    TFastNavForm dialog(doc);
    QTest::keyClick(&dialog, Qt::Key_2);  // a used slot: freed, the dialog stays
    // The dialog was never accepted, so its result is still 0. The same digit that filled the slot
    // and closed the dialog now empties the slot and leaves it open.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(SelectionSlots()[2].doc, nullptr);
    EXPECT_TRUE(dialog.Button(2).toolTip().isEmpty());
  }
  // A free slot: Ctrl and its digit is an ordinary key again (Ctrl+2 is line spacing).
  EXPECT_FALSE(GoToSelectionSlot(2));
}

TEST_F(HotKeyWindowTest, ClosedDocumentFreesItsSlot) {
  TDoc& doc = TextDoc(u"text");
  ASSERT_TRUE(MarkSelectionSlot(5, doc));
  EXPECT_NE(SelectionSlots()[5].doc, nullptr);
  // The shell's pointer is dropped before the documents are destroyed, so nothing can ask it for a
  // document that is gone.
  shell.active = nullptr;
  docs.clear();
  // The slot is emptied by this call, which has to notice that the document it points at is no
  // longer open.
  PruneSelectionSlots();
  EXPECT_EQ(SelectionSlots()[5].doc, nullptr);
}

TEST_F(HotKeyWindowTest, ASlotMissingAnyOfItsMarksIsEmptiedAndItsJumpDoesNothing) {
  TDoc& doc = TextDoc(u"one two three four");
  doc.Selection().SetRange(0, 0, 0, 3);
  doc.Selection().InsertRange(1, {PosAt(0, 8), PosAt(0, 13)});
  ASSERT_TRUE(MarkSelectionSlot(3, doc));
  ASSERT_EQ(SelectionSlots()[3].marks.size(), 2u);
  // One of the two places is no longer among the document's marks.
  SelectionSlots()[3].marks[1] = u"__fastnav_gone";
  // One mark of two is still good, but the jump is refused as a whole and the slot is emptied
  // rather than selecting only "one".
  EXPECT_FALSE(GoToSelectionSlot(3));
  EXPECT_EQ(SelectionSlots()[3].doc, nullptr) << "half a remembered selection is not kept";

  ASSERT_TRUE(MarkSelectionSlot(4, doc));
  const uint32_t flags = EditOptions().flags;
  // With this option bit set, pruning empties the slot although its document is open and its marks
  // are intact. The flags are program-wide, so they are put back right after the call.
  EditOptions().flags |= 0x00100000;
  PruneSelectionSlots();
  EditOptions().flags = flags;
  EXPECT_EQ(SelectionSlots()[4].doc, nullptr) << "slots are not kept with the option";
}

TEST_F(HotKeyWindowTest, ThreeReleasesOfCtrlAloneOpenFastNavigation) {
  TDoc& doc = TextDoc(u"text");
  QWidget* window = Window(doc);
  // Time moves only when the test advances it, so the 50 ms between releases do not depend on how
  // fast the machine runs.
  uitest::TManualTicks ticks;
  ticks.Advance(10000);
  auto releaseCtrl = [&] {
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
    ticks.Advance(50);
  };
  // The real dialog opens modally: the digit 3 marks the caret and closes it.
  QTimer::singleShot(0, [] {
    // Queued before the third release, because that call does not return until the dialog closes.
    // The dialog's own event loop runs this and presses the digit that ends it.
    if (QWidget* dialog = QApplication::activeModalWidget()) QTest::keyClick(dialog, Qt::Key_3);
  });
  releaseCtrl();
  releaseCtrl();
  EXPECT_EQ(SelectionSlots()[3].doc, nullptr);
  releaseCtrl();
  EXPECT_EQ(SelectionSlots()[3].doc, &doc);

  int opened = 0;
  // From here on a counter takes the dialog's place, so the remaining cases can be checked without
  // a modal loop.
  DocFormHooks().openFastNavigation = [&](TDocForm&) { ++opened; };
  // A key between starts over; releases farther apart than the double-click time do too.
  releaseCtrl();
  releaseCtrl();
  QTest::keyClick(window, Qt::Key_Right);
  releaseCtrl();
  releaseCtrl();
  // Four releases have been sent, but the Right key splits them into two and two, so none of them
  // is a third in a row.
  EXPECT_EQ(opened, 0);
  // One millisecond more than the double-click time makes the two releases before it lapse. The
  // next release then counts as the first, and only the second one after it opens the form.
  ticks.Advance(static_cast<uint32_t>(platform::ui::DoubleClickTime()) + 1);
  releaseCtrl();
  EXPECT_EQ(opened, 0);
  releaseCtrl();
  releaseCtrl();
  EXPECT_EQ(opened, 1);
}

}  // namespace
