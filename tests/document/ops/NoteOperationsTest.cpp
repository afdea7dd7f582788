/*
 * Inserts, deletes and converts footnotes and endnotes in a one-paragraph document. A note
 * consists of a reference in the main text and a paragraph in the story of its kind, tied together
 * as partner fields, and the tests check that both halves stay in step through edits, undo and
 * redo. Field positions are only read after RefreshFieldList. The last tests also cover how a
 * missing note style gets into the style sheet.
 */
#include "document/ops/NoteOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "document/model/DocShell.h"
#include "document/model/Field.h"
#include "document/model/CaretAttributes.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

// Drops the number after the tokens 28 and 29, so "<28:5>" becomes "<28>". Two dumps then compare
// equal even if only those numbers differ.
std::string Dump(TDoc& doc) { return std::regex_replace(DumpDocument(doc), std::regex("<(28|29):[0-9]+>"), "<$1>"); }

struct TNoteDoc {
  TNoteDoc() {
    InstallNoteOperationMethods();
    TDoc& d = doc();
    while (d.ParCount() > 0) d.RemovePar(0);
    std::unique_ptr<TPar> par = NewPar(d);
    par->Format() = DefaultParFormat();
    TContentBuilder().Text(u"ab").Mark().Into(*par);
    d.InsertPar(0, std::move(par));
    // Between "a" and "b", so a reference inserted here has text on both sides.
    d.caret = TTextPos{.paragraph = 0, .character = 1};
    // The paragraphs were exchanged directly, not by an operation, so the list of fields has to be
    // read from the text again.
    d.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc& doc() { return *shown.doc; }
  TShownDocument shown;
};

// Each paragraph's story, text and style.
std::string TextsAndStyles(TDoc& doc) {
  std::string out;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    std::u16string text;
    doc.Par(p).BuildText(text);
    out += std::to_string(static_cast<int>(doc.StoryOfPar(p))) + "|" + std::string(text.begin(), text.end()) + "|" +
           std::to_string(GetParProp(doc.Par(p).Format(), ppStyle)) + "\n";
  }
  return out;
}

// Refreshes first, as the list may still be out of date after the last edit.
int CountKind(TDoc& doc, TFieldKind kind) {
  RefreshFieldList(doc);
  return static_cast<int>(std::count_if(doc.RangeObjects().begin(), doc.RangeObjects().end(),
                                        [kind](const TField* f) { return f->Kind() == kind; }));
}

// The footnotes' own texts in the order of their story, each with the place of its reference;
// the places kept up by the edits must be those that reading the whole text again finds.
std::string FootnotesInStoryOrder(TDoc& doc) {
  auto read = [&doc] {
    RefreshFieldList(doc);
    std::string out;
    for (int32_t p = doc.StoryFirstPar(TStory::Footnotes); p <= doc.StoryLastPar(TStory::Footnotes); ++p) {
      const TField* note = FieldAt(doc, TextPosAt(p, 0), TFieldKind::NoteText);
      std::u16string text;
      doc.Par(p).BuildText(text);
      // A note paragraph starts with its mark and a blank and ends with the paragraph mark;
      // cutting off two characters in front and one behind leaves the typed text. A note without a
      // partner shows as "?".
      out += std::string(text.begin() + 2, text.end() - 1) + "@" +
             (note != nullptr && note->partner != nullptr ? std::to_string(note->partner->range.start.character) : "?") + " ";
    }
    return out;
  };
  // The order matters: the first reading must see the places as the edits left them, and only then
  // does the flag force a full reading to compare with.
  const std::string kept = read();
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  EXPECT_EQ(kept, read());
  return kept;
}

}  // namespace

// Footnote paragraphs stand in the order of their references, not in the order of typing, and a
// reference takes its note along when it is deleted.
TEST(NoteOperations, NotesFollowTheirReferencesThroughTypingDeletingAndUndo) {
  InstallTextOperationMethods();
  TNoteDoc d;
  TDoc& doc = d.doc();
  TInsertNoteOptions footnote;
  // ASSERT_TRUE returns from the enclosing function, so it needs a lambda without a result and
  // ends only that lambda.
  auto type = [&doc](std::u16string_view text) {
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = std::u16string(text)}));
  };
  // Inserting a note leaves the caret in the note's paragraph, so the text typed next goes into
  // the note and not into the main text.
  auto noteAt = [&](int32_t character, std::u16string_view text) {
    doc.caret = TextPosAt(0, character);
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &footnote}));
    type(text);
  };
  noteAt(1, u"one");
  EXPECT_EQ(FootnotesInStoryOrder(doc), "one@1 ");
  noteAt(0, u"two");  // typed in front of the first
  // The new reference at 0 pushes the older one from 1 to 2.
  EXPECT_EQ(FootnotesInStoryOrder(doc), "two@0 one@2 ");
  doc.caret = TextPosAt(0, 0);
  type(u"xy");
  EXPECT_EQ(FootnotesInStoryOrder(doc), "two@2 one@4 ");
  // Character 2 is the reference of "two", behind the typed "xy". Its note disappears with it, and
  // the reference of "one" moves from 4 to 3.
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = TextPosAt(0, 2), .end = TextPosAt(0, 3)}));
  EXPECT_EQ(FootnotesInStoryOrder(doc), "one@3 ");
  doc.History().Undo();
  EXPECT_EQ(FootnotesInStoryOrder(doc), "two@2 one@4 ");
  doc.History().Redo();
  EXPECT_EQ(FootnotesInStoryOrder(doc), "one@3 ");
  // Takes back the deletion, the "xy", the text "two" and the second note, in that order.
  for (int step = 0; step < 4; ++step) doc.History().Undo();
  EXPECT_EQ(FootnotesInStoryOrder(doc), "one@1 ");
}

TEST(NoteOperations, NewNotesLeaveTheCaretAfterTheirMark) {
  struct TCase {
    std::u16string mark;
    uint8_t story;
    int32_t styleId;
    std::u16string symbolFont = {};
  };
  for (const TCase& c : {TCase{u"", 1, kFootnoteTextStyleId}, TCase{u"*", 1, kFootnoteTextStyleId},
                         TCase{u"", 2, kEndnoteTextStyleId}, TCase{u"\u00B7", 1, kFootnoteTextStyleId, u"Symbol"}}) {
    TNoteDoc d;
    TDoc& doc = d.doc();
    // A style sheet without the note styles: the note brings its style in.
    doc.Styles().Clear();
    doc.Styles().AddNormalStyle();
    const std::string before = Dump(doc);
    TInsertNoteOptions options;
    options.customMark = c.mark;
    options.symbolFont = c.symbolFont;
    options.story = c.story;
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &options}));
    const auto story = static_cast<TStory>(c.story);
    ASSERT_EQ(doc.StoryParCount(story), 1);
    const int32_t notePar = doc.StoryFirstPar(story);
    EXPECT_EQ(doc.caret.paragraph, notePar);
    // Behind the mark and the blank that follows it, where the user goes on typing.
    EXPECT_EQ(doc.caret.character, 2);
    std::u16string text;
    doc.Par(notePar).BuildText(text);
    // Without a custom mark, character 16 stands for the automatic number. The same character is
    // used in the note and in the main text.
    EXPECT_EQ(text, (c.mark.empty() ? std::u16string(1, char16_t(16)) : c.mark) + u" \x02");
    std::u16string main;
    doc.Par(0).BuildText(main);
    EXPECT_EQ(main, u"a" + (c.mark.empty() ? std::u16string(1, char16_t(16)) : c.mark) + u"b\x02");
    EXPECT_EQ(CountKind(doc, TFieldKind::NoteNumberMark), 1);
    EXPECT_EQ(CountKind(doc, TFieldKind::NoteReference), 1);
    if (!c.symbolFont.empty()) {
      // Both marks stand in SYMBOL fields of their own; the reference is in the symbol font, the
      // text after it is not.
      std::vector<TField*> symbols;
      for (TField* field : doc.RangeObjects())
        if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeSymbol) symbols.push_back(field);
      ASSERT_EQ(symbols.size(), 2u);
      EXPECT_EQ(symbols[0]->text, BuildSymbolField(0xB7, u"Symbol"));
      const TRegFont* symbolFont = FontManager().FindFont(u"Symbol");
      ASSERT_NE(symbolFont, nullptr);
      TCharProps mark;
      TCharProps after;
      // The main text is now "a", mark, "b", so character 1 is the reference and character 2 the
      // "b" after it.
      CharPropsAt(doc.Par(0), 1, mark);
      CharPropsAt(doc.Par(0), 2, after);
      EXPECT_EQ(mark[cpFont], static_cast<int32_t>(symbolFont->Handle));
      EXPECT_NE(after[cpFont], static_cast<int32_t>(symbolFont->Handle));
    }
    const int32_t style = doc.Styles().IndexOfBuiltIn(c.styleId);
    ASSERT_GE(style, 0);
    EXPECT_EQ(GetParProp(doc.Par(notePar).Format(), ppStyle), style);
    const std::string after = Dump(doc);

    doc.History().Undo();
    EXPECT_EQ(Dump(doc), before);
    EXPECT_LT(doc.Styles().IndexOfBuiltIn(c.styleId), 0);  // the imported style goes too
    doc.History().Redo();
    EXPECT_EQ(Dump(doc), after);
  }
}

// With the style present nothing is added and the count stays the same. An id that no built-in
// style has gives -1.
TEST(NoteOperations, EnsureBuiltinStyleKeepsAStyleThatExists) {
  TNoteDoc d;
  TDoc& doc = d.doc();
  const int32_t count = doc.Styles().Count();
  const int32_t index = EnsureBuiltinStyle(doc, kFootnoteTextStyleId);
  ASSERT_GE(index, 0);
  EXPECT_EQ(doc.Styles()[index].BuiltInId, kFootnoteTextStyleId);
  EXPECT_EQ(doc.Styles().Count(), count);
  EXPECT_EQ(EnsureBuiltinStyle(doc, 200), -1);
}

TEST(NoteOperations, EnsureBuiltinStyleTakesAMissingStyleFromTheTemplateFirst) {
  // Stands in for the shell as the source of the template. A null pointer means that there is no
  // template.
  struct TTemplateShell : TNullDocShellHooks {
    std::shared_ptr<TDoc> FormatTemplate(TDoc&) override { return formatTemplate; }
    std::shared_ptr<TDoc> formatTemplate;
  } shell;
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  const TStyleList& defaults = StyleManager().Styles();
  TCharProps defaultLook;
  // The look expected without a template: the style as the style manager's defaults give it,
  // resolved to its final values.
  ResolveStyleFormats(defaults[defaults.IndexOfBuiltIn(kFootnoteTextStyleId)], &defaultLook, nullptr);
  for (const bool withTemplate : {false, true}) {
    TNoteDoc d;
    TDoc& doc = d.doc();
    // Deleted directly, so the history does not know of it and the undo below ends at a document
    // without the style.
    doc.Styles().DeleteStyle(doc.Styles().IndexOfBuiltIn(kFootnoteTextStyleId));
    shell.formatTemplate = withTemplate ? std::make_shared<TDoc>() : nullptr;
    if (withTemplate) {
      TStyleList& styles = shell.formatTemplate->Styles();
      // A size set on purpose, so that a style taken from the template can be told from the
      // default one.
      styles[styles.IndexOfBuiltIn(kFootnoteTextStyleId)].CharProps[cpSize] = 30;
    }
    int32_t index = -1;
    const TOperationMethods installed =
        SetOperationMethods(TOperationKind::InsertTextAtCaret, {.method = [&](TDoc& target, const TOperationArgs&) {
                          index = EnsureBuiltinStyle(target, kFootnoteTextStyleId);
                          return true;
                        }});
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, {}));
    SetOperationMethods(TOperationKind::InsertTextAtCaret, installed);
    ASSERT_GE(index, 0);
    TCharProps look;
    ResolveStyleFormats(doc.Styles()[index], &look, nullptr);
    EXPECT_EQ(look[cpSize], withTemplate ? 30 : defaultLook[cpSize]);
    doc.History().Undo();
    EXPECT_LT(doc.Styles().IndexOfBuiltIn(kFootnoteTextStyleId), 0);
  }
  // The shell is a local variable, so the hooks must not point to it after the test.
  SetDocShellHooks(previous);
}

// Two footnotes stand on either side of an endnote. Once converted, they must go around its
// paragraph in the endnote story, not simply behind it.
TEST(NoteOperations, ConvertedNotesMoveToTheOtherStoryInReferenceOrder) {
  TNoteDoc d;
  TDoc& doc = d.doc();
  // Footnote a at character 1, endnote b at 2 (after "a" moved the text on), footnote c at the end.
  TInsertNoteOptions footnote;
  TInsertNoteOptions endnote;
  endnote.story = 2;
  doc.caret = TTextPos{.paragraph = 0, .character = 1};
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &footnote}));
  // The caret is set anew each time because the last insertion left it inside the note. The first
  // reference made "ab" three characters long, so 3 is the place behind the "b".
  doc.caret = TTextPos{.paragraph = 0, .character = 3};
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &endnote}));
  doc.caret = TTextPos{.paragraph = 0, .character = 4};
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{.options = &footnote}));
  ASSERT_EQ(doc.StoryParCount(TStory::Footnotes), 2);
  ASSERT_EQ(doc.StoryParCount(TStory::Endnotes), 1);

  RefreshFieldList(doc);
  std::vector<TField*> notes;
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::NoteText) notes.push_back(field);
  ASSERT_EQ(notes.size(), 3u);
  // The references in text order.
  std::sort(notes.begin(), notes.end(), [](const TField* a, const TField* b) {
    // Sorts by the place of the reference; the note texts themselves stand in two different
    // stories, so their own places would not give the reading order.
    return ComparePositions(a->partner->range.start, b->partner->range.start) < 0;
  });
  const std::string textsBefore = TextsAndStyles(doc);
  std::vector<TField*> footnotes = {notes[0], notes[2]};

  ASSERT_TRUE(PerformOperation(doc, TOperationKind::ConvertNotes, TConvertNotesArgs{.notes = footnotes}));
  EXPECT_EQ(doc.StoryParCount(TStory::Footnotes), 0);
  ASSERT_EQ(doc.StoryParCount(TStory::Endnotes), 3);
  RefreshFieldList(doc);
  const int32_t first = doc.StoryFirstPar(TStory::Endnotes);
  for (int i = 0; i < 3; ++i) {
    // The same field objects live on through the conversion, so the pointers collected before it
    // can still be used. Sorted by reference, they must now fill the story paragraph by paragraph.
    EXPECT_EQ(notes[static_cast<size_t>(i)]->range.start.paragraph, first + i) << i;
    EXPECT_EQ(notes[static_cast<size_t>(i)]->noteKind, TNoteKind::Endnote) << i;
  }
  // The first paragraph was a footnote, so its style has to change along with its story.
  EXPECT_EQ(GetParProp(doc.Par(first).Format(), ppStyle), doc.Styles().IndexOfBuiltIn(kEndnoteTextStyleId));
  doc.History().Undo();
  // Undo gives back the stories, texts and styles (property tokens at one place may come back in
  // another order).
  EXPECT_EQ(TextsAndStyles(doc), textsBefore);
  EXPECT_EQ(doc.StoryParCount(TStory::Footnotes), 2);
  // The kind is stored in the field and not in the text, so it needs a check of its own.
  EXPECT_EQ(notes[0]->noteKind, TNoteKind::Footnote);
  EXPECT_EQ(notes[1]->noteKind, TNoteKind::Endnote);
}
