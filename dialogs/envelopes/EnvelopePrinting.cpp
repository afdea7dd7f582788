/*
 * Asks for a print device and prints envelope pages on it, one sheet per page and copy.
 * PrintEnvelopes gets the device first, then takes pages of the active document or lays out a new
 * document from the model, and hands the range to PrintEnvelopePages. That function owns the job
 * from begin to end or abort, and calls the page printer for each sheet. The page printer changes
 * the view's zoom to suit the device, and the job puts it back at the end. The dialog's choices
 * are remembered between calls while the program runs.
 */
#include "dialogs/envelopes/EnvelopePrinting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <climits>
#include <cmath>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "commands/SelectionCopy.h"
#include "controls/ValidCmp.h"
#include "dialogs/envelopes/EnvelopeModel.h"
#include "dialogs/print/PrintDialogModel.h"
#include "dialogs/print/PrintJob.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/PagePainter.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Section.h"
#include "platform/SaveFileDialog.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"

const char* const kEnvelopeJobName = "Corvanta - Envelopes";

namespace {

constexpr int kPrintEnvelopesHelpTopic = 36000;
constexpr int32_t kMaxCopies = 9999;

// The document the envelopes of the first two choices are laid out in.
TPageLayout& EnvelopeLayout() {
  // Static, so it outlives each document made with it in PrintEnvelopes.
  static TPageLayout layout;
  return layout;
}

// Prints one page on a sheet of its own, placed by the feed method.
class TEnvelopePagePrinter {
 public:
  TEnvelopePagePrinter(TDoc& doc, platform::TPrintDevice& device, int32_t feed, bool faceUp)
      : m_doc(doc), m_device(device), m_feed(feed), m_faceUp(faceUp) {}

  // Needs a paginated document, a valid page index and a job already begun. It leaves the view at
  // the printing zoom, so the caller must restore it.
  bool Print(int32_t pageIndex) {
    TPage& page = *m_doc.Pages()[static_cast<size_t>(pageIndex)];
    const TPageSettings& settings = page.section->pageSettings;
    const int32_t longer = std::max(settings.pageWidth, settings.pageHeight);
    const int32_t shorter = std::min(settings.pageWidth, settings.pageHeight);
    platform::TSheetSetup sheet;
    sheet.orientation = EnvelopeSheetOrientation(m_feed);
    const bool landscape = sheet.orientation == platform::TSheetOrientation::Landscape;
    // The sheet takes the envelope's own two sides, ordered by the feed's orientation and not by
    // the page's.
    sheet.width = landscape ? longer : shorter;
    sheet.height = landscape ? shorter : longer;
    if (!m_device.BeginSheet(sheet)) return false;
    const int32_t dpi = m_device.DotsPerInch();
    const platform::TPoint sheetSize{platform::TwipsToDots(sheet.width, dpi), platform::TwipsToDots(sheet.height, dpi)};
    // An envelope page whose long side lies across a sheet fed short edge first is turned a
    // quarter, so that it fits the sheet instead of running off its edge.
    const bool turned = (settings.pageWidth > settings.pageHeight) != (sheet.width > sheet.height);
    // The page's extent as it lies on the sheet, after any turn. At 600 dpi a page of 13680 by
    // 5940 twips with feed 0 gets a portrait sheet of 2475 by 5700 dots; it is turned, so across
    // is 2475 and down is 5700. The origin is then (0, 0), and the turn moves it to (0, 5700).
    const int32_t across = platform::TwipsToDots(turned ? settings.pageHeight : settings.pageWidth, dpi);
    const int32_t down = platform::TwipsToDots(turned ? settings.pageWidth : settings.pageHeight, dpi);
    platform::TPoint origin = PlaceEnvelopeOnSheet(m_feed, m_faceUp, sheetSize, {across, down});
    // A quarter turn anticlockwise brings the page's top-left corner to the bottom-left.
    if (turned) origin.y += down;
    TDocView& view = m_doc.View();
    // Boxes are laid out as near to device resolution as the zoom limits allow: 600 dpi on a
    // 96-dpi screen asks for 625 percent.
    const int32_t zoom = std::clamp(static_cast<int32_t>(std::lround(dpi * 100.0 / ScreenDpi)), kMinZoom, kMaxZoom);
    if (zoom != view.Zoom()) view.SetZoom(zoom);
    // Must follow the zoom change, as the pixel boxes depend on it.
    ComputeBoxPixelRects(page);
    // The scale makes up what the zoom limits or rounding left over: a view at 480 pixels per inch
    // on a 600-dpi device is enlarged by 1.25.
    m_device.PlaceOnSheet(static_cast<double>(dpi) / view.PixelsPerInchY(), turned, origin);
    PaintBox(LayoutContextOf(m_doc), page, TLinePaintTarget{m_device.SheetCanvas(), true}, 0, 0);
    // Puts the plain placement back, so that this page's scale and turn don't stay on the device.
    m_device.PlaceOnSheet(1.0, false, {0, 0});
    return m_device.EndSheet();
  }

 private:
  TDoc& m_doc;
  platform::TPrintDevice& m_device;
  int32_t m_feed;
  bool m_faceUp;
};

}  // namespace

// ---- The dialog.

TEnvelopePrintForm::TEnvelopePrintForm(const TEnvelopePrintChoices& choices) : TStdDlgForm(nullptr, TDlgButtons::kOkCancel) {
  setWindowTitle(QStringLiteral("Print Envelopes"));
  SetHelpContext(kPrintEnvelopesHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerGrid = new QGridLayout(printerGroup);
  auto* nameLabel = new QLabel(QStringLiteral("&Name:"), printerGroup);
  m_printer = new platform::ui::TComboBox(printerGroup, platform::ui::TComboBox::TStyle::DropDownList);
  m_printer->setObjectName(QStringLiteral("PrinterCmbBx"));
  m_printer->setMinimumWidth(260);
  nameLabel->setBuddy(m_printer);
  for (const std::string& name : platform::InstalledPrinterNames()) m_printer->AddItem(name, 0);
  m_printer->SetTextSilently(choices.printer.empty() ? platform::DefaultPrinterName() : choices.printer);
  m_printer->setEnabled(m_printer->Count() > 0);
  m_toFile = new QCheckBox(QStringLiteral("Print to fi&le"), printerGroup);
  m_toFile->setObjectName(QStringLiteral("PrintToFileChkBx"));
  // With no printer installed the list is disabled and a file is the only target left, so the box
  // starts checked whatever was remembered.
  m_toFile->setChecked(choices.toFile || m_printer->Count() == 0);
  printerGrid->addWidget(nameLabel, 0, 0);
  printerGrid->addWidget(m_printer, 0, 1);
  printerGrid->addWidget(m_toFile, 1, 1);
  grid->addWidget(printerGroup, 0, 0, 1, 2);
  auto* copiesGroup = new QGroupBox(QStringLiteral("Copies"), this);
  auto* copiesGrid = new QGridLayout(copiesGroup);
  auto* copiesLabel = new QLabel(QStringLiteral("Number of &copies:"), copiesGroup);
  m_copies = new TUpDownEdit(copiesGroup);
  m_copies->setObjectName(QStringLiteral("CopiesEdit"));
  m_copies->SetSepDigits(0);
  m_copies->Min = 1;
  m_copies->Max = kMaxCopies;
  m_copies->Increment = 1;
  m_copies->SetValue(1);
  copiesLabel->setBuddy(m_copies);
  m_collate = new QCheckBox(QStringLiteral("C&ollate"), copiesGroup);
  m_collate->setObjectName(QStringLiteral("CollateChkBx"));
  m_collate->setChecked(choices.collate);
  copiesGrid->addWidget(copiesLabel, 0, 0);
  auto* copiesField = new QHBoxLayout;
  AddUpDownField(*copiesField, m_copies, 1);
  copiesGrid->addLayout(copiesField, 0, 1);
  copiesGrid->addWidget(m_collate, 1, 0);
  grid->addWidget(copiesGroup, 1, 0, 1, 2);
  // Keeps an empty row under the groups for the OK and Cancel buttons.
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());
}

TEnvelopePrintChoices TEnvelopePrintForm::Choices() const {
  TEnvelopePrintChoices choices;
  choices.printer = m_printer->Text();
  choices.toFile = m_toFile->isChecked();
  // Text that isn't a valid number counts as one copy. The document's file isn't filled in here;
  // the caller adds it.
  choices.copies = m_copies->IsValid() ? m_copies->Value() : 1;
  choices.collate = m_collate->isChecked();
  return choices;
}

std::unique_ptr<platform::TPrintDevice> ExecuteEnvelopePrintDialog(TEnvelopePrintChoices& choices) {
  TEnvelopePrintChoices asked = choices;
  // Copies are not carried over from the last job, even when the dialog is confirmed by a script.
  asked.copies = 1;
  TEnvelopePrintForm form(asked);
  if (!ExecuteDialogForm(form)) return nullptr;
  // A scripted OK confirms the dialog as it opened.
  if (form.result() == kModalOk) asked = form.Choices();
  asked.documentFile = choices.documentFile;
  // Stored before the file name is asked for, so cancelling that second question still keeps the
  // confirmed choices.
  choices = asked;
  if (!choices.toFile) return platform::CreateSystemPrintDevice(choices.printer);
  platform::TSaveFileRequest request;
  request.title = "Print to File";
  request.proposed = ProposedPrintFile(choices.documentFile);
  request.types = {{"PDF Document", ".pdf"}};
  const std::optional<platform::TSaveFileChoice> file = platform::AskSaveFileName(request);
  if (!file) return nullptr;
  return platform::CreatePdfPrintDevice(file->path);
}

// ---- The job.

bool PrintEnvelopePages(TDoc& doc, int32_t first, int32_t last, platform::TPrintDevice& device,
                        const TEnvelopePrintChoices& choices, int32_t feed, bool faceUp) {
  const int32_t pageCount = static_cast<int32_t>(doc.Pages().size());
  first = std::max(first, 0);
  last = std::min(last, pageCount - 1);
  // An empty range, such as a document without pages, counts as success and no job is begun.
  if (first > last) return true;
  TDocView& view = doc.View();
  const int32_t zoomBefore = view.Zoom();
  const int32_t copies = std::max(1, choices.copies);
  TEnvelopePagePrinter printer(doc, device, feed, faceUp);
  bool ok = device.BeginJob(kEnvelopeJobName);
  // For pages 0 and 1 in two copies, collating prints 0, 1, 0, 1; otherwise the order is 0, 0, 1,
  // 1.
  if (choices.collate) {
    for (int32_t copy = 0; ok && copy < copies; ++copy)
      for (int32_t page = first; ok && page <= last; ++page) ok = printer.Print(page);
  } else {
    for (int32_t page = first; ok && page <= last; ++page)
      for (int32_t copy = 0; ok && copy < copies; ++copy) ok = printer.Print(page);
  }
  ok = ok && device.EndJob();
  // Reached after a failure in any step, including the begin and the end of the job.
  if (!ok) device.AbortJob();
  view.SetZoom(zoomBefore);
  return ok;
}

bool PrintEnvelopes(const TEnvelopeModel& model, TDoc* active, const TEnvelopeDeviceQuestion& askDevice) {
  static TEnvelopePrintChoices remembered;
  remembered.documentFile = active ? active->fileName : std::filesystem::path();
  // Asked before any layout work, so cancelling leaves the documents untouched. The question may
  // change the remembered choices, which the job below then uses.
  std::unique_ptr<platform::TPrintDevice> device = askDevice(remembered);
  if (!device) return false;
  std::unique_ptr<TDoc> made;
  TDoc* doc = active;
  int32_t first = 0;
  int32_t last = INT_MAX;
  if (model.choice == TEnvelopeChoice::Selected && active) {
    // The page lookups below need the whole document paginated.
    active->Layout().Paginate(*active, 0, INT_MAX);
    const TTextRange range = active->Selection().IsEmpty() ? TTextRange{active->caret, active->caret}
                                                           : active->Selection().GetRange(0);
    // Only the first range of the selection counts, and the limits keep the page numbers from
    // being negative or reversed.
    first = std::max(0, active->PageOfPar(range.start.paragraph));
    last = std::max(first, active->PageOfPar(range.end.paragraph));
  } else {
    made = CreateDocument(&EnvelopeLayout());
    AddEnvelopes(*made, model.Envelopes(), true);
    made->Layout().Paginate(*made, 0, INT_MAX);
    doc = made.get();
  }
  if (!doc) return false;
  const bool printed = PrintEnvelopePages(*doc, first, last, *device, remembered, model.Feed(), model.FaceUp());
  // Printing computed the pixel boxes of these pages at the printing zoom, so the document that
  // stays open is arranged again. One made here is dropped on return.
  if (model.choice == TEnvelopeChoice::Selected) doc->Layout().ArrangePages(*doc);
  if (!printed) ShowErrorFmtW(kPrintErrorMessage, platform::Utf8ToUtf16(kEnvelopeJobName));
  return printed;
}
