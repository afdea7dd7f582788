/*
 * Runs one print job from the Print dialog to the last sheet. PrintDocument builds a TPrintRun,
 * whose Run puts the view into a printable state, lets the host fill the choices and supply the
 * device, prints, and then undoes the view changes in every outcome. PrintPages turns the choices
 * into a page list, a sheet grid and a planned series of steps, then carries the steps out one by
 * one. The sides share a running slot counter and an open-side flag, so pages and empty slots must
 * go through PrintPageSlot in the planned order. A false result from a device call travels back up
 * as Failed, and Run then aborts the job.
 */
#include "dialogs/print/PrintJob.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "base/MessageBox.h"
#include "base/PaperSizes.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "dialogs/print/SheetGrid.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "commands/SelectionCopy.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageMarks.h"
#include "document/layout/PagePainter.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocView.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Section.h"
#include "document/ops/Envelope.h"
#include "document/ops/FieldUpdate.h"
#include "platform/Utf.h"

const char* const kPrintErrorMessage = "Error printing \"%s\".";

namespace {

// Each number is both the index of the text in OptionalMessages and the id passed along with it,
// so the two uses must stay in step.
constexpr int kOptMsgMarginsOfSection = 19;
constexpr int kOptMsgMarginsForOptions = 20;
// Masks for single bits of PrintOptions().flags; RestoreOptionBits puts them back one at a time.
constexpr uint32_t kOptionCollate = 1;
constexpr uint32_t kOptionTwoSided = 2;

// Where a page has a header or footer, its distance from the paper edge replaces the margin,
// because that is where printing begins. With a top margin of 1440 and a header distance of 720,
// the frame's top is 720, and the margin check sees that smaller value.
TPageFrame FrameOf(const TPage& page, int32_t sectionIndex) {
  const TPageSettings& s = page.section->pageSettings;
  TPageFrame frame;
  frame.width = s.pageWidth;
  frame.height = s.pageHeight;
  frame.landscape = s.orientation == 1;
  frame.left = s.marginLeft;
  frame.right = s.marginRight;
  frame.top = page.headerContainer ? s.headerDistance : s.marginTop;
  frame.bottom = page.footerContainer ? s.footerDistance : s.marginBottom;
  frame.section = sectionIndex;
  return frame;
}

// Zero-based; a section that isn't in the list counts as the first. PreparePrinter adds 1 before
// showing the number to the user.
int32_t SectionIndexOf(const TDoc& doc, const TSection* section) {
  const std::vector<TSection*>& sections = doc.Sections();
  const auto it = std::ranges::find(sections, section);
  return it == sections.end() ? 0 : static_cast<int32_t>(it - sections.begin());
}

// The file-name part of the document's path, the spooler's name for the job.
std::string JobName(const TDoc& doc) {
  const std::string name = doc.fileName.filename().string();
  return name.empty() ? "Document" : name;
}

// A document holding only the selection, with the page settings of the section the selection
// starts in, laid out for printing; none when nothing can be copied.
std::unique_ptr<TDoc> SelectionDocument(TDoc& source) {
  std::unique_ptr<TDoc> holder = CopySelectionToHolder(source);
  if (!holder) return nullptr;
  // The firstPar values compared below have to be current.
  source.UpdateSectionRanges();
  const int32_t startPar = source.Selection().GetRange(0).start.paragraph;
  const TSection* startSection = source.Sections().empty() ? nullptr : source.Sections().front();
  // The last section starting at or before the selection wins: with sections starting at
  // paragraphs 0, 10 and 25, a selection from paragraph 12 takes the second.
  for (const TSection* section : source.Sections())
    if (section->firstPar <= startPar) startSection = section;
  holder->UpdateSectionRanges();
  if (startSection)
    for (TSection* section : holder->Sections()) section->pageSettings = startSection->pageSettings;
  // The settings were just overwritten, so the metrics are refreshed before pagination uses them.
  holder->View().UpdatePageMetrics();
  holder->Layout().Paginate(*holder, 0, INT_MAX);
  UpdateFieldsOnEnteringPrintPreview(*holder);
  // A null result makes Run drop the device, and the job ends as Cancelled.
  return holder->Pages().empty() ? nullptr : std::move(holder);
}

// State of a single job. The slot counter and the frames only ever grow, so an object serves for
// one Run.
class TPrintRun {
 public:
  TPrintRun(TDoc& doc, TPrintJobHost& host) : m_doc(doc), m_host(host) {}

  // Preparation and clean-up mirror each other: white space and draft mode are changed first and
  // put back last, even when the dialog is cancelled. Pagination and field updates come before the
  // dialog, which is given the laid-out document and its envelope count.
  TPrintOutcome Run() {
    TDocView& view = m_doc.View();
    const bool whiteSpaceHidden = PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages);
    if (whiteSpaceHidden) m_host.FlipWhiteSpace();
    const bool draft = view.IsDraft();
    if (draft) view.EnterTemporaryViewMode(TViewMode::PrintLayout);
    m_doc.Layout().Paginate(m_doc, 0, INT_MAX);
    // The fields a printed page shows are brought up to date as for the preview.
    UpdateFieldsOnEnteringPrintPreview(m_doc);
    m_envelopePages = CountEnvelopePages(m_doc);
    // Taken before the dialog runs, so these are the bits from before the user's choices.
    const uint32_t optionsBefore = static_cast<uint32_t>(PrintOptions().flags);
    const int32_t zoomBefore = view.Zoom();

    m_device = m_host.ExecutePrintDialog(m_doc, m_envelopePages, m_choices);
    if (m_device && m_choices.selection) {
      m_holder = SelectionDocument(m_doc);
      if (!m_holder) m_device.reset();
    }
    m_printed = m_holder ? m_holder.get() : &m_doc;
    TPrintOutcome outcome = TPrintOutcome::Cancelled;
    if (m_device) {
      // The guard lasts until the end of this block, so it is gone before the view mode is
      // restored below.
      TFlagGuard state(m_doc.Flags(), {TDocFlag::NoWindow, TDocFlag::DialogPreview, TDocFlag::OperationRunning});
      m_host.EnableMainWindow(false);
      outcome = PrintPages();
      if (outcome == TPrintOutcome::Failed) {
        m_device->AbortJob();
        ShowErrorFmtW(kPrintErrorMessage, platform::Utf8ToUtf16(JobName(m_doc)));
      }
      m_progress.reset();
      RestoreOptionBits(optionsBefore);
      // Back to the screen's zoom before the window sees the document again.
      view.SetZoom(zoomBefore);
    }
    // m_printed may point into the holder, so it is turned back to the document as soon as the
    // holder is freed.
    m_holder.reset();
    m_printed = &m_doc;
    if (draft) view.LeaveTemporaryViewMode(true);
    if (whiteSpaceHidden) m_host.FlipWhiteSpace();
    if (m_device) {
      m_doc.Layout().ArrangePages(m_doc);
      m_host.EnableMainWindow(true);
      if (TDocWindow* window = m_doc.Window()) window->RepaintAll();
      // Only a fully printed job leads to the offer, and only once the main window takes input
      // again.
      if (outcome == TPrintOutcome::Printed && m_envelopePages > 0) m_host.OfferEnvelopes(m_doc, m_envelopePages);
    }
    return outcome;
  }

 private:
  // Bits the job changed only for itself go back to what the dialog left.
  void RestoreOptionBits(uint32_t before) const {
    uint32_t flags = static_cast<uint32_t>(PrintOptions().flags);
    // Clears the bit, then copies its earlier value in, leaving the other bits alone. For a
    // booklet with flags now 3 and 1 before, (3 & ~2) | (1 & 2) gives 1.
    if (m_choices.booklet || m_choices.printTo) flags = (flags & ~kOptionTwoSided) | (before & kOptionTwoSided);
    if (m_grid.pagesPerSide > 1) flags = (flags & ~kOptionCollate) | (before & kOptionCollate);
    PrintOptions().flags = static_cast<int32_t>(flags);
  }

  // The chosen paper as short side, then long side, whichever way round the table holds it; 15840
  // by 12240 comes back as 12240 and 15840. Choice 1 is row 0 of the table. Zero or a value out of
  // range gives nothing, which means the document's own page size.
  std::optional<std::pair<int32_t, int32_t>> ActualPaper() const {
    if (m_choices.actualPaper <= 0 || m_choices.actualPaper > kCustomPaperSize) return std::nullopt;
    const TPaperSize& paper = PaperSizes()[static_cast<size_t>(m_choices.actualPaper - 1)];
    return std::pair{std::min(paper.width, paper.height), std::max(paper.width, paper.height)};
  }

  TPrintOutcome PrintPages() {
    const std::vector<TPage*>& pages = m_printed->Pages();
    // The selection's document has no envelopes: all of it prints.
    const int32_t printable = static_cast<int32_t>(pages.size()) - (m_holder ? 0 : m_envelopePages);
    std::vector<TPageRange> ranges = m_choices.ranges;
    if (ranges.empty()) ranges.push_back({0, printable - 1});
    m_list = PreparePrintPageList(ranges, m_choices.parity, m_choices.reverse);
    // Page numbers beyond the document are dropped here, since later code indexes m_frames with
    // the list's entries unchecked.
    std::erase_if(m_list, [&](int32_t page) { return page < 0 || page >= static_cast<int32_t>(pages.size()); });
    if (m_list.empty()) return TPrintOutcome::Cancelled;
    // One frame for every page, not just the listed ones, so that m_frames can be indexed by page
    // number.
    for (const TPage* page : pages) m_frames.push_back(FrameOf(*page, SectionIndexOf(*m_printed, page->section)));
    if (!PreparePrinter()) return TPrintOutcome::Cancelled;

    TPrintOrderInput input;
    input.listLength = static_cast<int32_t>(m_list.size());
    input.pagesPerSide = m_grid.pagesPerSide;
    input.columns = m_grid.columns;
    input.copies = std::max(1, m_choices.copies);
    input.collate = m_choices.collate;
    input.copiesTyped = std::max(1, m_choices.copiesTyped);
    input.twoSided = m_choices.twoSided || m_choices.booklet;
    input.booklet = m_choices.booklet;
    input.bookletSize = m_choices.bookletSize;
    input.duplex = m_choices.duplex;
    // Only the copy handed to the planner is changed; m_choices.duplex keeps the printer's real
    // settings.
    if (m_choices.toFile) {
      input.duplex.kind = TPrinterKind::Duplex;
      input.oneJob = true;
    }
    const TPrintOrder order = PlanPrintOrder(input);
    if (order.refused) {
      ShowInfo(kLandscapeBookletMessage);
      return TPrintOutcome::Refused;
    }
    m_progress.emplace("Printing...", order.progressMaximum);
    for (const TPrintStep& step : order.steps) {
      switch (step.kind) {
        case TPrintStepKind::StartJob:
          if (!m_device->BeginJob(JobName(m_doc))) return TPrintOutcome::Failed;
          m_jobStarted = true;
          break;
        case TPrintStepKind::EndJob:
          if (!EndJob()) return TPrintOutcome::Failed;
          break;
        case TPrintStepKind::AskTurnPaper:
          if (!m_host.AskTurnPaperOver(m_choices.printerName, step.sheets, step.value, m_choices.duplex))
            return TPrintOutcome::Cancelled;
          break;
        case TPrintStepKind::BlankSide:
          // A blank side has no page of its own, so it borrows the sheet of the first listed page.
          // It leaves the slot counter alone.
          if (!m_device->BeginSheet(SheetOf(m_list.front())) || !m_device->EndSheet()) return TPrintOutcome::Failed;
          break;
        case TPrintStepKind::Slot:
          if (!PrintPageSlot(step.value, step.cutLines)) return TPrintOutcome::Failed;
          break;
      }
    }
    return TPrintOutcome::Printed;
  }

  platform::TSheetSetup SheetOf(int32_t page) const {
    platform::TSheetSetup sheet = SheetForPage(m_grid, m_frames[static_cast<size_t>(page)], ActualPaper());
    if (m_choices.twoSided && m_choices.duplex.kind == TPrinterKind::Duplex && !m_choices.printTo) {
      const bool portrait = sheet.orientation == platform::TSheetOrientation::Portrait;
      const bool book = m_choices.duplex.binding == TBinding::Book;
      // Book binding turns on the long edge of a portrait sheet but on the short edge of a
      // landscape one; the other binding is the reverse. Comparing the two flags covers all four
      // cases.
      sheet.duplex = book == portrait ? platform::TDuplexMode::LongEdge : platform::TDuplexMode::ShortEdge;
    }
    return sheet;
  }

  // The grid and the margin question; false when the user cancels.
  bool PreparePrinter() {
    std::vector<TPageFrame> listed;
    for (int32_t page : m_list) listed.push_back(m_frames[static_cast<size_t>(page)]);
    // The grid comes first because the margin check measures the pages as placed on it.
    m_grid = ChooseSheetGrid(m_choices.pagesPerSheetIndex, listed, ActualPaper());
    const int32_t dpi = m_device->DotsPerInch();
    const TMarginCheck check = CheckPrintMargins(m_grid, listed, ActualPaper(), [&](const platform::TSheetSetup& sheet) {
      const platform::TRect area = m_device->PrintableArea(sheet);
      // Dots to twips, 1440 to the inch: 100 dots at 600 dpi are 240 twips. The product is taken
      // in 64 bits so it can't overflow.
      auto twips = [&](int32_t dots) { return static_cast<int32_t>(int64_t{dots} * 1440 / dpi); };
      return platform::TPrinterMargins{twips(area.left), twips(area.top),
                                       twips(platform::TwipsToDots(sheet.width, dpi) - area.right),
                                       twips(platform::TwipsToDots(sheet.height, dpi) - area.bottom)};
    });
    m_extraScale = check.extraScale;
    if (m_extraScale >= 1.0) return true;
    int answer;
    // With another paper size or several pages on a side, the message names no section; otherwise
    // it gives the section's number counted from 1.
    if (ActualPaper() || m_grid.pagesPerSide > 1) {
      answer = ShowOptionalMessage(OptionalMessages[kOptMsgMarginsForOptions].text, TMessageKind::Confirmation,
                                   kOptMsgMarginsForOptions);
    } else {
      answer = ShowOptionalMessageFmtW(OptionalMessages[kOptMsgMarginsOfSection].text,
                                       platform::Utf8ToUtf16(std::to_string(check.section + 1)), TMessageKind::Confirmation,
                                       kOptMsgMarginsOfSection);
    }
    // Yes keeps the reduced scale, No prints at full size despite the margins, and any other
    // answer cancels the job.
    if (answer == kResultYes) return true;
    if (answer == kResultNo) {
      m_extraScale = 1.0;
      return true;
    }
    return false;
  }

  // `value` is a position in m_list, not a page number. Positions past the end are empty slots:
  // with 5 listed pages and 4 to a side, positions 5 to 7 print nothing but still advance the
  // counter, so the second side closes at 8.
  bool PrintPageSlot(int32_t value, bool cutLines) {
    const int32_t count = static_cast<int32_t>(m_list.size());
    // One marked slot is enough for the whole side; EndSide clears the mark.
    if (cutLines) m_cutLinesDue = true;
    bool ok = true;
    if (value < count) {
      ok = PrintPage(m_list[static_cast<size_t>(value)]);
    } else {
      ++m_slotCounter;
      // A side of empty slots is still a side of the sheet.
      if (m_slotCounter % m_grid.pagesPerSide == 0) ok = (m_sideOpen || OpenSide(SheetOf(m_list.front()))) && EndSide();
    }
    if (m_progress) m_progress->Step(m_slotCounter);
    return ok;
  }

  bool OpenSide(const platform::TSheetSetup& sheet) {
    if (!m_device->BeginSheet(sheet)) return false;
    m_sideOpen = true;
    // The first page printed on a side decides its sheet; later pages are placed on this one,
    // whatever their own would be.
    m_sideSheet = sheet;
    return true;
  }

  bool PrintPage(int32_t pageIndex) {
    const std::vector<TPage*>& pages = m_printed->Pages();
    if (pageIndex >= static_cast<int32_t>(pages.size())) return true;
    TPage& page = *pages[static_cast<size_t>(pageIndex)];
    const TPageFrame& frame = m_frames[static_cast<size_t>(pageIndex)];
    const platform::TSheetSetup sheet = SheetOf(pageIndex);
    if (!m_sideOpen && !OpenSide(sheet)) return false;
    const int32_t slot = m_slotCounter % m_grid.pagesPerSide;
    const TPagePlacement place = PlacePage(m_grid, m_sideSheet, frame, slot, m_extraScale, m_device->DotsPerInch());
    // The zoom brings twips as near to the printer's dots as it goes; the device scales the rest.
    TDocView& view = m_printed->View();
    // For 300 dots per inch and a ScreenDpi of 96 this is 312.5, rounded to 313.
    const int32_t zoom = std::clamp(static_cast<int32_t>(std::lround(place.dotsPerInch * 100.0 / ScreenDpi)), kMinZoom, kMaxZoom);
    if (zoom != view.Zoom()) view.SetZoom(zoom);
    // Read after the zoom is set, so the scale makes up for rounding and clamping.
    const double scale = static_cast<double>(place.dotsPerInch) / view.PixelsPerInchY();
    // The pixel rectangles depend on the zoom, and both the turned height and the painting use
    // them.
    ComputeBoxPixelRects(page);
    // A rotated page turns a quarter anticlockwise: its top-left corner comes to the slot's bottom-left.
    const int32_t turnedHeight = place.rotated ? static_cast<int32_t>(std::lround(page.pixelRect.Width() * scale)) : 0;
    m_device->PlaceOnSheet(scale, place.rotated, {place.x, place.y + turnedHeight});
    PaintBox(LayoutContextOf(*m_printed), page, TLinePaintTarget{m_device->SheetCanvas(), true}, 0, 0);
    // Back to plain device dots, which DrawCutLines counts in.
    m_device->PlaceOnSheet(1.0, false, {0, 0});
    ++m_slotCounter;
    if (m_slotCounter % m_grid.pagesPerSide == 0) return EndSide();
    return true;
  }

  // Draws the cut lines when due and closes the side.
  bool EndSide() {
    const bool wanted = (static_cast<uint32_t>(PrintOptions().flags) & 4) != 0 && m_choices.cutLines;
    if (wanted && m_cutLinesDue && m_grid.pagesPerSide > 2) DrawCutLines();
    m_cutLinesDue = false;
    m_sideOpen = false;
    return m_device->EndSheet();
  }

  void DrawCutLines() {
    const int32_t dpi = m_device->DotsPerInch();
    const int32_t width = platform::TwipsToDots(m_sideSheet.width, dpi);
    const int32_t height = platform::TwipsToDots(m_sideSheet.height, dpi);
    // The area shrinks evenly about the centre: a width of 5100 dots at scale 0.9 leaves 255 on
    // each side.
    const auto insetX = static_cast<int32_t>(std::lround(width * (1 - m_extraScale) / 2));
    const auto insetY = static_cast<int32_t>(std::lround(height * (1 - m_extraScale) / 2));
    const platform::TRect area{insetX, insetY, width - insetX, height - insetY};
    platform::TCanvas& canvas = m_device->SheetCanvas();
    constexpr uint32_t kBlack = 0;
    const int32_t c = m_grid.columns;
    if (c > 3) {
      const int32_t w = static_cast<int32_t>(std::lround(double(area.Width()) / c));
      // Vertical cuts fall between pairs of columns, never inside a pair: 4 columns get one line
      // after the second, 8 get lines after the second, fourth and sixth.
      for (int32_t k = 1; k <= c / 2 - 1; ++k)
        canvas.DottedVertLine(area.left + 2 * k * w, area.top, area.bottom, 1, 1, 2, kBlack);
    }
    const int32_t v = static_cast<int32_t>(std::lround(double(area.Height()) / m_grid.rows));
    for (int32_t k = 1; k < m_grid.rows; ++k) canvas.DottedLine(area.left, area.right, area.top + k * v, 1, 1, 2, kBlack);
    // When the pages don't fill the paper, the outer edges need cutting too. The one-dot offset
    // keeps the right and bottom lines inside the area.
    if (ActualPaper() || m_extraScale < 1.0) {
      canvas.DottedLine(area.left, area.right, area.top, 1, 1, 2, kBlack);
      canvas.DottedLine(area.left, area.right, area.bottom - 1, 1, 1, 2, kBlack);
      canvas.DottedVertLine(area.left, area.top, area.bottom, 1, 1, 2, kBlack);
      canvas.DottedVertLine(area.right - 1, area.top, area.bottom, 1, 1, 2, kBlack);
    }
  }

  bool EndJob() {
    if (!m_jobStarted) return true;
    // The last side may have slots left over and must be closed before the job ends.
    if (m_sideOpen && !EndSide()) return false;
    m_jobStarted = false;
    return m_device->EndJob();
  }

  TDoc& m_doc;
  TPrintJobHost& m_host;
  // Printing the selection: the document made of it, which is printed instead.
  std::unique_ptr<TDoc> m_holder;
  TDoc* m_printed = &m_doc;
  TPrintChoices m_choices;
  std::unique_ptr<platform::TPrintDevice> m_device;
  int32_t m_envelopePages = 0;
  // Zero-based page numbers in printing order, after parity and reversal.
  std::vector<int32_t> m_list;
  std::vector<TPageFrame> m_frames;
  TSheetGrid m_grid;
  // Below 1.0 when the pages are shrunk to fit the printer's margins.
  double m_extraScale = 1.0;
  // Counts empty slots as well as pages across the whole job; its remainder by pagesPerSide is the
  // slot on the current side.
  int32_t m_slotCounter = 0;
  bool m_jobStarted = false;
  bool m_sideOpen = false;
  bool m_cutLinesDue = false;
  platform::TSheetSetup m_sideSheet;
  std::optional<TProgressDisplay> m_progress;
};

}  // namespace

TPrintOutcome PrintDocument(TDoc& doc, TPrintJobHost& host) { return TPrintRun(doc, host).Run(); }
