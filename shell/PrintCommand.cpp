/*
 * Starts the printing of a document and answers the print job's questions from the shell.
 * PrintDocument calls back into the host for the device and choices, for turning the paper, for
 * envelopes and for locking the main window. In print-to mode the command line decides the printer
 * and no dialog appears.
 */
#include "shell/PrintCommand.h"

#include <QMainWindow>
#include <algorithm>

#include "base/CommandLine.h"
#include "commands/Command.h"
#include "commands/ViewCommands.h"
#include "dialogs/envelopes/EnvelopeForm.h"
#include "dialogs/print/DuplexWizard.h"
#include "dialogs/print/PrintDialog.h"
#include "dialogs/print/PrintJob.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "shell/MainForm.h"

namespace {

class TShellPrintHost : public TPrintJobHost {
 public:
  std::unique_ptr<platform::TPrintDevice> ExecutePrintDialog(TDoc& doc, int32_t envelopePages,
                                                             TPrintChoices& choices) override {
    const TCommandLine& commandLine = ProgramCommandLine();
    if (commandLine.PrintToMode) {
      // The print-to verb names the printer as its third argument.
      const std::vector<std::string>& arguments = commandLine.Arguments();
      // Starts from default choices, so nothing left in the caller's record affects a print-to
      // job. With fewer than three arguments the printer name is empty.
      choices = TPrintChoices{};
      choices.printTo = true;
      choices.printerName = arguments.size() >= 3 ? arguments[2] : std::string();
      return platform::CreateSystemPrintDevice(choices.printerName);
    }
    TPrintDialogDocument document;
    document.pageCount = static_cast<int32_t>(doc.Pages().size());
    document.envelopePages = envelopePages;
    // Page numbers count from 0 here; a negative result for the caret's paragraph becomes the
    // first page.
    document.currentPage = std::max(0, doc.PageOfPar(doc.caret.paragraph));
    document.hasSelection = !doc.Selection().IsEmpty();
    document.fileName = doc.fileName;
    // Only the first section's page size is passed on; without sections the fields keep their
    // defaults.
    if (!doc.Sections().empty()) {
      document.firstPageWidth = doc.Sections().front()->pageSettings.pageWidth;
      document.firstPageHeight = doc.Sections().front()->pageSettings.pageHeight;
    }
    return RunPrintDialog(document, choices);
  }

  bool AskTurnPaperOver(const std::string& printer, int32_t sheets, int32_t pass,
                        const TDuplexSettings& settings) override {
    // The :: reaches the global function instead of calling this method again.
    return ::AskTurnPaperOver(printer, sheets, pass, settings);
  }

  void OfferEnvelopes(TDoc& doc, int32_t envelopePages) override { OfferToPrintAttachedEnvelopes(doc, envelopePages); }

  void FlipWhiteSpace() override { ExecuteCommand(kCommandWhiteSpace); }

  void EnableMainWindow(bool enabled) override {
    // Both tests matter, as there may be no main form, or one without a window.
    if (MainForm() && MainForm()->Window()) MainForm()->Window()->setEnabled(enabled);
  }
};

}  // namespace

// The host is a local object, so it serves this one call and must not be kept by the job
// afterwards.
void RunPrintCommand(TDoc& doc) {
  TShellPrintHost host;
  (void)PrintDocument(doc, host);
}
