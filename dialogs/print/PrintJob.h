#pragma once
// Printing a document: asks through the Print dialog, lays the pages out at the printer's
// resolution, checks them against the printer's minimum margins and sends them in the order the
// choices demand. Every step's result is checked: a failure stops the job, drops what was sent
// and says so. Every exit puts the document's view, zoom and state flags back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/print/PrintOrder.h"
#include "platform/Printer.h"

class TDoc;

// What the Print dialog's OK chose for one job.
struct TPrintChoices {
  std::vector<TPageRange> ranges;  // empty: every page before the envelope pages
  bool selection = false;  // only the selection, in a document of its own
  TPageParity parity = TPageParity::All;
  bool reverse = false;
  bool twoSided = false;
  bool booklet = false;
  int32_t bookletSize = kBookletMax;
  bool cutLines = false;
  int32_t copies = 1;
  bool collate = false;
  int32_t copiesTyped = 1;
  int32_t pagesPerSheetIndex = 0;
  int32_t actualPaper = 0;  // 0 the document's page size, else the row + 1 of the paper table
  std::string printerName;
  TDuplexSettings duplex;
  bool printTo = false;  // the command line's print-to: no dialog, and the option bits are kept
  // Print to file: one PDF holding every side in the order a two-sided job needs, as a duplex
  // printer would take them; nobody handles paper, so nothing is asked about it.
  bool toFile = false;
};

enum class TPrintOutcome : uint8_t { Printed, Cancelled, Refused, Failed };

// What the job needs of the program around it.
class TPrintJobHost {
 public:
  virtual ~TPrintJobHost() = default;
  // The Print dialog (or, printing to a named printer, its choices without it): the device to
  // print on, or nothing when the user cancelled.
  virtual std::unique_ptr<platform::TPrintDevice> ExecutePrintDialog(TDoc& doc, int32_t envelopePages,
                                                                     TPrintChoices& choices) = 0;
  // Between the passes of manual two-sided printing; true on OK.
  virtual bool AskTurnPaperOver(const std::string& printer, int32_t sheets, int32_t pass,
                                const TDuplexSettings& settings) = 0;
  // Hides or shows the white space between pages (the view command); a job shows it while it
  // runs when it was hidden.
  virtual void FlipWhiteSpace() = 0;
  // The main window takes no input while a job runs.
  virtual void EnableMainWindow(bool /*enabled*/) {}
  // After a job of a document with envelope pages at its end: offers to print them too.
  virtual void OfferEnvelopes(TDoc& doc, int32_t envelopePages) = 0;
};

TPrintOutcome PrintDocument(TDoc& doc, TPrintJobHost& host);

// The message after a failed job, with the document's name.
extern const char* const kPrintErrorMessage;
