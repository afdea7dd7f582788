/*
 * Checks that inserting an envelope puts its addresses on a page of the envelope's own size, that
 * undo takes it out again, and that envelope pages are counted back from the end of the document.
 * The fixture installs the operation methods and a loader for the format document before each
 * test, and Insert sends the request through the dispatcher. Positions in the envelope options are
 * shares of the page in ten-thousandths, so the expected indents are page size times share.
 */
#include "document/ops/Envelope.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Every paragraph laid out is one line 240 twips high.
class TOneLineLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) override {
    TFakeLayout::RebuildParLines(par, rebreak, width);
    if (rebreak == TRebreak::DropOnly) return;
    TLine* line = NewLine();
    line->Height = kLineHeight;
    par.Lines().push_back(line);
  }
  static constexpr int32_t kLineHeight = 240;
};

// The envelope format document: the two address styles, the return address in 20 points.
std::unique_ptr<TDoc> AddressFormatDocument() {
  auto format = CreateWindowlessDocument();
  for (const auto& [id, name] : {std::pair{kDeliveryAddressStyleId, u"Envelope Address"},
                                 std::pair{kReturnAddressStyleId, u"Envelope Return"}}) {
    auto style = std::make_unique<TStyle>(format->Styles());
    style->Name = style->DisplayName = name;
    style->BuiltInId = id;
    if (id == kReturnAddressStyleId) style->CharProps[cpSize] = 40;
    format->Styles().AddStyle(std::move(style));
  }
  return format;
}

class EnvelopeTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallTextOperationMethods();
    InstallEnvelopeOperationMethods();
    SetEnvelopeFormatLoader(AddressFormatDocument);
  }
  // The loader is set through a free function and would stay set after the fixture is gone, so it
  // is taken out here.
  void TearDown() override { SetEnvelopeFormatLoader(nullptr); }

  testsupport::TScopedOptions<TEnvelopeOptions> envelopeOptions{EnvelopeOptions(), {}};

  // The arguments hold only the address of info. A temporary passed by a caller lasts until its
  // full expression ends, and so through the whole operation.
  bool Insert(const TEnvelopeInfo& info, uint8_t keep) {
    return PerformOperation(doc, TOperationKind::InsertEnvelope, TEnvelopeArgs{.info = &info, .flag = keep});
  }
  int32_t StyleIdOf(int32_t par) { return doc.Styles()[GetParProp(doc.Par(par).Format(), ppStyle)].BuiltInId; }
  std::string Text(int32_t par) {
    std::u16string text;
    doc.Par(par).BuildText(text);
    // The last character is the paragraph mark, which is left off. Each UTF-16 unit is narrowed to
    // one char, which is enough for the ASCII addresses used here.
    return std::string(text.begin(), text.end() - 1);
  }

  // Declaration order matters: the log comes before the layout and factory built on it, and the
  // document, built after the layout, is destroyed before it. doc refers into shown and has to
  // follow it.
  TCallLog log;
  TOneLineLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> shown = CreateDocument(&layout);
  TDoc& doc = *shown;
};

}  // namespace

TEST_F(EnvelopeTest, TwoEnvelopesWithoutKeepMakeTwoSectionsOfEnvelopePages) {
  FillParagraphs(doc, {{TContentBuilder().Mark()}});
  const TEnvelopeInfo info{.delivery = u"Ann Lee\r\n1 Main St\r\n\r\n", .returnAddress = std::nullopt};
  const std::string empty = DumpDocument(doc);

  // Keep is 0, so the empty paragraph stays as paragraph 0 in its own section and the envelope
  // follows as paragraphs 1 and 2.
  ASSERT_TRUE(Insert(info, 0));
  EXPECT_EQ(doc.History().At(0).nameIndex, unEnvelope);
  doc.UpdateSectionRanges();
  ASSERT_EQ(doc.Sections().size(), 2u);
  const TSection& envelope = *doc.Sections().back();
  EXPECT_EQ(envelope.pageSettings.pageWidth, 9360);
  EXPECT_EQ(envelope.pageSettings.pageHeight, 5220);
  EXPECT_EQ(envelope.pageSettings.orientation, 1);
  EXPECT_EQ(envelope.pageSettings.marginLeft + envelope.pageSettings.marginTop + envelope.pageSettings.marginRight +
                envelope.pageSettings.marginBottom + envelope.pageSettings.headerDistance + envelope.pageSettings.footerDistance,
            0);
  EXPECT_EQ(envelope.format, DefaultSectionFormat());
  for (const TField* link : envelope.headers) EXPECT_NE(link, nullptr);
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), kHeaderLinkCount);
  // The delivery address without its trailing empty lines, indented by its share of the width.
  ASSERT_EQ(doc.StoryParCount(TStory::Main), 3);
  EXPECT_EQ(Text(1), "Ann Lee");
  EXPECT_EQ(Text(2), "1 Main St");
  for (int32_t par : {1, 2}) {
    EXPECT_EQ(StyleIdOf(par), kDeliveryAddressStyleId);
    // 9360 * 4000 / 10000 is an indent of 3744; the space above the first address line, checked
    // next, is 5220 * 5000 / 10000 = 2610.
    EXPECT_EQ(GetParProp(doc.Par(par).Format(), ppLeftIndent), 9360 * 4000 / 10000);
  }
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppSpaceBefore), 5220 * 5000 / 10000);

  ASSERT_TRUE(Insert(info, 0));
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 3u);
  // Each envelope brings its own set of header and footer paragraphs, so the second doubles the
  // count instead of sharing the first set.
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), 2 * kHeaderLinkCount);

  doc.History().Undo();
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), empty);
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 1u);
}

TEST_F(EnvelopeTest, AnEmptyParagraphStartingItsSectionTakesTheEnvelopeWithKeep) {
  FillParagraphs(doc, {{TContentBuilder().Mark()}});
  // Paragraph 0 is empty and begins the only section, so that section takes the envelope's page
  // size and no section or header paragraph is added.
  ASSERT_TRUE(Insert({.delivery = u"Ann", .returnAddress = std::nullopt}, 1));
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 1u);
  EXPECT_EQ(doc.StoryParCount(TStory::HeadersFooters), 0);
  EXPECT_EQ(doc.Sections().front()->pageSettings.pageWidth, 9360);
  EXPECT_EQ(Text(0), "Ann");
}

TEST_F(EnvelopeTest, TheReturnAddressComesFirstInTheFormatDocumentsStyle) {
  *envelopeOptions = {.width = 10000, .height = 6000, .deliveryLeft = 5000, .deliveryTop = 4000, .returnLeft = 100,
                      .returnTop = 500};
  FillParagraphs(doc, {{TContentBuilder().Mark()}});
  ASSERT_TRUE(Insert({.delivery = u"To", .returnAddress = u"From\r\n\r\n"}, 1));
  ASSERT_EQ(doc.StoryParCount(TStory::Main), 2);
  EXPECT_EQ(Text(0), "From");
  EXPECT_EQ(StyleIdOf(0), kReturnAddressStyleId);
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppLeftIndent), 100);
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppSpaceBefore), 300);
  TCharProps props;
  CharPropsAt(doc.Par(0), 0, props);
  EXPECT_EQ(props[cpSize], 40);
  EXPECT_EQ(Text(1), "To");
  EXPECT_EQ(StyleIdOf(1), kDeliveryAddressStyleId);
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppLeftIndent), 5000);
  // The return block's line and space before come off the delivery address's room above.
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppSpaceBefore), 2400 - TOneLineLayout::kLineHeight - 300);
}

TEST(EnvelopePages, AreCountedFromTheEndNeverTheFirstPage) {
  struct TCase {
    const char* pages;  // per paragraph a..d: its page, upper case when it is an address
    int32_t expected;
  };
  // Counting runs back from the last page while pages hold addresses: in the first case page 3
  // counts and page 2 stops it, giving 1. In the last case pages 2 and 1 count, while page 0
  // doesn't although it holds addresses, giving 2.
  for (const TCase& c : {TCase{"a0 B1 c2 D3", 1}, TCase{"a0 B1 C2 D3", 3}, TCase{"A0 b0 c0 d0", 0}, TCase{"A0 B0 C1 D2", 2}}) {
    SCOPED_TRACE(c.pages);
    TShownDocument shown;
    TDoc& doc = *shown.doc;
    FillParagraphs(doc, {{TContentBuilder().Text(u"a").Mark()}, {TContentBuilder().Text(u"b").Mark()},
                         {TContentBuilder().Text(u"c").Mark()}, {TContentBuilder().Text(u"d").Mark()}});
    auto style = std::make_unique<TStyle>(doc.Styles());
    style->Name = style->DisplayName = u"Envelope Address";
    style->BuiltInId = kDeliveryAddressStyleId;
    // ppStyle holds an index into the style list, so the count before the style is added is the
    // new style's index.
    const int address = doc.Styles().Count();
    doc.Styles().AddStyle(std::move(style));
    for (int32_t par = 0; par < 4; ++par) {
      // Each paragraph takes three characters of the string, a letter, a page digit and a blank,
      // so paragraph 2 is read at 6 and 7.
      const char letter = c.pages[par * 3];
      SetParProp(doc.Par(par).Format(), ppStyle, letter >= 'A' && letter <= 'Z' ? address : 0);
      shown.layout.PlaceOnPage(doc, par, c.pages[par * 3 + 1] - '0');
      doc.Par(par).Lines().back()->Par = &doc.Par(par);
    }
    EXPECT_EQ(CountEnvelopePages(doc), c.expected);
  }
}
