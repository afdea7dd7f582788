/*
 * Updates fields in small documents and compares the text left between each field's marks with
 * what its code should give. TFieldDoc builds the paragraphs and field objects, and its Update
 * sends the whole text through the dispatcher; other tests call the page, pagination and print
 * preview routes directly. The fake layout supplies page numbers, counted from 0 while fields show
 * them from 1, and replaceable clocks supply the time. Clocks and options are shared beyond a
 * single document, so a test that replaces one puts it back.
 */
#include "document/model/PageFieldUpdate.h"
#include "document/ops/FieldUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <regex>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Section.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "platform/Utf.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"

namespace {

// The dump with the handles of range-object marks left out.
std::string Dump(TDoc& doc) { return std::regex_replace(DumpDocument(doc), std::regex("<(28|29):[0-9]+>"), "<$1>"); }

// A shown document whose main text is one paragraph per content given, with the range objects.
struct TFieldDoc {
  TFieldDoc(const std::vector<TContentBuilder>& pars, std::initializer_list<TField*> fields) {
    InstallFieldUpdateOperation();
    TDoc& d = *shown.doc;
    while (d.ParCount() > 0) d.RemovePar(0);
    for (size_t i = 0; i < pars.size(); ++i) {
      std::unique_ptr<TPar> par = NewPar(d);
      par->Format() = DefaultParFormat();
      pars[i].Into(*par);
      d.InsertPar(static_cast<int32_t>(i), std::move(par));
    }
    for (TField* field : fields) d.AddRangeObject(field);
    // The paragraphs and objects were put in directly, so these flags tell the document that its
    // section ranges and the positions of its range objects have to be found anew.
    d.Flags().Set(TDocFlag::SectionRangesStale);
    d.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc& doc() { return *shown.doc; }
  // Updates every field of the main text; true when the operation recorded something.
  bool Update() {
    TTextRange all;
    SetTextRange(all, 0, 0, doc().ParCount() - 1, doc().Par(doc().ParCount() - 1).CharCount());
    TUpdateFieldsArgs args;
    args.range = &all;
    return PerformOperation(doc(), TOperationKind::UpdateFields, args);
  }
  TShownDocument shown;
};

TField* NewField(uint8_t type, std::u16string code) {
  // The unique pointer gives up the field, since the raw pointer goes to TFieldDoc and on to
  // AddRangeObject; a field that is never passed there has no owner.
  TField* field = CreateField(type).release();
  field->text = std::move(code);
  return field;
}

TContentBuilder FieldPar(const TField* field, std::u16string_view result, std::u16string_view after = u"") {
  return TContentBuilder().Text(u"x").Start(field->Handle()).Text(result).End(field->Handle()).Text(after).Mark();
}

// A fixed clock for the duration of a test.
struct TClockGuard {
  // Only the pointer is captured, so a test can move the clock by assigning to its variable; that
  // variable has to outlive the guard.
  explicit TClockGuard(TDateTime* now) { previous = SetFieldClock([now] { return *now; }); }
  ~TClockGuard() { SetFieldClock(previous); }
  TFieldClock previous;
};

}  // namespace

TEST(FieldUpdate, DateWithinOneMinuteRecordsNothing) {
  TDateTime now = EncodeDateTime({.year = 2026, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 10});
  TClockGuard clock(&now);
  TField* date = NewField(31, u"DATE \\@ \"dddd d MMMM yyyy HH:mm\"");
  TFieldDoc d({FieldPar(date, u"?")}, {date});
  EXPECT_TRUE(d.Update());
  EXPECT_EQ(Dump(d.doc()), "0|x<28>Monday 9 March 2026 14:05<29><mark>\n");
  // Forty seconds later the picture, which shows no seconds, still gives 14:05. The text is the
  // same, so Update reports false and the single undo step remains.
  now = EncodeDateTime({.year = 2026, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 50});
  EXPECT_FALSE(d.Update());
  EXPECT_EQ(d.doc().History().Count(), 1);
  d.doc().History().Undo();
  EXPECT_EQ(Dump(d.doc()), "0|x<28>?<29><mark>\n");
}

TEST(FieldUpdate, PageNumbersInPlaceOrReplaced) {
  struct TCase {
    std::u16string before;
    int32_t page;
    const char* after;
    int32_t newLength;
    bool inPlace;  // one overwrite of the characters rather than a replacement of the range
  };
  // Page 12 counted from 0 is shown as 13, as long as the old 12, so its characters are
  // overwritten in place. From 9 to 10 the length grows, and from (a) to 1 it shrinks, so the
  // range is replaced and the record isn't a single overwrite.
  for (const TCase& c : {TCase{u"12", 12, "0|x<28>13<29>y<mark>\n", 2, true},
                         TCase{u"9", 9, "0|x<28>10<29>y<mark>\n", 2, false},
                         TCase{u"(a)", 0, "0|x<28>1<29>y<mark>\n", 1, false}}) {
    TField* page = NewField(kFieldTypePage, u"PAGE");
    TFieldDoc d({FieldPar(page, c.before, u"y")}, {page});
    d.shown.layout.PlaceOnPage(d.doc(), 0, c.page);
    d.doc().caret = TTextPos{.paragraph = 0, .character = 1 + static_cast<int32_t>(c.before.size()) + 1};
    const std::string before = Dump(d.doc());
    EXPECT_TRUE(d.Update());
    EXPECT_EQ(Dump(d.doc()), c.after);
    // The caret after the field moves with the end of the result.
    EXPECT_EQ(d.doc().caret.character, 1 + c.newLength + 1);
    EXPECT_EQ(d.doc().History().At(0).Count() == 1, c.inPlace) << d.doc().History().At(0).Count();
    d.doc().History().Undo();
    EXPECT_EQ(Dump(d.doc()), before);
    d.doc().History().Redo();
    EXPECT_EQ(Dump(d.doc()), c.after);
  }
}

TEST(FieldUpdate, ResultsOfDocumentValues) {
  struct TCase {
    uint8_t type;
    std::u16string code;
    std::u16string result;
  };
  // The \k switch drops the remainder, so 1536 bytes show as 1. NUMWORDS gives 3 both before and
  // after the update, since the field's result adjoins the x and makes no word of its own.
  const TCase cases[] = {
      {15, u"TITLE", u"(None)"},  // an empty result
      {17, u"AUTHOR \\* Upper", u"ANNA"},
      {20, u"LASTSAVEDBY", u"Anna"},  // no last-saved-by name: the author
      {69, u"FILESIZE \\k", u"1"},
      {69, u"FILESIZE", u"1536"},
      {72, u"NOTEREF Missing", u"Note reference not found!"},
      {65, u"SECTION \\* roman", u"i"},
      {27, u"NUMWORDS", u"3"},
      {37, u"PAGEREF Missing", u"?"},
  };
  for (const TCase& c : cases) {
    TField* field = NewField(c.type, c.code);
    TFieldDoc d({FieldPar(field, u"old", u" two three")}, {field});
    d.doc().properties.author = u"Anna";
    d.doc().fileSize = 1536;
    ASSERT_TRUE(d.Update());
    TFieldUpdatedValueInfo info;
    TFieldUpdateContext context;
    // Computed again apart from the update, to show where the placeholder arises: the computed
    // title is empty, and (None) appears only in the text.
    ComputeFieldResult(d.doc(), *field, info, context);
    EXPECT_EQ(info.text, c.result == u"(None)" ? u"" : c.result) << static_cast<int>(c.type);
    EXPECT_EQ(Dump(d.doc()), "0|x<28>" + platform::Utf16ToUtf8(c.result) + "<29> two three<mark>\n");
  }
}

TEST(FieldUpdate, StyleReferencesShowTheNearestParagraphOfTheStyle) {
  struct TCase {
    int builtIn;  // the built-in style named, -1 a name no style has
    std::u16string switches;
    std::u16string result;  // "@" stands for the style's name
  };
  // The field stands in paragraph 3 and the search goes back first: for style 1 it meets paragraph
  // 1, which is empty, and goes on to Intro in paragraph 0. The messages keep their case in spite
  // of the Upper switch, while Plain becomes PLAIN.
  const TCase cases[] = {
      {1, u"", u"Intro"},                  // the empty paragraph of the style nearer the field is passed over
      {1, u" \\n", u"1"},                  // the label without its full stop and tab
      {2, u" \\* Upper", u"PLAIN"},
      {2, u" \\n \\* Upper", u"The closest paragraph with style \"@\" doesn't include numbering!"},
      {3, u"", u"After"},                  // none before the field: the nearest after it
      {4, u"", u"No paragraph with style \"@\" could be found!"},
      {-1, u" \\* Upper", u"No paragraph with style \"@\" could be found!"},
  };
  for (const TCase& c : cases) {
    // The code stays empty until the document exists, since the style's name is read from its
    // style list.
    TField* field = NewField(kFieldTypeStyleRef, u"");
    TFieldDoc d({TContentBuilder().Text(u"Intro").Mark(), TContentBuilder().Mark(),
                 TContentBuilder().Text(u"Plain").Mark(), FieldPar(field, u"?"),
                 TContentBuilder().Text(u"After").Mark()},
                {field});
    TDoc& doc = d.doc();
    const TStyleList& styles = doc.Styles();
    for (const auto& [par, builtIn] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 3}})
      SetParProp(doc.Par(par).Format(), ppStyle, styles.IndexOfBuiltIn(builtIn));
    doc.AutoLists().push_back(CreateAutoList());
    // Braces make this a string of two characters, a zero and a full stop; in parentheses the same
    // values would mean no characters at all. With paragraph 0 as the list's first item, the
    // label's number is 1.
    doc.AutoLists().back()->levels[0].numberText = std::u16string{0, u'.'};
    SetParProp(doc.Par(0).Format(), ppList, static_cast<int32_t>(doc.AutoLists().back()->Handle()));
    doc.Flags().Set(TDocFlag::ListNumbersStale);
    const std::u16string name = c.builtIn < 0 ? u"No Such Style" : styles[styles.IndexOfBuiltIn(c.builtIn)].Name;
    field->text = u"STYLEREF \"" + name + u"\"" + c.switches;
    std::u16string expected = c.result;
    if (const size_t at = expected.find(u'@'); at != std::u16string::npos) expected.replace(at, 1, name);
    EXPECT_TRUE(d.Update());
    // The leading line break ties the match to the start of the field's own line in the dump.
    const std::string shown = "\n0|x<28>" + platform::Utf16ToUtf8(expected) + "<29><mark>\n";
    EXPECT_NE(Dump(doc).find(shown), std::string::npos) << Dump(doc);
  }
}

TEST(FieldUpdate, StyleReferencesInHeadersSearchTheirPage) {
  struct TCase {
    int32_t page;
    std::u16string switches;
    const char* result;
  };
  const TCase cases[] = {
      {1, u"", "Two"},
      {1, u" \\l", "Three"},  // from the bottom of the page
      {2, u"", "Three"},      // none on the page: the nearest before it
      {3, u"", "Three"},      // a page without main text: the last one that has some
      {0, u"", "One"},
  };
  for (const TCase& c : cases) {
    TField* field = NewField(kFieldTypeStyleRef, u"");
    TFieldDoc d({TContentBuilder().Text(u"One").Mark(), TContentBuilder().Text(u"Two").Mark(),
                 TContentBuilder().Text(u"Three").Mark(), TContentBuilder().Text(u"Body").Mark(),
                 FieldPar(field, u"?")},
                {field});
    TDoc& doc = d.doc();
    std::unique_ptr<TPar> headerPar = doc.RemovePar(4);
    // Removed from index 4 and put back at the new end, the paragraph keeps index 4 but now
    // belongs to the header and footer story, which the dump shows as 3.
    doc.InsertPar(doc.ParCount(), std::move(headerPar), TStory::HeadersFooters);
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
    const int heading = doc.Styles().IndexOfBuiltIn(1);
    for (int32_t par = 0; par < 3; ++par) SetParProp(doc.Par(par).Format(), ppStyle, heading);
    // One is on page 0, Two and Three on page 1 and Body on page 2, so page 2 has text but no
    // heading, and page 3 has no main text.
    for (const auto& [par, page] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
      d.shown.layout.PlaceOnPage(doc, par, page);
    d.shown.layout.PlaceOnPage(doc, 4, 3);
    field->text = u"STYLEREF \"" + doc.Styles()[heading].Name + u"\"" + c.switches;
    TTextRange header;
    SetTextRange(header, 4, 0, 4, doc.Par(4).CharCount());
    // The page passed here decides the search, not the page 3 on which the header's line was
    // placed.
    UpdateFieldsForPage(doc, c.page, header);
    EXPECT_NE(Dump(doc).find(std::string("\n3|x<28>") + c.result + "<29><mark>\n"), std::string::npos) << Dump(doc);
  }
}

TEST(FieldUpdate, PageReferenceAboveOrBelow) {
  struct TCase {
    int32_t markPage, fieldPage, markTop, fieldTop;
    const char* result;
  };
  // On the same page the tops decide: a target at 100 is above a field at 500. On different pages
  // the number is given, so page 2 counted from 0 reads "on page 3".
  for (const TCase& c : {TCase{0, 0, 100, 500, "above"}, TCase{0, 0, 500, 100, "below"}, TCase{2, 0, 0, 0, "on page 3"}}) {
    TField* bookmark = CreateBookmark(u"Target").release();
    TField* ref = NewField(kFieldTypePageRef, u"PAGEREF Target \\p");
    TFieldDoc d({TContentBuilder().Start(bookmark->Handle()).Text(u"target").End(bookmark->Handle()).Mark(), FieldPar(ref, u"?")},
                {bookmark, ref});
    d.shown.layout.PlaceOnPage(d.doc(), 0, c.markPage);
    d.shown.layout.PlaceOnPage(d.doc(), 1, c.fieldPage);
    d.doc().Par(0).Lines()[0]->Top = c.markTop;
    d.doc().Par(1).Lines()[0]->Top = c.fieldTop;
    EXPECT_TRUE(d.Update());
    EXPECT_EQ(Dump(d.doc()), std::string("0|<28>target<29><mark>\n0|x<28>") + c.result + "<29><mark>\n");
  }
}

TEST(FieldUpdate, OnlyTheOuterOfNestedFieldsIsReplaced) {
  TField* outer = NewField(17, u"AUTHOR");
  TField* inner = NewField(15, u"TITLE");
  TFieldDoc d({TContentBuilder()
                   .Start(outer->Handle())
                   .Text(u"a")
                   .Start(inner->Handle())
                   .Text(u"b")
                   .End(inner->Handle())
                   .End(outer->Handle())
                   .Mark()},
              {outer, inner});
  d.doc().properties.author = u"Anna";
  d.doc().properties.title = u"Title";
  EXPECT_TRUE(d.Update());
  // Replacing the outer result removes the inner field's marks along with its text. An update of
  // the inner field as well would aim at text that is gone.
  EXPECT_EQ(Dump(d.doc()), "0|<28>Anna<29><mark>\n");
}

TEST(FieldUpdate, LargeDocumentsWaitForIdleTimeUnlessForced) {
  TField* count = NewField(26, u"NUMPAGES");
  TFieldDoc d({FieldPar(count, u"1")}, {count});
  TDoc& doc = d.doc();
  // The count lies in a header: move the paragraph to the header and footer story.
  std::unique_ptr<TPar> headerPar = doc.RemovePar(0);
  doc.InsertPar(doc.ParCount(), std::move(headerPar), TStory::HeadersFooters);
  // The header paragraph went in at index 0 and this new main paragraph pushes it to 1, which is
  // where the later header range points.
  doc.InsertPar(0, NewPar(doc));
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  d.shown.layout.PlaceOnPage(doc, 0, 999);
  int64_t idle = 0;
  const TIdleClock previous = SetIdleClock([&idle] { return idle; });
  // A finished or dropped request clears PageFieldsStale, so each attempt that should start afresh
  // needs both flags set again.
  const auto stale = [&doc] {
    doc.Flags().Set(TDocFlag::AllPagesExist);
    doc.Flags().Set(TDocFlag::PageFieldsStale);
  };
  stale();
  d.shown.log.Clear();
  // At idle 0 the update of this 1000-page document is put off and the flag stays, so a later call
  // can do it. The limit lies at exactly 30000: 29999 is still too early.
  EXPECT_FALSE(UpdatePageFields(doc, false));
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::PageFieldsStale));
  idle = 29999;
  EXPECT_FALSE(UpdatePageFields(doc, false));
  idle = 30000;
  EXPECT_TRUE(UpdatePageFields(doc, false));
  EXPECT_TRUE(d.shown.log.Has("layout.Paginate 0..2147483647"));
  EXPECT_EQ(doc.headerFooterValues.pageCount, 1000);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::PageFieldsStale));
  idle = 0;
  stale();
  EXPECT_TRUE(UpdatePageFields(doc, true));
  // A document that has not laid out all its pages waits; the request is dropped.
  stale();
  doc.Flags().Clear(TDocFlag::AllPagesExist);
  EXPECT_FALSE(UpdatePageFields(doc, true));
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::PageFieldsStale));
  // The test's clock reads the local idle by reference, so it has to be replaced before this
  // function returns.
  SetIdleClock(previous);

  // The per-page update writes the page's count without recording anything.
  doc.headerFooterValues.pageCount = 1000;
  doc.Flags().Set(TDocFlag::HeaderFooterValuesKept);
  TTextRange header;
  SetTextRange(header, 1, 0, 1, doc.Par(1).CharCount());
  const int32_t operations = doc.History().Count();
  UpdateFieldsForPage(doc, 4, header);
  doc.Flags().Clear(TDocFlag::HeaderFooterValuesKept);
  EXPECT_NE(Dump(doc).find("3|x<28>1000<29><mark>\n"), std::string::npos);
  EXPECT_EQ(doc.History().Count(), operations);
}

TEST(FieldUpdate, DateTimePicturesFollowTheLanguage) {
  const TDateTime value = EncodeDateTime({.year = 2026, .month = 1, .day = 5, .hour = 9, .minute = 7, .second = 3});
  struct TCase {
    std::u16string code;
    int32_t language;
    std::u16string result;
  };
  // Case separates M for the month from m for minutes, HH pads 9 to 09 where h doesn't, and quoted
  // letters pass through as they are. The languages 0x409 and 0x40C are US English and French.
  const TCase cases[] = {
      {u"DATE \\@ \"d/M/yy\"", 0x409, u"5/1/26"},
      {u"DATE \\@ \"dddd, MMMM dd, yyyy\"", 0x409, u"Monday, January 05, 2026"},
      {u"DATE \\@ \"dddd d MMMM\"", 0x40C, u"lundi 5 janvier"},
      {u"TIME \\@ \"h:mm:ss AM/PM\"", 0x409, u"9:07:03 AM"},
      {u"TIME \\@ \"HH'h'mm\"", 0x409, u"09h07"},
      {u"DATE \\@ \"MMM\" \\* Upper", 0x409, u"JAN"},
  };
  // The first letter of the code picks the field type: T gives a time field, and otherwise type 31
  // is used.
  for (const TCase& c : cases)
    EXPECT_EQ(FormatDateTimeResult(c.code, c.code[0] == u'T' ? kFieldTypeTime : 31, c.language, value), c.result)
        << platform::Utf16ToUtf8(c.code);
  // Without a picture: the language's first date picture, its short date; no date at all: nothing.
  EXPECT_EQ(FormatDateTimeResult(u"DATE", 31, 0x409, value), u"1/5/26");
  EXPECT_EQ(FormatDateTimeResult(u"DATE \\* Upper", 31, 0x40C, value), u"05/01/2026");
  EXPECT_EQ(FormatDateTimeResult(u"DATE", 31, 0x409, 0), u"");
}

TEST(FieldUpdate, ChangedFieldPropertiesUpdateTheField) {
  TField* field = NewField(15, u"TITLE");
  TFieldDoc d({FieldPar(field, u"Title")}, {field});
  d.doc().properties.author = u"Anna";
  const std::string before = Dump(d.doc());
  TFieldPropsArgs args;
  args.fields = {field};
  args.fieldType = 17;
  args.parameters = {u"\\* Upper"};
  // The new code is made of the new type's name and the parameters, AUTHOR and \* Upper. Code,
  // type and result form one undo step.
  EXPECT_TRUE(PerformOperation(d.doc(), TOperationKind::ChangeFieldProps, args));
  EXPECT_EQ(field->FieldType(), 17);
  EXPECT_EQ(field->text, u"AUTHOR \\* Upper");
  EXPECT_EQ(Dump(d.doc()), "0|x<28>ANNA<29><mark>\n");
  d.doc().History().Undo();
  EXPECT_EQ(Dump(d.doc()), before);
  EXPECT_EQ(field->text, u"TITLE");
}

TEST(FieldUpdate, PaginatedUpdateIsOneStepBetweenFullPaginations) {
  TField* page = NewField(kFieldTypePage, u"PAGE");
  TFieldDoc d({FieldPar(page, u"?"), TContentBuilder().Text(u"plain").Mark()}, {page});
  d.shown.layout.PlaceOnPage(d.doc(), 0, 2);
  d.shown.log.calls.clear();
  TTextRange all;
  SetTextRange(all, 0, 0, 1, d.doc().Par(1).CharCount());
  UpdateFieldsPaginated(d.doc(), all);
  EXPECT_EQ(Dump(d.doc()), "0|x<28>3<29><mark>\n0|plain<mark>\n");
  EXPECT_EQ(d.doc().History().Count(), 1);
  // The first and the last pagination lay out the whole document.
  std::vector<std::string> paginations;
  std::copy_if(d.shown.log.calls.begin(), d.shown.log.calls.end(), std::back_inserter(paginations),
               [](const std::string& call) { return call.starts_with("layout.Paginate"); });
  const std::string full = "layout.Paginate 0.." + std::to_string(INT_MAX);
  // Stops the test when fewer than two paginations were logged, since front and back need entries
  // and must be two different calls.
  ASSERT_GE(paginations.size(), 2u);
  EXPECT_EQ(paginations.front(), full);
  EXPECT_EQ(paginations.back(), full);

  // Without range objects there is nothing to update and nothing is laid out.
  TFieldDoc empty({TContentBuilder().Text(u"plain").Mark()}, {});
  empty.shown.log.calls.clear();
  SetTextRange(all, 0, 0, 0, 5);
  UpdateFieldsPaginated(empty.doc(), all);
  EXPECT_EQ(empty.doc().History().Count(), 0);
  EXPECT_FALSE(empty.shown.log.Has(full));
}

// Print Preview shows the main text's fields as they are on its pages when the option asks for
// it, as one step the user can undo; the page fields are brought up to date in any case.
TEST(FieldUpdate, EnteringPrintPreviewUpdatesTheMainTextWhenTheOptionAsks) {
  for (const bool option : {false, true}) {
    // Lives inside the loop, so each pass starts from the restored options.
    testsupport::TScopedOptions options(DocumentOptions());
    options->updateFieldsOnPrint = option;
    TField* page = NewField(kFieldTypePage, u"PAGE");
    TFieldDoc d({FieldPar(page, u"?"), TContentBuilder().Text(u"plain").Mark()}, {page});
    d.shown.layout.PlaceOnPage(d.doc(), 0, 2);
    // Set in both passes, so the flag found cleared later shows that page fields are brought up to
    // date even with the option off.
    d.doc().Flags().Set(TDocFlag::PageFieldsStale);
    d.doc().View().SetPrintPreview(true);
    EXPECT_EQ(Dump(d.doc()), option ? "0|x<28>3<29><mark>\n0|plain<mark>\n" : "0|x<28>?<29><mark>\n0|plain<mark>\n");
    EXPECT_EQ(d.doc().History().Count(), option ? 1 : 0);
    EXPECT_FALSE(d.doc().Flags().Test(TDocFlag::PageFieldsStale));
    // Leaving it updates nothing.
    d.doc().View().SetPrintPreview(false);
    EXPECT_EQ(d.doc().History().Count(), option ? 1 : 0);
  }
}
