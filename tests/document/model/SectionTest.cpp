/*
 * Checks page size limits, column geometry, the lookup from a paragraph to its section, and
 * whether a range reaches a section's end. The clamping and column tests use bare settings from
 * Letter(), while the others build a document through TSectionedDoc. There the handle in a break
 * token ties a section to the text, so sections and paragraphs must be added in matching order.
 * Sections are compared by address.
 */
#include "document/model/Section.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

TPageSettings Letter() {
  TPageSettings settings;
  InitPageSettings(settings);
  return settings;
}

// A document whose main text holds one paragraph per entry; a section given for an entry ends
// there with its break (the document's last section covers the rest).
struct TSectionedDoc {
  TDoc doc;
  // In text order and with the document's own last section at the end, so sections[i] follows i
  // breaks.
  std::vector<TSection*> sections;

  explicit TSectionedDoc(const std::vector<TSectionBreak>& breaks, int parsAfter = 1) {
    // Empties the main text, so that the paragraphs inserted below count from 0 whatever a new
    // document holds.
    doc.DeletePars(0, doc.ParCount(), TStory::Main);
    int32_t index = 0;
    for (TSectionBreak kind : breaks) {
      auto* section = new TSection(doc);
      section->SetDefaults();
      // The break kind sits on the section that the break ends: Continuous on sections[0] tells
      // how sections[1] begins.
      section->format.breakType = kind;
      sections.push_back(section);
      auto par = NewPar(doc);
      TContentBuilder().Text(u"x").Token(ttSectionBreak, static_cast<int32_t>(section->Handle())).Into(*par);
      doc.InsertPar(index++, std::move(par));
    }
    // AddSectionFront puts a section ahead of those present, so going backwards restores the text
    // order.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) doc.AddSectionFront(*it);
    for (int i = 0; i < parsAfter; ++i) {
      auto par = NewPar(doc);
      TContentBuilder().Text(u"y").Mark().Into(*par);
      doc.InsertPar(index++, std::move(par));
    }
    sections.push_back(doc.Sections().back());
  }
};

}  // namespace

TEST(Section, ClampPageSettings) {
  TPageSettings settings = Letter();
  settings.pageWidth = 1000;
  settings.pageHeight = 40000;
  ClampPageSettings(settings);
  EXPECT_EQ(settings.pageWidth, 1440);
  EXPECT_EQ(settings.pageHeight, 31680);

  settings = Letter();
  settings.pageWidth = 1440;
  settings.marginLeft = 2000;
  settings.marginRight = 2000;
  settings.headerDistance = 20000;
  settings.footerDistance = -5;
  ClampPageSettings(settings);
  // The left margin is served first and cut to 1440 - 180 = 1260, which keeps 180 for the text and
  // leaves nothing for the right margin.
  EXPECT_EQ(settings.marginLeft, 1260);
  EXPECT_EQ(settings.marginRight, 0);
  EXPECT_EQ(settings.headerDistance, 6336);  // 40 % of 15840
  EXPECT_EQ(settings.footerDistance, 0);

  ClearPageParams(settings);
  // Cleared values get a marker for unset instead of 0, because 0 is a possible margin or
  // distance.
  EXPECT_EQ(settings.pageWidth, kUnsetProp);
  EXPECT_EQ(settings.orientation, kUnsetByte);
}

TEST(Section, ColumnBounds) {
  TSectionFormat format;
  format.columnCount = 3;
  format.equalWidth = 1;
  format.columnGap = 720;
  const TPageSettings settings = Letter();
  struct TCase {
    int32_t n, x, width, left, right;
  };
  // Two gaps of 720 leave 9360 - 1440 = 7920, or 2640 per column, so column 1 starts at 2640 + 720
  // = 3360. The bounds left and right meet in the middle of a gap, at 2640 + 360 = 3000, and the
  // outer ones are the text edges.
  for (const TCase& c : {TCase{0, 0, 2640, 0, 3000}, TCase{1, 3360, 2640, 3000, 6360}, TCase{2, 6720, 2640, 6360, 9360}}) {
    const TColumnBounds bounds = GetColumnBounds(format, settings, c.n);
    EXPECT_EQ(bounds.x, c.x) << c.n;
    EXPECT_EQ(bounds.width, c.width) << c.n;
    EXPECT_EQ(bounds.gap, 720) << c.n;
    EXPECT_EQ(bounds.left, c.left) << c.n;
    EXPECT_EQ(bounds.right, c.right) << c.n;
  }

  // One equal column, or a count of 0 from a damaged file, has no gap to divide.
  for (int32_t count : {1, 0, -3}) {
    format.columnCount = count;
    const TColumnBounds bounds = GetColumnBounds(format, settings, 0);
    EXPECT_EQ(bounds.width, 9360) << count;
    EXPECT_EQ(bounds.gap, 0) << count;
    EXPECT_EQ(bounds.right, 9360) << count;
  }

  TSectionFormat unequal;
  unequal.equalWidth = 0;
  unequal.columnCount = 2;
  unequal.columns = {{.width = 3000, .spaceAfter = 600}, {.width = 4000, .spaceAfter = 0}};
  const TColumnBounds second = GetColumnBounds(unequal, settings, 1);
  // With unequal widths, x adds up what lies before the column: 3000 + 600. The last column ends
  // with its own width, at 3600 + 4000 = 7600, and not at the text edge.
  EXPECT_EQ(second.x, 3600);
  EXPECT_EQ(second.left, 3300);
  EXPECT_EQ(second.right, 7600);
  EXPECT_EQ(GetColumnBounds(unequal, settings, 0).right, 3300);

  FitColumnWidthsToPage(unequal, settings);  // 7000 of widths fill 9360 - 600
  // Widths grow in proportion while the space stays: 3000 * 8760 / 7000 is about 3754 and 4000 *
  // 8760 / 7000 about 5006.
  EXPECT_EQ(unequal.columns[0].width, 3754);
  EXPECT_EQ(unequal.columns[1].width, 5006);
}

TEST(Section, SectionOfParAndPageSection) {
  TSectionedDoc one({});
  EXPECT_EQ(&one.doc.SectionOfPar(0), one.sections[0]);

  // Section 1 follows a continuous break: its pages belong to section 0. Section 2 follows a
  // new-page break.
  TSectionedDoc three({TSectionBreak::Continuous, TSectionBreak::NewPage}, 2);
  TDoc& doc = three.doc;
  EXPECT_EQ(&doc.SectionOfPar(0), three.sections[0]);
  EXPECT_EQ(&doc.SectionOfPar(1), three.sections[1]);
  EXPECT_EQ(&doc.SectionOfPar(3), three.sections[2]);
  EXPECT_EQ(&doc.PageSectionOfPar(1), three.sections[0]);
  EXPECT_EQ(&doc.PageSectionOfPar(3), three.sections[2]);

  three.sections[1]->format.columnCount = 2;
  three.sections[1]->format.equalWidth = 1;
  EXPECT_EQ(three.sections[1]->GetColumnBounds(1).x, 5040);  // (9360 - 720) / 2 + 720
}

TEST(Section, NoteParagraphTakesItsReferenceSectionInPrintLayout) {
  TSectionedDoc sectioned({TSectionBreak::NewPage}, 1);
  TDoc& doc = sectioned.doc;
  TField reference(TFieldKind::NoteReference);
  TField text(TFieldKind::NoteText);
  reference.partner = &text;
  text.partner = &reference;
  TContentBuilder()
      .Text(u"x")
      .Start(reference.Handle())
      .Text(u"1")
      .End(reference.Handle())
      .Token(ttSectionBreak, static_cast<int32_t>(sectioned.sections[0]->Handle()))
      .Into(doc.Par(0));
  for (int i = 0; i < 2; ++i) {
    auto par = NewPar(doc);
    if (i == 0) TContentBuilder().Start(text.Handle()).Text(u"note").Mark().Into(*par);
    else TContentBuilder().Text(u"more").End(text.Handle()).Mark().Into(*par);
    doc.InsertPar(doc.ParCount(), std::move(par), TStory::Footnotes);
  }
  const int32_t notePar = doc.StoryLastPar(TStory::Footnotes);
  // The last note paragraph holds the end of the note field but not its start, so the lookup must
  // find the note around it, go to the partner reference and take the section of that paragraph.
  // Draft view gives the document's last section instead.
  EXPECT_EQ(&doc.SectionOfPar(notePar), sectioned.sections[0]);
  doc.View().SetViewMode(TViewMode::Draft);
  EXPECT_EQ(&doc.SectionOfPar(notePar), sectioned.sections[1]);
}

TEST(Section, RangeReachesEnd) {
  TSectionedDoc d({TSectionBreak::NewPage}, 2);  // paragraphs: "x<break>", "y", "y"
  d.doc.UpdateSectionRanges();
  TSection& first = *d.sections[0];
  TSection& last = *d.sections[1];
  TTextRange range;
  SetTextRange(range, 0, 0, 0, 1);
  EXPECT_FALSE(RangeReachesEnd(first, range));
  SetTextRange(range, 0, 0, 0, 2);  // the break included
  EXPECT_TRUE(RangeReachesEnd(first, range));
  SetTextRange(range, 0, 0, 1, 0);
  EXPECT_TRUE(RangeReachesEnd(first, range));
  // This stops at the end of paragraph 1 while paragraph 2 still belongs to the section. Once
  // lastParAdded is set, paragraph 2 no longer counts.
  SetTextRange(range, 1, 0, 1, 2);
  EXPECT_FALSE(RangeReachesEnd(last, range));
  d.doc.lastParAdded = true;  // the last paragraph only ends the text
  EXPECT_TRUE(RangeReachesEnd(last, range));
}
