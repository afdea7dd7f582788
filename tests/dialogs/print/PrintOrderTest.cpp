// Page ranges, the print list and the plan of jobs, prompts and slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/print/PrintOrder.h"

namespace {

// One text as typed into the page range field. `expected` holds zero-based inclusive pairs and is
// compared only when `valid` is true.
struct TRangeCase {
  const char16_t* text;
  std::vector<TPageRange> expected;
  bool valid;
};

TEST(PrintOrderTest, PageRangesReadAsTheDialogTakesThem) {
  const TRangeCase cases[] = {
      {u"2 - 4 ; 7", {{1, 3}, {6, 6}}, true},
      {u"1-3,5", {{0, 2}, {4, 4}}, true},
      {u"", {}, true},  // prints the whole document
      {u"3-2", {}, false},
      {u"0", {}, false},
      {u"x", {}, false},
      {u"5-", {}, false},
      {u"1,,2", {}, false},
      {u"11", {}, false},  // past the last page
  };
  for (const TRangeCase& c : cases) {
    // The 10 is the page count, so typed numbers from 1 to 10 are legal and 11 fails. Typed pages
    // are one-based and results zero-based: "2 - 4 ; 7" gives {1, 3} and {6, 6}. An empty text
    // succeeds with an empty list, which differs from a failure, where there is no value at all.
    const auto ranges = ParsePageRanges(c.text, 10);
    const std::u16string text(c.text);
    // Stops here on a mismatch, because reading *ranges below without a value would be undefined.
    ASSERT_EQ(ranges.has_value(), c.valid) << std::string(text.begin(), text.end());
    if (c.valid) {
      EXPECT_EQ(*ranges, c.expected);
    }
  }
}

TEST(PrintOrderTest, PrintListKeepsParityAndReversesAsAWhole) {
  // Parity goes by the one-based page number. The ranges expand to indices 0, 1, 2 and 4, which
  // are pages 1, 2, 3 and 5, so index 1 is the only even page.
  EXPECT_EQ(PreparePrintPageList({{0, 2}, {4, 4}}, TPageParity::EvenOnly, false), (std::vector<int32_t>{1}));
  EXPECT_EQ(PreparePrintPageList({{0, 2}, {4, 4}}, TPageParity::OddOnly, false), (std::vector<int32_t>{0, 2, 4}));
  // The reversal runs over the joined list 0, 1, 5, 6. Reversing range by range would give 1, 0,
  // 6, 5 instead.
  EXPECT_EQ(PreparePrintPageList({{0, 1}, {5, 6}}, TPageParity::All, true), (std::vector<int32_t>{6, 5, 1, 0}));
  // A range that ends before it starts adds no pages.
  EXPECT_TRUE(PreparePrintPageList({{3, 2}}, TPageParity::All, false).empty());
}

// The slots of the plan's steps, with -1 for a blank side and -(100 + pass) for a prompt.
std::vector<int32_t> Sequence(const TPrintOrder& order) {
  std::vector<int32_t> out;
  for (const TPrintStep& step : order.steps) {
    // Step kinds without a line here, StartJob among them, leave no entry; Jobs counts those.
    if (step.kind == TPrintStepKind::Slot) out.push_back(step.value);
    if (step.kind == TPrintStepKind::BlankSide) out.push_back(-1);
    if (step.kind == TPrintStepKind::AskTurnPaper) out.push_back(-100 - step.value);
  }
  return out;
}

int Jobs(const TPrintOrder& order) {
  return static_cast<int>(std::ranges::count(order.steps, TPrintStepKind::StartJob, &TPrintStep::kind));
}

struct TOrderCase {
  const char* name;
  TPrintOrderInput input;
  std::vector<int32_t> sequence;
  int jobs;
};

// Two-sided printing with duplex.kind left at its default. The plans below then print in two
// passes with a prompt before each, unless a single page needs no second side.
TPrintOrderInput Manual(int32_t n, uint8_t handling) {
  TPrintOrderInput in;
  in.listLength = n;
  in.twoSided = true;
  in.duplex.paperHandling = handling;
  return in;
}

TEST(PrintOrderTest, SlotSequencesAndJobs) {
  TPrintOrderInput plain;
  plain.listLength = 3;
  plain.copies = 2;
  TPrintOrderInput collated = plain;
  collated.collate = true;
  TPrintOrderInput duplexCopies = collated;
  duplexCopies.copies = 3;
  duplexCopies.twoSided = true;
  duplexCopies.duplex.kind = TPrinterKind::Duplex;
  // One job (a file): each copy starts on a sheet of its own after empty slots.
  TPrintOrderInput duplexCopiesOneJob = duplexCopies;
  // Slot 3 lies past the last page, index 2, and fills the back of a copy's second sheet. The last
  // copy needs no filler, so its sequence ends at 2.
  duplexCopiesOneJob.oneJob = true;
  TPrintOrderInput booklet5;
  booklet5.listLength = 5;
  booklet5.pagesPerSide = 2;
  booklet5.columns = 2;
  // A sheet takes four slots here, so 5 pages round up to 8 slots, and 5, 6 and 7 stay empty. The
  // outer sheet pairs 7 with 0 on its front and 1 with 6 on its back.
  booklet5.booklet = booklet5.twoSided = true;
  booklet5.duplex.kind = TPrinterKind::Duplex;
  // Five pages at two per side make three sides: 0-1, 2-3 and 4-5, with slot 5 empty. The first
  // pass prints the first and third of them, the second pass the one between.
  TPrintOrderInput sidesManual = Manual(5, 1);
  sidesManual.pagesPerSide = 2;
  sidesManual.columns = 2;
  const TOrderCase cases[] = {
      {"uncollated copies", plain, {0, 0, 1, 1, 2, 2}, 1},
      {"collated copies", collated, {0, 1, 2, 0, 1, 2}, 1},
      {"duplex printer, collated copies", duplexCopies, {0, 1, 2, 0, 1, 2, 0, 1, 2}, 3},
      {"duplex printer, collated copies, one job", duplexCopiesOneJob, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, 1},
      {"manual, 5 pages, code 2", Manual(5, 2), {-100, 1, 3, -1, -101, 4, 2, 0}, 2},
      {"manual, 5 pages, code 0", Manual(5, 0), {-100, -1, 4, 2, 0, -101, 3, 1}, 2},
      {"manual, one page", Manual(1, 2), {0}, 1},
      {"manual, 2 per side, code 1", sidesManual, {-100, 0, 1, 4, 5, -1, -101, 2, 3}, 2},
      {"booklet of 5 pages", booklet5, {7, 0, 1, 6, 5, 2, 3, 4}, 1},
  };
  for (const TOrderCase& c : cases) {
    const TPrintOrder order = PlanPrintOrder(c.input);
    EXPECT_FALSE(order.refused) << c.name;
    EXPECT_EQ(Sequence(order), c.sequence) << c.name;
    EXPECT_EQ(Jobs(order), c.jobs) << c.name;
  }
}

TEST(PrintOrderTest, PromptsCountSheetsTimesTypedCopies) {
  TPrintOrderInput in = Manual(5, 2);
  in.copiesTyped = 2;
  const TPrintOrder order = PlanPrintOrder(in);
  ASSERT_EQ(order.steps.front().kind, TPrintStepKind::AskTurnPaper);
  // Five pages on two sides need three sheets, and two typed copies make six.
  EXPECT_EQ(order.steps.front().sheets, 6);
}

TEST(PrintOrderTest, SixteenPerSideMaxBookletPrintsEveryPageOnce) {
  // A sheet holds 2 x 16 = 32 slots, so 36 pages need two sheets, or 64 slots. The 28 slots with
  // values from 36 up are empty.
  const std::vector<int32_t> slots = BuildBookletSlots(36, kBookletMax, 16, 4);
  EXPECT_EQ(slots.size(), 64u);
  std::vector<int32_t> printed;
  for (int32_t slot : slots)
    if (slot < 36) printed.push_back(slot);
  std::ranges::sort(printed);
  std::vector<int32_t> all(36);
  for (int32_t i = 0; i < 36; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(printed, all);
  TPrintOrderInput in;
  in.listLength = 36;
  in.pagesPerSide = 16;
  in.columns = 4;
  in.booklet = in.twoSided = true;
  in.duplex.kind = TPrinterKind::Duplex;
  const TPrintOrder order = PlanPrintOrder(in);
  // Progress counts empty slots too, hence 64 rather than 36.
  EXPECT_EQ(order.progressMaximum, 64);
  // Cut lines on the front sides (0 and 2) only.
  for (size_t j = 0; j < 64; ++j) EXPECT_EQ(order.steps[j + 1].cutLines, (j / 16) % 2 == 0) << j;
}

TEST(PrintOrderTest, LandscapeBookletAtTwoPerSideIsRefused) {
  TPrintOrderInput in;
  in.listLength = 4;
  in.pagesPerSide = 2;
  in.columns = 1;  // the 1x2 grid of landscape pages
  in.booklet = in.twoSided = true;
  const TPrintOrder order = PlanPrintOrder(in);
  // A refused plan has no steps, so `refused` has to be checked before anything reads
  // steps.front().
  EXPECT_TRUE(order.refused);
  EXPECT_TRUE(order.steps.empty());
}

}  // namespace
