// Printing a laid-out document to the recording device: sheets, jobs and prompts as the choices
// demand, the margin question, refused booklets, failed steps, and the document as it was after
// every exit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "dialogs/print/PrintJob.h"
#include "document/layout/PageMarks.h"
#include "formats/WriterFrame.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Section.h"
#include "platform/Printer.h"
#include "platform/UserPrompt.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::TRecordingPrintDevice;
using TStep = TRecordingPrintDevice::TStep;

// Hands the job a device that forwards to the test's recorder, which outlives the job.
class TForwardingDevice : public platform::TPrintDevice {
 public:
  explicit TForwardingDevice(TRecordingPrintDevice& target) : m_target(target) {}
  // Each call goes straight to the recorder, error text and abort included, so a failure set up on
  // the recorder reaches the job as if the device itself had failed.
  std::string Name() const override { return m_target.Name(); }
  int32_t DotsPerInch() const override { return m_target.DotsPerInch(); }
  platform::TRect PrintableArea(const platform::TSheetSetup& sheet) const override { return m_target.PrintableArea(sheet); }
  bool BeginJob(const std::string& name) override { return m_target.BeginJob(name); }
  bool BeginSheet(const platform::TSheetSetup& sheet) override { return m_target.BeginSheet(sheet); }
  platform::TCanvas& SheetCanvas() override { return m_target.SheetCanvas(); }
  void PlaceOnSheet(double scale, bool turn, platform::TPoint origin) override { m_target.PlaceOnSheet(scale, turn, origin); }
  bool EndSheet() override { return m_target.EndSheet(); }
  bool EndJob() override { return m_target.EndJob(); }
  void AbortJob() override { m_target.AbortJob(); }
  std::string ErrorText() const override { return m_target.ErrorText(); }

 private:
  TRecordingPrintDevice& m_target;
};

// Plays the part of the dialog and the main window: it answers from the fields a test sets
// beforehand and records what the job asked of it. The recorder belongs to the host, so the sheets
// can still be examined after the job has let go of its device.
class TFakeHost : public TPrintJobHost {
 public:
  std::unique_ptr<platform::TPrintDevice> ExecutePrintDialog(TDoc&, int32_t envelopePages, TPrintChoices& out) override {
    envelopesSeen = envelopePages;
    out = choices;
    // A null device means that the dialog was cancelled. The choices are filled in even then, so
    // the job has to go by the device alone.
    if (cancel) return nullptr;
    return std::make_unique<TForwardingDevice>(recorder);
  }
  bool AskTurnPaperOver(const std::string&, int32_t sheets, int32_t pass, const TDuplexSettings&) override {
    // Stored as {pass, sheets}, the reverse of the parameter order. {1, 3} is the prompt before
    // the second pass with 3 sheets.
    prompts.push_back({pass, sheets});
    return declinePass != pass;
  }
  void EnableMainWindow(bool enabled) override { windowEnabled = enabled; }
  void OfferEnvelopes(TDoc&, int32_t) override { envelopesOffered = true; }
  void FlipWhiteSpace() override {
    // Toggles the program-wide flag for real, so the job sees the change and only an even number
    // of calls brings the flag back.
    PageViewOptions().flags ^= TPageViewOptions::kHideSpaceBetweenPages;
    ++whiteSpaceFlips;
  }

  TPrintChoices choices;
  bool cancel = false;
  // Passes count from 0, so -1 declines none of them.
  int declinePass = -1;
  TRecordingPrintDevice recorder{96, true};
  std::vector<std::pair<int32_t, int32_t>> prompts;
  int32_t envelopesSeen = -1;
  bool windowEnabled = true;
  bool envelopesOffered = false;
  int whiteSpaceFlips = 0;
};

class PrintJobTest : public testing::Test {
 protected:
  // Notes the zoom and resolution just before printing. ExpectRestored compares with these values,
  // so it is meaningful only after a run through this method and not after a direct PrintDocument
  // call.
  TPrintOutcome Print() {
    zoomBefore = pages.doc->View().Zoom();
    ppiBefore = pages.doc->View().PixelsPerInchX();
    return PrintDocument(*pages.doc, host);
  }

  // Holds after every way out, whether printed, cancelled or refused: the view has its scale back,
  // the flags set for the run are clear, the main window is enabled and no job is left open on the
  // device.
  void ExpectRestored() {
    TDoc& doc = *pages.doc;
    EXPECT_EQ(doc.View().Zoom(), zoomBefore);
    EXPECT_EQ(doc.View().PixelsPerInchX(), ppiBefore);
    EXPECT_FALSE(doc.Flags().Test(TDocFlag::NoWindow));
    EXPECT_FALSE(doc.Flags().Test(TDocFlag::OperationRunning));
    EXPECT_FALSE(doc.Flags().Test(TDocFlag::DialogPreview));
    EXPECT_TRUE(host.windowEnabled);
    EXPECT_FALSE(host.recorder.JobOpen());
  }

  // Sheets per job.
  std::vector<size_t> SheetsPerJob() const {
    std::vector<size_t> counts;
    for (const platform::TRecordedJob& job : host.recorder.Jobs()) counts.push_back(job.sheets.size());
    return counts;
  }

  // Declared first and therefore destroyed last, after the document and the host.
  testsupport::TScopedOptions<TPrintOptions> printOptions{PrintOptions()};
  TShownPages pages;
  TFakeHost host;
  int32_t zoomBefore = 0;
  int32_t ppiBefore = 0;
};

// Three pages are laid out but only four characters of one paragraph are selected, so one sheet
// comes out. The selection travels through a document of its own, and the test installs a loader
// and the document writer for that.
TEST_F(PrintJobTest, OnlyTheSelectionPrintsFromADocumentOfItsOwn) {
  const testsupport::TInstalledLoader loader;
  InstallDocumentWriter();
  pages.FillPages(3);
  pages.doc->Selection().SetRange(1, 0, 1, 4);
  host.choices.selection = true;
  const size_t parsBefore = static_cast<size_t>(pages.doc->ParCount());
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{1}));
  // The selection's document takes over the page size of the source.
  EXPECT_EQ(host.recorder.Jobs()[0].sheets[0].setup.width, TShownPages::kPageWidth);
  // An unchanged paragraph count shows that the source document was not cut down to the selection.
  EXPECT_EQ(static_cast<size_t>(pages.doc->ParCount()), parsBefore);
  ExpectRestored();
}

// The job flips the setting once to show the white space and once more to hide it again. A
// cancelled dialog needs the same two flips, so the loop runs both exits.
TEST_F(PrintJobTest, HiddenWhiteSpaceIsShownWhileTheJobRunsAndHiddenAgainAfterEveryExit) {
  pages.FillPages(2);
  for (const bool cancel : {false, true}) {
    PageViewOptions().flags |= TPageViewOptions::kHideSpaceBetweenPages;
    host.whiteSpaceFlips = 0;
    host.cancel = cancel;
    (void)Print();
    EXPECT_EQ(host.whiteSpaceFlips, 2) << cancel;
    EXPECT_TRUE(PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages)) << cancel;
  }
  // When the white space is already shown the job must not flip at all, because the first flip
  // would hide it.
  PageViewOptions().flags &= ~TPageViewOptions::kHideSpaceBetweenPages;
  host.whiteSpaceFlips = 0;
  (void)Print();
  EXPECT_EQ(host.whiteSpaceFlips, 0);
}

TEST_F(PrintJobTest, EveryPageOnItsOwnSheetAtThePageSize) {
  pages.FillPages(3);
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{3}));
  const platform::TRecordedSheet& sheet = host.recorder.Jobs()[0].sheets[0];
  EXPECT_EQ(sheet.setup.width, TShownPages::kPageWidth);
  // 432 pixels at 96 dpi are 4.5 inches.
  EXPECT_EQ(sheet.image.Width(), 432);
  // Something was painted inside the margins: the page's text.
  bool inked = false;
  // Starts 48 pixels in, half an inch at 96 dpi, and stops at the first pixel that isn't white.
  // The second condition in both loops ends the whole search, not just the current row.
  for (int y = 48; y < 80 && !inked; ++y)
    for (int x = 48; x < 200 && !inked; ++x) inked = sheet.image.PixelColor(x, y) != 0xFFFFFF;
  EXPECT_TRUE(inked);
  ExpectRestored();
}

// A list item whose list level names no indents prints where its paragraph style puts it.
TEST_F(PrintJobTest, ListItemsOfALoadedDocumentArePrinted) {
  const testsupport::TInstalledLoader loader;
  odttest::TOdtParts parts;
  // The list level gives a label width but no indents, which is the case under test.
  parts.contentAutomatic =
      "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" style:num-format=\"1\">"
      "<style:list-level-properties text:min-label-width=\"0.2in\"/></text:list-level-style-number></text:list-style>";
  parts.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>Listed</text:p></text:list-item></text:list>";
  const std::filesystem::path path = testsupport::TempDir() / "printed-list.odt";
  ASSERT_FALSE(testsupport::WriteZipPackage(path, odttest::OdtEntries(parts)).empty());
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Odt;
  ASSERT_TRUE(pages.doc->Load(options));
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  const platform::TBitmap& image = host.recorder.Jobs().at(0).sheets.at(0).image;
  bool inked = false;
  // Only the colour bits are compared; the top byte is masked off so that its value can't make
  // white look like ink.
  for (int y = 0; y < image.Height() && !inked; ++y)
    for (int x = 0; x < image.Width() && !inked; ++x) inked = (image.PixelColor(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked) << "the sheet is blank";
  ExpectRestored();
}

// Five pages, 0 to 4, need three sheets. One pass prints the odd pages and the other the even
// ones, each as a job of its own with a prompt before it. Page 4 has no page on its back, so a
// blank side is fed in its place; without it the passes would differ in length and the sides would
// no longer match up.
TEST_F(PrintJobTest, ManualTwoSidedPrintsTwoPassesAroundThePrompts) {
  pages.FillPages(5);
  host.choices.twoSided = true;
  // Handling 2 prints the odd pages first. With handling 0, as in the next test, the even pages go
  // first and in falling order.
  host.choices.duplex.paperHandling = 2;
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  // First pass 1, 3 and a blank side; second pass 4, 2, 0.
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{3, 3}));
  EXPECT_EQ(host.prompts, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}}));
  ExpectRestored();
}

TEST_F(PrintJobTest, DeclinedPromptStopsAndRestores) {
  pages.FillPages(5);
  host.choices.twoSided = true;
  // Accepts the prompt before the first pass and declines the one before the second.
  host.declinePass = 1;
  EXPECT_EQ(Print(), TPrintOutcome::Cancelled);
  // Code 0: a blank side, then 4, 2 and 0; the second pass never starts.
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{4}));
  // The first pass was complete before the question came, so its job is properly ended and stays
  // printed.
  EXPECT_TRUE(host.recorder.Jobs()[0].ended);
  ExpectRestored();
}

// The printer turns the paper itself, so both sides go out in one job and no prompt is needed. Two
// pages give two sides per job, and three collated copies give three such jobs.
TEST_F(PrintJobTest, DuplexPrinterWithCollatedCopiesMakesAJobPerCopy) {
  pages.FillPages(2);
  host.choices.twoSided = true;
  host.choices.duplex.kind = TPrinterKind::Duplex;
  host.choices.copies = 3;
  host.choices.collate = true;
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{2, 2, 2}));
  // A book of portrait pages turns over the long edge; of landscape pages, the short one.
  EXPECT_EQ(host.recorder.Jobs()[0].sheets[0].setup.duplex, platform::TDuplexMode::LongEdge);
  // Only the orientation flag changes here; the page sizes stay as they were.
  for (TSection* section : pages.doc->Sections()) section->pageSettings.orientation = 1;
  // A second host starts with an empty recorder, so its job 0 is the landscape one.
  TFakeHost landscape;
  landscape.choices = host.choices;
  ASSERT_EQ(PrintDocument(*pages.doc, landscape), TPrintOutcome::Printed);
  EXPECT_EQ(landscape.recorder.Jobs()[0].sheets[0].setup.duplex, platform::TDuplexMode::ShortEdge);
}

// Index 1 puts two pages on each side. The refusal comes as a message before a job is begun, so
// the recorder stays empty and everything is restored as after a cancelled dialog.
TEST_F(PrintJobTest, LandscapeBookletAtTwoPerSideIsRefused) {
  pages.FillPages(4);
  for (TSection* section : pages.doc->Sections()) section->pageSettings.orientation = 1;
  host.choices.booklet = true;
  host.choices.pagesPerSheetIndex = 1;
  platform::TScriptedPrompts prompts;
  EXPECT_EQ(Print(), TPrintOutcome::Refused);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("cannot be printed as booklets"), std::string::npos);
  EXPECT_TRUE(host.recorder.Jobs().empty());
  ExpectRestored();
}

TEST_F(PrintJobTest, FourPagesPerSideShareOneSheet) {
  pages.FillPages(4);
  // Index 2 stands for four pages per side, so the four pages fill exactly one sheet.
  host.choices.pagesPerSheetIndex = 2;
  ASSERT_EQ(Print(), TPrintOutcome::Printed);
  EXPECT_EQ(SheetsPerJob(), (std::vector<size_t>{1}));
  ExpectRestored();
}

TEST_F(PrintJobTest, AFailedStepStopsTheJobSaysSoAndOffersNoEnvelopes) {
  // Each step of a job fails once, with a new document, host and script, so that nothing carries
  // over from the failure before.
  for (TStep step : {TStep::BeginJob, TStep::BeginSheet, TStep::EndSheet, TStep::EndJob}) {
    SCOPED_TRACE(static_cast<int>(step));
    TShownPages fresh;
    fresh.FillPages(3);
    TFakeHost failing;
    failing.recorder.FailAt(step, 0);
    platform::TScriptedPrompts prompts;
    EXPECT_EQ(PrintDocument(*fresh.doc, failing), TPrintOutcome::Failed);
    // One message per failure: the job stops at the failed step and does not report the same
    // trouble again for later sheets.
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("Error printing"), std::string::npos);
    EXPECT_FALSE(failing.recorder.JobOpen());
    // Printing must not go on with another job after the failure. Whether the failed job itself is
    // recorded depends on the step, hence at most one rather than exactly one.
    EXPECT_LE(failing.recorder.Jobs().size(), 1u);
    // Envelopes are offered only after the document itself has been printed.
    EXPECT_FALSE(failing.envelopesOffered);
    EXPECT_FALSE(fresh.doc->Flags().Test(TDocFlag::NoWindow));
    EXPECT_TRUE(failing.windowEnabled);
  }
}

TEST_F(PrintJobTest, CancelledDialogPrintsNothing) {
  pages.FillPages(2);
  host.cancel = true;
  EXPECT_EQ(Print(), TPrintOutcome::Cancelled);
  EXPECT_TRUE(host.recorder.Jobs().empty());
  ExpectRestored();
}

// Prints to a PDF file, as "Print to file" does.
class TPdfHost : public TFakeHost {
 public:
  explicit TPdfHost(std::filesystem::path file) : pdf(std::move(file)) {}
  // Replaces the dialog only; prompts and window calls are still answered by the base class. The
  // cancel field and envelopesSeen have no effect on this host.
  std::unique_ptr<platform::TPrintDevice> ExecutePrintDialog(TDoc&, int32_t, TPrintChoices& out) override {
    out = choices;
    return platform::CreatePdfPrintDevice(pdf, 150);
  }
  std::filesystem::path pdf;
};

// The page sizes pdfinfo reports, in points, in page order; none without it.
std::vector<std::pair<double, double>> PdfPageSizes(const std::filesystem::path& pdf) {
  const std::filesystem::path listing = testsupport::TempDir() / "print-job-pdfinfo.txt";
  const std::string command = "pdfinfo -f 1 -l 99 " + testsupport::Quoted(pdf) + " > " + testsupport::Quoted(listing);
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::pair<double, double>> sizes;
  // Matches a line such as "Page    1 size: 595.3 x 841.9 pts"; the two groups are width and
  // height.
  const std::regex line(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
  for (const std::string& text : testsupport::NonEmptyLines(testsupport::ReadText(listing))) {
    std::smatch match;
    if (std::regex_search(text, match, line)) sizes.emplace_back(std::stod(match[1]), std::stod(match[2]));
  }
  return sizes;
}

TEST_F(PrintJobTest, PortraitLandscapeAndCustomPagesComeOutOfThePdfInOrderAtTheirSizes) {
  if (!testsupport::RunQuietly("command -v pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  TDoc& doc = *pages.doc;
  // The sections have to exist before the text is filled in, because each section break token
  // carries the handle of its section.
  auto* first = new TSection(doc);
  first->SetDefaults();
  auto* second = new TSection(doc);
  second->SetDefaults();
  FillParagraphs(doc, {{TContentBuilder().Text(u"Portrait").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
                       {TContentBuilder().Text(u"Landscape").Token(ttSectionBreak, static_cast<int32_t>(second->Handle()))},
                       {TContentBuilder().Text(u"Custom").Mark()}});
  // Each section goes in at the front, so the second is added before the first. That gives the
  // order first, second, and the section the document already had, which holds "Custom".
  doc.AddSectionFront(second);
  doc.AddSectionFront(first);
  // The ranges are brought up to date only once both sections are in the list.
  doc.UpdateSectionRanges();
  ASSERT_EQ(doc.Sections().size(), 3u);
  // A4 portrait, A4 landscape, 123 x 456 mm.
  const int32_t sizes[3][3] = {{11906, 16838, 0}, {16838, 11906, 1}, {6973, 25852, 0}};
  for (size_t i = 0; i < 3; ++i) {
    TPageSettings& s = doc.Sections()[i]->pageSettings;
    s.pageWidth = sizes[i][0];
    s.pageHeight = sizes[i][1];
    s.orientation = static_cast<uint8_t>(sizes[i][2]);
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 1440;
    // The text width is stored apart from the margins and has to follow them: the page width less
    // one inch on either side.
    s.textWidth = s.pageWidth - 2880;
  }
  const std::filesystem::path pdf = testsupport::TempDir() / "print-job.pdf";
  TPdfHost pdfHost(pdf);
  ASSERT_EQ(PrintDocument(doc, pdfHost), TPrintOutcome::Printed);
  const std::vector<std::pair<double, double>> printed = PdfPageSizes(pdf);
  ASSERT_EQ(printed.size(), 3u);
  // The same sizes in points, twenty units to the point: 11906 / 20 = 595.3 and 25852 / 20 =
  // 1292.6. The tolerance of one point allows for rounding to device pixels.
  const std::pair<double, double> expected[] = {{595.3, 841.9}, {841.9, 595.3}, {348.7, 1292.6}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(printed[i].first, expected[i].first, 1.0) << i;
    EXPECT_NEAR(printed[i].second, expected[i].second, 1.0) << i;
  }
}

TEST_F(PrintJobTest, PrintToAnUnwritableFileFailsAndLeavesNoFile) {
  pages.FillPages(2);
  // The folder is never created, so the PDF can't be written there.
  const std::filesystem::path pdf = testsupport::TempDir() / "missing-folder" / "out.pdf";
  TPdfHost pdfHost(pdf);
  platform::TScriptedPrompts prompts;
  EXPECT_EQ(PrintDocument(*pages.doc, pdfHost), TPrintOutcome::Failed);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Error printing"), std::string::npos) << prompts.Asked()[0].text;
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The page's margins are 0; the printer keeps 5 mm (19 pixels at 96 dpi) clear.
class MarginQuestionTest : public PrintJobTest {
 protected:
  void SetUp() override {
    pages.FillPages(1);
    TPageSettings& s = pages.doc->Sections()[0]->pageSettings;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0;
    // With no margins the text spans the whole page and begins in the strip the printer can't
    // reach, which is what raises the question.
    s.textWidth = s.pageWidth;
    host.recorder.SetUnprintableMargin(19);
  }
};

// Turns the pages upright, so that two stand side by side on a booklet's sheet.
void PortraitPages(TDoc& doc) {
  for (TSection* section : doc.Sections()) {
    TPageSettings& s = section->pageSettings;
    // Width and height trade places, so a second call on the same document would turn the pages
    // back. The margins stay on their sides, and the text width is worked out anew from the new
    // page width.
    std::swap(s.pageWidth, s.pageHeight);
    s.textWidth = s.pageWidth - s.marginLeft - s.marginRight;
  }
}

// Printing to a file: a manual two-sided job, collated copies and a booklet each make one PDF
// holding the sides in the order the job needs, with nothing asked about paper.
TEST_F(PrintJobTest, PrintingToAFileWritesOnePdfInTheJobsOrderAskingNothing) {
  // Each entry of sheets is one job, so a single number also says that one job was made. A
  // recorded sheet is one side here: five pages make 5, two copies of three pages make 3 + 1 blank
  // + 3 = 7, and eight booklet pages at two per side make 4.
  struct TCase {
    const char* name;
    int32_t pages;
    bool booklet;
    int32_t copies;
    std::vector<size_t> sheets;
  };
  const TCase cases[] = {
      {"manual two-sided", 5, false, 1, {5}},
      // Each copy starts on a sheet of its own: a blank side after the third page.
      {"collated copies", 3, false, 2, {7}},
      {"booklet", 8, true, 1, {4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TShownPages shown;
    shown.FillPages(c.pages);
    if (c.booklet) PortraitPages(*shown.doc);
    TFakeHost fileHost;
    fileHost.choices.toFile = true;
    // The printer kind stays at its default, manual, which on paper would mean two passes and a
    // prompt before each. Printing to a file has to skip both.
    fileHost.choices.twoSided = true;
    fileHost.choices.booklet = c.booklet;
    fileHost.choices.pagesPerSheetIndex = c.booklet ? 1 : 0;
    // The typed number and the effective number of copies are separate fields and are set alike,
    // as for a user who typed the count.
    fileHost.choices.copies = fileHost.choices.copiesTyped = c.copies;
    fileHost.choices.collate = c.copies > 1;
    platform::TScriptedPrompts prompts;
    ASSERT_EQ(PrintDocument(*shown.doc, fileHost), TPrintOutcome::Printed);
    EXPECT_TRUE(fileHost.prompts.empty());
    EXPECT_TRUE(prompts.Asked().empty());
    std::vector<size_t> sheets;
    for (const platform::TRecordedJob& job : fileHost.recorder.Jobs()) sheets.push_back(job.sheets.size());
    EXPECT_EQ(sheets, c.sheets);
  }

  // The file the user named is the only one written.
  pages.FillPages(8);
  PortraitPages(*pages.doc);
  const std::filesystem::path pdf = testsupport::TempDir() / "booklet-to-file.pdf";
  std::filesystem::remove(pdf);
  // This is the path a further job would write to. A file left there by an earlier run would make
  // the last check fail, so it is removed first.
  std::filesystem::remove(platform::PdfJobPath(pdf, 1));
  TPdfHost pdfHost(pdf);
  pdfHost.choices.toFile = true;
  pdfHost.choices.twoSided = true;
  pdfHost.choices.booklet = true;
  pdfHost.choices.pagesPerSheetIndex = 1;
  ASSERT_EQ(PrintDocument(*pages.doc, pdfHost), TPrintOutcome::Printed);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_FALSE(std::filesystem::exists(platform::PdfJobPath(pdf, 1))) << platform::PdfJobPath(pdf, 1);
}

TEST_F(MarginQuestionTest, NoPrintsAtFullScaleYesShrinksAboutTheCentre) {
  // Holds the first inked column of each run: index 0 for "No", index 1 for "Yes".
  int leftmost[2] = {0, 0};
  const char* answers[2] = {"No", "Yes"};
  for (int i = 0; i < 2; ++i) {
    TFakeHost fresh;
    // SetUp prepared only the fixture's own host, so the unprintable margin is set again on each
    // new one.
    fresh.recorder.SetUnprintableMargin(19);
    platform::TScriptedPrompts prompts;
    prompts.PushChoice(answers[i]);
    // Both rounds print the same document, so the shrinking in one must not leave a trace in it.
    ASSERT_EQ(PrintDocument(*pages.doc, fresh), TPrintOutcome::Printed);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("The margins of section 1 are set outside"), std::string::npos);
    const platform::TBitmap& image = fresh.recorder.Jobs().at(0).sheets.at(0).image;
    leftmost[i] = -1;
    // Goes through the columns from the left. The first pixel that isn't white sets the column,
    // which ends the inner loop by the break and the outer one by its condition.
    for (int x = 0; x < image.Width() && leftmost[i] < 0; ++x)
      for (int y = 0; y < image.Height(); ++y)
        if (image.PixelColor(x, y) != 0xFFFFFF) {
          leftmost[i] = x;
          break;
        }
  }
  // At full scale the ink begins within the 19 pixels the printer keeps clear; once shrunk, all of
  // it begins at or beyond them.
  EXPECT_LT(leftmost[0], 19);
  EXPECT_GE(leftmost[1], 19);
}

// The question comes before the first job is begun, so cancelling it leaves the recorder empty and
// the document as it was.
TEST_F(MarginQuestionTest, CancelPrintsNothing) {
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  EXPECT_EQ(Print(), TPrintOutcome::Cancelled);
  EXPECT_TRUE(host.recorder.Jobs().empty());
  ExpectRestored();
}

}  // namespace
