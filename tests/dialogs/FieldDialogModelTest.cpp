// The Field dialog's rules: the entry chosen for the codes being edited, what OK may confirm, and
// the codes built, with the note-reference bookmark made around a note's mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/DateTimeFormats.h"
#include "base/StyleSheet.h"
#include "dialogs/FieldDialogModel.h"
#include "document/model/Bookmarks.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Drives TFieldDialogModel without a form. Tests load an RTF string into a windowless document,
// build a model on it, then either pick an entry with ChooseEntry or hand existing codes to
// LoadFields. After the choices are set, Commit writes the finished codes into the caller's vector
// and returns the field type number. The document is shared by the models built on it, so a
// bookmark made by one Commit is seen by the next model, and the last entry carries over as well.
constexpr platform::TCalendarTime kNow{2024, 3, 5, 14, 30, 0};
// These are entry numbers, as ChooseEntry takes and Entry returns them, and they are not the field
// types that Commit returns: the page reference is entry 21 but type 37, the current date entry 13
// but type 31, the note reference entry 24 but type 72.
constexpr int kPageReference = 21;
constexpr int kStyleReference = 22;
constexpr int kCurrentDate = 13;
constexpr int kNoteReference = 24;

// The options are built from a pointer into rtf, so the string has to live until Load is done. A
// failed load is recorded with EXPECT_TRUE because ASSERT_TRUE can't be used in a function that
// returns a value; the test then goes on with whatever the document holds.
std::unique_ptr<TDoc> RtfDocument(const std::string& rtf) {
  testsupport::TInstalledLoader loader;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  EXPECT_TRUE(doc->Load(options));
  return doc;
}

// Turns each UTF-16 unit into one char, so the result matches the text only for ASCII; keep the
// expected codes within it.
std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A name that isn't found gives names.size(), not -1: with three bookmarks a misspelt name yields
// 3, one past the last.
int IndexOf(const std::vector<std::u16string>& names, std::u16string_view name) {
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

const char* const kBookmarks =
    "{\\rtf1\\ansi\\pard {\\*\\bkmkstart Intro}a{\\*\\bkmkend Intro} {\\*\\bkmkstart Body}b{\\*\\bkmkend Body} "
    "{\\*\\bkmkstart Tail}c{\\*\\bkmkend Tail}\\par}";
// The first note is long enough to be cut in the list and the second is not. In each, the outer
// \chftn is the mark in the main text and the inner one repeats it at the start of the note.
const char* const kNotes =
    "{\\rtf1\\ansi\\pard A{\\super\\chftn{\\footnote\\pard{\\super\\chftn}  This note text is far longer than the list "
    "shows}} B{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Short}}\\par}";

TEST(FieldDialogModel, APageReferenceWithTheHyperlinkBoxAndDefaultNumberingBuildsItsCode) {
  const auto doc = RtfDocument(kBookmarks);
  TFieldDialogModel model(*doc, 1033, kNow);
  model.ChooseEntry(kPageReference);
  EXPECT_EQ(model.NumberFormats().back(), kUseDefaultNumbering);
  EXPECT_EQ(model.NumberFormat(), 5) << "Use Default Numbering is selected for page numbers";
  model.SetBookmarkIndex(IndexOf(model.Bookmarks(), u"Intro"));
  model.SetHyperlink(true);
  ASSERT_TRUE(model.OkEnabled());
  std::vector<std::u16string> codes;
  EXPECT_EQ(model.Commit(codes), 37);
  ASSERT_EQ(codes.size(), 1u);
  // The code carries no field name, since the returned type stands for it. The ticked box adds \h,
  // while the default numbering adds no switch of its own.
  EXPECT_EQ(Utf8(codes[0]), "\"Intro\" \\h \\* MERGEFORMAT");

  // The entry chosen is where the dialog opens next time; other entries lose the sixth format.
  TFieldDialogModel next(*doc, 1033, kNow);
  EXPECT_EQ(next.Entry(), kPageReference);
  // Any entry without the sixth format would do here. The selection must drop to 0, because index
  // 5 would lie outside the five formats left.
  next.ChooseEntry(15);
  EXPECT_EQ(next.NumberFormats().size(), 5u);
  EXPECT_EQ(next.NumberFormat(), 0);
}

TEST(FieldDialogModel, EditedCodesChooseTheEntryOfTheirSwitches) {
  const auto doc = RtfDocument(kBookmarks);
  struct TCase {
    uint8_t type;
    std::u16string code;
    int entry;
  };
  // Each pair shares a type and differs in one switch, so the type alone can't decide the entry:
  // type 29 is entry 7 with \p and entry 6 without it.
  const TCase cases[] = {
      {29, u"FILENAME \\p", 7},
      {29, u"FILENAME", 6},
      {69, u"FILESIZE \\k \\* roman", 9},
      {69, u"FILESIZE", 8},
      {10, u"STYLEREF \"Normal\" \\n", 23},
      {10, u"STYLEREF \"Normal\"", 22},
  };
  for (const TCase& c : cases) {
    TFieldDialogModel model(*doc, 1033, kNow);
    model.LoadFields(c.type, {c.code});
    EXPECT_EQ(model.Entry(), c.entry) << Utf8(c.code);
  }
  TFieldDialogModel sized(*doc, 1033, kNow);
  // Both settings use the \* switch and are told apart by their word: roman selects number format
  // 3 and Upper selects case 1.
  sized.LoadFields(69, {u"FILESIZE \\k \\* roman \\* Upper"});
  EXPECT_EQ(sized.NumberFormat(), 3);
  EXPECT_EQ(sized.CaseIndex(), 1);
}

TEST(FieldDialogModel, SeveralPageReferencesToDifferentBookmarksKeepTheirOwn) {
  const auto doc = RtfDocument(kBookmarks);
  TFieldDialogModel model(*doc, 1033, kNow);
  std::vector<std::u16string> codes = {u"PAGEREF Intro \\h", u"PAGEREF Body", u"PAGEREF Tail"};
  model.LoadFields(37, codes);
  EXPECT_EQ(model.Entry(), kPageReference);
  EXPECT_EQ(model.BookmarkIndex(), -1) << "no one bookmark is selected";
  EXPECT_TRUE(model.Hyperlink()) << "the boxes follow the first code";
  // The vector goes in with the old codes and comes back with the new ones. Only the bookmark is
  // kept per field; the hyperlink box applies to all three, so Body and Tail gain the \h that only
  // Intro had.
  model.Commit(codes);
  EXPECT_EQ(Utf8(codes[0]), "\"Intro\" \\h \\* MERGEFORMAT");
  EXPECT_EQ(Utf8(codes[1]), "\"Body\" \\h \\* MERGEFORMAT");
  EXPECT_EQ(Utf8(codes[2]), "\"Tail\" \\h \\* MERGEFORMAT");

  // The same bookmark in every code selects it.
  TFieldDialogModel same(*doc, 1033, kNow);
  // The names differ in case and the second code has an extra \p, yet both count as the same
  // bookmark.
  same.LoadFields(37, {u"PAGEREF Body", u"PAGEREF body \\p"});
  EXPECT_EQ(same.BookmarkIndex(), IndexOf(same.Bookmarks(), u"Body"));
}

TEST(FieldDialogModel, WhatOkMayConfirm) {
  const auto plain = RtfDocument("{\\rtf1\\ansi\\pard text\\par}");
  TFieldDialogModel model(*plain, 1033, kNow);
  model.ChooseEntry(kPageReference);
  EXPECT_FALSE(model.OkEnabled()) << "a page reference needs a bookmark";
  model.ChooseEntry(kNoteReference);
  EXPECT_FALSE(model.OkEnabled()) << "a note reference needs a note";
  model.ChooseEntry(0);
  EXPECT_TRUE(model.OkEnabled());

  // This document has neither notes nor bookmarks, so OK can be enabled only because several
  // fields are being edited.
  TFieldDialogModel several(*plain, 1033, kNow);
  several.LoadFields(72, {u"NOTEREF _Ref1", u"NOTEREF _Ref2"});
  EXPECT_TRUE(several.OkEnabled()) << "several fields keep their own notes";
}

TEST(FieldDialogModel, ANoteReferenceMakesOneBookmarkAroundTheNoteMarkAndReusesIt) {
  const auto doc = RtfDocument(kNotes);
  TFieldDialogModel model(*doc, 1033, kNow);
  model.ChooseEntry(kNoteReference);
  ASSERT_EQ(model.Notes(TFieldNoteKind::Footnote).size(), 2u);
  // The cut text is 24 characters plus three dots, which makes the 27 compared; anything after
  // them is left unchecked. The note's own mark and the spaces behind it are not part of the list
  // text.
  EXPECT_EQ(Utf8(model.Notes(TFieldNoteKind::Footnote)[0].text).substr(0, 27), "This note text is far lo...");
  EXPECT_EQ(Utf8(model.Notes(TFieldNoteKind::Footnote)[1].text).substr(0, 5), "Short");
  // Copied before Commit, which has to put a bookmark around a mark elsewhere in the text and must
  // leave the caret and selection as they were.
  const TTextPos caret = doc->caret;
  model.SetNoteIndex(TFieldNoteKind::Footnote, 0);
  ASSERT_TRUE(model.OkEnabled());
  std::vector<std::u16string> codes;
  EXPECT_EQ(model.Commit(codes), 72);
  // No bookmark existed, so numbering starts at _Ref1. The \f appears although the test never
  // asked for it: a new note reference starts out formatted.
  EXPECT_EQ(Utf8(codes[0]), "\"_Ref1\" \\f \\* MERGEFORMAT");
  EXPECT_TRUE(SamePos(doc->caret, caret)) << "the caret stays";
  EXPECT_TRUE(doc->Selection().IsEmpty());

  TFieldDialogModel again(*doc, 1033, kNow);
  again.LoadFields(72, {u"NOTEREF _Ref1 \\h"});
  EXPECT_EQ(again.NoteIndex(TFieldNoteKind::Footnote), 0) << "the note under the bookmark is selected";
  EXPECT_TRUE(again.NoteHyperlink());
  EXPECT_FALSE(again.NoteFormatted());
  again.Commit(codes);
  EXPECT_EQ(Utf8(codes[0]), "\"_Ref1\" \\h \\* MERGEFORMAT");
  // The count shows that _Ref1 was not made twice, and the size shows that no bookmark of another
  // name was added.
  const std::vector<std::u16string> names = AllBookmarkNames(*doc);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"_Ref1"), 1);
  EXPECT_EQ(names.size(), 1u);

  TFieldDialogModel second(*doc, 1033, kNow);
  second.ChooseEntry(kNoteReference);
  // The second note has no bookmark yet and _Ref1 is taken by the first, so Commit has to make a
  // new one.
  second.SetNoteIndex(TFieldNoteKind::Footnote, 1);
  second.Commit(codes);
  EXPECT_EQ(Utf8(codes[0]), "\"_Ref2\" \\f \\* MERGEFORMAT") << "the next free number";
}

TEST(FieldDialogModel, NamesAndPicturesHoldingQuotesAndBackslashesAreEscaped) {
  testsupport::TScopedOptions formats(DateTimeFormatInfo());
  TLangDateTimeFormatInfo& english = DateTimeFormatInfo().GetLangInfo(1033);
  // Slot 3 belongs to language 1033, the one the model is built with, so the picture turns up
  // among its dates. The test looks it up by text and doesn't rely on its place in the list.
  english.SetPicture(3, u"d \"x\" MMMM");
  const auto doc = RtfDocument(
      "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 My \"q\" \\\\ style;}}\\pard {\\*\\bkmkstart a}x{\\*\\bkmkend a}\\par}");
  TFieldDialogModel model(*doc, 1033, kNow);
  model.ChooseEntry(kCurrentDate);
  const auto picture = std::find_if(model.Dates().begin(), model.Dates().end(),
                                    [](const TFieldPicture& p) { return p.picture == u"d \"x\" MMMM"; });
  ASSERT_NE(picture, model.Dates().end());
  model.SetDateIndex(static_cast<int>(picture - model.Dates().begin()));
  std::vector<std::u16string> codes;
  EXPECT_EQ(model.Commit(codes), 31);
  EXPECT_EQ(Utf8(codes[0]), "\\@ \"d \\\"x\\\" MMMM\" \\* MERGEFORMAT");

  TFieldDialogModel styled(*doc, 1033, kNow);
  styled.ChooseEntry(kStyleReference);
  const auto style = std::find_if(styled.Styles().begin(), styled.Styles().end(),
                                  [](const TFieldStyleItem& s) { return s.name == u"My \"q\" \\ style"; });
  ASSERT_NE(style, styled.Styles().end());
  styled.SetStyleIndex(static_cast<int>(style - styled.Styles().begin()));
  styled.SetSearchFromBottom(true);
  styled.Commit(codes);
  // Inside the quoted argument each quote gets a backslash and each backslash is doubled, so the
  // one before "style" becomes two. \l comes from the search from the bottom.
  EXPECT_EQ(Utf8(codes[0]), "\"My \\\"q\\\" \\\\ style\" \\l \\* MERGEFORMAT");
}

}  // namespace
