// The reference commands on shown documents: a new bookmark over an existing name, note
// navigation from the text and from inside notes, tables of contents updated and deleted, index
// building over an existing index, AutoMark from a concordance file and opening several links.

#include "commands/ReferenceCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/EditCommands.h"
#include "commands/NameValidators.h"
#include "commands/NavigationDialogs.h"
#include "commands/TextEntry.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/IndexGeneration.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableOfContents.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

namespace fs = std::filesystem;

// Shows one document at a time to the commands and answers their questions from a script. A test
// builds the document with Doc, places the caret or a selection, queues the answers in the order
// the command will ask, runs the command, and then reads the recorded questions and the document.
class ReferenceCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallEditCommands();
    InstallTableOfContentsMethods();
    InstallIndexOperationMethods();
    // Kept before the document loader is installed, because TearDown hands this pointer back to
    // SetDocumentFiles. Read after the installation, it could no longer tell what was there
    // before.
    previousFiles = &DocumentFiles();
    InstallDocumentLoader();
  }
  void TearDown() override {
    SetDocumentFiles(previousFiles);
    // SetUp installed the real edit commands; the fixture's own range takes the Edit place again
    // before the base class tears down.
    SetCommandRange(TCommandRangeKind::Edit, &Range(TCommandRangeKind::Edit));
    CommandTest::TearDown();
  }
  // Replaces the shown document, so a reference from an earlier call is dead once this runs again.
  // The fields come in as raw pointers that the callers have released from their owners, and the
  // handles placed in the text say where each one starts and ends. The active document must follow
  // the new one, and the field list is refreshed so that lookups by field find their ranges.
  TDoc& Doc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) {
    shown = std::make_unique<TTextDoc>(pars, fields);
    hooks.active = &shown->doc();
    RefreshFieldList(shown->doc());
    return shown->doc();
  }
  // Sets the caret directly rather than through a command, so the selection has to be cleared
  // first and SelectionChanged called by hand; the state of the commands depends on what lies at
  // the caret.
  static void Caret(TDoc& doc, const TTextPos& pos) {
    doc.Selection().Clear();
    doc.caret = pos;
    SelectionChanged(doc);
  }
  // Leaves the caret at the start of the range, not at its end. The hyperlink test relies on this
  // when it expects the caret at 0,0 after a refused command.
  static void Select(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc.Selection().SetRange(startPar, startChar, endPar, endChar);
    doc.caret = At(startPar, startChar);
    SelectionChanged(doc);
  }
  void AnswerDialog(const std::string& value) { prompts.Push(platform::TPromptAnswer{0, false, value}); }
  // This member hides the free Text function inside the fixture and its tests, which is why they
  // write ::Text when they build paragraphs.
  static std::u16string Text(TDoc& doc, int32_t par) {
    std::u16string text;
    doc.Par(par).BuildText(text);
    return text;
  }

  // Takes the questions from the moment it is made. A test that makes another scripted object
  // later has that one asked instead, with its own empty record, so its counts start at zero.
  platform::TScriptedPrompts prompts;
  TDocumentFiles* previousFiles = nullptr;
  std::unique_ptr<TTextDoc> shown;
};

TEST_F(ReferenceCommandsTest, NewBookmarkRunsTheTextEntryDialogOnceItIsInstalled) {
  TDoc& doc = Doc({{::Text(u"Chapter one").Mark()}});
  Caret(doc, At(0, 0));
  // Without a handler no script can answer, so the command has only the text entry form to rely
  // on. The old handler is kept to be put back before the test ends.
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdNewBookmark)) << "neither a dialog nor a script could answer";
  std::string caption;
  // The form stands in for the dialog: it notes the caption, runs the check it was given on the
  // name it is about to return, and answers at once.
  SetTextEntryForm([&](const std::u16string&, const std::string& asked, const TTextEntryCheck& check, int) {
    caption = asked;
    EXPECT_TRUE(check(u"Start"));
    return platform::TPromptAnswer{0, false, "Start"};
  });
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdNewBookmark)) << CommandManager().GetDisabledReason();
  ExecuteCommand(kCmdNewBookmark);
  // The form captures locals of this test by reference, so it must be gone before they are.
  SetTextEntryForm({});
  platform::SetPromptHandler(scripted);
  EXPECT_EQ(caption, "New bookmark");
  EXPECT_TRUE(BookmarkExists(doc, u"Start"));
}

// Walks the loop of name and question twice. "Old" is taken and answered with No, which leads back
// to the name; "old" is taken as well, since names match without regard to case, and Yes replaces
// the bookmark. That makes four prompts: name, question, name, question.
TEST_F(ReferenceCommandsTest, ANewBookmarkWithAnExistingNameReplacesItOnYesAndAsksTheNameAgainOnNo) {
  TField* old = CreateBookmark(u"Old").release();
  TDoc& doc = Doc({{::Text(u"alpha ").Start(old->Handle()).Text(u"beta").End(old->Handle()).Text(u" gamma").Mark()}}, {old});
  // Characters 0 to 5 are "alpha", while the existing bookmark covers "beta" from 6 to 10. The two
  // ranges do not overlap, so the final range shows which bookmark survived.
  Select(doc, 0, 0, 0, 5);
  AnswerDialog("Old");
  prompts.PushChoice("No");
  AnswerDialog("old");
  prompts.PushChoice("Yes");
  ExecuteCommand(kCmdNewBookmark);

  const std::vector<platform::TPrompt>& asked = prompts.Asked();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].caption, "New bookmark");
  EXPECT_EQ(asked[0].value, "alpha") << "proposed from the selected text";
  EXPECT_NE(asked[1].text.find("Bookmark \"Old\" already exists."), std::string::npos) << asked[1].text;
  EXPECT_EQ(asked[2].caption, "New bookmark") << "No goes back to the name";
  // The list is read again after the command, so that the count and the lookup below see the
  // document as it now is.
  RefreshFieldList(doc);
  ASSERT_EQ(GetBookmarkList(doc).size(), 1u) << "the name stays unique";
  TField* now = FindBookmark(doc, u"old");
  ASSERT_NE(now, nullptr);
  // The range 0 to 5 is the selected "alpha"; had the old bookmark stayed, the range would start
  // at 6.
  EXPECT_EQ(FieldRange(doc, *now).start.character, 0);
  EXPECT_EQ(FieldRange(doc, *now).end.character, 5);
}

TEST_F(ReferenceCommandsTest, TheNameCheckRefusesBlankReservedAndBadNamesWithTheirMessages) {
  TDoc& doc = Doc({{::Text(u"text").Mark()}});
  struct TCase {
    std::u16string name;
    std::string message;
  };
  const TCase cases[] = {
      {u"", "This value cannot be blank."},
      {u"_picturebullets", "\"_picturebullets\" is a reserved bookmark name. Please choose another name."},
      {u"two words", "A bookmark name can contain only letters, digits, and underscores, and cannot begin with a digit."},
      {u"9lives", "A bookmark name can contain only letters, digits, and underscores, and cannot begin with a digit."},
  };
  // Each name gets its own prompts object, so a size of one means exactly one message for this
  // name and nothing carried over from the one before. No answer is queued, because a message only
  // has to be shown.
  for (const TCase& c : cases) {
    platform::TScriptedPrompts local;
    EXPECT_FALSE(ValidateBookmarkName(doc, c.name));
    ASSERT_EQ(local.Asked().size(), 1u);
    EXPECT_EQ(local.Asked()[0].text, c.message);
  }
  // A good name, with an underscore and a digit that is not first, must pass without any message.
  platform::TScriptedPrompts none;
  EXPECT_TRUE(ValidateBookmarkName(doc, u"Fresh_1"));
  EXPECT_TRUE(none.Asked().empty());
}

// Main text "a1b2c" with two footnote references ("1" and "2") and their notes.
class NoteNavigationTest : public ReferenceCommandsTest {
 protected:
  // Builds the pairs before the document, since the text needs the handles. In "a1b2c" the first
  // reference covers 1 to 2 and the second 3 to 4; paragraph 1 holds the first note and paragraph
  // 2 the second, both in the footnote story.
  void SetUp() override {
    ReferenceCommandsTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      references[i] = CreateFieldOfKind(TFieldKind::NoteReference).release();
      notes[i] = CreateFieldOfKind(TFieldKind::NoteText).release();
      // The link is set on both sides: going to a note starts from the reference, and going back
      // starts from the note.
      references[i]->partner = notes[i];
      notes[i]->partner = references[i];
    }
    Doc({{::Text(u"a").Start(references[0]->Handle()).Text(u"1").End(references[0]->Handle()).Text(u"b")
              .Start(references[1]->Handle()).Text(u"2").End(references[1]->Handle()).Text(u"c").Mark()},
         {::Text(u"").Start(notes[0]->Handle()).Text(u"first").Mark().End(notes[0]->Handle()), TStory::Footnotes},
         {::Text(u"").Start(notes[1]->Handle()).Text(u"second").Mark().End(notes[1]->Handle()), TStory::Footnotes}},
        {references[0], notes[0], references[1], notes[1]});
  }
  // These helpers ask the document for the range on each call instead of keeping positions, so the
  // expected places come from the fields themselves.
  TTextPos ReferenceStart(int i) { return FieldRange(shown->doc(), *references[i]).start; }
  TTextPos ReferenceEnd(int i) { return FieldRange(shown->doc(), *references[i]).end; }
  TTextPos NoteStart(int i) { return FieldRange(shown->doc(), *notes[i]).start; }

  TField* references[2] = {};
  TField* notes[2] = {};
};

// The same commands have two kinds of target. With the caret in the main text, previous and next
// move between references; with the caret inside a note, they move between note texts, and only
// the go to command crosses from one side to the other.
TEST_F(NoteNavigationTest, PreviousAndNextFromTheTextGoToReferencesFromInsideANoteToNoteTexts) {
  TDoc& doc = shown->doc();
  const TTextPos between = ReferenceEnd(0);  // before "b", between the two references
  struct TCase {
    const char* what;
    TTextPos caret;
    int32_t command;
    TTextPos expected;
  };
  // At(2, 3) lies inside "second" and At(1, 2) inside "first". In the case of the last note there
  // is no later one to go to, yet the caret still moves, from offset 3 to the start of the same
  // note.
  const TCase cases[] = {
      {"previous from between goes to the earlier reference", between, kCmdPreviousFootnote, ReferenceStart(0)},
      {"next from between goes to the later reference", between, kCmdNextFootnote, ReferenceStart(1)},
      {"previous from inside the second note goes to the first note's text", At(2, 3), kCmdPreviousFootnote, NoteStart(0)},
      {"next from inside the last note stays at its text", At(2, 3), kCmdNextFootnote, NoteStart(1)},
      {"next from inside the first note goes to the second note's text", At(1, 2), kCmdNextFootnote, NoteStart(1)},
      {"go to from inside a note goes to its reference", At(2, 3), kCmdGoToFootnote, ReferenceStart(1)},
      {"go to just after a reference opens its note", ReferenceEnd(0), kCmdGoToFootnote, NoteStart(0)},
      {"go to at a reference opens its note", ReferenceStart(1), kCmdGoToFootnote, NoteStart(1)},
  };
  for (const TCase& c : cases) {
    // The caret is placed anew for every case, so no case starts from where the one before it
    // ended.
    Caret(doc, c.caret);
    ExecuteCommand(c.command);
    EXPECT_TRUE(SamePos(doc.caret, c.expected))
        << c.what << ": " << doc.caret.paragraph << "," << doc.caret.character << " expected " << c.expected.paragraph
        << "," << c.expected.character;
    // Navigation only moves the caret; a selected reference or note would fail here.
    EXPECT_TRUE(doc.Selection().IsEmpty()) << c.what;
  }
}

// The document has footnotes only. The endnote commands must not take those for their own, so the
// caret stays at the start for each of the three.
TEST_F(NoteNavigationTest, EndnoteCommandsFindNoEndnotesAndLeaveTheCaret) {
  TDoc& doc = shown->doc();
  Caret(doc, At(0, 0));
  for (const int32_t command : {kCmdGoToEndnote, kCmdPreviousEndnote, kCmdNextEndnote}) {
    ExecuteCommand(command);
    EXPECT_TRUE(SamePos(doc.caret, At(0, 0))) << command;
  }
}

// Headings "Intro" and "Details" under a table of contents built at the start.
class TocCommandsTest : public ReferenceCommandsTest {
 protected:
  void SetUp() override {
    ReferenceCommandsTest::SetUp();
    TDoc& doc = Doc({{::Text(u"").Mark()}, {::Text(u"Intro").Mark()}, {::Text(u"body").Mark()}, {::Text(u"Details").Mark()}});
    // The outline levels are what make these paragraphs headings for the table: level 0 for
    // "Intro" and level 1 for "Details", one step below it. "body" gets none and so must not be
    // listed.
    SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
    SetParProp(doc.Par(3).Format(), ppOutlineLevel, 1);
    Caret(doc, At(0, 0));
    TTocOptions options;
    // A fatal failure here ends the set-up, and the test framework then skips the test body, so no
    // test runs on a document without its table.
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options}));
    // The table was built in the empty first paragraph, and its commands work on the table at the
    // caret. Offset 1 puts the caret inside it.
    Caret(doc, At(0, 1));
  }
};

// Checks what the command asks for rather than what the update does: one UpdateFields operation,
// limited to page reference fields and to the range of the table.
TEST_F(TocCommandsTest, UpdatePageNumbersOnlyUpdatesThePageReferencesOfTheTable) {
  TDoc& doc = shown->doc();
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdUpdateTocPageNumbers)) << CommandManager().GetDisabledReason();
  // Fills the list of objects at the selection, from which the table and its range are read while
  // the document is still unchanged.
  ClassifySelectionObjects(doc, kAnyFieldType);
  const TTextRange toc = FieldRange(doc, *doc.selectionObjects.tablesOfContents.front());
  std::vector<TUpdateFieldsArgs> updates;
  std::vector<TTextRange> ranges;
  // Takes the place of the real update for the length of the command. It copies the arguments out
  // while the call lasts and returns false, so the table keeps its text.
  const TOperationMethods previous = SetOperationMethods(TOperationKind::UpdateFields, {.method = [&](TDoc&, const TOperationArgs& args) {
    updates.push_back(std::get<TUpdateFieldsArgs>(args));
    if (updates.back().range) ranges.push_back(*updates.back().range);
    return false;
  }});
  ExecuteCommand(kCmdUpdateTocPageNumbers);
  // The real method goes back before the first ASSERT. A failing ASSERT leaves the test at once,
  // and the recording method would stay behind with references to dead locals.
  SetOperationMethods(TOperationKind::UpdateFields, previous);
  ASSERT_EQ(updates.size(), 1u);
  TFieldTypeSet onlyPageRefs;
  onlyPageRefs.set(kFieldTypePageRef);
  EXPECT_EQ(updates[0].fieldTypes, onlyPageRefs);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_TRUE(SameRange(ranges[0], toc));
}

// The text after deletion has four paragraphs again, the first one empty, as it was before the
// table was built. A single undo must bring back both the text and the field, which is why the
// table is looked for again as an object and not only as text.
TEST_F(TocCommandsTest, DeleteTableOfContentsIsOneUndoStep) {
  TDoc& doc = shown->doc();
  const std::string before = ParTexts(doc);
  ExecuteCommand(kCmdDeleteToc);
  EXPECT_EQ(ParTexts(doc), "$ Intro$ body$ Details$") << "the entries went with the table";
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(ParTexts(doc), before);
  ClassifySelectionObjects(doc, kAnyFieldType);
  EXPECT_EQ(doc.selectionObjects.tablesOfContents.size(), 1u);
}

TEST_F(ReferenceCommandsTest, InsertingANewTableStoresItsOptionsForTheNext) {
  TDoc& doc = Doc({{::Text(u"").Mark()}, {::Text(u"Intro").Mark()}, {::Text(u"body").Mark()}});
  SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
  // The test changes the program's options, which outlive it, so they are held here for its whole
  // length.
  const testsupport::TScopedOptions keep(GeneralOptions());
  // The stored template name is relative to the templates folder, so a real file has to stand
  // there under that name while the command runs.
  const fs::path templateFile = GetTemplatesFolder() / "Mine.rtf";
  fs::create_directories(templateFile.parent_path());
  std::ofstream(templateFile) << "{\\rtf1{\\stylesheet{\\s0 Normal;}}\\par}";
  GeneralOptions().tocFieldCode = "TOC \\o \"1-3\"";
  GeneralOptions().tocTemplate = "Mine.rtf";
  Caret(doc, At(0, 0));
  // The answer differs from the stored code, "1-2" against "1-3" with other switches besides, so
  // the check below can tell a newly stored code from one left alone.
  AnswerDialog("TOC \\h \\o \"1-2\" \\n");
  ExecuteCommand(kCmdInsertToc);
  // Removed before the first ASSERT, so that a failing check does not leave the file in the
  // templates folder.
  fs::remove(templateFile);
  ASSERT_EQ(prompts.Asked().size(), 1u) << "only the dialog asks";
  Caret(doc, At(0, 1));
  ClassifySelectionObjects(doc, kAnyFieldType);
  EXPECT_EQ(doc.selectionObjects.tablesOfContents.size(), 1u);
  EXPECT_EQ(GeneralOptions().tocFieldCode, "TOC \\h \\o \"1-2\" \\n") << "the \"TOC\" setting of the next table";
  EXPECT_EQ(GeneralOptions().tocTemplate, "Mine.rtf") << "\"TocTempl\" keeps the template, relative to the folder";
}

TEST_F(TocCommandsTest, ModifyingATableLeavesTheStoredOptionsAsTheyWere) {
  TDoc& doc = shown->doc();
  const testsupport::TScopedOptions keep(GeneralOptions());
  // Differs from the code of the table in the document on purpose. If the dialog proposed the
  // program's options instead of the table's own code, "1-2" would show up in the question.
  GeneralOptions().tocFieldCode = "TOC \\h \\o \"1-2\" \\n";
  GeneralOptions().tocTemplate = "Mine.rtf";

  // Modifying a table shows its own code; the program's options stay and only the template is kept.
  Caret(doc, At(0, 1));
  AnswerDialog("TOC \\h \\o \"1-1\"");
  ExecuteCommand(kCmdModifyToc);
  // Guards the indexing below; an empty record would otherwise be read out of bounds.
  ASSERT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(prompts.Asked()[0].caption, "Table Of Contents");
  EXPECT_EQ(prompts.Asked()[0].value.find("\\o \"1-2\""), std::string::npos);
  // The answer was "1-1", so an unchanged "1-2" proves that modifying a table does not write its
  // code to the options.
  EXPECT_EQ(GeneralOptions().tocFieldCode, "TOC \\h \\o \"1-2\" \\n");
  EXPECT_EQ(GeneralOptions().tocTemplate, "Mine.rtf");
}

// The index is in paragraph 1 and the caret in paragraph 0, so the command cannot tell whether the
// user means the old index or a new one and has to ask.
TEST_F(ReferenceCommandsTest, IndexWithTheCaretElsewhereAsksAndCancelLeavesTheCaret) {
  TField* index = CreateField(kFieldTypeIndex).release();
  index->text = u"INDEX";
  TDoc& doc = Doc({{::Text(u"some text").Mark()},
                   {::Text(u"").Start(index->Handle()).Text(u"old index").End(index->Handle()).Mark()}},
                  {index});
  // Noted before the command runs: an unchanged id afterwards shows that Cancel left no operation
  // in the history, which the caret alone could not show.
  const uint32_t history = doc.History().LastOperationId();
  Caret(doc, At(0, 2));
  prompts.PushChoice("Cancel");
  ExecuteCommand(kCmdIndex);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "This document already contains an index.\n\nClick \"Yes\" to modify the selected index.\n\nClick \"No\" to "
            "create a new index.");
  EXPECT_TRUE(SamePos(doc.caret, At(0, 2)));
  EXPECT_TRUE(doc.Selection().IsEmpty());
  EXPECT_EQ(doc.History().LastOperationId(), history) << "nothing was built";

  // No goes on to a new index at the caret; Yes modifies the existing one.
  platform::TScriptedPrompts second;
  // The answers follow the order of the questions: No to modifying the existing index, then Escape
  // from the dialog that opens for the new one.
  second.PushChoice("No");
  second.PushEscape();
  ExecuteCommand(kCmdIndex);
  ASSERT_EQ(second.Asked().size(), 2u);
  EXPECT_EQ(second.Asked()[1].caption, "Index");
  // Giving up the second dialog must leave the caret where it was, just as Cancel does in the
  // first question.
  EXPECT_TRUE(SamePos(doc.caret, At(0, 2)));
}

// Of the four table rows two take effect. The first "cat" row counts and the second, "Pets", is
// ignored; "dog" counts; "bird" has an empty second cell and marks nothing. The first paragraph
// then gets an entry for "cat" and one for "dog", the second paragraph one for "cat": three in
// all.
TEST_F(ReferenceCommandsTest, AutoMarkMarksARepeatedFirstColumnTextOnceAndSaysHowManyEntriesWereAdded) {
  const fs::path folder = testsupport::TempDir() / "automark";
  fs::create_directories(folder);
  const fs::path concordance = folder / "words.rtf";
  {
    // The stream lives in its own block so that the file is flushed and closed before the command
    // reads it.
    std::ofstream out(concordance, std::ios::binary);
    out << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cat\\cell Animals:cat\\cell\\row"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cat\\cell Pets\\cell\\row"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl dog\\cell Animals:dog\\cell\\row"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl bird\\cell \\cell\\row"
           "\\pard after\\par}";
  }
  TDoc& doc = Doc({{::Text(u"cat and dog").Mark()}, {::Text(u"a cat and a bird").Mark()}});
  prompts.Push(platform::TPromptAnswer{0, false, concordance.string()});
  ExecuteCommand(kCmdIndexAutoMark);

  // The first prompt asks for the concordance file, the second reports the result.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "New entries added: 3");
  RefreshFieldList(doc);
  std::vector<std::u16string> codes;
  for (const TField* entry : IndexEntries(doc)) codes.push_back(entry->text);
  // The entries come in the order of the text, not of the table: "cat" and "dog" from the first
  // paragraph, then "cat" from the second.
  EXPECT_EQ(codes, (std::vector<std::u16string>{u"XE \"Animals:cat\"", u"XE \"Animals:dog\"", u"XE \"Animals:cat\""}));

  // A document without such a table says so.
  const fs::path plain = folder / "plain.rtf";
  // The stream is a temporary, so the file is complete and closed at the end of this statement.
  std::ofstream(plain, std::ios::binary) << "{\\rtf1\\ansi no table\\par}";
  platform::TScriptedPrompts again;
  again.Push(platform::TPromptAnswer{0, false, plain.string()});
  ExecuteCommand(kCmdIndexAutoMark);
  ASSERT_EQ(again.Asked().size(), 2u);
  EXPECT_EQ(again.Asked()[1].text, "The \"" + plain.string() + "\" document doesn't contain a two-column table.");
  fs::remove_all(folder);
}

// Both links have an empty address and only a bookmark, so following them moves the caret within
// this document and the outcome can be read from it.
TEST_F(ReferenceCommandsTest, OpeningSeveralLinksAsksFirstThenFollowsEachInOrder) {
  TField* first = CreateBookmark(u"First").release();
  TField* second = CreateBookmark(u"Second").release();
  TField* linkA = CreateField(kFieldTypeHyperlink).release();
  TField* linkB = CreateField(kFieldTypeHyperlink).release();
  linkA->text = BuildHyperlinkField({.address = {}, .bookmark = u"First", .screenTip = {}});
  linkB->text = BuildHyperlinkField({.address = {}, .bookmark = u"Second", .screenTip = {}});
  TDoc& doc = Doc({{::Text(u"").Start(linkA->Handle()).Text(u"one").End(linkA->Handle()).Text(u" ")
                        .Start(linkB->Handle()).Text(u"two").End(linkB->Handle()).Mark()},
                   {::Text(u"").Start(first->Handle()).Text(u"target one").End(first->Handle()).Mark()},
                   {::Text(u"").Start(second->Handle()).Text(u"target two").End(second->Handle()).Mark()}},
                  {linkA, linkB, first, second});
  struct TCase {
    const char* answer;
    bool follows;
  };
  // No comes first because it must leave the history empty. After Yes the history holds two
  // entries, and the refusal could no longer be checked against an empty list.
  for (const TCase c : {TCase{"No", false}, TCase{"Yes", true}}) {
    platform::TScriptedPrompts local;
    local.PushChoice(c.answer);
    // The range 0 to 7 is "one two", three characters, a space and three more, so both links lie
    // in it. It is selected again for each answer.
    Select(doc, 0, 0, 0, 7);
    ExecuteCommand(kCmdOpenHyperlink);
    ASSERT_EQ(local.Asked().size(), 1u) << c.answer;
    EXPECT_NE(local.Asked()[0].text.find("Opening multiple hyperlinks at once"), std::string::npos);
    const THyperlinkHistory& history = doc.Navigation().hyperlinks;
    if (!c.follows) {
      EXPECT_TRUE(history.entries.empty());
      EXPECT_TRUE(SamePos(doc.caret, At(0, 0)));
      continue;
    }
    // Each followed in list order: both recorded, the caret at the last one's bookmark.
    ASSERT_EQ(history.entries.size(), 2u);
    EXPECT_EQ(history.entries[0], linkA->Handle());
    EXPECT_EQ(history.entries[1], linkB->Handle());
    EXPECT_EQ(doc.caret.paragraph, 2);
  }

  // One link opens without asking.
  platform::TScriptedPrompts single;
  // Offset 1 lies inside "one", so only the first link is meant, and its bookmark is in paragraph
  // 1.
  Caret(doc, At(0, 1));
  ExecuteCommand(kCmdOpenHyperlink);
  EXPECT_TRUE(single.Asked().empty()) << (single.Asked().empty() ? "" : single.Asked()[0].text);
  EXPECT_EQ(doc.caret.paragraph, 1);
}

TEST_F(ReferenceCommandsTest, TheObjectsAtTheSelectionAreClassifiedAfreshAfterAnEdit) {
  TField* link = CreateField(kFieldTypeHyperlink).release();
  link->text = BuildHyperlinkField({.address = u"http://example.com/", .bookmark = {}, .screenTip = {}});
  TDoc& doc = Doc({{::Text(u"see ").Start(link->Handle()).Text(u"here").End(link->Handle()).Mark()}}, {link});
  Caret(doc, At(0, 5));
  // Asking here matters for the test: it makes the command look at the objects around the caret
  // once, so that a result kept from this moment would show up in the second query.
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdSelectHyperlink));
  // The link goes by an edit that does not move the caret: its object must not be offered again.
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{{link}}));
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdSelectHyperlink));
}

// The commands that need a typed answer are disabled as long as nobody can give one. Those that
// need no such answer, like going to the next bookmark, stay enabled, so it is not the document
// that disables the others.
TEST_F(ReferenceCommandsTest, DialogCommandsAreDisabledAsNotBuiltWhileNothingCanAnswerThem) {
  TField* old = CreateBookmark(u"Old").release();
  Doc({{::Text(u"").Start(old->Handle()).Text(u"text").End(old->Handle()).Mark()}}, {old});
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  for (const int32_t command : {kCmdNewBookmark, kCmdInsertHyperlink, kCmdInsertToc, kCmdIndex, kCmdNewIndexEntry}) {
    EXPECT_FALSE(CommandManager().IsEnabled(command)) << command;
  }
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdShowBookmarks)) << "the chooser is ours";
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdNextBookmark));
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdGoToChosenBookmark)) << "no page lists the bookmarks";
  platform::SetPromptHandler(scripted);
  // With the handler back the same command is enabled again, so the state is worked out on each
  // query and not fixed at the first.
  EXPECT_TRUE(CommandManager().IsEnabled(kCmdNewBookmark));
}

TEST_F(ReferenceCommandsTest, GoToAndHyperlinkCommandsOpenTheirInstalledWindows) {
  TDoc& doc = Doc({{::Text(u"text").Mark()}});
  // The fixture's scripted prompts are in place here, and still both commands are disabled: each
  // of them needs its own window.
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdGoTo)) << "no window yet";
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdInsertHyperlink));
  std::vector<std::string> opened;
  // Writes "-" when no kind is given, so that the plain command and the one with a kind can be
  // told apart in the list.
  SetGoToWindow([&](TDoc& target, std::optional<uint8_t> kind) {
    EXPECT_EQ(&target, &doc);
    opened.push_back("go to " + (kind ? std::to_string(*kind) : std::string("-")));
  });
  SetHyperlinkDialog([&](TDoc&, int32_t id) { opened.push_back("hyperlink " + std::to_string(id)); });
  ExecuteCommand(kCmdGoTo);
  // The command receives the value through a pointer and takes one byte of it. On a little-endian
  // machine the first byte of 0x0103 is 0x03, so the window must see 3; 259 would mean that the
  // whole number was read.
  const int32_t lineKind = 0x0103;  // the first byte is the kind
  ExecuteVarCommand(kCmdGoToKind, &lineKind);
  ExecuteCommand(kCmdInsertHyperlink);
  // Both functions capture locals of this test, so they are taken out before the test returns.
  SetGoToWindow({});
  SetHyperlinkDialog({});
  EXPECT_EQ(opened, (std::vector<std::string>{"go to -", "go to 3", "hyperlink 4540"}));
}

}  // namespace
