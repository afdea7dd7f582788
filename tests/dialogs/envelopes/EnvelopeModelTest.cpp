// The Envelopes dialog's model: sizes and the "custom" item, the checks before printing or adding,
// envelopes added to a document as one undo step, their placement by feed method, and the
// envelope job on the recording device.

#include "dialogs/envelopes/EnvelopeModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/ProgramOptions.h"
#include "dialogs/envelopes/EnvelopePrinting.h"
#include "document/model/Section.h"
#include "document/ops/UndoHistory.h"
#include "platform/Printer.h"
#include "platform/UserPrompt.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::TRecordingPrintDevice;
using TStep = TRecordingPrintDevice::TStep;

// The envelope texts are global and a new model reads the return address from them, so they are
// cleared before and after each test.
class EnvelopeModelTest : public testing::Test {
 protected:
  void SetUp() override { EnvelopeTexts() = {}; }
  void TearDown() override { EnvelopeTexts() = {}; }

  testsupport::TScopedOptions<TEnvelopeOptions> options{EnvelopeOptions(), {}};
};

TEST_F(EnvelopeModelTest, ListedSizesMatchWithinTwentyTwipsElseCustomIsAddedOnce) {
  TEnvelopeModel model(false);
  // Gives the text of whichever item is selected now. It asks the model anew on each call, because
  // the list itself changes with the size.
  const auto sixThreeQuarters = [&] {
    const std::vector<std::string> items = model.SizeItems();
    return items[static_cast<size_t>(model.SizeItem())];
  };
  struct TCase {
    int32_t width, height;
    bool custom;
  };
  // 9380 by 5200 is off by 20 twips on each side and still matches; 5220 by 9360 matches with its
  // sides swapped; 9400 is 40 too wide. The cases share one model, and the custom size comes last
  // so that the choice below starts from it.
  for (const TCase& c : {TCase{9360, 5220, false}, TCase{9380, 5200, false}, TCase{5220, 9360, false}, TCase{9400, 5220, true}}) {
    model.SetWidth(c.width);
    model.SetHeight(c.height);
    const std::vector<std::string> items = model.SizeItems();
    // There are 22 listed sizes. "custom" is appended behind them, which makes its index 22.
    EXPECT_EQ(items.size(), c.custom ? 23u : 22u) << c.width << " x " << c.height;
    EXPECT_EQ(std::count(items.begin(), items.end(), "custom"), c.custom ? 1 : 0);
    if (c.custom) {
      EXPECT_EQ(model.SizeItem(), 22);
    } else {
      EXPECT_TRUE(sixThreeQuarters().starts_with("6 3/4 Envelope")) << sixThreeQuarters();
    }
  }
  // A listed size chosen: its longer side across, and "custom" is gone.
  const std::vector<std::string> items = model.SizeItems();
  const auto c5 = std::find_if(items.begin(), items.end(), [](const std::string& item) { return item.starts_with("C5 Envelope"); });
  ASSERT_NE(c5, items.end());
  // The list was read while the custom size was set, but the listed items keep their places when
  // "custom" goes, so the index holds.
  model.ChooseSizeItem(static_cast<int32_t>(c5 - items.begin()));
  EXPECT_EQ(model.Width(), 12983);
  EXPECT_EQ(model.Height(), 9184);
  EXPECT_EQ(model.SizeItems().size(), 22u);
}

TEST_F(EnvelopeModelTest, PrintingOrAddingNeedsTheAddresses) {
  struct TCase {
    TEnvelopeChoice choice;
    std::u16string delivery;
    size_t chosen;
    std::u16string back;
    bool omit;
    std::optional<TEnvelopeField> field;
  };
  // A delivery address of line breaks alone counts as blank. Each choice checks just what it uses:
  // Multiple ignores the empty delivery address and needs a chosen entry, and Selected needs
  // nothing, since its envelopes are already in the document. A blank return address is a problem
  // only while it isn't omitted.
  const TCase cases[] = {
      {TEnvelopeChoice::Single, u"\r\n", 0, u"Me", false, TEnvelopeField::Delivery},
      {TEnvelopeChoice::Multiple, u"Ann", 0, u"Me", false, TEnvelopeField::Addresses},
      {TEnvelopeChoice::Single, u"Ann", 0, u"", false, TEnvelopeField::ReturnAddress},
      {TEnvelopeChoice::Single, u"Ann", 0, u"", true, std::nullopt},
      {TEnvelopeChoice::Multiple, u"", 2, u"Me", false, std::nullopt},
      {TEnvelopeChoice::Selected, u"", 0, u"", false, std::nullopt},
  };
  for (const TCase& c : cases) {
    TEnvelopeModel model(true);
    model.choice = c.choice;
    model.delivery = c.delivery;
    // Copies of one address will do, as only the number of chosen entries matters here.
    model.chosen.assign(c.chosen, TEnvAddress{u"Bob", u"Bob\r\n2 High St"});
    model.returnAddress = c.back;
    model.SetOmit(c.omit);
    const std::optional<TEnvelopeProblem> problem = model.Problem();
    EXPECT_EQ(problem.has_value(), c.field.has_value());
    // Both sides are tested before either is dereferenced; the comparison above has already
    // reported a mismatch without ending the loop.
    if (problem && c.field) {
      EXPECT_EQ(problem->field, *c.field) << problem->message;
    }
  }
  TEnvelopeModel omitted(false);
  omitted.delivery = u"Ann";
  omitted.returnAddress = u"Me";
  omitted.SetOmit(true);
  ASSERT_EQ(omitted.Envelopes().size(), 1u);
  // Omitting wins over a return address that is filled in: the envelope carries no value at all,
  // not an empty text.
  EXPECT_FALSE(omitted.Envelopes()[0].returnAddress);
}

TEST_F(EnvelopeModelTest, TheReturnAddressIsStoredWithBarsForLineBreaks) {
  TEnvelopeModel model(false);
  model.returnAddress = u"Me\r\n1 Main St";
  model.StoreReturnAddress();
  // The stored form is a single line, each CR LF turned into two bars. Constructing a model turns
  // them back, so the address survives from one dialog to the next.
  EXPECT_EQ(EnvelopeTexts().returnAddress, "Me||1 Main St");
  EXPECT_EQ(TEnvelopeModel(false).returnAddress, u"Me\r\n1 Main St");
}

TEST_F(EnvelopeModelTest, ThreeAddressesAddThreeEnvelopeSectionsUndoneInOneStep) {
  TShownPages pages;
  pages.FillPages(1);
  TDoc& doc = *pages.doc;
  // The paragraph texts are kept to show that undoing leaves no trace of the envelopes.
  const std::string before = ParTexts(doc);
  TEnvelopeModel model(false);
  model.choice = TEnvelopeChoice::Multiple;
  model.chosen = {{u"Ann", u"Ann\r\n1 Main St"}, {u"Bob", u"Bob\r\n2 High St"}, {u"Cy", u"Cy\r\n3 Low Rd"}};
  model.returnAddress = u"Me";
  AddEnvelopes(doc, model.Envelopes(), false);
  // The section list is brought up to date after each change, undo and redo included, before
  // sections are counted: one for the letter and one for each of the three envelopes.
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 4u);
  // The width of the envelope, so the new sections come after the letter's own.
  EXPECT_EQ(doc.Sections().back()->pageSettings.pageWidth, 9360);
  // One call takes back all three envelopes, and the single Redo below restores them together.
  doc.History().Undo();
  EXPECT_EQ(ParTexts(doc), before);
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 1u);
  doc.History().Redo();
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 4u);
}

TEST_F(EnvelopeModelTest, TheFeedMethodPlacesTheEnvelopeOnTheSheet) {
  // The page leaves 400 units free across the sheet and 500 down it; the expected origins are all,
  // half or none of that room.
  const platform::TPoint sheet{1000, 800};
  const platform::TPoint page{600, 300};
  struct TCase {
    int32_t feed;
    bool faceUp;
    platform::TPoint origin;
  };
  // Feeds 0 to 2 place the page across the sheet at 0, 200 and 400. Feeds 3 to 5 place it down the
  // sheet, where turning the envelope over swaps the ends: feed 3 gives 500 face up and 0 face
  // down, feed 5 the reverse. Feed 4 is centred at 250.
  const TCase cases[] = {{0, true, {0, 0}},    {1, true, {200, 0}},    {2, false, {400, 0}},  {3, true, {0, 500}},
                         {3, false, {0, 0}},   {4, true, {0, 250}},    {5, false, {0, 500}},  {5, true, {0, 0}}};
  for (const TCase& c : cases) EXPECT_EQ(PlaceEnvelopeOnSheet(c.feed, c.faceUp, sheet, page), c.origin) << c.feed << c.faceUp;
  // The orientation changes between these two feeds: those placed across the sheet use portrait,
  // those placed down it landscape.
  EXPECT_EQ(EnvelopeSheetOrientation(2), platform::TSheetOrientation::Portrait);
  EXPECT_EQ(EnvelopeSheetOrientation(3), platform::TSheetOrientation::Landscape);
}

TEST_F(EnvelopeModelTest, CopiesFollowCollationAndAFailedStepStopsTheJob) {
  TShownPages pages;
  pages.FillPages(2);
  pages.PaginateAll();
  TDoc& doc = *pages.doc;
  ASSERT_EQ(doc.Pages().size(), 2u);
  for (const bool collate : {true, false}) {
    TRecordingPrintDevice device(96, true);
    ASSERT_TRUE(PrintEnvelopePages(doc, 0, 1, device, {.documentFile = {}, .printer = {}, .toFile = false, .copies = 2, .collate = collate}, 5, false));
    ASSERT_EQ(device.Jobs().size(), 1u);
    EXPECT_EQ(device.Jobs()[0].documentName, "Corvanta - Envelopes");
    // Two pages in two copies make four sheets in a single job, collated or not.
    ASSERT_EQ(device.Jobs()[0].sheets.size(), 4u);
    EXPECT_EQ(device.Jobs()[0].sheets[0].setup.orientation, platform::TSheetOrientation::Landscape);
    EXPECT_EQ(device.Jobs()[0].sheets[0].setup.width, TShownPages::kPageWidth);
  }
  TRecordingPrintDevice failing;
  // The index counts from zero, so the first sheet is recorded and the second fails to begin. The
  // job must be closed all the same, with just the one sheet in it.
  failing.FailAt(TStep::BeginSheet, 1);
  EXPECT_FALSE(PrintEnvelopePages(doc, 0, 1, failing, {}, 0, true));
  EXPECT_FALSE(failing.JobOpen());
  EXPECT_EQ(failing.Jobs()[0].sheets.size(), 1u);
  // Feed 0 gives portrait, whereas feed 5 above gave landscape.
  EXPECT_EQ(failing.Jobs()[0].sheets[0].setup.orientation, platform::TSheetOrientation::Portrait);
}

TEST_F(EnvelopeModelTest, AnEnvelopeFedShortEdgeFirstIsTurnedOntoItsSheet) {
  TShownPages pages;
  // A document with just one empty paragraph, so that adding the envelope leaves a single page and
  // page 0 is the envelope.
  pages.Fill({{TContentBuilder().Mark()}});
  TDoc& doc = *pages.doc;
  AddEnvelopes(doc, {{u"Ann Lee", std::nullopt}}, true);
  pages.PaginateAll();
  ASSERT_EQ(doc.Pages().size(), 1u);
  // The first inked row of the sheet: the address stands 50 % down and 40 % across the envelope.
  const auto topInk = [&](int32_t feed) {
    TRecordingPrintDevice device(96, true);
    EXPECT_TRUE(PrintEnvelopePages(doc, 0, 0, device, {}, feed, true));
    const platform::TBitmap& image = device.Jobs().at(0).sheets.at(0).image;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (image.PixelColor(x, y) != 0xFFFFFF) return std::pair{y, image.Height()};
    return std::pair{-1, image.Height()};
  };
  // Landscape, as laid out: the address from the middle of the sheet down.
  const auto [flatTop, flatHeight] = topInk(5);
  // 5220 twips at 96 dots per inch. The first ink has to fall between rows 174 and 231.
  EXPECT_EQ(flatHeight, 348);
  EXPECT_GE(flatTop, flatHeight / 2);
  EXPECT_LT(flatTop, 2 * flatHeight / 3);
  // Portrait: turned a quarter anticlockwise, the address's left edge, 40 % across the envelope,
  // comes 60 % down the sheet and its text runs up from there.
  const auto [turnedTop, turnedHeight] = topInk(0);
  // The envelope's width of 9360 twips now runs down the sheet. Its 60 % mark is about row 374,
  // and since the text runs upwards from there, the topmost ink lies above that row but still
  // below row 208.
  EXPECT_EQ(turnedHeight, 624);
  EXPECT_GT(turnedTop, turnedHeight / 3);
  EXPECT_LT(turnedTop, 3 * turnedHeight / 5);
}

TEST_F(EnvelopeModelTest, PrintingOneAddresseeMakesAnEnvelopeSheetOrSaysItFailed) {
  TEnvelopeModel model(false);
  model.delivery = u"Ann\r\n1 Main St";
  model.SetOmit(true);
  bool failNext = false;
  // Makes a new device for each job and reads failNext when asked, so the same callback serves the
  // good job and the failing one.
  const TEnvelopeDeviceQuestion ask = [&](TEnvelopePrintChoices&) -> std::unique_ptr<platform::TPrintDevice> {
    auto device = std::make_unique<TRecordingPrintDevice>(96);
    // The sheets go through and only the closing of the job fails, which still has to count as a
    // failed print.
    if (failNext) device->FailAt(TStep::EndJob, 0);
    return device;
  };
  // No document is passed: an envelope typed into the dialog can be printed without one.
  ASSERT_TRUE(PrintEnvelopes(model, nullptr, ask));
  failNext = true;
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  EXPECT_FALSE(PrintEnvelopes(model, nullptr, ask));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error printing \"Corvanta - Envelopes\".");
  // An empty device means that the question was cancelled, and printing then reports false.
  const TEnvelopeDeviceQuestion cancel = [](TEnvelopePrintChoices&) { return std::unique_ptr<platform::TPrintDevice>(); };
  EXPECT_FALSE(PrintEnvelopes(model, nullptr, cancel));
}

TEST_F(EnvelopeModelTest, PrintToFileProposesAFileBesideTheDocumentWithItsName) {
  const std::filesystem::path folder = testsupport::TempDir() / "envelope-print-file";
  std::unique_ptr<TDoc> active = CreateDocument();
  // Only the name matters here; the document isn't saved and the proposal is worked out from the
  // path.
  active->fileName = folder / "Letter to Ann.rtf";
  TEnvelopeModel model(false);
  model.delivery = u"Ann\r\n1 Main St";
  model.SetOmit(true);
  // The envelope job is asked for with the document it is printed from.
  std::filesystem::path askedFor;
  // Notes what the job was asked for and then cancels, so nothing is printed.
  const TEnvelopeDeviceQuestion cancel = [&](TEnvelopePrintChoices& choices) {
    askedFor = choices.documentFile;
    return std::unique_ptr<platform::TPrintDevice>();
  };
  EXPECT_FALSE(PrintEnvelopes(model, active.get(), cancel));
  EXPECT_EQ(askedFor, active->fileName);

  // The dialog confirmed with "Print to file", then the file dialog left: the file is proposed
  // there, as a PDF.
  platform::TScriptedPrompts prompts;
  // OK answers the print dialog. The file dialog that follows finds no scripted answer and counts
  // as left, so no device is returned.
  prompts.PushChoice("OK");
  TEnvelopePrintChoices choices;
  choices.documentFile = active->fileName;
  choices.toFile = true;
  EXPECT_EQ(ExecuteEnvelopePrintDialog(choices), nullptr);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  const platform::TPrompt& fileDialog = prompts.Asked()[1];
  EXPECT_EQ(fileDialog.kind, platform::TPromptKind::SaveFile);
  EXPECT_EQ(fileDialog.caption, "Print to File");
  // The proposal keeps the document's folder and name and replaces ".rtf" with ".pdf". The
  // document path in the choices stays as it was.
  EXPECT_EQ(fileDialog.value, (folder / "Letter to Ann.pdf").string());
  EXPECT_EQ(choices.documentFile, active->fileName);
}

}  // namespace
