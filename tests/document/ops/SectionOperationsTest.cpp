/*
 * Checks how sections are looked up and changed: which sections a range or page belongs to, which
 * scopes to offer for a format, and what happens to breaks, formats, page settings, numbering and
 * notes. A helper builds a shown document and holds its sections in document order; tests run a
 * query or an operation on it and read the section objects directly. Undo, and in places redo,
 * then shows that the former state comes back. Formats passed in carry unset markers for the parts
 * that should stay as they are.
 */
#include "document/ops/SectionOperations.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/TextTable.h"
#include "document/model/Field.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SectionQueries.h"
#include "document/ops/AssignSectOperation.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"

namespace {

// A shown document whose main text holds one paragraph per break given, each ending with its
// section's break, then parsAfter paragraphs of the last section.
struct TSectionedDoc {
  TShownDocument shown;
  // In document order: the sections made for the breaks, then the document's own last section, so
  // there is one more than there are breaks. Tests read these pointers after undo too, so
  // operations must keep the section objects alive.
  std::vector<TSection*> sections;

  explicit TSectionedDoc(const std::vector<TSectionBreak>& breaks, int parsAfter = 1) {
    InstallSectionOperationMethods();
    TDoc& d = doc();
    while (d.ParCount() > 0) d.RemovePar(0);
    int32_t index = 0;
    for (TSectionBreak kind : breaks) {
      auto* section = new TSection(d);
      section->SetDefaults();
      section->format.breakType = kind;
      sections.push_back(section);
      auto par = NewPar(d);
      par->Format() = DefaultParFormat();
      // The break token at the end of the paragraph carries the section's handle, which is what
      // ties the text to its section.
      TContentBuilder().Text(u"s").Token(ttSectionBreak, static_cast<int32_t>(section->Handle())).Into(*par);
      d.InsertPar(index++, std::move(par));
    }
    // Sections are put in at the front, so they go in from last to first; forward order would
    // reverse the list against the paragraphs.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) d.AddSectionFront(*it);
    for (int i = 0; i < parsAfter; ++i) {
      auto par = NewPar(d);
      par->Format() = DefaultParFormat();
      TContentBuilder().Text(u"text").Mark().Into(*par);
      d.InsertPar(index++, std::move(par));
    }
    sections.push_back(d.Sections().back());
    // The sections were added with no operation behind them, so their ranges are marked stale
    // before the update works them out.
    d.Flags().Set(TDocFlag::SectionRangesStale);
    d.UpdateSectionRanges();
  }
  TDoc& doc() { return *shown.doc; }
  void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc().Selection().SetRange(startPar, startChar, endPar, endChar);
  }
};

TTextRange Range(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  TTextRange range;
  SetTextRange(range, startPar, startChar, endPar, endChar);
  return range;
}

// A format that asks for nothing: column count, equal width, line and break hold their unset
// markers. A test sets just the fields it wants applied, and merging leaves the rest of a section
// as it was.
TSectionFormat KeepAll() {
  TSectionFormat format;
  format.columnCount = kUnsetProp;
  format.equalWidth = kUnsetByte;
  format.lineBetween = kUnsetByte;
  format.breakType = static_cast<TSectionBreak>(kKeepBreak);
  return format;
}

}  // namespace

TEST(SectionQueries, SectionsOfRangesPagesAndGroups) {
  // Sections 0 and 1 end with continuous breaks, section 2 with a new-page break.
  TSectionedDoc d({TSectionBreak::Continuous, TSectionBreak::Continuous, TSectionBreak::NewPage}, 2);
  TDoc& doc = d.doc();
  EXPECT_EQ(SectionsOfRange(doc, Range(1, 0, 2, 1)), (std::vector<TSection*>{d.sections[1], d.sections[2]}));
  // A range that ends at a paragraph's start leaves that paragraph's section alone.
  EXPECT_EQ(SectionsOfRange(doc, Range(0, 0, 1, 0)), (std::vector<TSection*>{d.sections[0]}));
  TFragmentPtr fragment = NewCompoundFragment();
  fragment->SetRange(3, 0, 4, 2);
  // Goes in ahead of the range over paragraphs 3 and 4, so the fragment has two separate ranges.
  // Sections 1 and 2 between them must not show up.
  fragment->InsertRange(0, Range(0, 0, 0, 1));
  EXPECT_EQ(SectionsOfFragment(doc, *fragment), (std::vector<TSection*>{d.sections[0], d.sections[3]}));

  // Section 1 joins 0 and 2 on their pages: the group of paragraph 1 is paragraphs 0..2.
  const TTextRange group = ExpandToPageGroups(doc, Range(1, 0, 1, 1));
  // Continuous breaks end paragraphs 0 and 1, so sections 0 to 2 hang together; the new-page break
  // at the end of paragraph 2 closes the group. The end character is 2, the length of the letter s
  // plus its break token.
  EXPECT_EQ(group.start.paragraph, 0);
  EXPECT_EQ(group.end.paragraph, 2);
  EXPECT_EQ(group.end.character, 2);

  // Pages: none gives the first section; sections 0-2 begin on page 0, section 3 on page 1.
  EXPECT_EQ(&SectionOfPage(doc, 5), d.sections[0]);
  for (int32_t par = 0; par < 3; ++par) d.shown.layout.PlaceOnPage(doc, par, 0);
  d.shown.layout.PlaceOnPage(doc, 3, 1);
  d.shown.layout.PlaceOnPage(doc, 4, 2);
  // Of the sections that begin on page 0 the last one answers. Page 2 holds paragraph 4 of section
  // 3, and page 9, past the last page, falls back to the last section.
  EXPECT_EQ(&SectionOfPage(doc, 0), d.sections[2]);
  EXPECT_EQ(&SectionOfPage(doc, 2), d.sections[3]);
  EXPECT_EQ(&SectionOfPage(doc, 9), d.sections[3]);
  EXPECT_EQ(d.sections[3]->lastPage, 2);
}

TEST(SectionQueries, SelectionFormatAndApplyToChoices) {
  TSectionedDoc d({TSectionBreak::NewPage}, 2);
  TDoc& doc = d.doc();
  // Section 0 keeps the default single column without a line, so the two sections differ in both
  // values and agree on equal widths.
  d.sections[1]->format.columnCount = 2;
  d.sections[1]->format.lineBetween = 1;
  doc.caret = TTextPos{.paragraph = 2, .character = 1};
  // With nothing selected the caret decides, and paragraph 2 lies in section 1. Over both
  // sections, values that differ come back as unset while the shared equalWidth of 1 is kept.
  EXPECT_EQ(GetSelectionSectionFormat(doc).columnCount, 2);
  d.Select(0, 0, 1, 2);
  const TSectionFormat mixed = GetSelectionSectionFormat(doc);
  EXPECT_EQ(mixed.columnCount, kUnsetProp);
  EXPECT_EQ(mixed.lineBetween, kUnsetByte);
  EXPECT_EQ(mixed.equalWidth, 1);

  constexpr uint32_t kAll = 0x1F;
  struct TCase {
    TTextRange selection;  // empty: the caret at its start
    std::vector<TApplyTo> choices;
    // Limits what may be offered: with 0x03 the second case gets no ThisPointForward.
    uint32_t mask;
    TApplyTo suggested;
  };
  const TCase cases[] = {
      {Range(2, 1, 2, 1), {TApplyTo::ThisSection, TApplyTo::ThisPointForward, TApplyTo::WholeDocument}, kAll, TApplyTo::ThisSection},
      {Range(0, 0, 0, 0), {TApplyTo::ThisSection, TApplyTo::WholeDocument}, 0x03, TApplyTo::WholeDocument},
      {Range(1, 0, 1, 2), {TApplyTo::SelectedText, TApplyTo::ThisSection, TApplyTo::WholeDocument}, kAll, TApplyTo::SelectedText},
      // Across sections "Selected text" may be offered but is not suggested.
      {Range(0, 0, 1, 2), {TApplyTo::SelectedText, TApplyTo::SelectedSections, TApplyTo::WholeDocument}, kAll,
       TApplyTo::SelectedSections},
      // The whole main text selected.
      {Range(0, 0, 2, 5), {TApplyTo::SelectedSections, TApplyTo::WholeDocument}, kAll, TApplyTo::SelectedSections},
  };
  for (const TCase& c : cases) {
    doc.caret = c.selection.start;
    d.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph, c.selection.end.character);
    std::vector<std::pair<std::u16string, TApplyTo>> choices;
    EXPECT_EQ(FillApplyToList(doc, &choices, c.mask), c.suggested);
    std::vector<TApplyTo> numbers;
    for (const auto& choice : choices) numbers.push_back(choice.second);
    EXPECT_EQ(numbers, c.choices);
  }
  std::vector<std::pair<std::u16string, TApplyTo>> choices;
  d.Select(0, 0, 0, 0);
  FillApplyToList(doc, &choices, kAll);
  // The whole-document choice comes last in the list, and the first half of a pair is its label.
  EXPECT_EQ(choices.back().first, u"Whole document");

  // One section: neither "This section" nor "Selected sections".
  TSectionedDoc single({}, 2);
  single.doc().caret = TTextPos{.paragraph = 1, .character = 0};
  std::vector<std::pair<std::u16string, TApplyTo>> few;
  EXPECT_EQ(FillApplyToList(single.doc(), &few, kAll), TApplyTo::ThisPointForward);
  EXPECT_EQ(few.size(), 2u);
}

TEST(SectionOperations, ChangeSectionBreak) {
  TSectionedDoc d({TSectionBreak::NewPage});
  TDoc& doc = d.doc();
  // Kind 1 is the new-page break the section already has. Asking for it again is refused and
  // leaves no step in the history.
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::ChangeSectionBreak, TSectionBreakArgs{.par = 0, .breakKind = 1}));
  EXPECT_EQ(doc.History().Count(), 0);
  // Each change, and its undo, tells the section controls to show the new values.
  SectionFormattingChanged = false;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::ChangeSectionBreak, TSectionBreakArgs{.par = 0, .breakKind = 0}));
  EXPECT_TRUE(SectionFormattingChanged);
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::Continuous);
  // With a continuous break section 1 goes on along section 0's page, so section 0 is the page
  // section of paragraph 1; undo makes section 1 its own page section again.
  EXPECT_EQ(&doc.PageSectionOfPar(1), d.sections[0]);
  SectionFormattingChanged = false;
  doc.History().Undo();
  EXPECT_TRUE(SectionFormattingChanged);
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::NewPage);
  EXPECT_EQ(&doc.PageSectionOfPar(1), d.sections[1]);
  // A paragraph without a break, and a kind beyond the last, change nothing or the last kind.
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::ChangeSectionBreak, TSectionBreakArgs{.par = 1, .breakKind = 0}));
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::ChangeSectionBreak, TSectionBreakArgs{.par = 0, .breakKind = 9}));
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::OddPage);
}

TEST(SectionOperations, PageNumbersGoToTheSelectedSectionsOrTheCaretsSection) {
  struct TCase {
    const char* what;
    TTextRange selection;  // empty: the caret at its start
    std::vector<bool> changed;
  };
  const TCase cases[] = {
      {"caret", Range(1, 0, 1, 0), {false, true, false}},
      {"selection over two sections", Range(0, 0, 1, 1), {true, true, false}},
  };
  const TPageNumberSettings roman{.format = 1, .start = 5};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSectionedDoc d({TSectionBreak::NewPage, TSectionBreak::NewPage});
    TDoc& doc = d.doc();
    doc.caret = c.selection.start;
    d.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph, c.selection.end.character);
    // Takes a snapshot of both numbering values by section, in the order of the expected flags, to
    // compare the state before, after, undone and redone.
    const auto numbering = [&d] {
      std::vector<TPageNumberSettings> all;
      for (const TSection* section : d.sections) all.push_back({section->pageNumberFormat, section->pageNumberStart});
      return all;
    };
    const std::vector<TPageNumberSettings> before = numbering();
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::SetPageNumbers, TPageNumbersArgs{&roman}));
    EXPECT_EQ(doc.History().At(0).nameIndex, unPageNumbers);
    const std::vector<TPageNumberSettings> after = numbering();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], c.changed[i] ? roman : before[i]) << i;
    // Page numbering is stored on the section beside its format, so changing it must leave the
    // format at its defaults.
    EXPECT_EQ(d.sections[0]->format, DefaultSectionFormat());  // the formats stay
    EXPECT_TRUE(SamePos(doc.caret, c.selection.start));
    EXPECT_TRUE(SameRange(doc.Selection().GetOuterRange(), c.selection));
    doc.History().Undo();
    EXPECT_EQ(numbering(), before);
    doc.History().Redo();
    EXPECT_EQ(numbering(), after);
  }
}

TEST(SectionOperations, FormatSectionsMergesIntoEachSection) {
  TSectionedDoc d({TSectionBreak::NewPage}, 1);
  TDoc& doc = d.doc();
  // This and equal are references into the live sections, so the checks below see current values;
  // unequalBefore is a copy for that reason.
  TSectionFormat& unequal = d.sections[0]->format;
  unequal.columnCount = 3;
  unequal.equalWidth = 0;
  // Pairs of column width and the space after it, together 2000 + 300 + 3000 + 300 + 3760 + 0 =
  // 9360.
  unequal.columns = {{2000, 300}, {3000, 300}, {3760, 0}};
  TSectionFormat& equal = d.sections[1]->format;
  equal.columnCount = 3;
  equal.equalWidth = 1;
  const TSectionFormat unequalBefore = unequal;
  const TTextRange both = Range(0, 0, 1, 1);

  // Only the line between: the columns stay.
  TSectionFormat lineOnly = KeepAll();
  // The column count and width marker stay unset, so both sections gain the line while the three
  // unequal widths survive.
  lineOnly.lineBetween = 1;
  SectionFormattingChanged = false;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::FormatSections, TFormatSectionsArgs{.format = &lineOnly, .range = &both}));
  EXPECT_TRUE(SectionFormattingChanged);
  EXPECT_EQ(unequal.lineBetween, 1);
  EXPECT_EQ(equal.lineBetween, 1);
  EXPECT_EQ(unequal.columns, unequalBefore.columns);
  EXPECT_EQ(unequal.columnCount, 3);
  EXPECT_EQ(equal.equalWidth, 1);

  // Equal width "if equal": explicit equal records for the unequal section; the equal one stays.
  TSectionFormat ifEqual = KeepAll();
  ifEqual.equalWidth = kEqualWidthIfEqual;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::FormatSections, TFormatSectionsArgs{.format = &ifEqual, .range = &both}));
  EXPECT_EQ(unequal.equalWidth, 0);
  // The total stays 9360: less two gaps of 720 that is 7920, and a third of it is 2640. The last
  // column has no gap, and equalWidth stays 0 because the equal widths are written out as records.
  EXPECT_EQ(unequal.columns, (std::vector<TColumnFormat>{{2640, 720}, {2640, 720}, {2640, 0}}));
  EXPECT_EQ(equal.equalWidth, 1);

  // A new column count with the break kept.
  TSectionFormat two = KeepAll();
  // Unlike the conditional marker above, a plain equalWidth of 1 comes with the new count; the
  // break marker from KeepAll preserves section 0's new-page break.
  two.columnCount = 2;
  two.equalWidth = 1;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::FormatSections, TFormatSectionsArgs{.format = &two, .range = &both}));
  EXPECT_EQ(unequal.columnCount, 2);
  EXPECT_EQ(unequal.breakType, TSectionBreak::NewPage);

  doc.History().UndoAll();
  EXPECT_EQ(d.sections[0]->format, unequalBefore);
  EXPECT_EQ(equal.lineBetween, 0);
}

TEST(SectionOperations, NoteOptionsSeparatorAndProperties) {
  TSectionedDoc d({TSectionBreak::NewPage}, 1);
  TDoc& doc = d.doc();
  TNoteOptions footnotes = d.sections[0]->footnotes;
  TNoteOptions endnotes = d.sections[0]->endnotes;
  const TCharProps footnoteRef = doc.footnoteReferenceFormat;
  const TCharProps endnoteRef = doc.endnoteReferenceFormat;
  // The same options change nothing.
  const int32_t before = doc.History().Count();
  {
    // FormatNotes is called directly, so the test opens the operation it would record into. That
    // operation is dropped without a commit, so the history count read before stays right.
    std::unique_ptr<TOperation> op = doc.History().BeginOperation(unNotes);
    EXPECT_FALSE(FormatNotes(doc, 0, 1, footnotes, endnotes, footnoteRef, endnoteRef));
    doc.History().PopOperation();
    EXPECT_EQ(op->Count(), 0);
  }
  footnotes.numberFormat = 4;
  endnotes.placement = 2;
  TNoteSettings notes{footnotes, endnotes, footnoteRef, endnoteRef};
  notes.footnoteRefFormat[cpBold] = 1;
  const TTextRange second = Range(1, 0, 1, 0);
  SectionFormattingChanged = false;
  // Footnote options go to the chosen section alone, while the endnote placement is carried to
  // section 0 as well. The sections and the document's bold reference format change in one history
  // step.
  EXPECT_TRUE(ApplySectionFormatting(doc, TApplyTo::SelectedSections, &second, &notes, nullptr, nullptr,
                                     TSectionSettingsKind::NoteOptions));
  EXPECT_TRUE(SectionFormattingChanged);
  EXPECT_EQ(doc.History().Count(), before + 1);
  EXPECT_EQ(d.sections[1]->footnotes.numberFormat, 4);
  EXPECT_EQ(d.sections[0]->footnotes.numberFormat, 0);
  EXPECT_EQ(d.sections[0]->endnotes.placement, 2);  // one setting for the whole document
  EXPECT_EQ(doc.footnoteReferenceFormat[cpBold], 1);
  doc.History().Undo();
  EXPECT_EQ(d.sections[1]->footnotes.numberFormat, 0);
  EXPECT_EQ(d.sections[1]->endnotes.placement, 3);
  EXPECT_TRUE(SameCharProps(doc.footnoteReferenceFormat, footnoteRef));

  EXPECT_EQ(doc.noteSeparators, 3);  // both lines shown in a new document
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::SetNoteSeparator, TNoteSeparatorArgs{.separator = 1}));
  EXPECT_EQ(doc.noteSeparators, 1);
  doc.History().Undo();
  EXPECT_EQ(doc.noteSeparators, 3);

  doc.properties.autoProps.revisionNumber = 7;
  TDocProps props;
  props.title = u"Report";
  // The revision number belongs to the document, so the 99 passed in must be ignored and the 7
  // kept while the title is taken over.
  props.autoProps.revisionNumber = 99;
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::ChangeDocProps, TDocPropsArgs{.props = &props}));
  EXPECT_EQ(doc.properties.title, u"Report");
  EXPECT_EQ(doc.properties.autoProps.revisionNumber, 7);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::PageFieldsStale));
  doc.History().Undo();
  EXPECT_EQ(doc.properties.title, u"");
}

TEST(SectionOperations, PageSettingsThatDifferMakeContinuousBreaksStartPages) {
  // Three sections joined by continuous breaks; the middle one gets other page settings.
  TSectionedDoc d({TSectionBreak::Continuous, TSectionBreak::Continuous}, 1);
  TDoc& doc = d.doc();
  InstallFormattingOperationMethods();
  TPageSettings landscape = d.sections[1]->pageSettings;
  // Turning the page swaps its sides and sets the orientation; working on a copy leaves section 1
  // itself unchanged until the call.
  std::swap(landscape.pageWidth, landscape.pageHeight);
  landscape.orientation = 1;
  doc.caret = TTextPos{.paragraph = 1, .character = 0};
  EXPECT_TRUE(ApplySectionFormatting(doc, TApplyTo::ThisSection, nullptr, nullptr, nullptr, &landscape,
                                     TSectionSettingsKind::PageSettings));
  EXPECT_EQ(d.sections[1]->pageSettings.orientation, 1);
  // Both breaks around section 1 change, the one ending section 0 and the one ending section 1
  // itself, because sections with different page settings cannot share a page. Settings and breaks
  // form one step.
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::NewPage);
  EXPECT_EQ(d.sections[1]->format.breakType, TSectionBreak::NewPage);
  EXPECT_EQ(doc.History().Count(), 1);
  doc.History().Undo();
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(d.sections[1]->pageSettings.orientation, 0);

  // The same settings again leave the breaks alone.
  EXPECT_TRUE(ApplySectionFormatting(doc, TApplyTo::ThisSection, nullptr, nullptr, nullptr, &d.sections[1]->pageSettings,
                                     TSectionSettingsKind::PageSettings));
  EXPECT_EQ(d.sections[0]->format.breakType, TSectionBreak::Continuous);

  // Section formats for the whole document reach every section.
  TSectionFormat two = KeepAll();
  two.columnCount = 2;
  EXPECT_TRUE(ApplySectionFormatting(doc, TApplyTo::WholeDocument, nullptr, nullptr, &two, nullptr,
                                     TSectionSettingsKind::SectionFormat));
  for (const TSection* section : d.sections) EXPECT_EQ(section->format.columnCount, 2);
}

TEST(SectionOperations, ChangePageOrientationTurnsTheCaretsSectionOrTheWholeDocument) {
  TSectionedDoc d({TSectionBreak::NewPage}, 2);
  TDoc& doc = d.doc();
  InstallFormattingOperationMethods();
  const TPageSettings portrait = d.sections[0]->pageSettings;
  // The default page must be upright, or the swapped width and height below would not mean a turn
  // to landscape.
  ASSERT_LT(portrait.pageWidth, portrait.pageHeight);
  // Two sections: the caret's alone turns, whatever point in it the caret is at.
  doc.caret = TTextPos{.paragraph = 2, .character = 2};
  ASSERT_TRUE(TogglePageOrientation(doc));
  EXPECT_EQ(d.sections[1]->pageSettings.orientation, 1);
  EXPECT_EQ(d.sections[1]->pageSettings.pageWidth, portrait.pageHeight);
  EXPECT_EQ(d.sections[1]->pageSettings.pageHeight, portrait.pageWidth);
  EXPECT_EQ(d.sections[1]->pageSettings.marginTop, portrait.marginTop);
  EXPECT_EQ(d.sections[0]->pageSettings, portrait);
  EXPECT_EQ(doc.Sections().size(), 2u) << "no section break is made";
  // Again: back to portrait.
  ASSERT_TRUE(TogglePageOrientation(doc));
  EXPECT_EQ(d.sections[1]->pageSettings, portrait);
  EXPECT_EQ(doc.History().Count(), 2);
  // Two toggles are two steps, so one undo leads back to the turned page, not to the original.
  doc.History().Undo();
  EXPECT_EQ(d.sections[1]->pageSettings.orientation, 1);

  // One section: the whole document.
  TSectionedDoc single({}, 2);
  single.doc().caret = TTextPos{.paragraph = 1, .character = 2};
  ASSERT_TRUE(TogglePageOrientation(single.doc()));
  EXPECT_EQ(single.sections.back()->pageSettings.orientation, 1);
  EXPECT_EQ(single.doc().Sections().size(), 1u);
}

TEST(SectionOperations, SelectedTextAndThisPointForwardGetSectionsOfTheirOwn) {
  struct TCase {
    TApplyTo scope;
    TTextRange selection;  // empty: the caret
    std::vector<int32_t> columns;  // of each section afterwards
  };
  // With three paragraphs of text, reformatting paragraph 1 cuts the document into sections of 1,
  // 2 and 1 columns. From the middle of paragraph 1 the rest gets 2 columns and the part before
  // keeps 1. At the very start there is nothing to cut off, so the one section changes as a whole.
  const TCase cases[] = {
      {TApplyTo::SelectedText, Range(1, 0, 1, 4), {1, 2, 1}},
      {TApplyTo::ThisPointForward, Range(1, 2, 1, 2), {1, 2}},
      {TApplyTo::ThisPointForward, Range(0, 0, 0, 0), {2}},  // at the start of its section: no break
  };
  for (const TCase& c : cases) {
    TSectionedDoc d({}, 3);
    TDoc& doc = d.doc();
    doc.caret = c.selection.start;
    d.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph, c.selection.end.character);
    const std::string before = DumpDocument(doc);
    TSectionFormat two = KeepAll();
    two.columnCount = 2;
    EXPECT_TRUE(ApplySectionFormatting(doc, c.scope, nullptr, nullptr, &two, nullptr, TSectionSettingsKind::SectionFormat));
    // New breaks move the section ranges, and SectionOfPar below depends on them.
    doc.UpdateSectionRanges();
    // The selected text lies in a section with two columns; the sections around it keep one.
    std::vector<int32_t> columns;
    for (const TSection* section : doc.Sections()) columns.push_back(section->format.columnCount);
    EXPECT_EQ(columns, c.columns) << static_cast<int>(c.scope);
    // The caret is left at the start of the reformatted text, inside the two-column section.
    EXPECT_EQ(doc.SectionOfPar(doc.caret.paragraph).format.columnCount, 2) << static_cast<int>(c.scope);
    // The last section ends with the document, not with a break, so it is left out; with one
    // section the loop does not run. The new breaks must be continuous so the text does not jump
    // to a new page.
    for (size_t i = 0; i + 1 < doc.Sections().size(); ++i)
      EXPECT_EQ(doc.Sections()[i]->format.breakType, TSectionBreak::Continuous);
    doc.History().Undo();
    EXPECT_EQ(DumpDocument(doc), before);
    EXPECT_EQ(doc.Sections().size(), 1u);
  }
}

TEST(SectionOperations, RemoveSectionBreakJoinsTheSections) {
  TSectionedDoc d({TSectionBreak::NewPage}, 1);
  TDoc& doc = d.doc();
  d.sections[1]->format.columnCount = 3;
  const std::string before = DumpDocument(doc);
  // The joined section takes its format from formatFrom: 3 columns from section 1, although the
  // break removed belongs to section 0 with 1 column.
  EXPECT_TRUE(PerformOperation(doc, TOperationKind::RemoveSectionBreak,
                               TRemoveSectionBreakArgs{.section = d.sections[0], .formatFrom = d.sections[1]}));
  doc.UpdateSectionRanges();
  ASSERT_EQ(doc.Sections().size(), 1u);
  EXPECT_EQ(doc.Sections().front()->format.columnCount, 3);
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  EXPECT_EQ(doc.Sections().size(), 2u);
  EXPECT_EQ(d.sections[0]->format.columnCount, 1);
}

TEST(SectionOperations, NewPageNumberingShowsInThePageFieldsInTheSameUndoStep) {
  TSectionedDoc d({TSectionBreak::NewPage, TSectionBreak::NewPage});
  TDoc& doc = d.doc();
  // A PAGE field in each of the first two sections.
  for (int32_t par : {1, 0}) {
    doc.caret = Range(par, 0, par, 0).start;
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertFieldOfType,
                                 TInsertFieldOfTypeArgs{.fieldType = kFieldTypePage, .arguments = {}}));
  }
  // Puts the caret back into section 1, so the numbering change goes there and not to section 0,
  // where the last field was inserted.
  doc.caret = Range(1, 0, 1, 0).start;
  const std::string before = DumpDocument(doc);
  const int32_t operations = doc.History().Count();
  const TPageNumberSettings roman{.format = 2, .start = 5};  // lower-case roman from v
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::SetPageNumbers, TPageNumbersArgs{&roman}));
  const std::string after = DumpDocument(doc);
  EXPECT_NE(after, before);  // the PAGE field of the caret's section shows the new numbering
  // Updating the field is an operation of its own, joined to the numbering change. One undo takes
  // back both: with 2 operations before, the count goes to 4 and the cursor returns to 1, the
  // index of the last operation still done.
  EXPECT_EQ(doc.History().Count(), operations + 2);
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  EXPECT_EQ(doc.History().Cursor(), operations - 1);
  doc.History().Redo();
  EXPECT_EQ(DumpDocument(doc), after);
}

TEST(SectionOperations, ExchangingSectionFormattingSwapsEverythingAndUndoSwapsBack) {
  TSectionedDoc d({TSectionBreak::NewPage}, 1);
  TDoc& doc = d.doc();
  TSection& a = *d.sections[0];
  TSection& b = *d.sections[1];
  TField* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  doc.AddRangeObject(header);
  // Section b is given a value in each part that the comparison below looks at, so that an
  // exchange which forgets a part can be noticed.
  b.format.columnCount = 2;
  b.pageSettings.pageWidth = 16838;
  b.pageSettings.differentFirstPage = 1;
  b.headers[hlFirstHeader] = header;
  b.pageNumberFormat = 2;
  b.pageNumberStart = 5;
  b.footnotes.numberFormat = 4;
  b.endnotes.startNumber = 3;
  const TSectionFormatting formatA = TSectionFormatting::Of(a);
  const TSectionFormatting formatB = TSectionFormatting::Of(b);
  const auto same = [](const TSectionFormatting& x, const TSection& s) {
    const TSectionFormatting y = TSectionFormatting::Of(s);
    return x.format == y.format && x.pageSettings == y.pageSettings && x.headers == y.headers &&
           x.pageNumberFormat == y.pageNumberFormat && x.pageNumberStart == y.pageNumberStart &&
           x.footnotes == y.footnotes && x.endnotes == y.endnotes;
  };

  // The operation stays out of the history: it is popped without a commit, and undo and redo are
  // called on it directly.
  std::unique_ptr<TOperation> op = doc.History().BeginOperation(unChangePageSettings);
  Perform(std::make_unique<TExchangeSectFormattingOperation>(doc, a, b));
  doc.History().PopOperation();
  ASSERT_EQ(op->Count(), 1);
  EXPECT_TRUE(same(formatB, a));
  EXPECT_TRUE(same(formatA, b));
  // The header field itself changes hands; section a now points to the same object and no copy is
  // made.
  EXPECT_EQ(a.headers[hlFirstHeader], header);
  op->Undo();
  EXPECT_TRUE(same(formatA, a));
  EXPECT_TRUE(same(formatB, b));
  op->Redo();
  EXPECT_TRUE(same(formatB, a));
}
