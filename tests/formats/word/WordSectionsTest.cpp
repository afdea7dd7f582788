/*
 * Checks how section tables of Word files are read and applied to a document's section. Each test
 * builds the bytes of a table by hand: character positions, then a 12-byte descriptor for each
 * section, which leads to its modifiers in a separate stream. The table turns the modifiers into
 * property slots, and these are then copied to the section, where the results are checked.
 */
#include "formats/word/WordSections.h"

#include <gtest/gtest.h>

#include <optional>

#include "document/model/Document.h"
#include "document/model/Section.h"
#include "tests/formats/word/WordDocBuilder.h"

namespace {

using namespace wordtest;

// A section table of one section whose modifiers lie at the start of the stream.
struct TOneSection {
  // The stream starts with a 16-bit length and the modifiers after it. The positions 0 and 100
  // bound the single section, and its zero-filled descriptor points to offset 0 of the stream. The
  // table is built last, once both byte arrays are complete.
  explicit TOneSection(const TBytes& modifiers, TWordVersion version = TWordVersion::Word97) {
    Add16(stream, static_cast<uint32_t>(modifiers.size()));
    stream.insert(stream.end(), modifiers.begin(), modifiers.end());
    Add32(plc, 0);
    Add32(plc, 100);
    TBytes sed(12, 0);
    plc.insert(plc.end(), sed.begin(), sed.end());
    table.emplace(version, plc, stream);
  }
  TBytes stream, plc;
  std::optional<TWordSectionTable> table;
};

// Values are little-endian: 0x40, 0x06 is a width of 0x0640. Two are stored one less than they
// mean: 1 gives two columns, and 9 gives line numbers from 10. The start page 5 counts because
// modifier 0x3011 switches the restart on.
TEST(WordSections, ModifiersReachTheDocumentsSection) {
  // Two columns with their widths, the second set through index 1; index 200 lies beyond the
  // 64 columns a section holds and is ignored.
  const TOneSection one(Join({Sprm(0x500B, {1, 0}), Sprm(0x3005, {0}), Sprm(0xF203, {0, 0x40, 0x06}),
                              Sprm(0xF203, {1, 0x80, 0x0C}), Sprm(0xF203, {200, 0xFF, 0x7F}), Sprm(0x301D, {2}),
                              Sprm(0x3011, {1}), Sprm(0x501C, {5, 0}), Sprm(0x5015, {200, 0}), Sprm(0x501B, {9, 0})}));
  const TWordSep sep = one.table->Properties(0, {});
  auto doc = CreateWindowlessDocument();
  TSection& section = *doc->Sections().front();
  ApplyWordSepToSection(sep, section, section);
  EXPECT_EQ(section.format.columnCount, 2);
  EXPECT_EQ(section.format.equalWidth, 0);
  ASSERT_EQ(section.format.columns.size(), 2u);
  EXPECT_EQ(section.format.columns[0].width, 0x0640);
  EXPECT_EQ(section.format.columns[1].width, 0x0C80);
  EXPECT_EQ(section.pageSettings.orientation, 1);
  EXPECT_EQ(section.pageNumberStart, 5);
  EXPECT_EQ(section.lineNumbering.countBy, 0) << "counts above 100 are none";
  EXPECT_EQ(section.lineNumbering.start, 10);
  // Slots the modifiers leave unset keep the defaults.
  EXPECT_EQ(section.pageSettings.pageWidth, 12240);
}

TEST(WordSections, PageNumbersContinueWithoutRestartAndBreaksMapToTheirKinds) {
  const TOneSection one(Sprm(0x501C, {5, 0}));
  auto doc = CreateWindowlessDocument();
  TSection& section = *doc->Sections().front();
  ApplyWordSepToSection(one.table->Properties(0, {}), section, section);
  // The start number 5 is in the file, but without modifier 0x3011 it must not take effect.
  EXPECT_EQ(section.pageNumberStart, -1);
  struct Case {
    int32_t kind;
    TSectionBreak expected;
  };
  // All cases share one section, so their order matters: kind 1 comes right after kind 4 and
  // expects the same OddPage.
  for (const Case& c : {Case{0, TSectionBreak::Continuous}, Case{2, TSectionBreak::NewPage}, Case{3, TSectionBreak::EvenPage},
                        Case{4, TSectionBreak::OddPage}, Case{1, TSectionBreak::OddPage}}) {
    ApplyWordBreakKind(c.kind, section);
    EXPECT_EQ(section.format.breakType, c.expected) << c.kind;
  }
}

TEST(WordSections, ThePositionsTellWhereSectionsEnd) {
  TBytes plc;
  for (uint32_t cp : {0u, 10u, 20u}) Add32(plc, cp);
  TBytes sed(12, 0xFF);
  plc.insert(plc.end(), sed.begin(), sed.end());
  plc.insert(plc.end(), sed.begin(), sed.end());
  const TWordSectionTable table(TWordVersion::Word97, plc, {});
  EXPECT_EQ(table.Count(), 2);
  // Positions 0, 10 and 20 make the sections 0 to 9 and 10 to 19. A position past the end, such as
  // 500, belongs to the last section.
  EXPECT_EQ(table.SectionAt(9), 0);
  EXPECT_EQ(table.SectionAt(10), 1);
  EXPECT_EQ(table.SectionAt(500), 1);
  EXPECT_TRUE(table.EndsAt(9));
  EXPECT_TRUE(table.EndsAt(19));
  EXPECT_FALSE(table.EndsAt(10));
  // Modifiers outside the stream give the defaults.
  EXPECT_EQ(table.Properties(0, {}).slots[wsPageHeight], 15840);
}

}  // namespace
