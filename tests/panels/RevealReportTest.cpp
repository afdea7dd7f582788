// The Reveal formatting report and the comparison of two fragments, as golden markup texts with
// the control codes written "{n}".

#include "panels/RevealReport.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/TableStructure.h"
#include "document/model/Field.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/UndoHistory.h"
#include "panels/FormatComparison.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TextDocument.h"

namespace {


// Markup characters as "{n}".
std::string Readable(const std::u16string& text) {
  // The link start "\x01\x02" followed by 50 and "\x03" becomes "{1}{2}50{3}". A carriage return
  // stays as it is, so the expected texts can write \r, while the no-break space is spelled out
  // because it would look like an ordinary space in a failure message.
  std::string out;
  for (const char16_t c : text) {
    if (c < 32 && c != u'\r') {
      out += "{" + std::to_string(c) + "}";
    } else if (c == 160) {
      out += "{160}";
    } else {
      // Each UTF-16 unit is converted by itself, which suits these texts because none of them
      // needs a surrogate pair.
      out += platform::Utf16ToUtf8(std::u16string(1, c));
    }
  }
  return out;
}

// Fixed answers make the golden texts the same on every machine. Language 0x0409 is English and
// any other number counts as German. The white window colour matters too, because the shade of
// alternate groups is worked out from it.
TRevealServices Services() {
  TRevealServices services;
  services.fontName = [](int32_t) { return std::u16string(u"Arial"); };
  services.fontInstalled = [](int32_t) { return true; };
  services.languageName = [](int32_t language) { return language == 0x0409 ? std::string("English (United States)") : std::string("German"); };
  services.hasSpellChecker = [](int32_t) { return false; };
  services.windowColor = 0xFFFFFF;
  return services;
}

// Builds a new report at each call, so a test calls it again after changing the document, the
// caret or the selection.
std::string Report(TDoc& doc, TRevealOptions options = {}) {
  return Readable(BuildRevealText(doc, options, Services()).text);
}

// Turns category numbers into the bits of expandedCategories. Only({0, 1}) gives 0xC0 | 0x01 |
// 0x02 = 0xC3. Numbers must lie in 0 to 7, since the cast to a byte drops higher bits.
TRevealOptions Only(std::initializer_list<int> categories, bool directOnly = false) {
  TRevealOptions options;
  options.expandedCategories = 0xC0;  // the unused styles and broken links open
  for (const int c : categories) options.expandedCategories |= static_cast<uint8_t>(1 << c);
  options.directOnly = directOnly;
  return options;
}

void Select(TDoc& doc, const TTextRange& range) { SelectRange(doc, range.start, range.end, sfReplace); }

class RevealReportTest : public testing::Test {
 protected:
  // Must stay above doc: members are initialised in the order of declaration, and the reference is
  // taken from this object, which also has to outlive it.
  TShownDocument shown;
  TDoc& doc = *shown.doc;
};

}  // namespace

TEST_F(RevealReportTest, TheCaretOnARowEndMarkGivesOnlyTheUnavailableSentence) {
  {
    TTableBuilder table(doc);
    table.Grid("a|b");
  }
  // Stays -1 if the table has no row end mark, and the assertion below then stops the test before
  // the caret is set to a paragraph that does not exist. With several marks the last would be
  // taken.
  int32_t rowEnd = -1;
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (IsRowEnd(doc, p)) rowEnd = p;
  ASSERT_GE(rowEnd, 0);
  doc.caret = PosAt(rowEnd, 0);
  // The whole report is compared, not searched, so a heading or a switch written beside the
  // sentence would fail the test.
  EXPECT_EQ(Report(doc), "{15}The formatting information is unavailable because the selected fragment in the active "
                         "document contains only \"end of row\" characters.");
}

TEST_F(RevealReportTest, DirectOnlyOnUnformattedTextSaysThereIsNoneAndConforms) {
  // Text that carries exactly the font and size of its style "Normal".
  TCharProps normal = DefaultCharProps();
  // The style's values are laid over the defaults, so the result has a font and a size even where
  // the style sets none. No paragraph format is needed, hence the null.
  ResolveStyleFormats(doc.Styles()[0], &normal, nullptr);
  FillParagraphs(doc, {{TContentBuilder().Token(cpFont, normal[cpFont]).Token(cpSize, normal[cpSize]).Text(u"plain").Mark()}});
  doc.caret = PosAt(0, 2);
  const std::string report = Report(doc, Only({0, 1}, true));
  EXPECT_NE(report.find("{1}{2}50{3}{9}{1}Report only direct formatting"), std::string::npos) << report;
  // The text carries explicit font and size tokens, yet they equal the style's values. Direct
  // formatting is thus judged by a difference from the style and not by the presence of a token.
  EXPECT_NE(report.find("{15}\rNo direct font formatting. The font formatting of the text at current cursor position "
                        "completely corresponds to the font formatting of the associated paragraph style(s).{15}{16}{16}"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("{15}\rNo direct paragraph formatting. The paragraph formatting of the text at current cursor "
                        "position completely corresponds"),
            std::string::npos)
      << report;
}

TEST_F(RevealReportTest, UnusedStylesLeaveOutBasesOfUsedStylesAndNormalAloneHasNoDeleteAll) {
  TStyleList& styles = doc.Styles();
  while (styles.Count() > 1) styles.DeleteStyle(styles.Count() - 1);
  // AddStyle appends, so the new style's index is the count less one. After the loop above only
  // index 0 remains, which makes Base 1, Used 2 and Spare 3.
  const auto add = [&styles](const char16_t* name, int32_t base) {
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->DisplayName = name;
    style->BaseIndex = base;
    styles.AddStyle(std::move(style));
    return styles.Count() - 1;
  };
  const int32_t base = add(u"Base", -1);
  const int32_t used = add(u"Used", base);
  // The paragraph uses the style Used, whose base is Base. That puts both in use, while Normal at
  // index 0 is used by nothing.
  FillParagraphs(doc, {{TContentBuilder().Text(u"text").Mark(), TStory::Main, false, used}});
  doc.caret = PosAt(0, 1);
  std::string report = Report(doc, Only({2}));
  // The number after "61:" is an object of the report, not a style index: Normal has index 0 but
  // is object 2 here.
  EXPECT_NE(report.find("{12}{5}{2}6{3}Unused styles:{12}{5}\r{21}\r{12}{1}{2}61:2{3}Normal{1}{12}{21}"), std::string::npos)
      << "only Normal is unused, with no delete icon and no \"Delete all unused styles\": " << report;
  EXPECT_EQ(report.find("Delete all unused styles"), std::string::npos);
  EXPECT_EQ(report.find("Base{1}"), std::string::npos) << "a style used only as a base is in use";

  // With a second unused style the report gains both a delete link for Spare and the link that
  // deletes them all. The name link 61 and the delete link 65 share object 3.
  add(u"Spare", -1);
  report = Report(doc, Only({2}));
  EXPECT_NE(report.find("{12}{1}{2}61:3{3}Spare{1}{12}{160}{1}{2}65:3{3}{4}{4}{18}17{18}{1}"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\r{1}{2}66{3}Delete all unused styles{1}"), std::string::npos) << report;
}

TEST_F(RevealReportTest, AdjacentFontNameAndSizeGroupsAlternateShadesAndAMissingFontIsNoted) {
  // The fonts are registered to get real handles. The callbacks below then decide which one counts
  // as installed, so the result does not depend on the machine.
  const auto arial = static_cast<int32_t>(FontManager().FindOrAddFont(u"Arial", 0).Handle);
  const auto missing = static_cast<int32_t>(FontManager().FindOrAddFont(u"Gone Sans", 0).Handle);
  TRevealServices services = Services();
  services.fontInstalled = [missing](int32_t font) { return font != missing; };
  services.fontName = [arial](int32_t font) { return font == arial ? std::u16string(u"Arial") : std::u16string(u"Gone Sans"); };
  // Two font groups, "ab" and "cdef", and a size change before "ef" give the report adjacent
  // groups of both kinds. A size of 40 is in half-points and is reported as 20 pt.
  FillParagraphs(doc, {{TContentBuilder().Token(cpFont, arial).Text(u"ab").Token(cpFont, missing).Text(u"cd")
                            .Token(cpSize, 40).Text(u"ef").Mark()}});
  Select(doc, RangeOf(0, 0, 0, 6));
  const std::string report = Readable(BuildRevealText(doc, Only({0}), services).text);
  // 97 % of 255 is 247.35, cut to 247 or 0xF7 for each channel, and 0xF7F7F7 is 16250871 in
  // decimal.
  const size_t shaded = report.find("\r\r{16}16250871{16}");  // 0xF7F7F7: the window colour at 97 %
  ASSERT_NE(shaded, std::string::npos) << report;
  // The font groups come first in the text and must lie before the first shaded stretch. A missing
  // font gives npos, the largest value, and fails here as well.
  EXPECT_LT(report.find("Gone Sans{1}"), shaded) << "the font groups keep the window colour: " << report;
  EXPECT_GT(report.find("font size: 20 pt{1}"), shaded) << "the size groups are shaded";
  EXPECT_NE(report.find(" {14}224{14}(unavailable on this system){14}{14}"), std::string::npos) << report;
  EXPECT_NE(report.find("\rThe selection includes:\r"), std::string::npos) << report;
}

TEST_F(RevealReportTest, ObjectsCountTabsAndBrokenBookmarkLinksAreListed) {
  // The field refers to a bookmark "Nowhere" that the document does not have, which makes its link
  // a broken one.
  auto* pageRef = new TField(TFieldKind::Field);
  pageRef->SetFieldType(kFieldTypePageRef);
  pageRef->text = u" PAGEREF Nowhere ";
  FillParagraphs(doc, {{TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Token(ttSpecialChar, scTab)
                            .Text(u"c").Token(ttSpecialChar, scTab).Start(pageRef->Handle()).Text(u"1").End(pageRef->Handle())
                            .Mark()}},
                 {pageRef});
  // The letters and tabs take positions 0 to 5, so the selection holds all three tabs and the
  // count below must be 3.
  Select(doc, RangeOf(0, 0, 0, 7));
  const std::string report = Report(doc, Only({4}));
  EXPECT_NE(report.find("\r   {1}{2}1004{3}tab characters: {12}3{12}{1}"), std::string::npos) << report;
  // The expected text stops after "8000:" so that the test does not depend on the object's number.
  // The list is open because Only sets bit 7, the category whose link is 7.
  EXPECT_NE(report.find("{14}224{14}{1}{2}7{3}{6}{1}{12}{5}{2}7{3}Broken bookmark links:{12}{5}\r{20}\r      "
                        "{1}{2}8000:"),
            std::string::npos)
      << report;
}

TEST_F(RevealReportTest, TheTwoCharactersAtTheCaretFormattedApartAreIntroducedAsIncludes) {
  FillParagraphs(doc, {{TContentBuilder().Token(cpBold, 1).Text(u"a").Token(cpBold, 0).Text(u"b").Mark()}});
  // The caret stands between the bold "a" and the plain "b". Without a selection the report looks
  // at both neighbours, and since they differ it says "includes".
  doc.caret = PosAt(0, 1);
  const std::string report = Report(doc, Only({0}));
  EXPECT_NE(report.find("\rThe text at current cursor position includes:\r"), std::string::npos) << report;
}

TEST_F(RevealReportTest, LinksNameTheReportsOwnObjectsAndAStaleOneNamesNothing) {
  FillParagraphs(doc, {{TContentBuilder().Text(u"one").Mark()}, {TContentBuilder().Text(u"two").Mark()}});
  Select(doc, RangeOf(1, 0, 1, 3));
  TRevealReport report = BuildRevealText(doc, Only({2}), Services());
  ASSERT_GT(report.links.Count(), 0u);
  // Objects are numbered from 1 to Count(). Both 0 and Count() + 1 lie outside and give null.
  const TRevealLinkObject* object = report.links.Find(1, doc);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(report.links.Find(0, doc), nullptr);
  EXPECT_EQ(report.links.Find(static_cast<uint32_t>(report.links.Count() + 1), doc), nullptr);
  // An edit removed the paragraph the link names: the link does nothing.
  doc.RemovePar(1);
  for (uint32_t i = 1; i <= report.links.Count(); ++i) {
    const TRevealLinkObject* stale = report.links.Find(i, doc);
    // A null is as good as a valid result here. What must not come back is a fragment reaching
    // paragraph 1, since only paragraph 0 is left. Objects without a fragment have no range to
    // check.
    if (stale && stale->fragment) {
      EXPECT_LT(stale->fragment->GetOuterRange().end.paragraph, doc.ParCount());
    }
  }
}

// ---- Comparison.

class FormatComparisonTest : public testing::Test {
 protected:
  // By position: bold "bold" 0 to 4, " plain " 4 to 11, "deutsch" 11 to 18, " half" 18 to 23 and
  // bold "bold" 23 to 27. So 5 to 10 is the word "plain", and 19 to 27 is "halfbold", half of it
  // bold.
  FormatComparisonTest()
      : text({{TContentBuilder().Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" plain ").Token(cpLanguage, 0x0407)
                    .Text(u"deutsch").Token(cpLanguage, 0x0409).Text(u" half").Token(cpBold, 1).Text(u"bold").Mark()}}) {}
  TDoc& doc() { return text.doc(); }
  // The state of the comparison is kept in the document, so the same call that builds the ordinary
  // report gives the comparison's text once that state is set.
  std::string Text() {
    TRevealOptions options;
    return Readable(BuildRevealText(doc(), options, Services()).text);
  }
  // Recording takes the current selection, so it is set first. The first call fills fragment #1
  // and the second fills #2. It expects success, so a test of a refusal calls
  // RecordComparisonSelection itself.
  void Record(const TTextRange& range) {
    Select(doc(), range);
    EXPECT_TRUE(RecordComparisonSelection(doc()));
  }
  TTextDoc text;
};

TEST_F(FormatComparisonTest, WithoutASelectionOkIsDimmedAndUnlinked) {
  // This state means that a comparison has been started and no fragment taken yet, so the report
  // offers OK and Cancel.
  doc().formattingComparison.state = TComparisonState::NoValidComparison;
  doc().caret = PosAt(0, 1);
  const std::string shown = Text();
  // OK has no link markup around it and so cannot be clicked, while Cancel keeps its link 20001.
  // Once something is selected OK becomes link 20000.
  EXPECT_NE(shown.find("{22}\r{12}{15}[    OK    ]{15}       {1}{2}20001{3}[  Cancel  ]{1}{22}{12}\r\r"), std::string::npos)
      << shown;
  Select(doc(), RangeOf(0, 0, 0, 4));
  EXPECT_NE(Text().find("{1}{2}20000{3}[    OK    ]{1}"), std::string::npos);
}

TEST_F(FormatComparisonTest, LanguageAloneIsIdenticalAndBoldAgainstPlainIsReportedBothWays) {
  doc().formattingComparison.state = TComparisonState::NoValidComparison;
  Record(RangeOf(0, 5, 0, 10));   // " plai"
  Record(RangeOf(0, 11, 0, 18));  // "deutsch"
  // The two fragments differ only in language, which the comparison leaves out.
  EXPECT_NE(Text().find("are identically formatted."), std::string::npos) << Text();

  // The first comparison is ended and the state set again, so that the next Record fills fragment
  // #1 and not a third one.
  EndComparison(doc());
  doc().formattingComparison.state = TComparisonState::NoValidComparison;
  Record(RangeOf(0, 0, 0, 4));  // bold
  Record(RangeOf(0, 5, 0, 10));
  const std::string shown = Text();
  // Fragment links count from 1 but the apply link counts from 0: "20005:0" takes the formatting
  // of #1 and gives it to #2, and "20005:1" does the reverse.
  EXPECT_NE(shown.find("\r{12}Formatting differences:{12}\r\rThe {1}{2}200:1{3}fragment {12}#1{12}{1} is formatted with "
                       "{1}{2}5000:1{3}bold{1}.{21}\r\r{1}{2}20005:0{3}{12}Apply the above formatting to the fragment "
                       "#2.{12}{1}{21}"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("{1}{2}5000:2{3}not bold{1}.{21}\r\r{1}{2}20005:1{3}{12}Apply the above formatting to the "
                       "fragment #1.{12}{1}{21}"),
            std::string::npos)
      << shown;
}

TEST_F(FormatComparisonTest, AHalfBoldFragmentGetsTheSubfragmentsNote) {
  doc().formattingComparison.state = TComparisonState::NoValidComparison;
  Record(RangeOf(0, 0, 0, 4));
  // Only the second half of this fragment is bold, so it has no single value for bold. The note
  // names #2 alone, as #1 is bold throughout.
  Record(RangeOf(0, 19, 0, 27));  // " halfbold"
  EXPECT_NE(Text().find("\r\rNote that the selected {1}{2}200:2{3}fragment{160}{12}#2{12}{1} includes differently "
                        "formatted subfragments."),
            std::string::npos)
      << Text();
}

TEST_F(FormatComparisonTest, RecordingTheSameSelectionTwiceIsRefusedAndApplyingIsOneUndoStep) {
  doc().formattingComparison.state = TComparisonState::NoValidComparison;
  Record(RangeOf(0, 0, 0, 4));
  Select(doc(), RangeOf(0, 0, 0, 4));
  {
    // The scripted prompts live only in this block. They catch the message that the refusal shows,
    // and exactly one is expected.
    platform::TScriptedPrompts prompts;
    EXPECT_FALSE(RecordComparisonSelection(doc()));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, kMsgSelectDifferentFragment);
  }
  // The refusal leaves fragment #1 in place, so the next different selection is still accepted as
  // #2.
  EXPECT_EQ(doc().formattingComparison.state, TComparisonState::FirstTaken);
  Record(RangeOf(0, 5, 0, 10));
  const int32_t before = doc().History().Count();
  // Index 0 applies the formatting of #1, which is bold, to #2. The history must grow by a single
  // entry, and reading #2 back shows the bold.
  ApplyComparedFormatting(doc(), 0);
  EXPECT_EQ(doc().History().Count(), before + 1);
  TCharProps props;
  GetCommonCharFormat(doc(), RangeOf(0, 5, 0, 10), props);
  EXPECT_EQ(props[cpBold], 1);
}
