#pragma once
// The Print dialog's state and rules apart from its widgets: the page range, odd or even pages,
// reverse order, two-sided printing with per-printer settings, booklets with cut lines, pages per
// sheet side with the Collate rule, the actual paper size, and what OK checks before it stores
// the choices for the job.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/print/DuplexSettings.h"
#include "dialogs/print/PrintJob.h"

enum class TPrintRange : uint8_t { AllPages = 0, CurrentPage = 1, Selection = 2, Pages = 3 };

// The document as the dialog shows it.
struct TPrintDialogDocument {
  int32_t pageCount = 1;      // envelope pages included
  int32_t envelopePages = 0;  // at the end of the document
  int32_t currentPage = 0;    // 0-based
  bool hasSelection = false;
  int32_t firstPageWidth = 12240;  // twips, for the two-sided paper question
  int32_t firstPageHeight = 15840;
  std::filesystem::path fileName;  // the document's file: "Print to file" proposes its name
};

// Runs the two-sided settings wizard for a printer; true on OK with the settings changed.
using TDuplexWizardRunner = std::function<bool(const std::string& printer, TDuplexSettings& settings)>;

class TPrintDialogModel {
 public:
  // From the print options ("Flags", "BookletSize", "PrnDuplexInfoEx") and the document.
  TPrintDialogModel(const TPrintDialogDocument& document, const std::vector<std::string>& printers,
                    const std::string& defaultPrinter);

  // ---- What the widgets show.
  std::string AllPagesCaption() const;
  std::string CurrentPageCaption() const;
  bool CurrentPageEnabled() const { return m_document.currentPage < PagesBesidesEnvelopes(); }
  bool SelectionEnabled() const { return m_document.hasSelection; }
  const std::vector<std::string>& Printers() const { return m_printers; }
  // Without a printer, printing makes a PDF file: "Print to file" stays ticked.
  bool PrintToFileForced() const { return m_printers.empty(); }
  // A typed file name as a path: a bare name lands beside the document, as the proposed one does.
  std::filesystem::path PrintFileFor(const std::filesystem::path& typed) const;
  // The table indexes (0..5) the pages-per-sheet box offers: all six, or 2, 4, 8 and 16 pages
  // with booklets.
  const std::vector<int32_t>& PagesPerSheetChoices() const { return m_pagesChoices; }
  std::string PagesPerSheetLabel() const;
  bool TwoSidedEnabled() const { return !booklet; }
  bool BookletControlsEnabled() const { return booklet; }
  bool CollateEnabled() const { return m_collateEnabled; }
  bool Collate() const { return m_collate; }
  int32_t PagesPerSheetIndex() const { return m_pagesPerSheet; }
  bool TwoSided() const { return m_twoSided; }
  // The names of the "Actual paper size" box: "Same as document page size" and the papers.
  static std::vector<std::string> ActualPaperNames();
  static std::vector<std::string> BookletSizeNames();

  // ---- What the user does.
  void SetTwoSided(bool on) { m_twoSided = on; }
  void SetBooklet(bool on);
  void SetCollate(bool on) {
    if (m_collateEnabled) m_collate = on;
  }
  void SelectPagesPerSheet(int32_t tableIndex);
  // The main window's 100 ms timer while the dialog is open; `listOpen`: the pages-per-sheet
  // list is dropped down.
  void TimerTick(bool listOpen);

  enum class TOkResult : uint8_t {
    Accepted,
    KeepOpen,          // two-sided settings missing and the wizard cancelled
    InvalidRange,      // "Page range is invalid."; the focus goes to the pages box
    ChooseActualPaper, // the paper list drops down
    FileRefused,       // no file name, or the user keeps the existing file; the focus goes to the name
  };
  // OK: checks, then stores the choices (and the option bits) for the job.
  TOkResult Ok(const TDuplexWizardRunner& wizard, TPrintChoices& choices);
  // "Options...": the wizard for the printer in the box; stored at the top of the list on OK.
  bool EditPrinterDuplexSettings(const TDuplexWizardRunner& wizard);

  TPrintRange range = TPrintRange::AllPages;
  std::u16string pagesText;
  TPageParity parity = TPageParity::All;
  bool reverse = false;
  bool booklet = false;
  int32_t bookletSizeIndex = 16;  // 0 for "4" .. 15 for "64", 16 for "Max"
  bool cutLines = false;
  std::u16string copiesText = u"1";
  int32_t actualPaper = 0;
  std::string printer;
  bool printToFile = false;
  // The file "Print to file" writes; OK completes a relative name or one without extension.
  std::filesystem::path printFile;

 private:
  int32_t PagesBesidesEnvelopes() const { return m_document.pageCount - m_document.envelopePages; }
  void FillPagesPerSheetChoices();
  void UpdateCollateForPagesPerSheet();
  bool CheckPrintFile();

  TPrintDialogDocument m_document;
  std::vector<std::string> m_printers;
  TPrinterDuplexList m_duplexList;
  std::vector<int32_t> m_pagesChoices;
  int32_t m_pagesPerSheet = 0;
  bool m_twoSided = false;
  bool m_collate = false;
  bool m_collateEnabled = false;
  // Restored when booklets or several pages per sheet are turned off again.
  bool m_rememberedCollate = false;
  bool m_rememberedTwoSided = false;
  int32_t m_rememberedPagesPerSheet = 0;
};

// The message of OK with an invalid page range.
extern const char* const kPageRangeInvalidMessage;
// The messages of OK with "Print to file": no name given, and the question before a file is replaced.
extern const char* const kNoPrintFileMessage;
extern const char* const kReplacePrintFileQuestion;

// What "Print to file" proposes for a document: its own folder and name with ".pdf"; a document
// without a file is named "Document" in the documents folder.
std::filesystem::path ProposedPrintFile(const std::filesystem::path& documentFile);
