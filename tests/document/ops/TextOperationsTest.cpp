/*
 * Builds small documents, edits them through the operation dispatcher, and compares a text dump of
 * the result with an expected string. Text, field, deletion and typing-mark operations mostly go
 * through TTextDoc's PerformUndoRedo, which returns the dump with the edit in place, so a single
 * Undo afterwards leads back to the start. Field objects are created first, because the content
 * builder needs their handles, and are then passed to TTextDoc along with the paragraphs. The
 * field clock and the editing hooks are shared by the whole program, so a test that swaps one puts
 * the earlier one back.
 */
#include "document/ops/TextOperations.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/FieldCodes.h"
#include "document/model/Section.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/StandInMethods.h"
#include "tests/support/TextDocument.h"


TEST(TextInsertion, PlainTextBecomesParagraphsAndSpecialCharacters) {
  const struct {
    std::u16string text;
    bool inCell;
    uint32_t flags;
    // Expected dump, one line for each paragraph: the story number (0 for the main text, 1
    // footnotes, 2 endnotes, 3 headers and footers), the text with tokens written as <code:value>,
    // and then properties in braces. For example, {20=1} shows up on paragraphs built as table
    // cells. The tests below use the same format.
    std::string dump;
  } cases[] = {
      {u"a\r\nb", false, 0, "0|xa<mark>\n0|by<mark>\n"},
      {u"a\n\rb", false, 0, "0|xa<mark>\n0|by<mark>\n"},
      {u"a\r\rb", false, 0, "0|xa<mark>\n0|<mark>\n0|by<mark>\n"},
      {u"a\x01\x0E\x1D\x1E\u00A0\tb", false, 0, "0|xa<23:11><23:9>by<mark>\n"},
      {u"\x0B\x10\u2011\x1F\u00AD", false, 0, "0|x<23:7><23:12><23:12><23:15><23:15>y<mark>\n"},
      // Outside text cannot make sections: 12, 0, kind is a page break and the rest is dropped.
      {std::u16string(u"a\x0C") + u'\0' + u"\x02" + u"b", false, 0, "0|xa<23:8>by<mark>\n"},
      {u"\x0C\x0F", true, 0, "0|x<23:7><23:7>y<mark> {20=1}\n"},
      {u"\x0C\x0F", true, 0x4000, "0|x<23:8><23:6>y<mark> {20=1}\n"},
  };
  for (const auto& c : cases) {
    // The caret sits between "x" and "y", so each expected dump also shows that the text on both
    // sides survives and that a paragraph break moves "y" into the last paragraph.
    TTextDoc d({{Text(u"xy").Mark(), TStory::Main, c.inCell}});
    d.doc().caret = At(0, 1);
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = c.text, .flags = c.flags}),
              c.dump);
  }
  // Only dropped units: nothing is recorded.
  TTextDoc d({{Text(u"xy").Mark()}});
  EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"\x01\x02"}));
}

TEST(TextInsertion, CharactersTheFontLacksSwitchFontsPerCodePoint) {
  // An installed font without the character and another with it; systems without such a pair skip.
  TFontManager& fonts = FontManager();
  // These three are set together: lacking stays null until a font has been found that has a
  // covering partner for the same code, so the one null check after the loops vouches for all of
  // them.
  TRegFont* lacking = nullptr;
  TRegFont* covering = nullptr;
  char32_t code = 0;
  TTextDoc probe({{Text(u"x").Mark()}});
  // The first three candidates lie above 0xFFFF and need two UTF-16 units, the last three need
  // one. Which one is used depends on the installed fonts, so the code below has to handle both
  // lengths.
  for (char32_t candidate : {U'\U0001D400', U'\U00010330', U'\U0001F600', U'\u2C80', U'\u0531', U'\u0E01'}) {
    for (const auto& font : fonts.Fonts()) {
      if (!font->Installed || !fonts.FontCoversChar(font->Name, u'x') || fonts.FontCoversChar(font->Name, candidate))
        continue;
      // The call works on a copy, so candidate still holds the code point being tried when it is
      // stored in code.
      char32_t shown = candidate;
      covering = ChooseFallbackFont(*probe.shown.doc, shown, font.get());
      // No fallback for this font ends the search for this character only: lacking is still null,
      // so the outer loop goes on to the next candidate.
      if (covering == nullptr) break;
      lacking = font.get();
      code = candidate;
      break;
    }
    if (lacking != nullptr) break;
  }
  if (lacking == nullptr) GTEST_SKIP() << "no fitting fonts";
  TTextDoc d({{TContentBuilder().Token(cpFont, static_cast<int32_t>(lacking->Handle)).Text(u"xy").Mark()}});
  d.doc().caret = At(0, 1);
  std::u16string typed = u"a";
  std::string units;
  auto unit = [&](char16_t u) {
    typed += u;
    units += "\\u" + std::to_string(u);
  };
  // Splits the code point into a surrogate pair. For U+1D400 the offset is 0xD400: its upper bits
  // give 0x35, so the first unit is 0xD835, and its lower ten bits are 0, so the second is 0xDC00.
  // A font switch between these two units would make the comparison below fail.
  if (code > 0xFFFF) {
    unit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    unit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  } else {
    unit(static_cast<char16_t>(code));
  }
  typed += u"b";
  const std::string dump = d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = typed});
  // The font switches before the whole code point and back for the next character.
  const std::string to = "<0:" + std::to_string(covering->Handle) + ">";
  const std::string back = "<0:" + std::to_string(lacking->Handle) + ">";
  // The paragraph starts in the lacking font, which also covers the typed "a". The switch back has
  // to come before "b", not at the end of the typed text, because "b" is an ordinary character
  // again.
  EXPECT_EQ(dump, "0|" + back + "xa" + to + units + back + "by<mark>\n");
}

TEST(TextInsertion, TypedTextTakesTheLookAroundIt) {
  TField* link = CreateField(kFieldTypeHyperlink).release();
  TField* note = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TTextDoc d({{TContentBuilder()
                   .Token(cpBold, 1)
                   .Text(u"b")
                   .Token(cpBold, 0)
                   .Text(u"p")
                   .Start(link->Handle())
                   .Token(cpUnderline, 1)
                   .Token(cpColor, 0xFF)
                   .Text(u"L")
                   .End(link->Handle())
                   .Token(cpUnderline, 0)
                   .Token(cpColor, static_cast<int32_t>(0xFF000000))
                   .Text(u" ")
                   .Start(note->Handle())
                   .Token(cpVerticalPosition, 1)
                   .Text(u"1")
                   .End(note->Handle())
                   .Token(cpVerticalPosition, 0)
                   .Mark()}},
             {link, note});
  // Positions count characters and skip tokens: "b" is 0, "p" 1, "L" 2, the space 3 and the "1" of
  // the note 4. So At(0, 3) lies directly behind the link and At(0, 5) directly behind the note
  // reference. At both places the character in front has a look of its own that typed text must
  // not pick up, whereas At(0, 1) does take the bold of the letter before it.
  TDoc& doc = d.doc();
  EXPECT_EQ(TypingAttributesAt(doc, At(0, 1))[cpBold], 1);  // in bold text an empty range is bold
  EXPECT_EQ(TypingAttributesAt(doc, At(0, 2))[cpBold], 0);
  const TCharProps afterLink = TypingAttributesAt(doc, At(0, 3));
  EXPECT_EQ(afterLink[cpUnderline], DefaultCharProps()[cpUnderline]);
  EXPECT_EQ(afterLink[cpColor], DefaultCharProps()[cpColor]);
  EXPECT_EQ(TypingAttributesAt(doc, At(0, 2))[cpUnderline], DefaultCharProps()[cpUnderline]);
  EXPECT_EQ(TypingAttributesAt(doc, At(0, 5))[cpVerticalPosition], DefaultCharProps()[cpVerticalPosition]);
  // Typing over the bold letter keeps it bold.
  doc.Selection().SetRange(0, 0, 0, 1);
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"N"});
  EXPECT_EQ(GetParChar(doc.Par(0), 0), u'N');
  TCharProps typed;
  CharPropsAt(doc.Par(0), 0, typed);
  EXPECT_EQ(typed[cpBold], 1);
}

TEST(RangeObjectEditing, FieldsOfTypeGetTheirPlaceholderAndUndo) {
  const struct {
    uint8_t type;
    std::u16string arguments;
    std::u16string code;
    std::string placeholder;
  } cases[] = {
      {kFieldTypeNumWords, u"", u"NUMWORDS", "a"},
      {kFieldTypePage, u"\\* roman", u"PAGE \\* roman", "?"},
  };
  // The method alone, without the update that follows it.
  TOperationMethods installed = SetOperationMethods(TOperationKind::InsertFieldOfType, {});
  // SetOperationMethods hands back the set it replaces, so installing an empty set is how the
  // current one is read, and the next call puts it back. The method has to be copied before that
  // call, which moves the set away.
  const TOperationMethod insertOnly = installed.method;
  SetOperationMethods(TOperationKind::InsertFieldOfType, std::move(installed));
  for (const auto& c : cases) {
    TTextDoc d({{Text(u"xy").Mark()}});
    TStandInMethods methods;
    methods.Install(TOperationKind::InsertFieldOfType, {.method = insertOnly});
    d.doc().caret = At(0, 1);
    const std::string dump = d.PerformUndoRedo(TOperationKind::InsertFieldOfType,
                                               TInsertFieldOfTypeArgs{.fieldType = c.type, .arguments = c.arguments});
    TField* field = FieldOfTypeAt(d.doc(), At(0, 1), c.type);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, c.code);
    const std::string handle = std::to_string(field->Handle());
    EXPECT_EQ(dump, "0|x<28:" + handle + ">" + c.placeholder + "<29:" + handle + ">y<mark>\n");
    // The placeholder is a single character at index 1, so the caret ends up behind it at 2,
    // outside the new field's text.
    EXPECT_TRUE(SamePos(d.doc().caret, At(0, 2)));
    // Removing the field takes away only its start and end marks (28 and 29). The placeholder
    // stays behind as ordinary text.
    EXPECT_TRUE(PerformOperation(d.doc(), TOperationKind::RemoveFields, TFieldListArgs{.fields = {field}}));
    EXPECT_EQ(DumpDocument(d.doc()), "0|x" + c.placeholder + "y<mark>\n");
  }
}

TEST(RangeObjectEditing, ANewFieldShowsItsResultAtOnceInOneUndoStep) {
  TDateTime now = EncodeDateTime({.year = 2026, .month = 3, .day = 9, .hour = 14, .minute = 5});
  const TFieldClock previous = SetFieldClock([&now] { return now; });
  TTextDoc d({{Text(u"xy").Mark()}});
  d.doc().caret = At(0, 1);
  const std::string dump = d.PerformUndoRedo(
      TOperationKind::InsertFieldOfType, TInsertFieldOfTypeArgs{.fieldType = kFieldTypeDate, .arguments = u"\\@ \"d/M/yyyy\""});
  // The clock's lambda refers to the local variable now, so it must not outlive this test. It is
  // put back before the first ASSERT, since a failing one returns at once and would leave the
  // clock pointing at a dead variable.
  SetFieldClock(previous);
  TField* field = FieldOfTypeAt(d.doc(), At(0, 1), kFieldTypeDate);
  ASSERT_NE(field, nullptr);
  const std::string handle = std::to_string(field->Handle());
  EXPECT_EQ(dump, "0|x<28:" + handle + ">9/3/2026<29:" + handle + ">y<mark>\n");
  EXPECT_EQ(d.doc().History().Count(), 2);  // the insertion and its update, chained
  EXPECT_EQ(UndoName(d.doc().History().At(1).nameIndex), "insert field");
  EXPECT_TRUE(SamePos(d.doc().caret, FieldRange(d.doc(), *field).end));
}

TEST(TextDeletion, StoriesKeepTheirLastMarkAndNotesGoWithTheirReferences) {
  {
    // The second paragraph has three letters and its mark, so At(1, 4) lies behind the last mark
    // of the story. The deletion covers that mark, yet one mark has to remain: "a" keeps a
    // paragraph to live in.
    TTextDoc d({{Text(u"abc").Mark()}, {Text(u"def").Mark()}});
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 1), .end = At(1, 4)}),
              "0|a<mark>\n");
    EXPECT_TRUE(SamePos(d.doc().caret, At(0, 1)));
  }
  {
    // The whole main text: one empty paragraph stays, without the bookmark at its start.
    TField* bookmark = CreateBookmark(u"Start").release();
    TTextDoc d({{TContentBuilder().Start(bookmark->Handle()).Text(u"abc").End(bookmark->Handle()).Mark()},
                {Text(u"def").Mark()}},
               {bookmark});
    // The flag has to be set while the operation runs, and dfWholeLastPar goes with it. The case
    // above deletes up to the same end without either of them.
    TFlagGuard wholeStory(d.doc().Flags(), TDocFlag::DeletingWholeStory);
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange,
                                TDeleteRangeArgs{.start = At(0, 0), .end = At(1, 4), .flags = dfWholeLastPar}),
              "0|<mark>\n");
    EXPECT_EQ(FindBookmark(d.doc(), u"Start"), nullptr);
  }
  {
    TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
    TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
    TField* other = CreateFieldOfKind(TFieldKind::NoteReference).release();
    TField* otherText = CreateFieldOfKind(TFieldKind::NoteText).release();
    reference->partner = text;
    text->partner = reference;
    other->partner = otherText;
    otherText->partner = other;
    TTextDoc d({{TContentBuilder().Text(u"a").Start(reference->Handle()).Text(u"1").End(reference->Handle())
                     .Text(u"b").Start(other->Handle()).Text(u"2").End(other->Handle()).Mark()},
                {TContentBuilder().Start(text->Handle()).Text(u"one").End(text->Handle()).Mark(), TStory::Footnotes},
                {TContentBuilder().Start(otherText->Handle()).Text(u"two").End(otherText->Handle()).Mark(),
                 TStory::Footnotes}},
               {reference, text, other, otherText});
    // The characters are "a" 0, the first reference's "1" 1, "b" 2 and the second's "2" 3.
    // Deleting 0 to 3 therefore takes the first reference and spares the second, so only the note
    // text "one" may go. What is left of the main text starts with a token, hence the "0|<" below.
    const std::string dump =
        d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 0), .end = At(0, 3)});
    EXPECT_EQ(d.doc().StoryParCount(TStory::Footnotes), 1);
    EXPECT_EQ(dump.substr(0, 3), "0|<");
    EXPECT_NE(dump.find("1|<28:" + std::to_string(otherText->Handle()) + ">two"), std::string::npos) << dump;
  }
}

TEST(TypingMarks, MultiSelectionMarksEveryRangeAndUndoLeavesTheMode) {
  TTextDoc d({{Text(u"abcdef").Mark()}});
  TDoc& doc = d.doc();
  doc.Selection().SetRange(0, 1, 0, 2);
  TTextRange second;
  SetRangeInPar(second, 0, 4, 5);
  doc.Selection().InsertRange(1, second);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::BeginMultiSelectionTyping));
  // The test turns the mode on itself, after the operation. The check after Undo then shows that
  // undoing the operation is what ends the mode.
  doc.Flags().Set(TDocFlag::MultiSelectionTyping);
  const std::vector<TField*> marks = MultiSelectionMarks(doc);
  ASSERT_EQ(marks.size(), 2u);
  // Each mark is named by the unit 1 followed by its index in the selection. The digit is not part
  // of the escape, which takes exactly four hex digits.
  EXPECT_EQ(marks[0]->text, u"\u00010");
  EXPECT_EQ(marks[1]->text, u"\u00011");
  EXPECT_TRUE(SamePos(marks[0]->range.start, At(0, 1)));
  // The selected letters are deleted as the marks go in. Without "b" and "e" the text is "acdf",
  // so the second mark, once at 4, has moved left by one to 3.
  EXPECT_TRUE(SamePos(marks[1]->range.start, At(0, 3)));
  // The marks are range objects like bookmarks, but they must not turn up in the bookmark list.
  EXPECT_TRUE(doc.RangeObjects(kBookmarkList).empty());
  const std::string marked = DumpDocument(doc);
  doc.History().Undo();
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::MultiSelectionTyping));
  EXPECT_EQ(DumpDocument(doc), "0|abcdef<mark>\n");
  doc.History().Redo();
  EXPECT_EQ(DumpDocument(doc), marked);
}

TEST(TypingMarks, FastNavigationMarksTakeTheFirstFreeNumbers) {
  for (bool firstTaken : {false, true}) {
    TField* taken = CreateBookmark(u"__fastnav1").release();
    taken->flags = ffHidden | ffFastNav;
    TTextDoc d({{TContentBuilder().Text(u"ab").Start(taken->Handle()).End(taken->Handle()).Text(u"cd").Mark()}},
               {taken});
    // Renaming the existing mark frees number 1, so the new marks get 1 and 2. Otherwise 1 is in
    // use and they get 2 and 3. The object stays in the text either way, which is why the loop
    // below leaves it out.
    if (!firstTaken) taken->text = u"other";
    TDoc& doc = d.doc();
    doc.Selection().SetRange(0, 0, 0, 1);
    TTextRange second;
    SetRangeInPar(second, 0, 3, 4);
    doc.Selection().InsertRange(1, second);
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::SetFastNavMarks));
    RefreshFieldList(doc);
    std::vector<TField*> marks;
    for (TField* field : doc.RangeObjects())
      if (field != taken) marks.push_back(field);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->flags, ffHidden | ffFastNav);
    EXPECT_EQ(marks[0]->text, firstTaken ? u"__fastnav2" : u"__fastnav1");
    EXPECT_EQ(marks[1]->text, firstTaken ? u"__fastnav3" : u"__fastnav2");
    EXPECT_TRUE(SameRange(FieldRange(doc, *marks[1]), second));
  }
}

TEST(TextInsertion, FormattedTextFromOutsideIsCheckedFirst) {
  TTextDoc d({{Text(u"xy").Mark()}});
  d.doc().caret = At(0, 1);
  TMemory broken;
  broken.AppendText(u"ab");
  // Two units make four bytes, and this makes five. An odd length cannot be whole 16-bit units, so
  // the operation reports false and leaves the document as it was.
  broken.AppendByte(0);  // a unit cut in half
  EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::InsertFragmentAtCaret, TInsertFragmentArgs{.text = &broken}));
  EXPECT_EQ(DumpDocument(d.doc()), "0|xy<mark>\n");
  TMemory forbidden;
  forbidden.AppendWord(u'a');
  // In a formatted fragment a forbidden unit is replaced by U+FFFD, 65533 in the dump, and the
  // rest still goes in. The plain text path drops the same unit without a trace.
  forbidden.AppendWord(0x0001);
  EXPECT_EQ(d.PerformUndoRedo(TOperationKind::InsertFragmentAtCaret, TInsertFragmentArgs{.text = &forbidden}),
            "0|xa\\u65533y<mark>\n");
}

namespace {

// Records the calls into operations built elsewhere.
struct TRecordingHooks : TNullEditingHooks {
  // Installs itself on construction and keeps the hooks it replaces for the destructor. Instances
  // therefore have to be destroyed in the reverse order of their creation, as local variables are.
  TRecordingHooks() { previous = SetEditingHooks(this); }
  ~TRecordingHooks() override { SetEditingHooks(previous); }
  void ApplyStyle(TDoc&, int32_t style) override { calls.push_back("ApplyStyle " + std::to_string(style)); }
  void ResetParagraphsToStyle(TDoc&, const TTextRange& range) override {
    calls.push_back("ResetParagraphsToStyle " + std::to_string(range.start.paragraph));
  }
  // This hook receives no range, so it records the outer range of the selection at the time of the
  // call.
  void RemoveListFromSelection(TDoc& doc) override {
    const TTextRange range = doc.Selection().GetOuterRange();
    calls.push_back("RemoveList " + std::to_string(range.start.paragraph) + ".." + std::to_string(range.end.paragraph));
  }
  void FixUpTable(TDoc&, int32_t par) override { calls.push_back("FixUpTable " + std::to_string(par)); }
  bool OvertypeMode() const override { return overtype; }
  TEditingHooks* previous = nullptr;
  std::vector<std::string> calls;
  bool overtype = false;
};

// The handle in decimal, as the dump writes it inside the start and end tokens of a field.
std::string H(const TField* field) { return std::to_string(field->Handle()); }

}  // namespace

TEST(TextInsertion, SectionBreaksComeOnlyFromTheProgramAndKeepTheHeadersWithTheFirstPart) {
  // This header is not in a list given to TTextDoc: the test keeps owning it and the section holds
  // a bare pointer. Declared before the document, it is destroyed after it.
  std::unique_ptr<TField> header = CreateFieldOfKind(TFieldKind::HeaderFooter);
  TTextDoc d({{Text(u"xy").Mark()}});
  TDoc& doc = d.doc();
  TSection& section = *doc.Sections().back();
  section.headers[hlHeader] = header.get();
  doc.caret = At(0, 1);
  const std::u16string text = std::u16string(u"a\x0C") + u'\0' + u"\x09" + u"b";
  const std::string dump =
      d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = ifSectionBreaks});
  ASSERT_EQ(doc.Sections().size(), 2u);
  // The new section goes to the front and covers the text up to the break, while the existing
  // object stays last and keeps the text behind it. The header link must therefore move to the new
  // object, leaving the old one with none, and Undo has to move it back.
  TSection* made = doc.Sections().front();
  EXPECT_EQ(dump, "0|xa<24:" + std::to_string(made->Handle()) + ">\n0|by<mark>\n");
  EXPECT_EQ(made->format.breakType, TSectionBreak::OddPage);  // kind 9 clamped
  EXPECT_EQ(made->headers[hlHeader], header.get());
  EXPECT_EQ(section.headers, THeaderLinks{});
  doc.History().Undo();
  EXPECT_EQ(doc.Sections().size(), 1u);
  EXPECT_EQ(section.headers[hlHeader], header.get());
  // In a table cell the sequence is a line break even for the program.
  TTextDoc cell({{Text(u"xy").Mark(), TStory::Main, true}});
  cell.doc().caret = At(0, 1);
  // Only the 12 turns into a break here. The 0 leaves nothing, and the 9 is not taken as a section
  // kind but read as an ordinary tab, 23:9.
  EXPECT_EQ(cell.PerformUndoRedo(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = ifSectionBreaks}),
            "0|xa<23:7><23:9>by<mark> {20=1}\n");
}

TEST(TextDeletion, JoinedParagraphsCellsAndTheWholeStory) {
  {
    // From inside the first paragraph the joined one keeps its format; from its start the second's.
    for (int32_t startChar : {1, 0}) {
      TTextDoc d({{Text(u"ab").Mark()}, {Text(u"cd").Mark()}});
      SetParProp(d.doc().Par(0).Format(), ppAlignment, 1);
      SetParProp(d.doc().Par(1).Format(), ppAlignment, 2);
      // Starting at 1, "a" remains and the joined paragraph "ad" keeps alignment 1. Starting at 0,
      // nothing of the first paragraph remains, so "d" keeps its own alignment 2. Alignment is
      // property 5 in the dump.
      EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, startChar), .end = At(1, 1)}),
                startChar == 1 ? "0|ad<mark> {5=1}\n" : "0|d<mark> {5=2}\n");
    }
  }
  {
    // Three whole cells lose their content and keep the table; a cell's last mark alone stays.
    TRecordingHooks hooks;
    const std::vector<TParDescription> table = {{TContentBuilder().Text(u"a").Token(ttCellEnd, 0), TStory::Main, true},
                                         {TContentBuilder().Text(u"b").Token(ttCellEnd, 0), TStory::Main, true},
                                         {TContentBuilder().Text(u"c").Token(ttCellEnd, 0), TStory::Main, true},
                                         {Text(u"z").Mark()}};
    TTextDoc d(table);
    EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 0), .end = At(2, 2)}),
              "0|<25:0> {20=1}\n0|<25:0> {20=1}\n0|<25:0> {20=1}\n0|z<mark>\n");
    TTextDoc e(table);
    // The range from At(0, 1) to At(1, 0) holds nothing but the end mark of the first cell.
    // Deleting it would merge two cells, so this is refused unless CellEndsDeletable is set. The
    // refusal is tested first because the guard below stays in force to the end of the block.
    EXPECT_FALSE(PerformOperation(e.doc(), TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 1), .end = At(1, 0)}));
    TFlagGuard deletable(e.doc().Flags(), TDocFlag::CellEndsDeletable);
    EXPECT_EQ(e.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 1), .end = At(1, 0)}),
              "0|ab<25:0> {20=1}\n0|c<25:0> {20=1}\n0|z<mark>\n");
    // From outside a table into it nothing is deleted.
    TTextDoc f({{Text(u"xy").Mark()}, table[0], table[3]});
    EXPECT_FALSE(PerformOperation(f.doc(), TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 1), .end = At(1, 1)}));
  }
  {
    // The whole main text ending in a styled paragraph: the paragraph left gets style 0.
    TRecordingHooks hooks;
    TTextDoc d({{Text(u"abc").Mark()}, {Text(u"def").Mark()}});
    SetParProp(d.doc().Par(1).Format(), ppStyle, 1);
    TFlagGuard wholeStory(d.doc().Flags(), TDocFlag::DeletingWholeStory);
    ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::DeleteRange,
                                 TDeleteRangeArgs{.start = At(0, 0), .end = At(1, 4), .flags = dfWholeLastPar}));
    // The recording hook only notes the call and applies no style, so the check is on the call
    // itself: exactly one, and no other hook used.
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"ApplyStyle 0"});
  }
}

TEST(TextDeletion, NoteTextsGoWithTheirReferencesUpToTheStoryEnd) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
  reference->partner = text;
  text->partner = reference;
  TTextDoc d({{TContentBuilder().Text(u"a").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Text(u"b").Mark()},
              {TContentBuilder().Start(text->Handle()).Text(u"one").End(text->Handle()).Mark(), TStory::Footnotes},
              {Text(u"E").Mark(), TStory::Endnotes}},
             {reference, text});
  EXPECT_EQ(d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 1), .end = At(0, 2)}),
            "0|ab<mark>\n2|E<mark>\n");
  // Unlike the main text, the footnote story may become empty: its last paragraph goes with the
  // only reference. The endnote paragraph right behind it must not be taken along.
  EXPECT_EQ(d.doc().StoryParCount(TStory::Footnotes), 0);
  EXPECT_EQ(d.doc().StoryParCount(TStory::Endnotes), 1);
}

TEST(TextDeletion, ASectionBreakGoneHandsItsHeadersToTheSurvivingSection) {
  TField* oldHeader = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TField* footer = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TField* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  // Builds the single paragraph that holds a header or footer, with the text enclosed in the
  // field's start and end marks.
  auto container = [](TField* f, std::u16string_view t) {
    return TParDescription{TContentBuilder().Start(f->Handle()).Text(t).End(f->Handle()).Mark(), TStory::HeadersFooters};
  };
  // The container that goes holds a bookmark from its start; it leaves and comes back with the text.
  TField* bookmark = CreateBookmark(u"InHeader").release();
  TTextDoc d({{Text(u"ab").Mark()}, {Text(u"cd").Mark()},
              {TContentBuilder().Start(oldHeader->Handle()).Start(bookmark->Handle()).Text(u"H").End(bookmark->Handle())
                   .Text(u"1").End(oldHeader->Handle()).Mark(),
               TStory::HeadersFooters},
              container(header, u"H2"), container(footer, u"F1")},
             {oldHeader, footer, header, bookmark});
  TDoc& doc = d.doc();
  TSection& last = *doc.Sections().back();
  auto* first = new TSection(doc);
  first->SetDefaults();
  doc.AddSectionFront(first);
  // Rebuilds the first paragraph so that it ends in a section break instead of a plain mark. The
  // token carries the handle of the section it closes, so the section has to exist first. This
  // bypasses the operations, so the test itself marks the section ranges as stale.
  TContentBuilder().Text(u"ab").Token(ttSectionBreak, static_cast<int32_t>(first->Handle())).Into(doc.Par(0));
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  first->headers[hlHeader] = oldHeader;
  first->headers[hlFooter] = footer;
  last.headers[hlHeader] = header;
  // Shared flag, cleared here so that finding it set below can only come from the deletion.
  SectionFormattingChanged = false;
  // The break is the character at index 2, behind "a" and "b", and it is all this range covers.
  // Removing it joins the paragraphs and ends the first section.
  const std::string dump =
      d.PerformUndoRedo(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(0, 2), .end = At(1, 0)});
  // The footer moves on; the header the later section has goes with its section.
  EXPECT_EQ(dump, "0|abcd<mark>\n3|<28:" + H(header) + ">H2<29:" + H(header) + "><mark>\n3|<28:" + H(footer) + ">F1<29:" +
                      H(footer) + "><mark>\n");
  // Links are settled one by one. The surviving section has a header of its own, so the old
  // header's container is deleted together with the bookmark in it. It has no footer, so it takes
  // over the one from the first section.
  EXPECT_EQ(last.headers[hlHeader], header);
  EXPECT_EQ(last.headers[hlFooter], footer);
  EXPECT_TRUE(SectionFormattingChanged);
  EXPECT_EQ(FindBookmark(doc, u"InHeader"), nullptr);
  doc.History().Undo();
  EXPECT_EQ(last.headers[hlFooter], nullptr);
  EXPECT_EQ(first->headers[hlFooter], footer);
  // Undo has to bring back the same bookmark object, not an equal one, so the pointers are
  // compared.
  EXPECT_EQ(FindBookmark(doc, u"InHeader"), bookmark);
}

TEST(TextInsertion, AReferenceInsertedBeforeAnEarlierOneReordersTheNoteTexts) {
  TField* first = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* firstText = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* second = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* secondText = CreateFieldOfKind(TFieldKind::NoteText).release();
  first->partner = firstText;
  firstText->partner = first;
  second->partner = secondText;
  secondText->partner = second;
  auto note = [](TField* text, std::u16string_view t) {
    return TParDescription{TContentBuilder().Start(text->Handle()).Text(t).End(text->Handle()).Mark(), TStory::Footnotes};
  };
  // The second reference is not in the text yet; its note text already is, after the first's.
  TTextDoc d({{TContentBuilder().Text(u"a").Start(first->Handle()).Text(u"1").End(first->Handle()).Mark()},
              note(firstText, u"one"), note(secondText, u"two")},
             {first, firstText, secondText});
  TMemory text;
  text.AppendMemory(TContentBuilder().Start(second->Handle()).Text(u"2").End(second->Handle()).Mark().Memory());
  text.AppendWord(kParagraphEndUnit);
  // The program's own text may carry objects; text from outside may not.
  TDoc& doc = d.doc();
  const std::string before = DumpDocument(doc);
  // InsertFragment is called directly, without the dispatcher, so the test opens the operation
  // that collects the changes and closes and commits it itself. Without that there would be no
  // entry for Undo and Redo below.
  std::unique_ptr<TOperation> op = doc.History().BeginOperation(0);
  InsertFragment(doc, text, At(0, 0), 0, TStory::Main, 1);
  doc.History().PopOperation();
  doc.History().CommitOperation(std::move(op));
  const std::string dump = DumpDocument(doc);
  const size_t one = dump.find("one");
  const size_t two = dump.find("two");
  ASSERT_NE(one, std::string::npos);
  // The new reference stands at the start of the main text, ahead of the first one. The note texts
  // have to follow the order of their references, so "two" must now come before "one".
  EXPECT_LT(two, one) << dump;
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  doc.History().Redo();
  EXPECT_EQ(DumpDocument(doc), dump);
}

TEST(TextInsertion, HyperlinksShowingTheirAddressFollowEditsOfTheirText) {
  const std::u16string oldCode = BuildHyperlinkField({.address = u"http://a.b", .bookmark = {}, .screenTip = {}});
  // Also after a paragraph typed in front has moved the link on, its place kept up by that edit.
  for (const bool paragraphBefore : {false, true})
  for (bool insert : {true, false}) {
    TField* link = CreateField(kFieldTypeHyperlink).release();
    link->text = oldCode;
    TTextDoc d({{TContentBuilder().Text(u"top").Mark()},
                {TContentBuilder().Text(u"see ").Start(link->Handle()).Text(u"http://a.b").End(link->Handle()).Text(u" now").Mark()}},
               {link});
    // The line break typed at At(0, 1) splits "top" into "t" and "op", which moves the paragraph
    // with the link from index 1 to 2.
    const int32_t par = paragraphBefore ? 2 : 1;
    if (paragraphBefore) {
      d.doc().caret = At(0, 1);
      ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"\r\n"}));
      ASSERT_EQ(d.doc().ParCount(), 3);
    }
    // The undo check reads every place again first: after the paragraph, the edit goes in as is.
    auto edit = [&](TOperationKind kind, const TOperationArgs& args) {
      if (paragraphBefore) EXPECT_TRUE(PerformOperation(d.doc(), kind, args));
      else d.PerformUndoRedo(kind, args);
    };
    d.doc().caret = At(par, 5);
    if (insert) edit(TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"x"});
    else edit(TOperationKind::DeleteRange, TDeleteRangeArgs{.start = At(par, 5), .end = At(par, 6)});
    EXPECT_EQ(link->text, BuildHyperlinkField({.address = insert ? u"hxttp://a.b" : u"htp://a.b", .bookmark = {}, .screenTip = {}}));
    d.doc().History().Undo();
    EXPECT_EQ(link->text, oldCode);
  }
}

TEST(TypingMarks, SelectedCellsAreMarkedAndEmptiedCellByCell) {
  TTextDoc d({{TContentBuilder().Text(u"ab").Token(ttCellEnd, 0), TStory::Main, true},
              {TContentBuilder().Text(u"cd").Token(ttCellEnd, 0), TStory::Main, true},
              {Text(u"z").Mark()}});
  TDoc& doc = d.doc();
  // "cd" and its end mark make three characters, so the range reaches behind the second cell's
  // end. It is one selected range, but it yields a mark for each of the two cells.
  doc.Selection().SetRange(0, 0, 1, 3);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::BeginMultiSelectionTyping));
  EXPECT_EQ(MultiSelectionMarks(doc).size(), 2u);
  EXPECT_EQ(doc.Par(0).CharCount(), 1);  // only the cell's end mark is left
  EXPECT_EQ(doc.Par(1).CharCount(), 1);
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), "0|ab<25:0> {20=1}\n0|cd<25:0> {20=1}\n0|z<mark>\n");
}
