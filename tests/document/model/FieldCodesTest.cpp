/*
 * Checks the parsers and builders for field codes, the instruction texts made of a keyword,
 * arguments and backslash switches, and the number and case formats applied to field results.
 * Parsers take the whole code and fill an option structure, and builders turn such a structure
 * back into a code; some tests run both to prove a round trip. Style references and note numbers
 * come last, because they need a document's styles or a section.
 */
#include "document/model/FieldCodes.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Section.h"
#include "base/StyleSheet.h"

namespace {

using TWords = std::vector<std::u16string>;

TEST(FieldCodes, SplitsWordsWithQuotesAndEscapes) {
  const struct {
    std::u16string_view code;
    // The keyword itself is not among the words, so PAGE alone gives an empty list. Balanced
    // quotes are removed, while the unbalanced one stays in front of its word.
    TWords words;
  } cases[] = {
      {u"PAGE", {}},
      {u"REF  name   \\h", {u"name", u"\\h"}},
      {u"HYPERLINK \"a b\" \\l \"c\"", {u"a b", u"\\l", u"c"}},
      {u"X \"\" next", {u"", u"next"}},                      // a quoted empty argument survives
      {u"X \"say \\\"hi\\\" now\"", {u"say \"hi\" now"}},    // an escaped quote does not end the word
      {u"X \"ab\"cd", {u"ab", u"cd"}},                       // a quoted part followed by text: two words
      {u"X a\\\\b", {u"a\\b"}},                              // a doubled backslash is one
      {u"X \u201Ccurly\u201D", {u"curly"}},
      {u"X \"open rest", {u"\"open rest"}},  // an unbalanced quote takes the rest
  };
  // The narrowing to std::string serves only the failure message, since the test library may not
  // print 16-bit text legibly.
  for (const auto& c : cases) EXPECT_EQ(SplitFieldCode(c.code), c.words) << std::string(c.code.begin(), c.code.end());
}

TEST(FieldCodes, HyperlinkParsesAndBuilds) {
  const struct {
    std::u16string_view code;
    // An address that begins with # is a bookmark in the same document. A switch at the end
    // without its argument leaves the field empty.
    std::u16string address, bookmark, tip;
  } parsed[] = {
      {u"HYPERLINK \"http://x.org/a b\" \\l \"part 2\"", u"http://x.org/a b", u"part 2", u""},
      {u"HYPERLINK \"#chapter\"", u"", u"chapter", u""},
      {u"HYPERLINK \\l \"only\" \\o \"tip\"", u"", u"only", u"tip"},
      {u"HYPERLINK \"x\" \\l", u"x", u"", u""},
  };
  for (const auto& c : parsed) {
    const THyperlinkTarget t = ParseHyperlinkField(c.code);
    EXPECT_EQ(t.address, c.address);
    EXPECT_EQ(t.bookmark, c.bookmark);
    EXPECT_EQ(t.screenTip, c.tip);
  }
  const struct {
    // An address with an @ but no scheme gets mailto: in front, one that already has a scheme is
    // left alone, and a quote inside is escaped. An empty address is left out with its quotes.
    THyperlinkTarget target;
    std::u16string code;
  } built[] = {
      {{u"me@x.org", u"", u""}, u"HYPERLINK \"mailto:me@x.org\""},
      {{u"mailto:me@x.org", u"", u""}, u"HYPERLINK \"mailto:me@x.org\""},
      {{u"http://u@x.org", u"", u""}, u"HYPERLINK \"http://u@x.org\""},
      {{u"a\"b", u"bm", u"t"}, u"HYPERLINK \"a\\\"b\" \\l \"bm\" \\o \"t\""},
      {{u"", u"bm", u""}, u"HYPERLINK \\l \"bm\""},
  };
  for (const auto& c : built) {
    EXPECT_EQ(BuildHyperlinkField(c.target), c.code);
    const THyperlinkTarget back = ParseHyperlinkField(c.code);
    // The address is not compared, because the builder may have added mailto: to it.
    EXPECT_EQ(back.bookmark, c.target.bookmark);
    EXPECT_EQ(back.screenTip, c.target.screenTip);
  }
}

TEST(FieldCodes, TocParsesLevelsSwitchesAndRoundTrips) {
  const struct {
    std::u16string_view code;
    // Three levels are the default and nine the maximum: the range 2-5 falls back to 3, and 1-12
    // is cut to 9.
    int levels;
    // The r switch turns right alignment on and carries the leader plus one: r3 means leader 2,
    // and r9 is held at leader 3. Its digit may follow without a blank.
    int pageNumbers, rightAligned, leader;
    int outlineLevels = 0;  // the u switch: paragraphs with their own outline level count too
  } cases[] = {
      {u"TOC \\o \"2-5\"", 3, 1, 0, 0},  // ranges not from level 1 are ignored
      {u"TOC \\o \"1-12\"", 9, 1, 0, 0},
      {u"TOC \\o \"1-4\" \\n", 4, 0, 0, 0},
      {u"TOC \\h \\r3", 3, 1, 1, 2},
      {u"TOC \\r9 \\o", 3, 1, 1, 3},      // a switch missing its argument is ignored
      {u"TOC \\o \"1-3\" \\u", 3, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const TTocOptions o = ParseTocField(c.code);
    EXPECT_EQ(o.levels, c.levels);
    EXPECT_EQ(o.pageNumbers, c.pageNumbers);
    EXPECT_EQ(o.rightAligned, c.rightAligned);
    EXPECT_EQ(o.tabLeader, c.leader);
    EXPECT_EQ(o.useOutlineLevels, c.outlineLevels);
  }
  TTocOptions options;
  options.levels = 4;
  options.rightAligned = 1;
  options.tabLeader = 1;
  options.bookmark = u"\u0420\u0430\u0437\u0434\u0435\u043B";  // survives in any script
  options.showTitle = 1;
  options.title = u"\u76EE\u6B21";
  const std::u16string code = BuildTocFieldCode(options);
  EXPECT_EQ(code, u"TOC \\h \\o \"1-4\" \\u \\r2 \\b \"" + options.bookmark + u"\" \\e \"" + options.title + u"\"");
  const TTocOptions back = ParseTocField(code);
  EXPECT_EQ(back.levels, 4);
  EXPECT_EQ(back.tabLeader, 1);
  EXPECT_EQ(back.bookmark, options.bookmark);
  EXPECT_EQ(back.title, options.title);
  // Fresh options have outline levels on and so write the u switch, as the code above shows.
  // Turning them off must leave the switch out, because the parser reads its absence as off.
  options.useOutlineLevels = 0;
  EXPECT_EQ(ParseTocField(BuildTocFieldCode(options)).useOutlineLevels, 0) << "direct outline levels off survive";
  TTocOptions styled;
  styled.styles = u"Title,1";
  styled.rightAligned = 0;
  // With a style list this code has neither the o nor the u switch, and without right alignment a
  // blank is written as the separator before the page number.
  EXPECT_EQ(BuildTocFieldCode(styled), u"TOC \\h \\t \"Title,1\" \\p \" \"");
}

TEST(FieldCodes, SymbolCodeAndFont) {
  // The character set decides the results below, so both fonts are registered first. 61623 is
  // hexadecimal F0B7; for a symbol font the F000 part is dropped, which leaves B7 or 183, while a
  // text font keeps the full code.
  FontManager().FindOrAddFont(u"Test Symbol Face", kSymbolCharset);
  FontManager().FindOrAddFont(u"Test Text Face", 0);
  std::u16string font;
  EXPECT_EQ(ParseSymbolField(u"SYMBOL 61623 \\f \"Test Symbol Face\" \\s 10", font), 183);
  EXPECT_EQ(font, u"Test Symbol Face");
  EXPECT_EQ(ParseSymbolField(u"SYMBOL 61623 \\f \"Test Text Face\"", font), 61623);
  // A missing code yields 63, the question mark, but one that is not a number yields 0.
  EXPECT_EQ(ParseSymbolField(u"SYMBOL", font), 63);
  EXPECT_EQ(ParseSymbolField(u"SYMBOL x", font), 0);
  EXPECT_EQ(BuildSymbolField(183, u"Test Symbol Face"), u"SYMBOL 183 \\f \"Test Symbol Face\" \\u");
  EXPECT_EQ(BuildSymbolField(65, u"A"), u"SYMBOL 65 \\f \"A\"");
}

TEST(FieldCodes, IndexEntriesReferencesAndPictures) {
  const TXEOptions xe = ParseXEField(u"XE \" Entry \" \\b \\f \"k\" \\r \" bm \" \\t \"see\" \\y \"yomi\"");
  // Blanks around the entry and the bookmark are trimmed.
  EXPECT_EQ(xe.entry, u"Entry");
  EXPECT_EQ(xe.bookmark, u"bm");
  EXPECT_EQ(xe.entryType, u"k");
  EXPECT_EQ(xe.crossReference, u"see");
  EXPECT_EQ(xe.bold, 1);
  EXPECT_EQ(xe.italic, 0);
  const TIndexOptions index = ParseIndexField(u"INDEX \\c \"7\" \\e \"\t\" \\y 3 \\h \"A\" \\r", 1033);
  // The seven columns asked for are held at four. A tab as the separator means right alignment,
  // and y 3 is stored as leader 2, again one less.
  EXPECT_EQ(index.columns, 4);
  EXPECT_EQ(index.rightAlignedWithTab, 1);
  EXPECT_EQ(index.tabLeader, 2);
  EXPECT_EQ(index.headingLetters, 1);
  EXPECT_EQ(index.runIn, 1);
  EXPECT_EQ(index.language, 1033);
  const TRefFieldTarget page = ParsePageRefField(u"PAGEREF _Toc1 \\h \\p");
  EXPECT_TRUE(page.hyperlink && page.secondSwitch);
  EXPECT_EQ(page.bookmark, u"_Toc1");
  const TRefFieldTarget note = ParseNoteRefField(u"NOTEREF \\f n1");
  // The second switch is p for a page reference and f for a note reference. The bookmark is found
  // whether it stands before or after the switches.
  EXPECT_TRUE(!note.hyperlink && note.secondSwitch);
  EXPECT_EQ(note.bookmark, u"n1");
  TField ref(TFieldKind::Field, kFieldTypePageRef);
  ref.text = u"PAGEREF x \\h";
  TField plain(TFieldKind::Field, kFieldTypePage);
  plain.text = u"PAGE \\h";
  EXPECT_TRUE(ref.IsHyperlinkRef());
  // The h switch alone is not enough; the field type must be a reference as well.
  EXPECT_FALSE(plain.IsHyperlinkRef());
  // The last date switch that has an argument wins, so the bare one at the end changes nothing.
  EXPECT_EQ(GetFieldDateFormat(u"DATE \\@ \"d.M\" \\@ \"yyyy\" \\@"), u"yyyy");
  EXPECT_EQ(ParseNumberFormatName(u"PAGE \\* roman", 255), 3);
  // A default of 255 stands for no preference and comes back as 0, whereas a real format such as 2
  // is returned as given.
  EXPECT_EQ(ParseNumberFormatName(u"PAGE", 255), 0);
  EXPECT_EQ(ParseNumberFormatName(u"PAGE", 2), 2);
}

TEST(FieldCodes, KeywordsAndNames) {
  EXPECT_EQ(FieldKeyword(0), u"?");
  EXPECT_EQ(FieldKeyword(4), u"XE");
  EXPECT_EQ(FieldKeyword(13), u"TOC");
  EXPECT_EQ(FieldKeyword(36), u"?");
  EXPECT_EQ(FieldKeyword(57), u"SYMBOL");
  EXPECT_EQ(FieldKeyword(72), u"NOTEREF");
  EXPECT_EQ(FieldKeyword(88), u"HYPERLINK");
  EXPECT_EQ(FieldKeyword(90), u"LISTNUM");
  EXPECT_EQ(FieldKeyword(200), u"?");
  EXPECT_EQ(FieldTypeName(88, u"HYPERLINK x"), u"Hyperlink");
  // Without a display name of its own, the type is named by the first word of its code. A code
  // that starts with a blank is returned unchanged.
  EXPECT_EQ(FieldTypeName(6, u"SET a 1"), u"SET");
  EXPECT_EQ(FieldTypeName(6, u" x"), u" x");
}

TEST(FieldCodes, NumbersNoteNumbersAndCase) {
  const struct {
    int32_t n;
    int format;
    // Letters repeat after z instead of counting on: 28 = 26 + 2 gives BB, not AB. Zero has no
    // letter and gives an empty text.
    std::u16string text;
  } numbers[] = {{28, 2, u"BB"}, {14, 3, u"xiv"}, {3, 1, u"c"}, {1994, 4, u"MCMXCIV"}, {0, 2, u""}, {-4, 0, u"-4"}};
  for (const auto& c : numbers) EXPECT_EQ(FormatNumberAs(c.n, c.format), c.text);
  const struct {
    int32_t n;
    int format;
    // Notes number their formats differently: 4 is upper-case roman in the table above but
    // lower-case letters here. Format 9 cycles through four symbols and repeats them on each
    // round: for 9, (9 - 1) % 4 = 0 picks the asterisk and (9 - 1) / 4 + 1 = 3 writes it three
    // times.
    std::u16string text;
  } notes[] = {{9, 9, u"***"}, {8, 9, u"\u00A7\u00A7"}, {2, 9, u"\u2020"}, {0, 9, u""}, {4, 1, u"IV"}, {4, 4, u"d"}};
  for (const auto& c : notes) EXPECT_EQ(FormatNoteNumber(c.n, c.format), c.text);
  EXPECT_EQ(ApplyFieldCaseSwitch(u"hello wORLD 2nd", 1), u"HELLO WORLD 2ND");
  EXPECT_EQ(ApplyFieldCaseSwitch(u"Hello WORLD", 2), u"hello world");
  EXPECT_EQ(ApplyFieldCaseSwitch(u"hello WORLD", 3), u"Hello world");
  // A hyphen starts a new word too, so the x after it is capitalised.
  EXPECT_EQ(ApplyFieldCaseSwitch(u"hello wORLD-x", 4), u"Hello World-X");
  // Both switches count: the first makes 3 into C, the second lowers it to c.
  EXPECT_EQ(FormatNumberResult(u"PAGE \\* ALPHABETIC \\* Lower", 3, 0), u"c");
}

}  // namespace

TEST(FieldCodes, StyleReferencesNameTheStyleBySwitchesAndName) {
  TDoc doc;
  const int heading = doc.Styles().IndexOfBuiltIn(1);
  ASSERT_GE(heading, 0);
  const std::u16string name = doc.Styles()[heading].Name;
  // MERGEFORMAT belongs to the format switch and must not be taken for the style name. The name
  // ends at the comma, so the x after it is dropped.
  TStyleRefTarget target = ParseStyleRefField(doc.Styles(), u"STYLEREF \\l \\* MERGEFORMAT \"" + name + u",x\" \\n");
  EXPECT_TRUE(target.fromPageBottom);
  EXPECT_TRUE(target.numberOnly);
  EXPECT_EQ(target.style, heading);
  EXPECT_EQ(target.styleName, name);
  target = ParseStyleRefField(doc.Styles(), u"STYLEREF \"No Such Style\"");
  EXPECT_FALSE(target.fromPageBottom);
  EXPECT_EQ(target.style, -1);
  // An unknown style gives index -1 but keeps its name, so a caller can still tell what was asked
  // for.
  EXPECT_EQ(target.styleName, u"No Such Style");
}

TEST(FieldCodes, NoteNumbersFollowTheSectionsFormats) {
  TDoc doc;
  TSection section(doc);
  section.SetDefaults();
  section.footnotes.numberFormat = 9;  // symbols
  section.endnotes.numberFormat = 2;   // lower-case roman
  TField reference(TFieldKind::NoteReference);
  // The reference has no partner yet and is numbered as a footnote, so symbols apply.
  EXPECT_TRUE(SetNoteNumber(reference, section, 9));
  EXPECT_EQ(reference.noteNumber, 9);
  EXPECT_EQ(reference.noteNumberText, u"***");
  // The result tells whether anything changed; the same number again gives false.
  EXPECT_FALSE(SetNoteNumber(reference, section, 9));
  TField text(TFieldKind::NoteText);
  text.noteKind = TNoteKind::Endnote;
  // The partner's note kind selects the section's format: linked to an endnote text, the reference
  // changes to lower-case roman and 4 becomes iv.
  reference.partner = &text;
  EXPECT_TRUE(SetNoteNumber(reference, section, 4));
  EXPECT_EQ(reference.noteNumberText, u"iv");
}
