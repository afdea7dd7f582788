/*
 * Fills paragraphs with built content and asks the paragraph queries about it: lines and indents,
 * breaks and marks, word limits, spelling, borders, symbol text, word lists and note numbers.
 * Character positions count letters and special characters but not format or field tokens, which
 * the expected indexes depend on. Some calls also store their result in the paragraph or its
 * fields, so later steps of a test build on earlier ones. Note fields need their positions and the
 * paragraph indexes brought up to date before they are queried.
 */
#include "document/model/ParagraphQueries.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/ParWordList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/support/ContentBuilder.h"

namespace {

// Gives the paragraph lines of the given lengths.
void SetLines(TPar& par, const std::vector<int32_t>& counts) {
  // Lines join without gaps: lengths 5, 5, 5 give the first characters 0, 5 and 10.
  int32_t first = 0;
  for (const int32_t count : counts) {
    TLine* line = par.Owner().Layout().NewLine();
    line->FirstChar = first;
    line->CharCount = count;
    par.Lines().push_back(line);
    first += count;
  }
}

}  // namespace

TEST(ParagraphQueries, FindLine) {
  TDoc doc;
  TPar& par = doc.Par(0);
  // Without lines there is nothing to find, and the result is -1.
  EXPECT_EQ(FindLine(par, 0, 0, TPreferPrevious::No), -1);
  // The second line ends in a line break.
  TContentBuilder().Text(u"abcdefghi").Token(ttSpecialChar, scLineBreak).Text(u"klmn").Mark().Into(par);
  SetLines(par, {5, 5, 5});
  struct TCase {
    int32_t character, hint;
    TPreferPrevious prefer;
    int32_t line;
  };
  const TCase cases[] = {
      {0, 0, TPreferPrevious::No, 0},   {4, 0, TPreferPrevious::No, 0},
      {5, 0, TPreferPrevious::No, 0},   // first of line 1 after a soft wrap: the end of line 0
      {5, 1, TPreferPrevious::No, 1},   {7, 0, TPreferPrevious::No, 1},
      {10, 0, TPreferPrevious::No, 2},  // after a line break: line 2 itself
      {10, 0, TPreferPrevious::Yes, 1}, {99, 2, TPreferPrevious::No, 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindLine(par, c.character, c.hint, c.prefer), c.line) << c.character;
  par.ReleaseLines();
}

TEST(ParagraphQueries, BreaksMarksAndStyle) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Token(ttSpecialChar, scPageBreak).Token(ttSpecialChar, scColumnBreak).Text(u"ab").Mark().Into(par);
  // The breaks are characters 0 and 1; looking before 3 also takes in the letter a at 2.
  EXPECT_TRUE(OnlyBreaksBefore(par, 2));
  EXPECT_FALSE(OnlyBreaksBefore(par, 3));
  EXPECT_TRUE(HasPageOrColumnBreak(par, TCountSectionBreak::No));
  EXPECT_FALSE(ContainsNoteMark(par));
  EXPECT_FALSE(IsPlaced(par));
  EXPECT_FALSE(HasListLabel(par));
  EXPECT_FALSE(IsNumberedListPar(par));
  EXPECT_EQ(GetListLabelText(par), u"");
  ASSERT_NE(GetParStyle(par), nullptr);
  // The result is the entry in the document's own style sheet, found by the paragraph's style
  // index, not a copy.
  EXPECT_EQ(GetParStyle(par), &doc.Styles()[GetParProp(par.Format(), ppStyle)]);

  // This content ends in a section break token in place of a mark. Such a break counts only when
  // the caller asks for it.
  TSection section(doc);
  TContentBuilder().Text(u"x").Token(ttSpecialChar, scNoteNumber).Token(ttSectionBreak, static_cast<int32_t>(section.Handle())).Into(par);
  EXPECT_FALSE(HasPageOrColumnBreak(par, TCountSectionBreak::No));
  EXPECT_TRUE(HasPageOrColumnBreak(par, TCountSectionBreak::Yes));
  EXPECT_TRUE(ContainsNoteMark(par));

  // Italic is switched on after the last letter, so only the mark shows it: its properties gather
  // all format tokens before it.
  TContentBuilder().Token(cpBold, 1).Text(u"a").Token(cpItalic, 1).Mark().Into(par);
  const TCharProps mark = ParMarkCharProps(par);
  EXPECT_EQ(mark[cpBold], 1);
  EXPECT_EQ(mark[cpItalic], 1);
}

TEST(ParagraphQueries, WordBreaksByLanguage) {
  TDoc doc;
  TPar& par = doc.Par(0);
  // "it's " takes characters 0 to 4 and "l'eau" 5 to 9, so the apostrophes are at 2 and 6. The
  // language in force at that position decides: in French (1036) the apostrophe separates words.
  TContentBuilder().Token(cpLanguage, 1033).Text(u"it's ").Token(cpLanguage, 1036).Text(u"l'eau").Mark().Into(par);
  EXPECT_FALSE(IsWordBreakChar(par, u'\'', 2));
  EXPECT_TRUE(IsWordBreakChar(par, u'\'', 6));
  EXPECT_TRUE(IsWordBreakChar(par, u' ', 4));
  EXPECT_FALSE(IsWordBreakChar(par, u'e', 7));
}

TEST(ParagraphQueries, SpellBookkeeping) {
  TDoc doc;
  TPar& par = doc.Par(0);
  EXPECT_FALSE(IsSpellCheckValid(par, 2, 18));
  // An empty span creates no record at all.
  AddCheckedSpan(par, 3, 3);
  EXPECT_EQ(par.SpellData(), nullptr) << "nothing checked, nothing kept";
  EXPECT_EQ(par.Spell().checkedLast, 0);
  AddCheckedSpan(par, 0, 5);
  // Only one checked range is kept. 10 to 20 does not touch 0 to 5, so it is not taken up; once 5
  // to 10 has closed the gap, the same span extends the range to 20.
  AddCheckedSpan(par, 10, 20);
  EXPECT_EQ(par.Spell().checkedFirst, 0);
  EXPECT_EQ(par.Spell().checkedLast, 5);
  AddCheckedSpan(par, 5, 10);
  AddCheckedSpan(par, 10, 20);
  EXPECT_EQ(par.Spell().checkedLast, 20);
  EXPECT_TRUE(IsSpellCheckValid(par, 2, 18));
  EXPECT_FALSE(IsSpellCheckValid(par, 2, 21));

  AddSpellMark(par, 1, 2, 0x800000);
  // A second mark on the same span does not add an entry. The low bits of countWord hold the
  // number of marks, and its two highest bits are flags apart from that count.
  AddSpellMark(par, 1, 2, 7);
  EXPECT_EQ(par.Spell().marks.size(), 1u);
  EXPECT_EQ(par.Spell().countWord, 1u | (1u << 30));
  AddSpellMark(par, 1, 3, 7);
  EXPECT_EQ(par.Spell().countWord, 2u | (1u << 30) | (1u << 31));
}

TEST(ParagraphQueries, LineIndents) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Token(ttSpecialChar, scPageBreak).Text(u"abcdef").Mark().Into(par);
  struct TCase {
    int32_t left, first;
    TViewMode mode;
    int32_t firstLine, afterBreak, otherLine;  // pixels at 96 dpi and 100 %
  };
  // Indents are in twips, 1440 to the inch, so 720 is 48 pixels and 360 is 24. In the last case
  // the other lines would start at -48 and the first at -24; the draft view moves both right by
  // 48, to 0 and 24. The line after the leading page break, at character 1, is still indented as a
  // first line.
  const TCase cases[] = {
      {720, -360, TViewMode::PrintLayout, 24, 24, 48},
      {0, -360, TViewMode::PrintLayout, -24, -24, 0},
      {0, -360, TViewMode::Draft, 0, 0, 24},  // the hanging line comes back to the margin
      {-720, 360, TViewMode::DraftWrapped, 24, 24, 0},
  };
  for (const TCase& c : cases) {
    SetParProp(par.Format(), ppLeftIndent, c.left);
    SetParProp(par.Format(), ppFirstIndent, c.first);
    doc.View().SetViewMode(c.mode);
    EXPECT_EQ(GetLineIndent(par, 0), c.firstLine) << c.left << " " << c.first;
    EXPECT_EQ(GetLineIndent(par, 1), c.afterBreak) << c.left << " " << c.first;
    EXPECT_EQ(GetLineIndent(par, 3), c.otherLine) << c.left << " " << c.first;
  }
  doc.View().SetViewMode(TViewMode::PrintLayout);
}

TEST(ParagraphQueries, BottomBorderSpace) {
  TDoc doc;
  // With the paragraph a new document already has, this makes four.
  for (int i = 0; i < 3; ++i) doc.InsertPar(1, NewPar(doc));
  TBorderSet set;
  InitBorderSet(set);
  set.borders[bsBottom] = {20, kBorderStyleSingle, kColorAuto, 100};
  set.borders[bsBetween] = {10, kBorderStyleSingle, kColorAuto, 40};
  // The number stands for the set as it is now: changing the style below and interning again gives
  // a second number and leaves the first one's borders as they were.
  const int32_t boxed = InternBorderSet(set);
  set.borders[bsBetween].style = kBorderStyleNone;
  const int32_t noBetween = InternBorderSet(set);
  // Neighbours with the same set form a group, here 0 with 1 and 2 with 3. Inside a group the
  // between border counts, at its end the bottom border.
  const int32_t sets[] = {boxed, boxed, noBetween, noBetween};
  for (int i = 0; i < 4; ++i) SetParProp(doc.Par(i).Format(), ppBorderSet, sets[i]);
  doc.RenumberParIndexes(0);
  // The between border is 10 wide, so the other 80 come from the top border; its own spacing of 40
  // is not used. The bottom border gives 20 + 100 = 120.
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(0)), 90);   // between: its spacing is the top border's
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(1)), 120);  // last of its group: bottom
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(2)), 0);    // between border of style none
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(3)), 120);
  SetParProp(doc.Par(3).Format(), ppBorderSet, 0);
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(3)), 0);
  // The flag alone takes the space away: the same paragraph gave 120 above.
  doc.Par(1).SetFlags(pfListLabel);
  EXPECT_EQ(GetBottomBorderSpace(doc.Par(1)), 0);
}

TEST(ParagraphQueries, SymbolCharIndexes) {
  // The query below is a lambda without captures, so the handle it compares with must be static.
  static THandleTable<int> fonts(THandleKind::Font);
  static int fontRecords[2];
  static const THandle kSymbolFont = fonts.Register(&fontRecords[0]);
  const auto plainFont = static_cast<int32_t>(fonts.Register(&fontRecords[1]));
  TDoc doc;  // may start the font manager, which installs its own query
  SetSymbolFontQuery([](THandle font) { return font == kSymbolFont; });
  TPar& par = doc.Par(0);
  // The field must exist while its handle stands in the content, since the field type is found
  // through it.
  auto symbolField = CreateField(kFieldTypeSymbol);
  const auto field = static_cast<int32_t>(symbolField->Handle());
  struct TCase {
    TContentBuilder content;
    std::vector<int32_t> indexes;
  };
  // In the second case the tab is character 3 and is left out although the symbol font is in
  // force. In the third, x and y are characters 1 and 2, and the b after the field is ordinary
  // text again: the symbol font set inside the field ends with it.
  const TCase cases[] = {
      {TContentBuilder().Text(u"ab").Mark(), {}},
      {TContentBuilder().Text(u"a").Token(cpFont, static_cast<int32_t>(kSymbolFont)).Text(u"bc").Token(ttSpecialChar, scTab).Text(u"d").Token(cpFont, plainFont).Text(u"e").Mark(),
       {1, 2, 4}},
      // A SYMBOL field's text is symbol text; the font before it returns after its end.
      {TContentBuilder().Text(u"a").Start(field).Text(u"x").Token(cpFont, static_cast<int32_t>(kSymbolFont)).Text(u"y").End(field).Text(u"b").Mark(),
       {1, 2}},
  };
  for (const TCase& c : cases) {
    c.content.Into(par);
    EXPECT_EQ(GetSymbolCharIndexes(par), c.indexes) << DescribeContent(c.content.Memory());
  }
  // The query is shared beyond this test, so it must not stay installed.
  SetSymbolFontQuery(nullptr);
}

namespace {

std::vector<std::string> WordTexts(const TParWordList& list) {
  std::vector<std::string> texts;
  for (const TWordListEntry& entry : list.entries) texts.push_back(entry.text + (entry.numberLike ? "#" : ""));
  return texts;
}

}  // namespace

TEST(ParagraphQueries, WordList) {
  TDoc doc;
  TPar& par = doc.Par(0);
  struct TCase {
    TContentBuilder content;
    std::vector<std::string> entries;  // numbers and number-like phrases marked with #
  };
  // Entries are ordered by their start, and from one start the shorter comes first. A phrase that
  // holds a number is number-like itself, such as "3,5 kg", and XV counts as a number too. "known
  // & XV" is missing because it would start right after the hyphen.
  const TCase cases[] = {
      {TContentBuilder().Mark(), {}},
      {TContentBuilder().Text(u"3,5 kg").Mark(), {"3,5#", "3,5 kg#", "kg"}},
      // No phrase across a parenthesis.
      {TContentBuilder().Text(u"(a b) c").Mark(), {"a", "a b", "b", "c"}},
      // Sentences are apart; separators keep one space; # $ are no separators in phrases.
      {TContentBuilder().Text(u"Big  dog. Red cat!").Mark(), {"Big", "Big dog", "dog", "Red", "Red cat", "cat"}},
      // Apostrophes: elision in French, trimmed at the ends elsewhere.
      {TContentBuilder().Token(cpLanguage, 1036).Text(u"l'eau").Mark(), {"l", "l'eau", "eau"}},
      {TContentBuilder().Token(cpLanguage, 1033).Text(u"'it's'").Mark(), {"it's"}},
      // A phrase never ends before a hyphen, nor starts right after one; a lone & is dropped.
      {TContentBuilder().Text(u"well-known & XV").Mark(), {"well", "well-known", "well-known & XV#", "known", "XV#"}},
      // Addresses written in the text are no words.
      {TContentBuilder().Text(u"see www.example.com now").Mark(), {"see", "see www.example.com now", "now"}},
      {TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Mark(), {"a", "a b", "b"}},
  };
  for (const TCase& c : cases) {
    c.content.Into(par);
    EXPECT_EQ(WordTexts(BuildWordList(par, 7)), c.entries) << DescribeContent(c.content.Memory());
  }

  TContentBuilder().Text(u"b a").Mark().Into(par);
  const TParWordList& list = BuildWordList(par, 4);
  ASSERT_EQ(list.entries.size(), 3u);
  // The phrase "b a" covers characters 0 to 2, and end is the position after the last one.
  EXPECT_EQ(list.entries[1].first, 0);
  EXPECT_EQ(list.entries[1].end, 3);
  EXPECT_TRUE(list.entries[1].phrase);
  EXPECT_EQ(list.entries[2].par, 4);
  // The sorted index pairs each text with its place in entries, which stay in text order: b is 0,
  // "b a" is 1 and a is 2.
  const std::vector<std::pair<std::string, int32_t>> sorted = {{"a", 2}, {"b", 0}, {"b a", 1}};
  EXPECT_EQ(list.sortedIndex, sorted);
  EXPECT_TRUE(par.HasFlag(pfWordListValid));
  // The paragraph number comes from the caller and is not found by the list itself. Asking again
  // with another number must update the entries even though the content has not changed.
  EXPECT_EQ(BuildWordList(par, 9).entries[0].par, 9);
}

TEST(ParagraphQueries, NoteNumberMarksTakeTheReferenceNumber) {
  TDoc doc;
  auto* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  auto* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  auto* mark = CreateFieldOfKind(TFieldKind::NoteNumberMark).release();
  // The mark has no partner of its own. It stands inside the note text, whose partner is the
  // reference, and that is where the number comes from.
  reference->partner = note;
  note->partner = reference;
  reference->flags = ffAutoNumber;
  reference->noteNumberText = u"3";
  const auto h = [](const TField* f) { return static_cast<int32_t>(f->Handle()); };
  while (doc.ParCount() > 0) doc.RemovePar(0);
  const TContentBuilder contents[] = {
      TContentBuilder().Text(u"a").Start(h(reference)).Token(ttSpecialChar, scNoteNumber).End(h(reference)).Mark(),
      TContentBuilder().Start(h(note)).Start(h(mark)).Token(ttSpecialChar, scNoteNumber).End(h(mark)).Text(u" x").Mark().End(h(note)),
  };
  // The reference goes into the main text and the note with its mark into the footnotes, so the
  // number has to cross from one story to the other.
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TPar> par = NewPar(doc);
    contents[i].Into(*par);
    doc.InsertPar(i, std::move(par), i == 0 ? TStory::Main : TStory::Footnotes);
  }
  for (TField* field : {reference, note, mark}) doc.AddRangeObject(field);
  // The fields were added without positions; the flag marks these as due to be worked out from the
  // tokens in the content.
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  doc.RenumberParIndexes(0);

  // The first paragraph has a note number character but no mark field, so nothing is updated. For
  // the second, the result tells whether a text changed: true at first, false when repeated.
  EXPECT_FALSE(UpdateNoteNumberMarks(doc.Par(0)));
  EXPECT_TRUE(UpdateNoteNumberMarks(doc.Par(1)));
  EXPECT_EQ(mark->noteNumberText, u"3");
  EXPECT_FALSE(UpdateNoteNumberMarks(doc.Par(1)));
  reference->noteNumberText = u"4";
  // Without ffAutoNumber the reference's text is not passed on, so the mark keeps "3" although the
  // reference now says "4".
  reference->flags = 0;  // a reference with its own mark
  EXPECT_FALSE(UpdateNoteNumberMarks(doc.Par(1)));
  EXPECT_EQ(mark->noteNumberText, u"3");
}

TEST(ParagraphQueries, NoteNumbersCountFromTheLine) {
  TDoc doc;
  const auto h = [](const TField* f) { return static_cast<int32_t>(f->Handle()); };
  std::vector<TField*> references;
  for (int i = 0; i < 3; ++i) {
    TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
    reference->flags = i == 1 ? 0 : ffAutoNumber;  // the second has its own mark
    reference->noteKind = i == 2 ? TNoteKind::Endnote : TNoteKind::Footnote;
    references.push_back(reference);
  }
  // The three asterisks are characters 2, 4 and 6, each followed by a space; the line starts below
  // are chosen by these positions.
  TContentBuilder content;
  content.Text(u"ab");
  for (TField* reference : references) content.Start(h(reference)).Text(u"*").End(h(reference)).Text(u" ");
  content.Mark();
  content.Into(doc.Par(0));
  for (TField* reference : references) doc.AddRangeObject(reference);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  doc.RenumberParIndexes(0);
  // The section ranges must be current before SectionOfPar is asked for the section whose endnote
  // format is changed next.
  doc.UpdateSectionRanges();
  doc.SectionOfPar(0).endnotes.numberFormat = 2;  // i ii iii

  TLine line;
  line.FirstChar = 2;  // the marks of the first reference stand right before it
  // Both counters go in as the next number to give out and come back advanced, so a caller can
  // carry them from line to line.
  int32_t footnote = 4;
  int32_t endnote = 1;
  EXPECT_TRUE(UpdateNoteNumbers(doc.Par(0), line, footnote, endnote));
  EXPECT_EQ(references[0]->noteNumberText, u"4");
  // A reference with its own mark uses up no number. It records the last one given, here 5 - 1 =
  // 4, and the footnote counter stays at 5.
  EXPECT_EQ(references[1]->noteNumber, 4);
  EXPECT_EQ(references[2]->noteNumberText, u"i");
  EXPECT_EQ(footnote, 5);
  EXPECT_EQ(endnote, 2);
  // The first call moved the counters, so they are set back; the same start gives the same texts
  // and the result is false.
  footnote = 4;
  endnote = 1;
  EXPECT_FALSE(UpdateNoteNumbers(doc.Par(0), line, footnote, endnote));
  line.FirstChar = 4;  // from the second reference on
  footnote = 7;
  endnote = 1;
  // The first reference lies before this line and keeps "4". The second now records 7 - 1 = 6, yet
  // the result is false: it reports changed number texts, and the endnote still reads "i".
  EXPECT_FALSE(UpdateNoteNumbers(doc.Par(0), line, footnote, endnote));
  EXPECT_EQ(references[0]->noteNumberText, u"4");
  EXPECT_EQ(references[1]->noteNumber, 6);
}
