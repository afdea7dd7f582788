#pragma once
// Printers and print jobs: the installed printers and the default one, and a device that prints
// jobs of sheets, each sheet with its own paper, orientation and two-sided mode. Backends: a
// system printer or one PDF file per job (Qt Print Support), and a recording device for tests.
// Jobs run on the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace platform {

class TPainterCanvas;

enum class TSheetOrientation : uint8_t { Portrait = 0, Landscape = 1 };
// How the device turns the sheet for its back side; the values are the device codes.
enum class TDuplexMode : uint8_t { Simplex = 1, LongEdge = 2, ShortEdge = 3 };

// One sheet: the paper as it lies for printing (landscape: width is the longer side), twips.
struct TSheetSetup {
  int32_t width = 0;
  int32_t height = 0;
  TSheetOrientation orientation = TSheetOrientation::Portrait;
  TDuplexMode duplex = TDuplexMode::Simplex;
  bool operator==(const TSheetSetup&) const = default;
};

// The names of the installed printers, and the default one's (empty without printers).
std::vector<std::string> InstalledPrinterNames();
std::string DefaultPrinterName();

class TPrintDevice {
 public:
  virtual ~TPrintDevice() = default;
  // The printer's name as the user knows it.
  virtual std::string Name() const = 0;
  virtual int32_t DotsPerInch() const = 0;
  // Where the device can print on a sheet: device pixels from the paper's top-left corner.
  virtual TRect PrintableArea(const TSheetSetup& sheet) const = 0;

  // A job (a spooler document): false when the device cannot take one.
  [[nodiscard]] virtual bool BeginJob(const std::string& documentName) = 0;
  // Opens the next sheet; its canvas draws in device pixels from the paper's top-left corner.
  [[nodiscard]] virtual bool BeginSheet(const TSheetSetup& sheet) = 0;
  virtual TCanvas& SheetCanvas() = 0;
  // Places what is drawn next: scaled, turned a quarter turn anticlockwise when asked, its
  // (0, 0) at the origin. Scale 1, no turn, origin (0, 0) draws as is.
  virtual void PlaceOnSheet(double scale, bool quarterTurn, TPoint origin) = 0;
  [[nodiscard]] virtual bool EndSheet() = 0;
  // Sends the job; false when the device reports that it failed.
  [[nodiscard]] virtual bool EndJob() = 0;
  // Drops an unfinished job after a failure.
  virtual void AbortJob() = 0;
  // What went wrong last, for the user (empty when nothing did).
  virtual std::string ErrorText() const = 0;
};

// A system printer by name, or PDF files: the first job writes `pdfPath`, each further job of
// the same device "<stem> (n).pdf" beside it.
std::unique_ptr<TPrintDevice> CreateSystemPrintDevice(const std::string& printerName);
std::unique_ptr<TPrintDevice> CreatePdfPrintDevice(const std::filesystem::path& pdfPath, int32_t dotsPerInch = 600);
// The file a PDF device writes for its job number `job` (0 first).
std::filesystem::path PdfJobPath(const std::filesystem::path& pdfPath, int job);

// Records what it is sent: every job with its sheets, and, when asked, each sheet's picture.
struct TRecordedSheet {
  TSheetSetup setup;
  TBitmap image;  // white paper with what was drawn; empty unless images are kept
};
struct TRecordedJob {
  std::string documentName;
  std::vector<TRecordedSheet> sheets;
  bool ended = false;
};

class TRecordingPrintDevice : public TPrintDevice {
 public:
  enum class TStep : uint8_t { BeginJob, BeginSheet, EndSheet, EndJob };

  explicit TRecordingPrintDevice(int32_t dotsPerInch = 96, bool keepImages = false, std::string name = "Recorder");
  ~TRecordingPrintDevice() override;

  // Makes the n-th (0 first) call of that step fail, as a vanished printer or a full disk would.
  void FailAt(TStep step, int n);
  // The unprintable margin on each side, device pixels.
  void SetUnprintableMargin(int32_t pixels) { m_margin = pixels; }

  const std::vector<TRecordedJob>& Jobs() const { return m_jobs; }
  bool JobOpen() const { return m_jobOpen; }
  bool SheetOpen() const { return m_sheetOpen; }

  std::string Name() const override { return m_name; }
  int32_t DotsPerInch() const override { return m_dpi; }
  TRect PrintableArea(const TSheetSetup& sheet) const override;
  bool BeginJob(const std::string& documentName) override;
  bool BeginSheet(const TSheetSetup& sheet) override;
  TCanvas& SheetCanvas() override;
  void PlaceOnSheet(double scale, bool quarterTurn, TPoint origin) override;
  bool EndSheet() override;
  bool EndJob() override;
  void AbortJob() override;
  std::string ErrorText() const override { return m_error; }

 private:
  bool Fails(TStep step);

  int32_t m_dpi;
  bool m_keepImages;
  std::string m_name;
  int32_t m_margin = 0;
  std::vector<TRecordedJob> m_jobs;
  bool m_jobOpen = false;
  bool m_sheetOpen = false;
  TBitmap m_scratch;  // the sheet's pixels when images are not kept
  std::unique_ptr<TPainterCanvas> m_canvas;
  int m_calls[4] = {0, 0, 0, 0};
  int m_failAt[4] = {-1, -1, -1, -1};
  std::string m_error;
};

// Twips to device pixels and back.
int32_t TwipsToDots(int32_t twips, int32_t dotsPerInch);

}  // namespace platform
