// The editing range on shown documents: deleting (tables joined, notes' last marks, runs of
// deletions undone together), the clipboard through its manager, duplicating and pasting all
// formatting as one step, the selection, paragraph, browse, lock and collapse commands, and the
// enabled rules with their reasons.

#include "commands/EditCommands.h"
#include "commands/ProgramEditingHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/FileList.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "commands/ClipboardCommands.h"
#include "commands/DeleteCommands.h"
#include "commands/EditCommandHooks.h"
#include "commands/FileCommandHooks.h"
#include "commands/FontCommands.h"
#include "commands/InsertCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/TextOperationCommands.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocView.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/NavigationOptions.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/ClipboardManager.h"
#include "formats/DocumentLoader.h"
#include "formats/SavingCommands.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PngCodec.h"
#include "proofing/TextConversion.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestClipboard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

// Answers from the real copy state, so code that asks the shell during a copy gets the same answer
// as in the program. The rest comes from the fake hooks.
class TCopyingShell final : public TFakeCommandHooks {
 public:
  bool CopyInProgress() const override { return ClipboardCopyInProgress(); }
};

// A range whose commands perform an operation (the paragraph and font formats of other parts).
class TOperationRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t) override { return true; }
  void Execute(int32_t id, const void*) override {
    // The count check matters because operator[] would add an empty function for an unknown id,
    // and calling that throws. Ids without an action do nothing.
    if (actions.count(id)) actions[id]();
  }
  std::map<int32_t, std::function<void()>> actions;
};

// Runs the real editing commands, loader and writer against a test clipboard and scripted prompts.
// Doc or TableDoc builds the document and makes it active, Caret or Select sets the place, and
// ExecuteCommand does the rest. Command ranges that are not installed here stay with the fakes of
// the base fixture, which record what they were asked to do.
class EditCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    SetCommandHooks(&shell);
    SetDocShellHooks(&shell);
    InstallEditCommands();
    InstallEditingHooks();
    InstallTextConversionMethods();
    // Must be read before the loader and the writer are installed, as TearDown puts this one back.
    previousFiles = &DocumentFiles();
    InstallDocumentLoader();
    InstallDocumentWriter();
    // Makes the program look at the clipboard again, so an answer remembered from an earlier test
    // cannot decide whether paste is enabled.
    ProgramStateFlags |= kStateClipboardStale;
    EditCommandState() = TEditCommandState();
  }
  void TearDown() override {
    SetEditingHooks(nullptr);
    SetDocumentFiles(previousFiles);
    SetCommandRange(TCommandRangeKind::Edit, &Range(TCommandRangeKind::Edit));
    CommandTest::TearDown();
  }
  // A shown document of these paragraphs, made the active one.
  TDoc& Doc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) {
    // Replaces the document of the previous call, so a reference returned earlier is dead from
    // here on. Tests that loop over cases fetch a new one each time.
    shown = std::make_unique<TTextDoc>(pars, fields);
    shell.active = &shown->doc();
    return shown->doc();
  }
  TDoc& TableDoc(const std::function<void(TTableBuilder&)>& build) {
    shown = std::make_unique<TTextDoc>(std::vector<TParDescription>{});
    {
      // The builder lives in its own block, so its destructor has run before the document is made
      // active and used.
      TTableBuilder builder(shown->doc());
      build(builder);
    }
    shell.active = &shown->doc();
    return shown->doc();
  }
  static void Caret(TDoc& doc, int32_t par, int32_t character) {
    // A selection would take precedence over the caret in the deleting commands, so it is cleared
    // first.
    doc.Selection().Clear();
    doc.caret = At(par, character);
  }
  static void Select(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc.Selection().SetRange(startPar, startChar, endPar, endChar);
    // The caret goes to the start of the selected range, not to its end.
    doc.caret = At(startPar, startChar);
  }
  // Message boxes show the texts' line breaks as line feeds.
  static std::string BoxText(std::string text) {
    // The message constants break lines with \r and the recorded prompt holds \n, so a text is
    // converted before it is compared.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
  }
  // Takes no command, so the answer belongs to the one last asked about. Call IsEnabled for the
  // command first and this right after it.
  std::string Reason() const { return CommandManager().GetDisabledReason(); }
  static std::string UndoNameOf(TDoc& doc) {
    const TUndoHistory& history = doc.History();
    // The cursor points at the step the next undo would take back. It is negative when there is
    // none, and the name is then empty.
    return history.Cursor() < 0 ? "" : std::string(UndoName(history.At(history.Cursor()).nameIndex));
  }

  TCopyingShell shell;
  testsupport::TInstalledTestClipboard installedClipboard;
  // Refers into the member above, so the two must stay in this order.
  testsupport::TTestClipboard& clipboard = installedClipboard.clipboard;
  platform::TScriptedPrompts prompts;
  TDocumentFiles* previousFiles = nullptr;
  // Declared last and so destroyed first: the document goes while the clipboard, prompts and shell
  // it may refer to still exist.
  std::unique_ptr<TTextDoc> shown;
};

TEST_F(EditCommandsTest, BackspaceAndDeleteAtParagraphEdges) {
  // In the expected texts "$" stands for a paragraph mark, so "onetwo$" is one paragraph and "one$
  // two$" is two.
  struct TCase {
    const char* what;
    int32_t command;
    int32_t par, character;
    std::string after;
  };
  const TCase cases[] = {
      {"Backspace at the story's start does nothing", kCmdBackspace, 0, 0, "one$ two$"},
      {"Backspace at character 0 joins with the previous paragraph", kCmdBackspace, 1, 0, "onetwo$"},
      {"Backspace inside deletes the character before", kCmdBackspace, 1, 2, "one$ to$"},
      {"Delete at a paragraph's end joins the next", kCmdDelete, 0, 3, "onetwo$"},
      {"Delete at the story's end keeps the last mark", kCmdDelete, 1, 3, "one$ two$"},
  };
  for (const TCase& c : cases) {
    // A fresh document for each case, so no case sees the deletion of the one before.
    TDoc& doc = Doc({{Text(u"one").Mark()}, {Text(u"two").Mark()}});
    Caret(doc, c.par, c.character);
    ExecuteCommand(c.command);
    EXPECT_EQ(ParTexts(doc), c.after) << c.what;
  }
}

TEST_F(EditCommandsTest, DeletingTheEmptyParagraphBetweenTwoTablesJoinsThemAndAlignsTheJoin) {
  testsupport::TScopedOptions<TAutocorrectSectionOptions> autocorrect(AutocorrectSectionOptions());
  std::vector<int32_t> aligned;
  // Replaces the aligning operation with one that notes the paragraph it was given and reports
  // that it did nothing. What it was called with is the thing tested, not the aligning itself.
  const TOperationMethods previous = SetOperationMethods(
      TOperationKind::AlignJoinedTable, {.method = [&](TDoc&, const TOperationArgs& args) {
        aligned.push_back(std::get<TParagraphArgs>(args).par);
        return false;
      }});
  for (const bool option : {false, true}) {
    aligned.clear();
    autocorrect->flags = option ? kAutocorrectAlignJoinedTables : 0;
    TDoc& doc = TableDoc([](TTableBuilder& b) { b.Grid("a|b").Text(u"").Grid("c|d").Text(u"end"); });
    // Each row takes one paragraph per cell and one for its end: a, b and the row end are 0 to 2,
    // so the empty paragraph is 3. Once it is deleted, the second table starts at 3, which is the
    // paragraph expected below.
    Caret(doc, 3, 0);
    ExecuteCommand(kCmdDelete);
    EXPECT_EQ(ParTexts(doc), "a| b| # c| d| # end$");
    EXPECT_EQ(aligned, option ? std::vector<int32_t>{3} : std::vector<int32_t>{}) << option;
  }
  SetOperationMethods(TOperationKind::AlignJoinedTable, previous);
}

TEST_F(EditCommandsTest, BackspaceOnWholeCellsRunsDeleteCells) {
  TDoc& doc = TableDoc([](TTableBuilder& b) { b.Grid("a|b;c|d").Text(u"end"); });
  // Ends behind the row's end mark (paragraph 2), which makes this a selection of the whole first
  // row and not of text inside cells.
  Select(doc, 0, 0, 2, 1);
  ASSERT_TRUE(IsTableCellSelection(doc, doc.Selection()));
  ExecuteCommand(kCmdBackspace);
  // Backspace hands the work to the table range. That range is the recording fake, so the command
  // id is what can be checked here, not the table's new shape.
  EXPECT_EQ(Range(TCommandRangeKind::Table).executed, std::vector<int32_t>{kCmdDeleteCells});
}

TEST_F(EditCommandsTest, TheLastMarkOfANoteIsRefusedWithTheInformation) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  // A note is a pair of fields: the reference in the body and the text among the footnotes. Each
  // must know the other.
  reference->partner = note;
  note->partner = reference;
  TDoc& doc = Doc({{Text(u"a").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()},
                   {Text(u"").Start(note->Handle()).Text(u"note").Mark().End(note->Handle()), TStory::Footnotes},
                   {Text(u"next").Mark(), TStory::Footnotes}},
                  {reference, note});
  // The fields were put in by hand, so the document's list of them has to be rebuilt before a
  // command looks at it.
  RefreshFieldList(doc);
  const std::string before = ParTexts(doc);
  struct TCase {
    int32_t command;
    int32_t par, character;
  };
  // The same mark is reached from both sides: Delete stands before the mark of "note" in paragraph
  // 1, and Backspace at the start of paragraph 2 would join the next footnote to it.
  for (const TCase& c : {TCase{kCmdDelete, 1, 4}, TCase{kCmdBackspace, 2, 0}}) {
    prompts.PushEscape();
    Caret(doc, c.par, c.character);
    ExecuteCommand(c.command);
    EXPECT_EQ(ParTexts(doc), before) << c.command;
  }
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, BoxText(kMsgNoteLastMark));
}

// Three Backspaces make one run and two Deletes at another place a second one. So five deletions
// need two undos: "e $" to "one $" to "one two$".
TEST_F(EditCommandsTest, ConsecutiveDeletionsUndoTogether) {
  TDoc& doc = Doc({{Text(u"one two").Mark()}});
  Caret(doc, 0, 7);
  for (int i = 0; i < 3; ++i) ExecuteCommand(kCmdBackspace);
  EXPECT_EQ(ParTexts(doc), "one $");
  Caret(doc, 0, 0);
  ExecuteCommand(kCmdDelete);
  ExecuteCommand(kCmdDelete);
  EXPECT_EQ(ParTexts(doc), "e $");
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(ParTexts(doc), "one $");
  EXPECT_EQ(UndoNameOf(doc), "delete text");
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(ParTexts(doc), "one two$");
  // IsEnabled comes before the reason on purpose, as it is the call that works the reason out.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdUndo));
  EXPECT_EQ(Reason(), "there is no operation to undo");
  ExecuteCommand(kCmdRedoAll);
  // One command goes from the original text past both runs to the last state.
  EXPECT_EQ(ParTexts(doc), "e $");
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdRedo));
  EXPECT_EQ(Reason(), "there is no operation to redo");
}

TEST_F(EditCommandsTest, CopyCutAndPasteGoThroughTheClipboard) {
  TDoc& doc = Doc({{Text(u"alpha beta").Mark()}});
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdPaste));
  EXPECT_EQ(Reason(), "the clipboard contains no data in any of the supported formats");
  Caret(doc, 0, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdCopy));
  EXPECT_EQ(Reason(), "nothing is selected in the active document");

  Select(doc, 0, 0, 0, 5);
  ExecuteCommand(kCmdCopy);
  std::vector<std::string> mimes;
  for (const platform::TClipboardItem& item : clipboard.items) mimes.push_back(item.mime);
  // If fewer than four formats were offered, this fills up with empty strings and the comparison
  // fails, as it should. The order is checked as well, with the richest formats in front.
  mimes.resize(4);  // the language of the text may follow
  EXPECT_EQ(mimes, (std::vector<std::string>{platform::kMimeHtml, platform::kMimeRtf, platform::kMimeUnicodeText,
                                             platform::kMimeProgramWord}));
  EXPECT_EQ(clipboard.Text(), u"alpha");
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdPaste));

  // Selects " beta" with the space in front, which matters for the paste below.
  Select(doc, 0, 5, 0, 10);
  ExecuteCommand(kCmdCut);
  EXPECT_EQ(ParTexts(doc), "alpha$");
  EXPECT_EQ(clipboard.Text(), u" beta");
  Caret(doc, 0, 0);
  ExecuteCommand(kCmdPaste);
  // "Smart Cut & Paste": the cut word goes in apart from the next word, without its space in front.
  EXPECT_EQ(ParTexts(doc), "beta alpha$");
  EXPECT_EQ(UndoNameOf(doc), "paste");
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(ParTexts(doc), "alpha$");
}

// A drop pastes its data through the paste command while the data stands in for the clipboard:
// what the empty clipboard answered before must not refuse it, nor the drop's answer outlive it.
TEST_F(EditCommandsTest, ADroppedDataObjectIsPastableWhateverTheClipboardHeld) {
  TDoc& doc = Doc({{Text(u"alpha").Mark()}});
  Caret(doc, 0, 0);
  // Asked on purpose before the drop, so that there is an earlier "no" which the paste must not
  // rely on.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdPaste));
  testsupport::TTestClipboard dropped;
  const std::string text = "dropped ";
  dropped.items.push_back({platform::kMimeUnicodeText, std::vector<uint8_t>(text.begin(), text.end())});
  // The data object has to be in both places: as the source the platform reads from and as the
  // object attached to the manager. Both are undone in the opposite order, as the object is a
  // local.
  platform::TClipboardSource* previous = platform::SetClipboardSource(&dropped);
  ClipboardManager().AttachDataObject(&dropped);
  ExecuteCommand(kCmdPaste);
  ClipboardManager().AttachDataObject(nullptr);
  platform::SetClipboardSource(previous);
  EXPECT_EQ(ParTexts(doc), "dropped alpha$");
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdPaste)) << "the empty clipboard is read again after the drop";
}

// A copy holds only what is selected: the ranges of a multiple selection each in a paragraph of
// their own, and of a selected column only its cells, not the rows around them.
TEST_F(EditCommandsTest, ACopyOfSeveralRangesOrOfAColumnHoldsOnlyTheSelection) {
  TDoc& doc = Doc({{Text(u"alpha beta gamma").Mark()}});
  Select(doc, 0, 0, 0, 5);
  // Characters 0 to 5 are "alpha" and 11 to 16 are "gamma"; "beta" between them must not be
  // copied.
  doc.Selection().InsertRange(1, TTextRange{At(0, 11), At(0, 16)});
  ExecuteCommand(kCmdCopy);
  EXPECT_EQ(clipboard.Text(), u"alpha\ngamma");

  TDoc& table = TableDoc([](TTableBuilder& b) { b.Grid("a|b|c;d|e|f").Text(u"end"); });
  Select(table, 1, 0, 1, 1);
  table.Selection().InsertRange(1, TTextRange{At(5, 0), At(5, 1)});
  // The two ranges mark b (paragraph 1) and e (paragraph 5), as the row end at 3 counts too.
  // Widening them to whole cells turns them into a column selection, which the assertion makes
  // sure of before the copy.
  ExpandFragmentsToCells(table, table.Selection());
  ASSERT_EQ(GetTableSelectionType(table), TTableSelection::Columns);
  ExecuteCommand(kCmdCopy);
  const std::u16string copied = clipboard.Text();
  EXPECT_NE(copied.find(u'b'), std::u16string::npos);
  EXPECT_NE(copied.find(u'e'), std::u16string::npos);
  for (const char16_t other : std::u16string_view(u"acdf")) EXPECT_EQ(copied.find(other), std::u16string::npos);
}

TEST_F(EditCommandsTest, AFailedCopyShowsTheErrorAndACutThenKeepsTheText) {
  TDoc& doc = Doc({{Text(u"keep me").Mark()}});
  // Every attempt to open the clipboard now fails, so each command shows its error box; that is
  // why an answer is queued in each round.
  clipboard.opens = false;
  for (const int32_t command : {kCmdCopy, kCmdCut}) {
    prompts.PushEscape();
    Select(doc, 0, 0, 0, 4);
    ExecuteCommand(command);
    // A cut deletes the text after a successful copy and not before, so nothing is lost here.
    EXPECT_EQ(ParTexts(doc), "keep me$") << command;
  }
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, kMsgCopyFailed);
  // The mark for a running copy must be taken back on failure as well, or the shell would go on
  // reporting a copy.
  EXPECT_FALSE(ClipboardCopyInProgress());
}

TEST_F(EditCommandsTest, DuplicatingAtTheDocumentsEndUndoesInOneStep) {
  TDoc& doc = Doc({{Text(u"first").Mark()}, {Text(u"last").Mark()}});
  // Selects "last" without its mark, yet a whole paragraph is added, since the document ends
  // there. The new text is left selected.
  Select(doc, 1, 0, 1, 4);
  ExecuteCommand(kCmdDuplicateSelection);
  EXPECT_EQ(ParTexts(doc), "first$ last$ last$");
  EXPECT_EQ(GetFragmentText(doc, doc.Selection().GetRange(0), 0), u"last");
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(ParTexts(doc), "first$ last$");
  // One undo empties the history, so adding the paragraph and filling it count as one step.
  EXPECT_FALSE(doc.History().CanUndo());
}

TEST_F(EditCommandsTest, PasteAllFormattingUndoesInOneStep) {
  TDoc& doc = Doc({{Text(u"styled").Mark()}});
  TOperationRange formats;
  // The arguments hold a pointer to the format, so the local must live until PerformOperation has
  // returned. The other values stay unset and are not applied.
  const auto formatParagraph = [&] {
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppSpaceBefore, 240);
    TFormatParagraphsArgs args;
    args.format = &format;
    (void)PerformOperation(doc, TOperationKind::FormatParagraphs, args);
  };
  // The font format's command stands in as a second paragraph format.
  const auto formatFont = [&] {
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppSpaceAfter, 120);
    TFormatParagraphsArgs args;
    args.format = &format;
    (void)PerformOperation(doc, TOperationKind::FormatParagraphs, args);
  };
  // One range object serves both the paragraph and the font commands. The two actions differ in
  // the property they set, so both leave a step in the history.
  formats.actions[kCmdPasteParagraphFormat] = formatParagraph;
  formats.actions[kCmdPasteFontFormat] = formatFont;
  SetCommandRange(TCommandRangeKind::Paragraph, &formats);
  SetCommandRange(TCommandRangeKind::Font, &formats);
  // Without a copied format the command is disabled, and the assertion below would stop the test.
  SetParFormatClipboard(AllUnsetParFormat(), u"Normal");
  Select(doc, 0, 0, 0, 6);
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdPasteAllFormatting));
  ExecuteCommand(kCmdPasteAllFormatting);
  // The history holds two operations, but they are tied together under one name, so the single
  // undo below takes back both.
  ASSERT_EQ(doc.History().Count(), 2) << UndoNameOf(doc);
  EXPECT_EQ(UndoNameOf(doc), "paste all formatting");
  ExecuteCommand(kCmdUndo);
  EXPECT_FALSE(doc.History().CanUndo());
  // The range object is a local, so both slots are pointed back to the fixture's ranges before it
  // goes. The format clipboard is shared by the process and is marked empty for the same reason.
  SetCommandRange(TCommandRangeKind::Paragraph, &Range(TCommandRangeKind::Paragraph));
  SetCommandRange(TCommandRangeKind::Font, &Range(TCommandRangeKind::Font));
  ParFormatClipboard().valid = false;
}

TEST_F(EditCommandsTest, PasteAllFormattingNeedsACopiedFontOrParagraphFormat) {
  TDoc& doc = Doc({{Text(u"styled").Mark()}});
  Select(doc, 0, 0, 0, 6);
  struct TCase {
    bool paragraphCopied, fontCopied, enabled;
  };
  // One copied format of either kind is enough; the command is refused when both are missing.
  for (const TCase c : {TCase{false, false, false}, TCase{true, false, true}, TCase{false, true, true}}) {
    ParFormatClipboard().valid = c.paragraphCopied;
    FontCommandState().fontFormatCopied = c.fontCopied;
    EXPECT_EQ(CommandManager().IsEnabled(kCmdPasteAllFormatting), c.enabled) << c.paragraphCopied << c.fontCopied;
    if (!c.enabled) {
      EXPECT_EQ(CommandManager().GetDisabledReason(), "no font or paragraph format was previously copied");
    }
  }
  // Both states outlive the test, so they are cleared for the next one.
  ParFormatClipboard().valid = false;
  FontCommandState() = TFontCommandState();
}

TEST_F(EditCommandsTest, SelectionCommandsAndOverwrite) {
  TDoc& doc = Doc({{Text(u"Hello there world. Next one.").Mark()}, {Text(u"second").Mark()}});
  struct TCase {
    int32_t command;
    std::u16string selected;
  };
  const TCase cases[] = {
      {kCmdSelectWord, u"there"},
      {kCmdSelectSentence, u"Hello there world."},
      {kCmdSelectParagraph, u"Hello there world. Next one.\r"},
  };
  for (const TCase& c : cases) {
    // Character 8 lies inside "there", which covers 6 to 11, so one position serves the word, the
    // sentence and the paragraph.
    Caret(doc, 0, 8);
    ExecuteCommand(c.command);
    // Compares just the beginning, so a command may also take in what follows, such as the space
    // behind a word. Too short a selection still fails.
    EXPECT_EQ(GetFragmentText(doc, doc.Selection().GetRange(0), 0).substr(0, c.selected.size()), c.selected) << c.command;
  }
  EXPECT_FALSE(EditingHooks().OvertypeMode());
  ExecuteCommand(kCmdToggleOverwrite);
  EXPECT_TRUE(EditingHooks().OvertypeMode());
  // Switched twice, so the mode is off again for the tests that follow.
  ExecuteCommand(kCmdToggleOverwrite);
  EXPECT_FALSE(EditingHooks().OvertypeMode());
}

TEST_F(EditCommandsTest, JoinSplitSortAndCaseAsOperations) {
  TDoc& doc = Doc({{Text(u"pear").Mark()}, {Text(u"apple").Mark()}, {Text(u"fig").Mark()}});
  // Reaches into the third paragraph, so all three are sorted. The descending sort then works on
  // the selection the first sort left.
  Select(doc, 0, 0, 2, 3);
  ExecuteCommand(kCmdSortAscending);
  EXPECT_EQ(ParTexts(doc), "apple$ fig$ pear$");
  ExecuteCommand(kCmdSortDescending);
  EXPECT_EQ(ParTexts(doc), "pear$ fig$ apple$");
  Select(doc, 0, 0, 1, 3);
  ExecuteCommand(kCmdJoinParagraphs);
  // The joined paragraphs are kept apart by a space: "pear" and "fig" give "pear fig", not
  // "pearfig".
  EXPECT_EQ(ParTexts(doc), "pear fig$ apple$");
  EXPECT_EQ(UndoNameOf(doc), "join paragraphs");
  Select(doc, 1, 0, 1, 5);
  ExecuteCommand(kCmdUpperCase);
  EXPECT_EQ(ParTexts(doc), "pear fig$ APPLE$");
  EXPECT_EQ(UndoNameOf(doc), "upper case");

  // A single paragraph cannot be joined.
  Select(doc, 0, 0, 0, 3);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdJoinParagraphs));
  EXPECT_EQ(Reason(), "single paragraph selected");
}

TEST_F(EditCommandsTest, ABookmarkCrossingTheParagraphsRefusesSortingAndMoving) {
  // The bookmark starts behind the "a" of paragraph 1 and ends behind the "c" of paragraph 2. A
  // selection of paragraphs 0 and 1 therefore holds its start but not its end.
  TField* bookmark = CreateBookmark(u"cross").release();
  TDoc& doc = Doc({{Text(u"b").Mark()}, {Text(u"a").Start(bookmark->Handle()).Text(u"x").Mark()},
                   {Text(u"c").End(bookmark->Handle()).Mark()}},
                  {bookmark});
  RefreshFieldList(doc);
  Select(doc, 0, 0, 1, 2);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdSortAscending));
  EXPECT_EQ(Reason(), "the selection contains complex bookmarks and fields");
  // Moving is refused differently from sorting: the command runs and answers with a message, so an
  // answer has to be queued for it.
  prompts.PushEscape();
  ExecuteCommand(kCmdMoveParagraphsDown);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, kMsgMoveAcrossFields);
  EXPECT_EQ(ParTexts(doc), "b$ ax$ c$");
  // Without the crossing the move goes through.
  Select(doc, 0, 0, 0, 1);
  ExecuteCommand(kCmdMoveParagraphsDown);
  EXPECT_EQ(ParTexts(doc), "ax$ b$ c$");
  EXPECT_EQ(UndoNameOf(doc), "move paragraphs");
}

TEST_F(EditCommandsTest, BrowseByPageIsDisabledInDraftAndTheLastHeadingShowsItself) {
  TDoc& doc = Doc({{Text(u"body").Mark()}, {Text(u"Heading").Mark()}, {Text(u"tail").Mark()}});
  const int heading = doc.Styles().IndexOfBuiltIn(1);
  ASSERT_GE(heading, 0);
  // Sets the heading style directly in the paragraph's format, which makes paragraph 1 the single
  // heading of the document.
  SetParProp(doc.Par(1).Format(), ppStyle, heading);
  testsupport::TScopedOptions<TGeneralOptions> general(GeneralOptions());
  GeneralOptions().navigationObjectType = 4;
  doc.View().SetViewMode(TViewMode::Draft);
  // The kind set above needs pages, which Draft does not have; the view is switched back before
  // browsing goes on.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdBrowseNext));
  doc.View().SetViewMode(TViewMode::PrintLayout);
  // Choosing a kind is a command of its own, numbered from kCmdBrowseKindFirst. It replaces the
  // kind 4 set above, as the two check states show.
  ExecuteCommand(kCmdBrowseKindFirst + 2);
  EXPECT_EQ(GetEditCommandCheckState(kCmdBrowseKindFirst + 2), 1);
  EXPECT_EQ(GetEditCommandCheckState(kCmdBrowseKindFirst + 4), 0);
  Caret(doc, 0, 2);
  ExecuteCommand(kCmdBrowseNext);
  EXPECT_EQ(doc.caret.paragraph, 1);
  ExecuteCommand(kCmdBrowseNext);
  EXPECT_EQ(doc.caret.paragraph, 1) << "no later heading: the last one stays";
  ExecuteCommand(kCmdBrowsePrevious);
  // Going back from the only heading finds no earlier one either, and the caret stays where it is.
  EXPECT_EQ(doc.caret.paragraph, 1);
}

TEST_F(EditCommandsTest, LockSelectionIsCheckedWhileLocksExistAndThenRemovesThem) {
  TDoc& doc = Doc({{Text(u"lock this text").Mark()}});
  Caret(doc, 0, 0);
  // With no lock in the document the command needs a selection to lock.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdLockSelection));
  Select(doc, 0, 0, 0, 4);
  ExecuteCommand(kCmdLockSelection);
  // The list of locked ranges is read from the refreshed fields, so this has to come before it is
  // counted, here and after the removal.
  RefreshFieldList(doc);
  EXPECT_EQ(doc.RangeObjects(kLockedFragmentList).size(), 1u);
  EXPECT_EQ(CommandManager().GetCheckState(kCmdLockSelection), 1);
  Select(doc, 0, 0, 0, 4);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdIncludeInLocked));
  EXPECT_EQ(Reason(), "the current selection in the active document is already locked");
  Caret(doc, 0, 6);
  // Once locks exist the command removes them, so a bare caret outside the locked text (0 to 4) is
  // enough to enable it.
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdLockSelection));
  ExecuteCommand(kCmdLockSelection);
  RefreshFieldList(doc);
  EXPECT_TRUE(doc.RangeObjects(kLockedFragmentList).empty());
  EXPECT_EQ(CommandManager().GetCheckState(kCmdLockSelection), 0);
}

TEST_F(EditCommandsTest, CollapseAllThenExpandAllRestoresEveryHeading) {
  testsupport::TScopedOptions<TNavigationOptions> navigation(NavigationOptions());
  TDoc& doc = Doc({{Text(u"H1").Mark()}, {Text(u"body").Mark()}, {Text(u"H2").Mark()}, {Text(u"more").Mark()}});
  for (const int32_t par : {0, 2}) SetParProp(doc.Par(par).Format(), ppOutlineLevel, 0);
  // The outline levels were written straight into the formats, so the document has to be told that
  // its collapsed ranges must be worked out again.
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  // In the text under the second heading, which is about to be hidden, so the caret has to move.
  Caret(doc, 3, 1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdExpandAll));
  ExecuteCommand(kCmdCollapseAll);
  EXPECT_TRUE(IsCollapsedHeading(doc, 0));
  EXPECT_TRUE(IsCollapsedHeading(doc, 2));
  EXPECT_TRUE(IsParHidden(doc, 3));
  EXPECT_EQ(doc.caret.paragraph, 2) << "the caret leaves the hidden text for its heading";
  // Collapsing is disabled when all headings are collapsed, just as expanding was disabled above
  // when none was.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdCollapseAll));
  ExecuteCommand(kCmdExpandAll);
  for (int32_t par = 0; par < doc.ParCount(); ++par) {
    EXPECT_FALSE(IsCollapsedHeading(doc, par));
    EXPECT_FALSE(IsParHidden(doc, par));
  }
}

TEST_F(EditCommandsTest, HighlightInstancesSwitchedOffShowsItsMessageOnce) {
  testsupport::TScopedOptions<TNavigationOptions> navigation(NavigationOptions());
  Doc({{Text(u"text").Mark()}});
  // One answer for two runs: the first switches the option off and shows the message, the second
  // switches it on without one.
  prompts.PushEscape();
  ExecuteCommand(kCmdHighlightInstances);
  EXPECT_EQ(GetEditCommandCheckState(kCmdHighlightInstances), 0);
  ExecuteCommand(kCmdHighlightInstances);
  EXPECT_EQ(GetEditCommandCheckState(kCmdHighlightInstances), 1);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, BoxText(kMsgInstancesOff));
}

TEST_F(EditCommandsTest, SaveSelectionAsWritesOnlyTheSelectionToTheChosenFile) {
  TDoc& doc = Doc({{Text(u"keep qwzx").Mark()}, {Text(u"leave that").Mark()}});
  doc.Selection().SetRange(0, 0, 0, 4);
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdSaveSelectionAs)) << Reason();
  const std::filesystem::path target = testsupport::TempDir() / "selection.rtf";
  std::filesystem::remove(target);
  // The save dialog is a prompt as well, and the value of its answer is the path chosen.
  prompts.Push(platform::TPromptAnswer{0, false, target.string()});
  ExecuteCommand(kCmdSaveSelectionAs);
  std::ifstream in(target, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The text follows the header (whose title names the document's first line).
  const size_t text = written.rfind("\\plain");
  ASSERT_NE(text, std::string::npos);
  // Searches from the start of the text, because the title in the header may hold "qwzx" from the
  // first line although it was not selected. "leave" stands in the second paragraph and must not
  // occur anywhere in the file.
  EXPECT_NE(written.find("keep", text), std::string::npos);
  EXPECT_EQ(written.find("qwzx", text), std::string::npos);
  EXPECT_EQ(written.find("leave"), std::string::npos);
  // Saving a selection must not pass for saving the document: neither its state nor its name
  // changes.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.fileName.empty()) << "the document keeps its own name";
}

TEST_F(EditCommandsTest, WithoutADocumentOnlyTheDocumentFreeIdsAreEnabled) {
  // Reports every editing window as present, so an id cannot be disabled merely because its window
  // is missing and the document alone decides.
  struct TAllWindows : TEditCommandHooks {
    bool HasWindow(TEditWindow) const override { return true; }
  } windows;
  TEditCommandHooks* previous = SetEditCommandHooks(&windows);
  shell.active = nullptr;
  for (const int32_t id : {kCmdPasteDropDown, kCmdZoridaVuroCollects, kCmdBatchFindReplace, kCmdSelectBrowseObject,
                           kCmdBrowseKindFirst, kCmdBrowseKindLast})
    EXPECT_TRUE(CommandManager().IsEnabled(id)) << id;
  for (const int32_t id : {kCmdDelete, kCmdCopy, kCmdUndo, kCmdFind}) {
    EXPECT_FALSE(CommandManager().IsEnabled(id)) << id;
    EXPECT_EQ(Reason(), "there is no active document");
  }
  // Disabled for a reason of its own, not for the missing document, so the check for the document
  // must not come first here.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdEmptyZoridaVuro));
  EXPECT_EQ(Reason(), "the Zorida Vuro is empty or not loaded");
  // The hooks are a local object, so the earlier ones go back before the test ends.
  SetEditCommandHooks(previous);
}

// The desktop's keyboard layouts for the test's lifetime.
struct TDesktopLayouts {
  // The layouts are given as a comma-separated list, and their positions in it, counted from 0,
  // are the numbers used in the requests below.
  explicit TDesktopLayouts(const char* layouts) { setenv("XKB_DEFAULT_LAYOUT", layouts, 1); }
  ~TDesktopLayouts() { unsetenv("XKB_DEFAULT_LAYOUT"); }
};

TEST_F(EditCommandsTest, KeyboardLayoutConversionRunsWithTheDataItIsGiven) {
  struct TCase {
    const char* what;
    const char* layouts;
    TLayoutRequest request;
    std::u16string text;
    std::u16string converted;  // empty: nothing changes
    std::string message;
  };
  const TCase cases[] = {
      {"first layout to the second", "us,ru", {TLayoutRequestKind::Given, 0, 1}, u"Ghbdtn", u"\u041f\u0440\u0438\u0432\u0435\u0442", ""},
      {"second layout back to the first", "us,ru", {TLayoutRequestKind::Given, 1, 0}, u"\u041f\u0440\u0438\u0432\u0435\u0442", u"Ghbdtn", ""},
      {"a layout that is not installed", "us,ru", {TLayoutRequestKind::Given, 0, 5}, u"Ghbdtn", u"", ""},
      {"a single layout", "us", {TLayoutRequestKind::Given, 0, 1}, u"Ghbdtn", u"",
       "The \"convert between keyboard layouts\" operation requires at least two keyboard layouts to be installed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDesktopLayouts layouts(c.layouts);
    TDoc& doc = Doc({{Text(c.text).Mark()}});
    Select(doc, 0, 0, 0, static_cast<int32_t>(c.text.size()));
    // The prompts add up over the cases, so each case compares with the count at its own start.
    const size_t asked = prompts.Asked().size();
    const int32_t data = EncodeLayoutRequest(c.request);
    // The request is packed into one integer and passed by address, so the variable has to live
    // until the command returns.
    ExecuteVarCommand(kCmdConvertLayoutsWithData, &data);
    // The paragraph's text without its mark.
    const auto text = [&doc] {
      std::u16string built;
      doc.Par(0).BuildText(built);
      return built.substr(0, built.size() - 1);
    };
    if (c.converted.empty()) {
      EXPECT_EQ(text(), c.text);
      // A refused conversion must not leave an empty undo step behind.
      EXPECT_FALSE(doc.History().CanUndo()) << "nothing recorded";
    } else {
      EXPECT_EQ(text(), c.converted);
      EXPECT_EQ(UndoNameOf(doc), "convert between keyboard layouts");
      doc.History().Undo();
      EXPECT_EQ(text(), c.text) << "one undo";
    }
    if (c.message.empty()) {
      EXPECT_EQ(prompts.Asked().size(), asked);
    } else {
      ASSERT_EQ(prompts.Asked().size(), asked + 1);
      EXPECT_EQ(prompts.Asked().back().text, c.message);
    }
  }
}

// The picture folders the program remembers.
class TPictureFolderHooks : public TFileCommandHooks {
 public:
  // Offers a list for picture folders and null for the other kinds, so the dialog can find its
  // last folder here.
  TFileList* RecentList(TRecentList which) override { return which == TRecentList::PictureFolders ? &folders : nullptr; }
  TFileList folders{TFileListKind::Folders};
};

TEST_F(EditCommandsTest, InsertPicturesOpensTheDialogInTheFolderAndPastesEachChosenFile) {
  namespace fs = std::filesystem;
  const fs::path given = testsupport::TempDir() / "pictures-given";
  const fs::path last = testsupport::TempDir() / "pictures-last";
  for (const fs::path& folder : {given, last}) fs::create_directories(folder);
  // One small picture is encoded once and written under three names, since the test depends on the
  // files being readable pictures and not on what they show.
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(3, 2, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x336699);
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  for (const fs::path& file : {given / "one.png", given / "two.png", last / "three.png"})
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  struct TCase {
    const char* what;
    // Three situations are told apart: an existing folder, a folder that is gone, and no folder at
    // all. The last two lead to the last picture folder.
    std::optional<std::u16string> folder;  // none: the command without a parameter
    std::vector<fs::path> chosen;          // empty: the dialog is cancelled
    fs::path opensIn;
  };
  const TCase cases[] = {
      {"the given folder", given.u16string(), {given / "one.png", given / "two.png"}, given},
      {"a folder that is gone gives way to the last picture folder", (given / "gone").u16string(), {last / "three.png"}, last},
      {"without a folder: the last picture folder", std::nullopt, {last / "three.png"}, last},
      {"cancelled", given.u16string(), {}, given},
  };
  TPictureFolderHooks files;
  TFileCommandHooks* previous = SetFileCommandHooks(&files);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so a folder used in an earlier case cannot be the one the dialog
    // offers.
    files.folders = TFileList(TFileListKind::Folders);
    files.folders.AddToTop(last);
    TDoc& doc = Doc({{Text(u"xy").Mark()}});
    Caret(doc, 0, 1);
    const std::string before = ParTexts(doc);
    std::string answer;
    // Several chosen files are returned as one text with a line for each path.
    for (const fs::path& file : c.chosen) answer += file.string() + "\n";
    if (c.chosen.empty()) prompts.PushEscape();
    else prompts.Push({.choice = 0, .optionChecked = false, .value = answer});
    const size_t asked = prompts.Asked().size();
    // The command gets the address of the folder's string, or null when the case has none.
    ExecuteVarCommand(kCommandInsertPictures, c.folder ? &*c.folder : nullptr);

    ASSERT_EQ(prompts.Asked().size(), asked + 1);
    EXPECT_EQ(prompts.Asked().back().caption, "Open Picture");
    // The value of the recorded prompt is the folder the dialog was opened in, not the answer
    // given to it.
    EXPECT_EQ(prompts.Asked().back().value, c.opensIn.string());
    EXPECT_EQ(doc.Shapes().size(), c.chosen.size());
    // The cursor is the index of the last step, so one more is the number of steps: two pictures
    // give 2, and a cancelled dialog leaves it at -1 and gives 0.
    EXPECT_EQ(doc.History().Cursor() + 1, static_cast<int32_t>(c.chosen.size())) << "one undo step a picture";
    for (size_t k = 0; k < c.chosen.size(); ++k) {
      EXPECT_EQ(UndoNameOf(doc), "paste");
      // Undone one by one, with the name checked each time, until the text is the same as before
      // the command.
      doc.History().Undo();
    }
    EXPECT_EQ(ParTexts(doc), before);
  }
  SetFileCommandHooks(previous);
}

TEST_F(EditCommandsTest, ClipartGalleryOpensThePictureDialogInTheClipLibrarysImagesFolder) {
  namespace fs = std::filesystem;
  // Puts the saving options back at the end, including the clip library folder changed below.
  const testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
  SavingOptions().clipLibraryFolder = testsupport::TempDir() / "clip-library";
  const fs::path images = SavingOptions().clipLibraryFolder / "Images";
  // Removed first, so that finding the folder later shows that the command made it. It stays there
  // although the dialog is cancelled.
  fs::remove_all(SavingOptions().clipLibraryFolder);
  TPictureFolderHooks files;
  TFileCommandHooks* previous = SetFileCommandHooks(&files);
  TDoc& doc = Doc({{Text(u"xy").Mark()}});
  Caret(doc, 0, 1);
  prompts.PushEscape();
  ExecuteCommand(3605);
  // Put back before the assertion, which could otherwise leave the test with the hooks pointing at
  // a local object.
  SetFileCommandHooks(previous);
  EXPECT_TRUE(fs::is_directory(images)) << "made when missing";
  ASSERT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(prompts.Asked().back().caption, "Open Picture");
  EXPECT_EQ(prompts.Asked().back().value, images.string());
  EXPECT_TRUE(doc.Shapes().empty());
}

}  // namespace
