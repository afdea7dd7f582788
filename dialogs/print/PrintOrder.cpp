/*
 * Turns typed page ranges into a list of 0-based pages, and the length of that list plus the print
 * settings into a flat sequence of print steps. The steps carry positions in the print list, not
 * page numbers, so the planner needs just the length. PlanPrintOrder runs TPlanner, whose Plan
 * picks one layout and appends to m_order. Manual two-sided printing builds two vectors of sides,
 * one per pass, and emits each as a job after a prompt. BuildBookletSlots supplies the order of
 * positions for booklets, which the same side and pass helpers then use.
 */
#include "dialogs/print/PrintOrder.h"

#include <algorithm>
#include <charconv>
#include <string>

const char* const kLandscapeBookletMessage =
    "Sorry but Landscape mode documents cannot be printed as booklets.\r\rTo print this document as a booklet, "
    "please change its orientation to Portrait.\rIf this document already has Portrait page orientation, please "
    "try to print again with a different number of pages per sheet side.";

namespace {

// An integer, or 0 when the text is not one.
int32_t ReadNumber(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) {
    // Rejected before the cast, which keeps the low byte: U+0131 would otherwise turn into the
    // digit 1.
    if (c > 0x7F) return 0;
    narrow.push_back(static_cast<char>(c));
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The whole text must be the number, so "12x", an empty text and a value beyond 32 bits all give
  // 0. Page numbers start at 1, so 0 cannot be mistaken for a valid page.
  if (error != std::errc() || end != narrow.data() + narrow.size()) return 0;
  return value;
}

// Holds one plan while it is built. Steps are appended to m_order, so a planner is good for a
// single call of Plan.
class TPlanner {
 public:
  explicit TPlanner(const TPrintOrderInput& input) : m_in(input) {}

  TPrintOrder Plan() {
    const TPrintOrderInput& in = m_in;
    const int32_t n = in.listLength;
    const int32_t copies = std::max(1, in.copies);
    // Counted in list positions; PlanBooklet replaces it with a count of booklet slots.
    m_order.progressMaximum = copies * n;
    const bool duplexPrinter = in.duplex.kind == TPrinterKind::Duplex;
    if (in.booklet) {
      PlanBooklet();
    } else if (!in.twoSided || duplexPrinter) {
      Add(TPrintStepKind::StartJob);
      // Collated copies run through the list once per copy, uncollated ones once with each slot
      // repeated: two copies of three pages give 0 1 2 0 1 2 or 0 0 1 1 2 2.
      for (int32_t copy = 0; copy < (in.collate ? copies : 1); ++copy) {
        if (copy > 0 && duplexPrinter && in.twoSided) {
          // Each collated copy is its own job, so the duplex unit never pairs two copies' pages.
          if (in.oneJob) {
            PadToWholeSheet();
          } else {
            Add(TPrintStepKind::EndJob);
            Add(TPrintStepKind::StartJob);
          }
        }
        for (int32_t j = 0; j < n; ++j) SlotTimes(j, in.collate ? 1 : copies);
      }
      Add(TPrintStepKind::EndJob);
    } else if (in.pagesPerSide == 1) {
      PlanManualSingle();
    } else if (n > in.pagesPerSide) {
      PlanManualSides();
    } else {
      // The whole list fits on one sheet side, so there is no second pass and no prompt.
      Add(TPrintStepKind::StartJob);
      for (int32_t copy = 0; copy < copies; ++copy)
        for (int32_t j = 0; j < n; ++j) Slot(j);
      Add(TPrintStepKind::EndJob);
    }
    return m_order;
  }

 private:
  void Add(TPrintStepKind kind, int32_t value = 0, int32_t sheets = 0) { m_order.steps.push_back({kind, value, sheets}); }
  void Slot(int32_t value, bool cutLines = false) { m_order.steps.push_back({TPrintStepKind::Slot, value, 0, cutLines}); }
  void SlotTimes(int32_t value, int32_t times) {
    for (int32_t i = 0; i < times; ++i) Slot(value);
  }
  int32_t Copies() const { return std::max(1, m_in.copies); }
  // Empty slots up to the end of the sheet (both its sides) that a copy of the list ends on.
  void PadToWholeSheet() {
    // With 5 positions and 2 per side a sheet holds 4; the last sheet has 1 used, so 3 slots past
    // the list follow.
    const int32_t perSheet = 2 * std::max(1, m_in.pagesPerSide);
    const int32_t used = m_in.listLength % perSheet;
    if (used == 0) return;
    for (int32_t i = used; i < perSheet; ++i) Slot(m_in.listLength);
  }
  int32_t H() const { return m_in.duplex.paperHandling & 3; }
  bool Ask(int32_t pass, int32_t sheets) {
    // The prompt counts the sheets of all typed copies: 3 sheets with 2 typed copies ask for 6.
    Add(TPrintStepKind::AskTurnPaper, pass, sheets * std::max(1, m_in.copiesTyped));
    return true;
  }
  // Which parity a pass prints: the first pass odd sides for h = 2 or 3, even for h = 0 or 1
  // (upward for 1 and 2); the second pass the others, downward.
  bool FirstPassTakes(int32_t s) const {
    const int32_t h = H();
    return ((s % 2 == 1) && (h == 2 || h == 3)) || ((s % 2 == 0) && (h == 0 || h == 1));
  }
  // The complement of FirstPassTakes for s from 0 up, so each side is printed in exactly one pass.
  bool SecondPassTakes(int32_t s) const {
    const int32_t h = H();
    return ((s % 2 == 1) && (h == 0 || h == 1)) || ((s % 2 == 0) && (h == 2 || h == 3));
  }
  bool FirstPassUpward() const { return H() == 1 || H() == 2; }

  // A sequence of steps repeated for collated copies, or each step repeated for uncollated ones.
  void Repeat(const std::vector<TPrintStep>& sequence) {
    // For steps 1 3 and two copies this gives 1 3 1 3 collated and 1 1 3 3 otherwise; blank sides
    // are repeated the same way.
    if (m_in.collate) {
      for (int32_t copy = 0; copy < Copies(); ++copy)
        m_order.steps.insert(m_order.steps.end(), sequence.begin(), sequence.end());
      return;
    }
    for (const TPrintStep& step : sequence)
      for (int32_t copy = 0; copy < Copies(); ++copy) m_order.steps.push_back(step);
  }

  void PlanManualSingle() {
    const int32_t n = m_in.listLength;
    if (n == 1) {
      Add(TPrintStepKind::StartJob);
      SlotTimes(0, Copies());
      Add(TPrintStepKind::EndJob);
      return;
    }
    // An odd count leaves the last sheet without a back. With n = 5 and h = 2 the first pass is 1,
    // 3, blank and the second 4, 2, 0, so the blank side backs position 4.
    const TPrintStep blank{TPrintStepKind::BlankSide, 0, 0, false};
    std::vector<TPrintStep> first;
    if (FirstPassUpward()) {
      for (int32_t j = 0; j < n; ++j)
        if (FirstPassTakes(j)) first.push_back({TPrintStepKind::Slot, j, 0, false});
      if (n % 2 == 1) first.push_back(blank);
    } else {
      if (n % 2 == 1) first.push_back(blank);
      for (int32_t j = n - 1; j >= 0; --j)
        if (FirstPassTakes(j)) first.push_back({TPrintStepKind::Slot, j, 0, false});
    }
    std::vector<TPrintStep> second;
    for (int32_t j = n - 1; j >= 0; --j)
      if (SecondPassTakes(j)) second.push_back({TPrintStepKind::Slot, j, 0, false});
    const int32_t sheets = (n + 1) / 2;
    TwoPasses(first, second, sheets, false);
  }

  // Each pass a job of its own after its question; wholeCopies repeats a pass per copy, else its
  // steps are repeated as Repeat does.
  void TwoPasses(const std::vector<TPrintStep>& first, const std::vector<TPrintStep>& second, int32_t sheets,
                 bool wholeCopies) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      Ask(pass, sheets);
      Add(TPrintStepKind::StartJob);
      // A side with several slots must stay together: repeating each slot for four copies would
      // fill a side of four with one page.
      if (wholeCopies) RepeatCopies(pass == 0 ? first : second);
      else Repeat(pass == 0 ? first : second);
      Add(TPrintStepKind::EndJob);
    }
  }

  // The slots of side s, values taken from `slots` when given (booklets), else the slot numbers.
  void AppendSide(std::vector<TPrintStep>& out, int32_t s, const std::vector<int32_t>* slots, bool cutLines) const {
    const int32_t p = m_in.pagesPerSide;
    // Without a slot list the last side may run past the print list, and those values only advance
    // the side.
    for (int32_t k = s * p; k < s * p + p; ++k) {
      const int32_t value = slots ? (*slots)[static_cast<size_t>(k)] : k;
      out.push_back({TPrintStepKind::Slot, value, 0, cutLines});
    }
  }

  // Whole copies of a pass: manual sides are repeated per copy, never per slot.
  void RepeatCopies(const std::vector<TPrintStep>& sequence) {
    for (int32_t copy = 0; copy < Copies(); ++copy)
      m_order.steps.insert(m_order.steps.end(), sequence.begin(), sequence.end());
  }

  void PlanManualSides() {
    const int32_t n = m_in.listLength;
    const int32_t p = m_in.pagesPerSide;
    // With n = 10 and p = 4 there are 3 sides and rest is 2, so the last sheet has a front only.
    // With h = 2 the passes are then side 1 and a blank, followed by sides 2 and 0.
    const int32_t sides = (n + p - 1) / p;
    const int32_t rest = n % (2 * p);
    const bool blankSide = rest >= 1 && rest <= p;
    std::vector<TPrintStep> first;
    const TPrintStep blank{TPrintStepKind::BlankSide, 0, 0, false};
    if (FirstPassUpward()) {
      for (int32_t s = 0; s < sides; ++s)
        if (FirstPassTakes(s)) AppendSide(first, s, nullptr, false);
      if (blankSide) first.push_back(blank);
    } else {
      if (blankSide) first.push_back(blank);
      for (int32_t s = sides - 1; s >= 0; --s)
        if (FirstPassTakes(s)) AppendSide(first, s, nullptr, false);
    }
    std::vector<TPrintStep> second;
    for (int32_t s = sides - 1; s >= 0; --s)
      if (SecondPassTakes(s)) AppendSide(second, s, nullptr, false);
    TwoPasses(first, second, (n + 2 * p - 1) / (2 * p), true);
  }

  void PlanBooklet() {
    const TPrintOrderInput& in = m_in;
    // A booklet spread is two pages side by side, so the columns must pair up. A refused order has
    // no steps.
    if (in.columns % 2 == 1) {
      m_order.refused = true;
      return;
    }
    const std::vector<int32_t> slots = BuildBookletSlots(in.listLength, in.bookletSize, in.pagesPerSide, in.columns);
    const int32_t count = static_cast<int32_t>(slots.size());
    const int32_t p = in.pagesPerSide;
    m_order.progressMaximum = Copies() * count;
    if (in.duplex.kind == TPrinterKind::Duplex) {
      Add(TPrintStepKind::StartJob);
      // Copies are whole whatever the collate setting, which keeps the sheets of one booklet
      // together. j / p is the side, so cut lines go on the even sides.
      for (int32_t copy = 0; copy < Copies(); ++copy)
        for (int32_t j = 0; j < count; ++j) Slot(slots[static_cast<size_t>(j)], (j / p) % 2 == 0);
      Add(TPrintStepKind::EndJob);
      return;
    }
    if (in.listLength == 1) {
      Add(TPrintStepKind::StartJob);
      SlotTimes(0, Copies());
      Add(TPrintStepKind::EndJob);
      return;
    }
    // No blank sides are added here: the slot list already fills both sides of every sheet.
    const int32_t sides = count / p;
    std::vector<TPrintStep> first;
    if (FirstPassUpward()) {
      for (int32_t s = 0; s < sides; ++s)
        if (FirstPassTakes(s)) AppendSide(first, s, &slots, false);
    } else {
      for (int32_t s = sides - 1; s >= 0; --s)
        if (FirstPassTakes(s)) AppendSide(first, s, &slots, false);
    }
    std::vector<TPrintStep> second;
    // Cut lines are asked for on the second pass alone, so a sheet gets them on one side.
    for (int32_t s = sides - 1; s >= 0; --s)
      if (SecondPassTakes(s)) AppendSide(second, s, &slots, true);
    const int32_t sheets = count / (2 * p);
    Ask(0, sheets);
    Add(TPrintStepKind::StartJob);
    RepeatCopies(first);
    Add(TPrintStepKind::EndJob);
    Ask(1, sheets);
    Add(TPrintStepKind::StartJob);
    RepeatCopies(second);
    Add(TPrintStepKind::EndJob);
  }

  // A reference, so the input must outlive the planner; PlanPrintOrder creates and uses the
  // planner within one expression.
  const TPrintOrderInput& m_in;
  TPrintOrder m_order;
};

}  // namespace

std::optional<std::vector<TPageRange>> ParsePageRanges(std::u16string_view text, int32_t pageCount) {
  std::u16string compact;
  // Text past the first 1024 characters is ignored.
  for (char16_t c : text.substr(0, 1024))
    if (c != u' ' && c != u'\t') compact.push_back(c);
  std::vector<TPageRange> ranges;
  if (compact.empty()) return ranges;
  size_t start = 0;
  // The comparison includes the end, so a separator at the end leaves an empty item, which reads
  // as 0 and fails the whole text.
  while (start <= compact.size()) {
    size_t end = compact.find_first_of(u",;", start);
    if (end == std::u16string::npos) end = compact.size();
    const std::u16string_view item = std::u16string_view(compact).substr(start, end - start);
    const size_t hyphen = item.find(u'-');
    const int32_t a = ReadNumber(item.substr(0, hyphen));
    // A single number is a range of one page. In "1-2-3" the part after the first hyphen is not a
    // number, so b is 0 and the item is refused.
    const int32_t b = hyphen == std::u16string_view::npos ? a : ReadNumber(item.substr(hyphen + 1));
    if (a < 1 || a > b || b > pageCount) return std::nullopt;
    // The typed "2-5" is stored as 1 to 4.
    ranges.push_back({a - 1, b - 1});
    start = end + 1;
  }
  return ranges;
}

std::vector<int32_t> PreparePrintPageList(const std::vector<TPageRange>& ranges, TPageParity parity, bool reverse) {
  std::vector<int32_t> list;
  // Overlapping ranges are not merged, so a page named twice is listed twice.
  for (const TPageRange& range : ranges)
    for (int32_t page = range.first; page <= range.last; ++page) {
      if (parity == TPageParity::OddOnly && page % 2 != 0) continue;
      if (parity == TPageParity::EvenOnly && page % 2 == 0) continue;
      list.push_back(page);
    }
  // Reversed after the ranges are joined: 4 5 0 1 becomes 1 0 5 4.
  if (reverse) std::reverse(list.begin(), list.end());
  return list;
}

std::vector<int32_t> BuildBookletSlots(int32_t listLength, int32_t bookletSize, int32_t pagesPerSide, int32_t columns) {
  const int64_t n = std::max(0, listLength);
  // A single booklet is rounded up to a multiple of 4, as each folded sheet carries 4 pages: 10
  // positions give 12. The 64-bit type keeps the sums from overflowing.
  const int64_t size = bookletSize == kBookletMax ? std::max<int64_t>(4, (n + 3) / 4 * 4) : bookletSize;
  // A size of zero or less gives no booklets instead of a division by zero.
  const int64_t booklets = size > 0 ? (n + size - 1) / size : 0;
  std::vector<int32_t> pairs;
  for (int64_t b = 0; b < booklets; ++b) {
    const int64_t base = b * size;
    // The last booklet uses no more sheets than it needs: for 10 positions and size 8 it has 4
    // pages, not 8.
    const int64_t pages = b + 1 < booklets ? size : (n - base + 3) / 4 * 4;
    for (int64_t i = 0; i < pages / 2; ++i) {
      const auto low = static_cast<int32_t>(base + i);
      const auto high = static_cast<int32_t>(base + pages - 1 - i);
      // The high and low positions swap places on alternate spreads: 8 pages give 7 0, 1 6, 5 2, 3
      // 4. A position beyond the list stays in and prints nothing.
      if (i % 2 == 0) {
        pairs.push_back(high);
        pairs.push_back(low);
      } else {
        pairs.push_back(low);
        pairs.push_back(high);
      }
    }
  }
  const int32_t p = std::max(2, pagesPerSide);
  while (pairs.size() % static_cast<size_t>(2 * p) != 0) pairs.push_back(kEmptySlot);
  // Each side takes one spread from each region; odd sides mirror each row's spreads, so they
  // back the front's spreads when the sheet is turned over.
  const int32_t half = p / 2;
  const int32_t perRow = std::max(1, columns / 2);
  // A region holds one spread for every side, so the pairs run on from side to side at the same
  // place of the sheet. For one booklet of 16 pages, 4 per side in 2 columns, side 0 gets 15 0 11
  // 4 and side 1 gets 1 14 5 10.
  const size_t regionSize = pairs.size() / static_cast<size_t>(half);
  const size_t sides = pairs.size() / static_cast<size_t>(p);
  std::vector<int32_t> slots;
  slots.reserve(pairs.size());
  for (size_t s = 0; s < sides; ++s)
    for (int32_t i = 0; i < half; ++i) {
      // With two spreads per row an odd side swaps 0 with 1 and 2 with 3; with one per row the
      // order stays.
      const int32_t k = s % 2 == 0 ? i : i - (i % perRow) + (perRow - 1 - (i % perRow));
      const size_t entry = 2 * s + static_cast<size_t>(k) * regionSize;
      slots.push_back(pairs[entry]);
      slots.push_back(pairs[entry + 1]);
    }
  return slots;
}

TPrintOrder PlanPrintOrder(const TPrintOrderInput& input) { return TPlanner(input).Plan(); }
