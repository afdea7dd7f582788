// Print devices: what the recording device keeps, its failures, PDF jobs with sizes and order
// read back by pdfinfo, and the minimum-margins cache.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/PrinterMargins.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::TDuplexMode;
using platform::TSheetOrientation;
using platform::TSheetSetup;

// Sheet sizes are in twentieths of a point: 11906 / 20 is 595.3 points. A landscape sheet is given
// with width and height already swapped, and the orientation does not swap them again.
constexpr TSheetSetup kA4Portrait{11906, 16838, TSheetOrientation::Portrait, TDuplexMode::Simplex};
constexpr TSheetSetup kA4Landscape{16838, 11906, TSheetOrientation::Landscape, TDuplexMode::LongEdge};
// 123 x 456 mm.
constexpr TSheetSetup kCustom{6973, 25852, TSheetOrientation::Portrait, TDuplexMode::Simplex};

TEST(PrinterTest, RecordingDeviceKeepsEachSheetAndItsPicture) {
  platform::TRecordingPrintDevice device(72, true);
  ASSERT_TRUE(device.BeginJob("letter.rtf"));
  for (const TSheetSetup& sheet : {kA4Portrait, kA4Landscape}) {
    ASSERT_TRUE(device.BeginSheet(sheet));
    device.SheetCanvas().FillRect({10, 10, 20, 20}, 0x000000);
    ASSERT_TRUE(device.EndSheet());
  }
  ASSERT_TRUE(device.EndJob());
  ASSERT_EQ(device.Jobs().size(), 1u);
  const platform::TRecordedJob& job = device.Jobs()[0];
  EXPECT_EQ(job.documentName, "letter.rtf");
  ASSERT_EQ(job.sheets.size(), 2u);
  EXPECT_EQ(job.sheets[1].setup, kA4Landscape);
  // At 72 dots an inch a pixel is a point, so 595.3 is rounded to 595 and 16838 / 20 = 841.9 to
  // 842.
  EXPECT_EQ(job.sheets[0].image.Width(), 595);
  EXPECT_EQ(job.sheets[1].image.Width(), 842);
  // The fill starts at 10 in both directions, so (5, 5) still shows the white a sheet begins with.
  EXPECT_EQ(job.sheets[0].image.PixelColor(15, 15), 0u);
  EXPECT_EQ(job.sheets[0].image.PixelColor(5, 5), 0xFFFFFFu);
}

TEST(PrinterTest, RecordingDeviceFailsTheStepItIsToldTo) {
  using TStep = platform::TRecordingPrintDevice::TStep;
  // Each round has a new device and stops at the first step that returns false. ok tells that a
  // step failed, not which one.
  for (TStep step : {TStep::BeginJob, TStep::BeginSheet, TStep::EndSheet, TStep::EndJob}) {
    platform::TRecordingPrintDevice device;
    device.FailAt(step, 0);
    bool ok = device.BeginJob("x");
    if (ok) ok = device.BeginSheet(kA4Portrait);
    if (ok) ok = device.EndSheet();
    if (ok) ok = device.EndJob();
    EXPECT_FALSE(ok) << static_cast<int>(step);
    EXPECT_FALSE(device.ErrorText().empty());
  }
}

TEST(PrinterTest, PdfJobPathsNumberTheLaterJobs) {
  // Jobs count from 0. The first writes to the given path itself, and index 1 becomes the 2 put
  // before the extension, so a later job gets a file of its own.
  EXPECT_EQ(platform::PdfJobPath("/tmp/out.pdf", 0), std::filesystem::path("/tmp/out.pdf"));
  EXPECT_EQ(platform::PdfJobPath("/tmp/out.pdf", 1), std::filesystem::path("/tmp/out (2).pdf"));
}

// The page sizes pdfinfo reports, in points, in page order.
std::vector<std::pair<double, double>> PdfPageSizes(const std::filesystem::path& pdf) {
  const std::filesystem::path listing = testsupport::TempDir() / "pdfinfo.txt";
  // The page range makes pdfinfo print a numbered size line for each page, the form the pattern
  // below looks for. A last page beyond the end is allowed, so 99 just sets the most pages that
  // can be listed.
  const std::string command = "pdfinfo -f 1 -l 99 " + testsupport::Quoted(pdf) + " > " + testsupport::Quoted(listing);
  // A failed run gives an empty list, which the caller's count check turns into a test failure.
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::pair<double, double>> sizes;
  const std::regex line(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
  for (const std::string& text : testsupport::NonEmptyLines(testsupport::ReadText(listing))) {
    std::smatch match;
    if (std::regex_search(text, match, line)) sizes.emplace_back(std::stod(match[1]), std::stod(match[2]));
  }
  return sizes;
}

TEST(PrinterTest, PdfJobHoldsItsSheetsInOrderAtTheirSizes) {
  if (!testsupport::RunQuietly("command -v pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const std::filesystem::path pdf = testsupport::TempDir() / "sheets.pdf";
  std::unique_ptr<platform::TPrintDevice> device = platform::CreatePdfPrintDevice(pdf, 300);
  ASSERT_TRUE(device->BeginJob("sheets"));
  for (const TSheetSetup& sheet : {kA4Portrait, kA4Landscape, kCustom}) {
    ASSERT_TRUE(device->BeginSheet(sheet)) << device->ErrorText();
    device->SheetCanvas().FillRect({100, 100, 200, 200}, 0x0000FF);
    ASSERT_TRUE(device->EndSheet());
  }
  ASSERT_TRUE(device->EndJob()) << device->ErrorText();
  const auto sizes = PdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 3u);
  // Twentieths of a point turned into points: 6973 / 20 = 348.65 and 25852 / 20 = 1292.6. At 300
  // dots an inch a pixel is 0.24 points, so a tolerance of one point leaves room for rounding to
  // pixels.
  const std::pair<double, double> expected[] = {{595.3, 841.9}, {841.9, 595.3}, {348.7, 1292.6}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(sizes[i].first, expected[i].first, 1.0) << i;
    EXPECT_NEAR(sizes[i].second, expected[i].second, 1.0) << i;
  }
}

TEST(PrinterTest, PdfJobToAnUnwritableFolderFails) {
  std::unique_ptr<platform::TPrintDevice> device =
      platform::CreatePdfPrintDevice(testsupport::TempDir() / "no-such-folder" / "x.pdf");
  // The test leaves open which step notices the missing folder, as long as one does and sets an
  // error text.
  bool ok = device->BeginJob("x");
  if (ok) ok = device->BeginSheet(kA4Portrait);
  if (ok) ok = device->EndSheet() && device->EndJob();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(device->ErrorText().empty());
  device->AbortJob();
}

// Takes the place of a printer and counts how often it is asked. The left margin differs between
// portrait and landscape, so an answer from the wrong cache entry shows.
class TCountingQuery : public platform::TPrinterMarginQuery {
 public:
  std::string DefaultPrinterName() override { return printer; }
  platform::TPrinterMargins Query(const std::string&, int32_t, int32_t, bool landscape) override {
    ++queries;
    return {landscape ? 100 : 200, 0, 0, 0};
  }
  std::string printer = "Office";
  int queries = 0;
};

TEST(PrinterTest, MinimumMarginsAreAskedOncePerPrinterAndPageSize) {
  TCountingQuery query;
  platform::TMinMarginsCache cache;
  EXPECT_EQ(cache.Get(query, 11906, 16838, false).left, 200);
  EXPECT_EQ(cache.Get(query, 11906, 16838, false).left, 200);
  // The second call repeats the first, so it must be answered from the cache.
  EXPECT_EQ(query.queries, 1);
  // Landscape is its own entry.
  EXPECT_EQ(cache.Get(query, 11906, 16838, true).left, 100);
  EXPECT_EQ(query.queries, 2);
  // A new default printer empties the cache.
  query.printer = "Home";
  (void)cache.Get(query, 11906, 16838, false);
  EXPECT_EQ(query.queries, 3);
  // The old printer had two entries, portrait and landscape; what remains is the one just asked
  // for under the new name.
  EXPECT_EQ(cache.Entries().size(), 1u);
  EXPECT_EQ(cache.PrinterName(), "Home");
  // Without a default printer nothing is asked or kept.
  query.printer.clear();
  // The result is the default margins, and the count below stays at 3 because Query is not called.
  EXPECT_EQ(cache.Get(query, 100, 100, false), platform::TPrinterMargins{});
  EXPECT_EQ(query.queries, 3);
}

}  // namespace
