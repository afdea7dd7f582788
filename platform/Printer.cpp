/*
 * Runs print jobs sheet by sheet, either through QPrinter or into bitmaps held in memory. The
 * order of calls is BeginJob, then BeginSheet, drawing and EndSheet for each sheet, then EndJob,
 * or AbortJob after a failure. Both devices draw through a TPainterCanvas in m_canvas: the Qt
 * device keeps one for the whole job and tells the first sheet by its absence, while the recorder
 * makes a new one per sheet. Sheet sizes arrive in twips and become points for Qt's page layout or
 * pixels for the recorder's bitmaps.
 */
#include "platform/Printer.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/PainterCanvas.h"
#include "platform/PrinterMargins.h"

namespace platform {
namespace {

std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Qt takes the paper size upright and the orientation apart from it, so a sheet of 16838 x 11906
// twips becomes an 11906 x 16838 paper marked Landscape. A square sheet counts as Portrait.
QPageLayout SheetLayout(const TSheetSetup& sheet) {
  // A size within a point of a standard paper becomes that paper, so the printer picks its tray.
  const QSizeF portrait(std::min(sheet.width, sheet.height) / kTwipsPerPoint,
                        std::max(sheet.width, sheet.height) / kTwipsPerPoint);
  // The sheet's sides decide how the paper lies, whatever the page's flag says.
  const QPageLayout::Orientation orientation = sheet.width > sheet.height ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(QPageSize(portrait, QPageSize::Point), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QPrinter::DuplexMode ToQtDuplex(TDuplexMode mode) {
  switch (mode) {
    case TDuplexMode::Simplex: return QPrinter::DuplexNone;
    case TDuplexMode::LongEdge: return QPrinter::DuplexLongSide;
    case TDuplexMode::ShortEdge: return QPrinter::DuplexShortSide;
  }
  // Reached only by a value outside the three enumerators, which prints one-sided.
  return QPrinter::DuplexNone;
}

// Prints through Qt: on a system printer, or into PDF files, one per job.
class TQtPrintDevice : public TPrintDevice {
 public:
  TQtPrintDevice(const QPrinterInfo& info, std::string name)
      : m_printer(info, QPrinter::HighResolution), m_name(std::move(name)), m_valid(!info.isNull()) {}
  // m_name is read from pdfPath before m_pdfPath moves it away; this holds because m_name is
  // declared first.
  TQtPrintDevice(std::filesystem::path pdfPath, int32_t dotsPerInch)
      : m_printer(QPrinter::HighResolution), m_name(pdfPath.filename().string()), m_pdfPath(std::move(pdfPath)),
        m_valid(true) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setResolution(dotsPerInch);
  }

  std::string Name() const override { return m_name; }
  int32_t DotsPerInch() const override { return m_printer.resolution(); }

  TRect PrintableArea(const TSheetSetup& sheet) const override {
    const QPageLayout layout = SheetLayout(sheet);
    // A file has no edge the paper transport keeps clear.
    const QMarginsF minimum = m_pdfPath.empty() ? m_printer.pageLayout().minimumMargins() : QMarginsF();
    const int32_t dpi = DotsPerInch();
    const QRect full = layout.fullRectPixels(dpi);
    // Points to the nearest device dot: a 12-point margin at 600 dpi gives 12 * 600 / 72 = 100.
    auto dots = [&](double points) { return static_cast<int32_t>(std::lround(points * dpi / 72.0)); };
    return {dots(minimum.left()), dots(minimum.top()), full.width() - dots(minimum.right()),
            full.height() - dots(minimum.bottom())};
  }

  bool BeginJob(const std::string& documentName) override {
    m_error.clear();
    if (!m_valid) return Fail("The printer \"" + m_name + "\" is not available.");
    m_printer.setDocName(QString::fromStdString(documentName));
    // Puts the canvas origin at the paper's corner instead of the printable area's, as
    // TPrintDevice promises.
    m_printer.setFullPage(true);
    if (!m_pdfPath.empty()) {
      // The number is used up here, so a job that fails later still leaves the next one a new file
      // name.
      const std::filesystem::path path = PdfJobPath(m_pdfPath, m_jobCount++);
      m_printer.setOutputFileName(QString::fromStdString(path.string()));
      m_currentFile = path;
    }
    // An empty m_canvas makes the next BeginSheet open the first page instead of asking for a new
    // one.
    m_canvas.reset();
    return true;
  }

  bool BeginSheet(const TSheetSetup& sheet) override {
    m_printer.setDuplex(ToQtDuplex(sheet.duplex));
    // The first sheet's paper is set before the job starts drawing; later ones before each new page.
    if (!m_canvas) {
      if (!m_printer.setPageLayout(SheetLayout(sheet))) return Fail("The printer does not take this paper size.");
      // Starting to paint opens the first page by itself; a newPage here would put a blank sheet
      // in front.
      m_canvas = std::make_unique<TPainterCanvas>(m_printer);
      if (!m_canvas->IsActive()) {
        m_canvas.reset();
        return Fail("The printer could not start the job.");
      }
      return true;
    }
    if (!m_printer.setPageLayout(SheetLayout(sheet))) return Fail("The printer does not take this paper size.");
    if (!m_printer.newPage()) return Fail("The printer could not start a new page.");
    return true;
  }

  // Valid only after a successful BeginSheet and until EndJob or AbortJob, since m_canvas is
  // dereferenced unchecked.
  TCanvas& SheetCanvas() override { return *m_canvas; }
  void PlaceOnSheet(double scale, bool quarterTurn, TPoint origin) override {
    m_canvas->SetPlacement(scale, quarterTurn, origin.x, origin.y);
  }

  // Nothing is sent here: the page is closed by the next sheet's newPage or by EndJob.
  bool EndSheet() override { return m_canvas != nullptr; }

  bool EndJob() override {
    if (!m_canvas) return true;  // nothing was drawn: no job reached the printer
    // Painting has to end before the checks below, because only then is the output complete.
    const bool ended = m_canvas->Finish();
    m_canvas.reset();
    if (!ended || m_printer.printerState() == QPrinter::Error) return Fail("The printer reported an error.");
    if (!m_currentFile.empty() && !QFile::exists(QString::fromStdString(m_currentFile.string())))
      return Fail("The file \"" + m_currentFile.string() + "\" was not written.");
    return true;
  }

  void AbortJob() override {
    if (m_canvas) {
      // The abort comes before Finish, so that ending the painter does not send the job off as a
      // complete one.
      m_printer.abort();
      (void)m_canvas->Finish();
      m_canvas.reset();
    }
    // A half-written file is no print.
    if (!m_currentFile.empty()) {
      // With an error code, remove does not throw, and a failed removal is ignored.
      std::error_code error;
      std::filesystem::remove(m_currentFile, error);
    }
  }

  std::string ErrorText() const override { return m_error; }

 private:
  bool Fail(std::string text) {
    m_error = std::move(text);
    return false;
  }

  QPrinter m_printer;
  std::string m_name;
  std::filesystem::path m_pdfPath;
  std::filesystem::path m_currentFile;
  int m_jobCount = 0;
  bool m_valid;
  // Declared after m_printer so that it is destroyed first, while the printer it paints on still
  // exists.
  std::unique_ptr<TPainterCanvas> m_canvas;
  std::string m_error;
};

}  // namespace

// Adding half of 1440, the twips in an inch, rounds to the nearest dot: 11906 twips at 600 dpi are
// 4960.83, giving 4961. The product is taken in 64 bits so that it cannot overflow.
int32_t TwipsToDots(int32_t twips, int32_t dotsPerInch) {
  return static_cast<int32_t>((int64_t{twips} * dotsPerInch + 720) / 1440);
}

std::vector<std::string> InstalledPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(ToUtf8(name));
  return names;
}

std::string DefaultPrinterName() { return ToUtf8(QPrinterInfo::defaultPrinterName()); }

// An unknown name still yields a device; its printer info is null, so BeginJob fails and ErrorText
// tells why.
std::unique_ptr<TPrintDevice> CreateSystemPrintDevice(const std::string& printerName) {
  return std::make_unique<TQtPrintDevice>(QPrinterInfo::printerInfo(QString::fromStdString(printerName)), printerName);
}

std::unique_ptr<TPrintDevice> CreatePdfPrintDevice(const std::filesystem::path& pdfPath, int32_t dotsPerInch) {
  return std::make_unique<TQtPrintDevice>(pdfPath, dotsPerInch);
}

// Job 0 keeps the path, and job 1 of "report.pdf" becomes "report (2).pdf" in the same folder.
std::filesystem::path PdfJobPath(const std::filesystem::path& pdfPath, int job) {
  if (job == 0) return pdfPath;
  std::filesystem::path path = pdfPath;
  path.replace_filename(pdfPath.stem().string() + " (" + std::to_string(job + 1) + ")" + pdfPath.extension().string());
  return path;
}

// ---- Recording device

TRecordingPrintDevice::TRecordingPrintDevice(int32_t dotsPerInch, bool keepImages, std::string name)
    : m_dpi(dotsPerInch), m_keepImages(keepImages), m_name(std::move(name)) {}

// Calls are counted from the device's construction, not from here. Each step holds one planned
// failure, and a second FailAt for it replaces the first.
void TRecordingPrintDevice::FailAt(TStep step, int n) { m_failAt[static_cast<int>(step)] = n; }

bool TRecordingPrintDevice::Fails(TStep step) {
  const int index = static_cast<int>(step);
  // Compares the count before this call, so n = 2 fails the third call and no other. The initial
  // -1 never matches.
  const bool fails = m_calls[index]++ == m_failAt[index];
  if (fails) m_error = "The recording device was told to fail.";
  return fails;
}

TRect TRecordingPrintDevice::PrintableArea(const TSheetSetup& sheet) const {
  return {m_margin, m_margin, TwipsToDots(sheet.width, m_dpi) - m_margin, TwipsToDots(sheet.height, m_dpi) - m_margin};
}

bool TRecordingPrintDevice::BeginJob(const std::string& documentName) {
  if (Fails(TStep::BeginJob)) return false;
  // The job stays in the list with ended false until EndJob succeeds, so an aborted one can be
  // told apart.
  m_jobs.push_back({documentName, {}, false});
  m_jobOpen = true;
  return true;
}

bool TRecordingPrintDevice::BeginSheet(const TSheetSetup& sheet) {
  // Without an open job the call is refused before Fails runs, and so is not counted.
  if (!m_jobOpen || Fails(TStep::BeginSheet)) return false;
  m_jobs.back().sheets.push_back({sheet, {}});
  // The canvas paints on this very bitmap, so EndSheet must release it before the next BeginSheet,
  // whose push_back may move the kept sheets.
  TBitmap& pixels = m_keepImages ? m_jobs.back().sheets.back().image : m_scratch;
  const int width = std::max(1, TwipsToDots(sheet.width, m_dpi));
  const int height = std::max(1, TwipsToDots(sheet.height, m_dpi));
  if (pixels.Width() != width || pixels.Height() != height) {
    if (!pixels.SetSize(width, height, TPixelFormat::Bits24)) {
      m_error = "The sheet is too large to record.";
      return false;
    }
  }
  // The scratch bitmap is reused for sheets of equal size and would otherwise still show the
  // previous one.
  pixels.Fill(0xFFFFFF);
  m_canvas = std::make_unique<TPainterCanvas>(pixels);
  m_sheetOpen = true;
  return true;
}

TCanvas& TRecordingPrintDevice::SheetCanvas() { return *m_canvas; }

void TRecordingPrintDevice::PlaceOnSheet(double scale, bool quarterTurn, TPoint origin) {
  m_canvas->SetPlacement(scale, quarterTurn, origin.x, origin.y);
}

// Defined here because the header only forward-declares TPainterCanvas, and unique_ptr needs the
// full type to delete it.
TRecordingPrintDevice::~TRecordingPrintDevice() = default;

// The sheet is closed before the planned failure is checked, so it is no longer open even when
// this returns false.
bool TRecordingPrintDevice::EndSheet() {
  m_canvas.reset();
  m_sheetOpen = false;
  return !Fails(TStep::EndSheet);
}

bool TRecordingPrintDevice::EndJob() {
  m_canvas.reset();
  m_sheetOpen = false;
  // On a planned failure the job stays open until AbortJob closes it.
  if (!m_jobOpen || Fails(TStep::EndJob)) return false;
  m_jobOpen = false;
  m_jobs.back().ended = true;
  return true;
}

// Sheets recorded so far remain in Jobs().
void TRecordingPrintDevice::AbortJob() {
  m_canvas.reset();
  m_sheetOpen = false;
  m_jobOpen = false;
}

}  // namespace platform
