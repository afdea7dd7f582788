/*
 * Holds the state and rules of the Print dialog without any widgets. The constructor loads the
 * stored print options, and the setters keep booklet, two-sided, pages per sheet and Collate
 * consistent, remembering the user's earlier values so that they can be restored. Ok then checks
 * everything in steps that may each refuse, and writes the stored options and the caller's choices
 * only when every step has passed. The caller must have set the public fields, such as the range
 * and the copies text, before that.
 */
#include "dialogs/print/PrintDialogModel.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/PaperSizes.h"
#include "base/ProgramOptions.h"
#include "platform/KnownFolders.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

const char* const kPageRangeInvalidMessage = "Page range is invalid.";
const char* const kNoPrintFileMessage = "Please enter the name of the file to print to.";
const char* const kReplacePrintFileQuestion = "\"%s\" already exists.\rDo you want to replace it?";

// Puts the PDF beside the document under the same name, replacing the last extension. A document
// without a file gets "Document.pdf" in the Documents folder.
fs::path ProposedPrintFile(const fs::path& documentFile) {
  fs::path file =
      documentFile.empty() ? platform::KnownFolderPath(platform::TKnownFolder::Documents) / "Document" : documentFile;
  return file.replace_extension(".pdf");
}

namespace {

// Bits of the stored print flags. The word holds other bits too, which Ok carries over.
constexpr uint32_t kOptionCollate = 1;
constexpr uint32_t kOptionTwoSided = 2;
constexpr uint32_t kOptionCutLines = 4;
constexpr int kOptMsgActualPaperSize = 5;
// One past the numbered sizes: 4 to 64 in steps of 4 take indexes 0 to 15, and "Max" takes 16.
constexpr int32_t kBookletMaxIndex = 16;
constexpr int32_t kPaperCodeLetter = 1;
constexpr int32_t kPaperCodeA4 = 9;

constexpr const char* kNoDuplexSettingsMessage =
    "The Two-Sided Printing options are printer-dependent. These have not been defined for \"%s\" yet.\rPlease "
    "click on OK to specify adequate settings for your printer.\rCorvanta will memorize them once and for all.";

bool BookletPagesPerSheet(int32_t index) { return index == 1 || index == 2 || index == 4 || index == 5; }

// Anything that is not a plain number from 1 up counts as one copy: empty text, "0", "-2" or "3x".
// Eight digits give at most 99,999,999, which fits the 32-bit result.
int32_t ReadCopies(std::u16string_view text) {
  int64_t value = 0;
  if (text.empty() || text.size() > 8) return 1;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 1;
    value = value * 10 + (c - u'0');
  }
  return value >= 1 ? static_cast<int32_t>(value) : 1;
}

}  // namespace

TPrintDialogModel::TPrintDialogModel(const TPrintDialogDocument& document, const std::vector<std::string>& printers,
                                     const std::string& defaultPrinter)
    : m_document(document), m_printers(printers) {
  const TPrintOptions& options = PrintOptions();
  const auto flags = static_cast<uint32_t>(options.flags);
  m_duplexList = TPrinterDuplexList::FromSetting(options.duplexInfo);
  m_twoSided = (flags & kOptionTwoSided) != 0;
  cutLines = (flags & kOptionCutLines) != 0;
  // Turns the stored size into a list index: 16 gives 16 / 4 - 1 = 3. The clamp keeps odd stored
  // values in the list, so 0 gives index 0 and 100 gives 15.
  bookletSizeIndex = options.bookletSize == kBookletMax ? kBookletMaxIndex
                                                        : std::clamp(options.bookletSize / 4 - 1, 0, kBookletMaxIndex - 1);
  // Collating needs at least two pages. Below that it is off, whatever the stored option says.
  m_collateEnabled = PagesBesidesEnvelopes() >= 2;
  m_collate = m_collateEnabled && (flags & kOptionCollate) != 0;
  m_rememberedCollate = m_collate;
  // Keeps the default printer if it is in the list, and also when the list is empty, where front()
  // would have nothing to return.
  printer = std::ranges::find(printers, defaultPrinter) != printers.end() || printers.empty() ? defaultPrinter
                                                                                               : printers.front();
  printToFile = printers.empty();
  printFile = ProposedPrintFile(document.fileName);
  FillPagesPerSheetChoices();
}

std::string TPrintDialogModel::AllPagesCaption() const {
  return FormatOneArgument("&All pages (%d)", std::to_string(PagesBesidesEnvelopes()));
}

std::string TPrintDialogModel::CurrentPageCaption() const {
  return FormatOneArgument("Curr&ent page (%d)", std::to_string(m_document.currentPage + 1));
}

std::string TPrintDialogModel::PagesPerSheetLabel() const {
  return m_twoSided ? "Pages per s&heet side:" : "Pages per s&heet:";
}

// Entry 0 stands for the document's own size, so a paper's position in this list is its row plus
// one.
std::vector<std::string> TPrintDialogModel::ActualPaperNames() {
  std::vector<std::string> names{"Same as document page size"};
  for (int row = 0; row < kCustomPaperSize; ++row) names.push_back(GetPaperSizeName(row, false));
  return names;
}

std::vector<std::string> TPrintDialogModel::BookletSizeNames() {
  std::vector<std::string> names;
  for (int32_t size = 4; size <= 64; size += 4) names.push_back(std::to_string(size));
  names.emplace_back("Max");
  return names;
}

// Gives the table indexes 0 to 5, or 1, 2, 4 and 5 for a booklet. Must run after each change of
// booklet.
void TPrintDialogModel::FillPagesPerSheetChoices() {
  m_pagesChoices.clear();
  for (int32_t index = 0; index < 6; ++index)
    if (!booklet || BookletPagesPerSheet(index)) m_pagesChoices.push_back(index);
}

// A booklet is always two-sided and takes only some of the page counts, so both values are saved
// and restored when it is switched off: index 3 becomes 1 and later 3 again. The early return
// matters, as a second switch-on would save the forced values over the user's.
void TPrintDialogModel::SetBooklet(bool on) {
  if (on == booklet) return;
  booklet = on;
  FillPagesPerSheetChoices();
  if (on) {
    m_rememberedPagesPerSheet = m_pagesPerSheet;
    if (!BookletPagesPerSheet(m_pagesPerSheet)) m_pagesPerSheet = 1;  // "2 pages"
    m_rememberedTwoSided = m_twoSided;
    m_twoSided = true;
  } else {
    m_pagesPerSheet = m_rememberedPagesPerSheet;
    m_twoSided = m_rememberedTwoSided;
  }
  UpdateCollateForPagesPerSheet();
}

void TPrintDialogModel::SelectPagesPerSheet(int32_t tableIndex) {
  if (std::ranges::find(m_pagesChoices, tableIndex) == m_pagesChoices.end()) return;
  m_pagesPerSheet = tableIndex;
  UpdateCollateForPagesPerSheet();
}

void TPrintDialogModel::UpdateCollateForPagesPerSheet() {
  // Several pages on a side come out as sheets in order anyway: Collate is fixed on.
  if (m_pagesPerSheet != 0) {
    // Saves the user's choice only while it is still the user's. On a change from 2 to 4 pages
    // Collate is already forced on, and saving that would lose the original.
    if (m_collateEnabled) m_rememberedCollate = m_collate;
    m_collate = true;
    m_collateEnabled = false;
    return;
  }
  // Still enabled means nothing was forced, so the current choice stands.
  if (m_collateEnabled) return;
  m_collateEnabled = PagesBesidesEnvelopes() >= 2;
  m_collate = m_collateEnabled && m_rememberedCollate;
}

// Brings Collate back into line with pages per sheet, with the same conditions as
// UpdateCollateForPagesPerSheet. Nothing moves while the list is open.
void TPrintDialogModel::TimerTick(bool listOpen) {
  if (listOpen) return;
  if (m_pagesPerSheet == 0 && !m_collateEnabled && PagesBesidesEnvelopes() >= 2) {
    m_collateEnabled = true;
    m_collate = m_rememberedCollate;
  } else if (m_pagesPerSheet != 0 && m_collateEnabled) {
    m_collateEnabled = false;
  }
}

// The wizard works on a copy, starting from defaults for a printer not yet known. A missing runner
// counts as a cancel. The result goes into the list in memory; Ok is what writes it to the
// options.
bool TPrintDialogModel::EditPrinterDuplexSettings(const TDuplexWizardRunner& wizard) {
  TDuplexSettings settings = m_duplexList.Find(printer).value_or(TDuplexSettings{});
  if (!wizard || !wizard(printer, settings)) return false;
  m_duplexList.Set(printer, settings);
  return true;
}

// A refusal returns before the options and choices are touched. Two-sided settings confirmed in
// the wizard stay in the list, though, so a second OK does not ask for them again.
TPrintDialogModel::TOkResult TPrintDialogModel::Ok(const TDuplexWizardRunner& wizard, TPrintChoices& choices) {
  // (a) The printer's two-sided settings, asked for the first time it prints two-sided. A file
  // takes the sides in order, whatever the printer.
  TDuplexSettings duplex;
  if (m_twoSided && !printToFile) {
    if (!m_duplexList.Find(printer)) {
      ShowInfoFmtW(kNoDuplexSettingsMessage, platform::Utf8ToUtf16(printer));
      if (!EditPrinterDuplexSettings(wizard)) return TOkResult::KeepOpen;
    }
    duplex = *m_duplexList.Find(printer);
  }
  // (b) The page range.
  std::vector<TPageRange> ranges;
  switch (range) {
    // Ranges are zero-based and include both ends: five pages give 0 to 4.
    case TPrintRange::AllPages: ranges.push_back({0, PagesBesidesEnvelopes() - 1}); break;
    case TPrintRange::CurrentPage: ranges.push_back({m_document.currentPage, m_document.currentPage}); break;
    // Every page of the document made of the selection.
    case TPrintRange::Selection: break;
    case TPrintRange::Pages: {
      const auto read = ParsePageRanges(pagesText, m_document.pageCount);
      if (!read) {
        ShowWarning(kPageRangeInvalidMessage);
        return TOkResult::InvalidRange;
      }
      ranges = *read;
      break;
    }
  }
  // (c) Two-sided printing on a paper other than Letter or A4 needs the tray's paper.
  if (m_twoSided && actualPaper == 0 && !printToFile) {
    const int code = GetPaperSizeCode(m_document.firstPageWidth, m_document.firstPageHeight);
    if (code != kPaperCodeLetter && code != kPaperCodeA4) {
      const int answer = ShowOptionalMessage(OptionalMessages[kOptMsgActualPaperSize].text, TMessageKind::Information,
                                             kOptMsgActualPaperSize);
      // Only No stops here, to let the user pick the paper; any other answer goes on with the
      // document's size.
      if (answer == kResultNo) return TOkResult::ChooseActualPaper;
    }
  }
  // (d) The file to print to.
  if (printToFile && !CheckPrintFile()) return TOkResult::FileRefused;
  // (e) The choices, and the options that outlive the dialog.
  TPrintOptions& options = PrintOptions();
  // Clears the three bits this dialog owns and keeps the rest: 13 becomes 8 before the new bits
  // are added.
  uint32_t flags = static_cast<uint32_t>(options.flags) & ~(kOptionCollate | kOptionTwoSided | kOptionCutLines);
  if (m_twoSided) flags |= kOptionTwoSided;
  if (cutLines) flags |= kOptionCutLines;
  if (m_collate) flags |= kOptionCollate;
  options.flags = static_cast<int32_t>(flags);
  options.duplexInfo = m_duplexList.ToSetting();
  // The reverse of the constructor's conversion: index 3 is stored as 4 * (3 + 1) = 16.
  options.bookletSize = bookletSizeIndex >= kBookletMaxIndex ? kBookletMax : 4 * (bookletSizeIndex + 1);

  choices = TPrintChoices{};
  choices.ranges = std::move(ranges);
  // Needed because a selection leaves the ranges empty, which would otherwise say nothing about
  // what to print.
  choices.selection = range == TPrintRange::Selection;
  choices.parity = parity;
  choices.reverse = reverse;
  choices.twoSided = m_twoSided;
  choices.booklet = booklet;
  choices.bookletSize = options.bookletSize;
  choices.cutLines = cutLines;
  choices.copiesTyped = ReadCopies(copiesText);
  choices.copies = choices.copiesTyped;
  choices.collate = m_collate;
  choices.pagesPerSheetIndex = m_pagesPerSheet;
  choices.actualPaper = actualPaper;
  choices.printerName = printer;
  choices.duplex = duplex;
  choices.toFile = printToFile;
  return TOkResult::Accepted;
}

// "out.pdf" typed for a document in "D:/work" becomes "D:/work/out.pdf". An empty name is returned
// as it is, so that CheckPrintFile can still recognise it.
fs::path TPrintDialogModel::PrintFileFor(const fs::path& typed) const {
  if (typed.empty() || typed.is_absolute()) return typed;
  return ProposedPrintFile(m_document.fileName).parent_path() / typed;
}

bool TPrintDialogModel::CheckPrintFile() {
  fs::path file = PrintFileFor(printFile);
  // With an error code these file system calls report a failure as false instead of throwing.
  std::error_code error;
  if (!file.has_filename() || fs::is_directory(file, error)) {
    ShowWarning(kNoPrintFileMessage);
    return false;
  }
  // Comes before the existence test, so that "report" asks about "report.pdf", the file that would
  // really be replaced.
  if (!file.has_extension()) file.replace_extension(".pdf");
  if (fs::exists(file, error) &&
      ShowMessageBoxFmtW(kReplacePrintFileQuestion, file.u16string(), TMessageKind::Confirmation, kMbYes | kMbNo) !=
          kResultYes)
    return false;
  // Stored only once the name is accepted. The normal form resolves parts such as "a/../b.pdf" to
  // "b.pdf" from the text alone, without looking at the disk.
  printFile = file.lexically_normal();
  return true;
}
