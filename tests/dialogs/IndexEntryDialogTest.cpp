// The index-entry dialog: the code it builds from its parts, its checks in order, and the form in
// its two modes. Also the Bookmarks dialog's names, typing and OK check.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/BookmarkDialogModel.h"
#include "dialogs/BookmarkForm.h"
#include "dialogs/IndexEntryForm.h"
#include "dialogs/IndexEntryModel.h"
#include "document/model/Bookmarks.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "tests/support/TextDocument.h"

namespace {

// "zebra apple mango" with a bookmark over each word, in that order.
struct TBookmarkedDoc {
  // Members are initialized in the order of their declaration, so the three bookmarks exist before
  // text is built from them and from Pars(). Declaring text above them would make it read
  // uninitialized pointers. The field list is refreshed last, once the text holds the bookmarks.
  TBookmarkedDoc() : text(Pars(), {zebra, apple, mango}) { RefreshFieldList(text.doc()); }
  // Each bookmark's start and end carry the same handle, which ties them together. The words stand
  // in an order that isn't alphabetical, so a list sorted by location can be told from one sorted
  // by name.
  std::vector<TParDescription> Pars() const {
    return {{::Text(u"").Start(zebra->Handle()).Text(u"zebra ").End(zebra->Handle()).Start(apple->Handle())
                 .Text(u"apple ").End(apple->Handle()).Start(mango->Handle()).Text(u"mango").End(mango->Handle()).Mark()}};
  }
  // release() gives up the smart pointer's ownership, and this struct doesn't delete the fields
  // itself; it passes the raw pointers on to text.
  TField* zebra = CreateBookmark(u"Zebra").release();
  TField* apple = CreateBookmark(u"Apple").release();
  TField* mango = CreateBookmark(u"Mango").release();
  TTextDoc text;
};

using R = TIndexReference;

// Arguments left out mean current page, empty strings and plain style, so a case names only the
// parts it is about.
TIndexEntryParts Parts(std::u16string entry, std::u16string identifier = {}, R reference = R::CurrentPage,
                       std::u16string crossReference = {}, std::u16string bookmark = {}, bool bold = false,
                       bool italic = false) {
  TIndexEntryParts parts;
  parts.entry = std::move(entry);
  parts.identifier = std::move(identifier);
  parts.reference = reference;
  parts.crossReference = std::move(crossReference);
  parts.bookmark = std::move(bookmark);
  parts.bold = bold;
  parts.italic = italic;
  return parts;
}

TEST(IndexEntryModel, TheCodeCarriesEachPartEscapedAndOnlyTheSwitchesChosen) {
  struct TCase {
    TIndexEntryParts parts;
    std::u16string code;
  };
  // A blank identifier writes no \f, while spaces around the entry are kept. Quotes and
  // backslashes inside a text get a backslash. In the last row the cross-reference is filled in
  // but the type is a page range, so only \r is written.
  const TCase cases[] = {
      {Parts(u"mammals:bears", u"zoo", R::CurrentPage, {}, {}, true), u"XE \"mammals:bears\" \\f \"zoo\" \\b"},
      {Parts(u"say \"hi\" \\ there", u"  "), u"XE \"say \\\"hi\\\" \\\\ there\""},
      {Parts(u" spaced ", {}, R::CrossReference, u"See other"), u"XE \" spaced \" \\t \"See other\""},
      {Parts(u"range", {}, R::PageRange, u"See ", u"B", false, true), u"XE \"range\" \\r \"B\" \\i"},
  };
  for (const TCase& c : cases) EXPECT_EQ(BuildIndexEntryCode(c.parts), c.code);

  // The code has no \t, so the cross-reference is filled with the starting text. It still doesn't
  // appear when the code is built again, because the reference type is a page range.
  const TIndexEntryParts read = IndexEntryPartsFromCode(u"XE \"x\" \\f \"zoo\" \\r \"B\" \\b");
  EXPECT_EQ(read.reference, TIndexReference::PageRange);
  EXPECT_EQ(read.crossReference, u"See ") << "a new cross-reference starts with \"See \"";
  EXPECT_EQ(BuildIndexEntryCode(read), u"XE \"x\" \\f \"zoo\" \\r \"B\" \\b") << "read and built back unchanged";
}

TEST(IndexEntryModel, ChecksRefuseInTheirOrderWithTheFieldToFocus) {
  TBookmarkedDoc d;
  struct TCase {
    TIndexEntryParts parts;
    bool markAll;
    const char* answer;  // to the unknown-bookmark question
    TIndexEntryField refused;
    std::string message;
  };
  const auto range = [](std::u16string bookmark) { return Parts(u"e", {}, R::PageRange, {}, std::move(bookmark)); };
  // Marking all with a page range is refused first, even though the bookmark exists. Next come an
  // empty entry and an empty level between colons, where "a: :b" fails because a level of spaces
  // counts as empty. An unknown bookmark is a question and not a refusal: Yes lets it pass.
  // "apple" finds Apple, so case doesn't matter.
  const TCase cases[] = {
      {range(u"Apple"), true, nullptr, TIndexEntryField::ReferenceType,
       "This command is available only when the reference type is \"Current page\"."},
      {Parts(u"   "), false, nullptr, TIndexEntryField::Entry, "The entry is empty."},
      {Parts(u":a"), false, nullptr, TIndexEntryField::Entry, "Invalid entry text."},
      {Parts(u"a:"), false, nullptr, TIndexEntryField::Entry, "Invalid entry text."},
      {Parts(u"a: :b"), false, nullptr, TIndexEntryField::Entry, "Invalid entry text."},
      {Parts(u"e", {}, R::CrossReference), false, nullptr, TIndexEntryField::CrossReference,
       "The cross-reference is empty."},
      {range(u" "), false, nullptr, TIndexEntryField::Bookmark, "No bookmark name."},
      {range(u"Nowhere"), false, "No", TIndexEntryField::Bookmark,
       "There is no bookmark with name \"Nowhere\" in the active document. Are you sure that you want the index entry "
       "to refer to this bookmark name?"},
      {range(u"Nowhere"), false, "Yes", TIndexEntryField::None, "There is no bookmark"},
      {range(u"apple"), false, nullptr, TIndexEntryField::None, ""},
      {Parts(u" a:b "), true, nullptr, TIndexEntryField::None, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.parts.entry + u"/" + c.parts.bookmark));
    // A new script for each case, so that the count of questions belongs to that case alone.
    platform::TScriptedPrompts prompts;
    if (c.answer != nullptr) prompts.PushChoice(c.answer);
    EXPECT_EQ(CheckIndexEntry(d.text.doc(), c.parts, c.markAll), c.refused);
    if (c.message.empty()) {
      EXPECT_TRUE(prompts.Asked().empty());
    } else {
      ASSERT_EQ(prompts.Asked().size(), 1u);
      // rfind with position 0 tests only whether the text starts with the message, which lets the
      // Yes row give just the beginning of the question.
      EXPECT_EQ(prompts.Asked()[0].text.rfind(c.message, 0), 0u) << prompts.Asked()[0].text;
    }
  }
}

TEST(IndexEntryForm, ModifyModeShowsOkInPlaceOfMarkAndNoMarkAll) {
  TBookmarkedDoc d;
  // The form fills its controls from the code: \t selects the cross-reference button and its text,
  // \i the italic box. The bookmark list comes from the document.
  TXEForm mark(d.text.doc(), u"XE \"mammals\" \\f \"zoo\" \\t \"See fish\" \\i", TIndexEntryMode::Mark);
  EXPECT_EQ(mark.windowTitle(), "Mark Index Entry");
  EXPECT_EQ(mark.MarkButton().text(), "Mark");
  EXPECT_FALSE(mark.MarkAllButton().isHidden());
  EXPECT_TRUE(mark.ReferenceButton(TIndexReference::CrossReference).isChecked());
  EXPECT_EQ(mark.CrossReferenceEdit().text(), "See fish");
  EXPECT_TRUE(mark.ItalicBox().isChecked());
  EXPECT_EQ(mark.BookmarkBox().Count(), 3);

  TXEForm modify(d.text.doc(), u"XE \"mammals\"", TIndexEntryMode::Modify);
  EXPECT_EQ(modify.windowTitle(), "Modify Index Entry");
  EXPECT_EQ(modify.MarkButton().text(), "OK");
  EXPECT_TRUE(modify.MarkAllButton().isHidden());
  // OK moves to the place of the hidden Mark All button.
  EXPECT_EQ(modify.MarkButton().geometry(), modify.MarkAllButton().geometry());
  // A code with neither \r nor \t refers to the current page.
  EXPECT_TRUE(modify.ReferenceButton(TIndexReference::CurrentPage).isChecked());
}

TEST(IndexEntryForm, MarkAllWithAPageRangeStaysOpenAndMarkClosesWithTheCode) {
  TBookmarkedDoc d;
  // The \r switch selects a page range, which is the one reference type that Mark All is tried
  // with here, so the first Finish is refused with a message and the form's result stays 0.
  TXEForm form(d.text.doc(), u"XE \"mammals:bears\" \\r \"Apple\"", TIndexEntryMode::Mark);
  form.IdentifierBox().SetTextSilently("zoo");
  form.BoldBox().setChecked(true);
  platform::TScriptedPrompts prompts;
  form.Finish(kIndexEntryMarkAll);
  EXPECT_EQ(form.result(), 0) << "refused";
  ASSERT_EQ(prompts.Asked().size(), 1u);
  form.ReferenceButton(TIndexReference::CurrentPage).setChecked(true);
  form.Finish(kIndexEntryMarked);
  EXPECT_EQ(form.result(), kIndexEntryMarked);
  // The bookmark read from the code is no longer written once the type is the current page, while
  // the identifier and bold set through the controls are.
  EXPECT_EQ(BuildIndexEntryCode(form.Parts()), u"XE \"mammals:bears\" \\f \"zoo\" \\b");
}

TEST(BookmarkDialog, NamesFollowTheSortTypingScrollsAndOkNeedsABookmarkOfTheDocument) {
  TBookmarkedDoc d;
  // The sort order is kept outside the model and outlives it, so the test sets it first and puts
  // it back to location order at the end.
  SetBookmarksSortedByName(false);
  TBookmarkDialogModel model(d.text.doc());
  model.Fill(u"Mango");
  EXPECT_EQ(model.Names(), (std::vector<std::u16string>{u"Zebra", u"Apple", u"Mango"}));
  EXPECT_EQ(model.Highlighted(), 2);
  model.SortByName(true);
  EXPECT_EQ(model.Names(), (std::vector<std::u16string>{u"Apple", u"Mango", u"Zebra"}));
  // Mango moves from row 2 to row 1 when the list is sorted by name, and the highlight follows the
  // name and not the row number.
  EXPECT_EQ(model.Highlighted(), 1) << "the highlighted name stays";
  // Typed text is matched with the start of a name regardless of case, and -1 means no name
  // matches.
  EXPECT_EQ(model.RowForTyped(u"zE"), 2);
  EXPECT_EQ(model.RowForTyped(u"Q"), -1);
  // A name the document lacks highlights the first row.
  model.Fill(u"absent");
  EXPECT_EQ(model.Highlighted(), 0);

  struct TCase {
    std::u16string name;
    std::string message;
  };
  for (const TCase& c : {TCase{u"", "This value cannot be blank."},
                         TCase{u"Kiwi", "The \"Kiwi\" bookmark could not be found in this document."},
                         TCase{u"Apple", ""}}) {
    platform::TScriptedPrompts prompts;
    // The check succeeds exactly in the case without a message. An empty name and an unknown one
    // each get their own text.
    EXPECT_EQ(model.CheckOk(c.name), c.message.empty());
    EXPECT_EQ(prompts.Asked().empty() ? std::string() : prompts.Asked()[0].text, c.message);
  }
  SetBookmarksSortedByName(false);
}

TEST(BookmarkDialog, ClickingANamePutsItInTheBoxAndOkStaysOpenOnAnUnknownName) {
  TBookmarkedDoc d;
  SetBookmarksSortedByName(false);
  TBookmarkForm form(d.text.doc(), u"Apple");
  EXPECT_EQ(form.Names().Count(), 3);
  // Apple is the second bookmark in the document, hence row 1 under the location order set above.
  EXPECT_EQ(form.Names().ItemIndex(), 1);
  EXPECT_TRUE(form.ByLocation().isChecked());
  form.NameEdit().setText(QStringLiteral("Kiwi"));
  platform::TScriptedPrompts prompts;
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), 0);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  form.Names().SetItemIndex(2);
  // The handler is called directly, as a click would do, to copy the selected name into the box in
  // place of "Kiwi".
  form.Names().OnClick(form.Names());
  EXPECT_EQ(form.Name(), u"Mango");
}

}  // namespace
