#pragma once
// Printing envelopes: the "Print Envelopes" dialog (printer, copies, Collate) and the job that
// places each envelope page on its sheet by the feed method. Every step's result is checked; a
// failure stops the job and says so.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Forms.h"
#include "platform/Printer.h"

class QCheckBox;
class TDoc;
class TEnvelopeModel;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

struct TEnvelopePrintChoices {
  // The active document's file: a print file is proposed in its folder with its name.
  std::filesystem::path documentFile;
  std::string printer;
  bool toFile = false;
  int32_t copies = 1;
  bool collate = true;
};

class TEnvelopePrintForm : public TStdDlgForm {
 public:
  explicit TEnvelopePrintForm(const TEnvelopePrintChoices& choices);
  TEnvelopePrintChoices Choices() const;

 private:
  platform::ui::TComboBox* m_printer = nullptr;
  QCheckBox* m_toFile = nullptr;
  TUpDownEdit* m_copies = nullptr;
  QCheckBox* m_collate = nullptr;
};

// Asks with the "Print Envelopes" dialog: the device (a printer, or a PDF file), nothing when
// cancelled. The choices start from the last confirmed ones; the document's file stays.
std::unique_ptr<platform::TPrintDevice> ExecuteEnvelopePrintDialog(TEnvelopePrintChoices& choices);
using TEnvelopeDeviceQuestion = std::function<std::unique_ptr<platform::TPrintDevice>(TEnvelopePrintChoices&)>;

// Prints the pages first..last of the laid-out document, collated (all pages per copy) or each
// page as many times as copies. False when a step failed; the job is dropped then.
bool PrintEnvelopePages(TDoc& doc, int32_t first, int32_t last, platform::TPrintDevice& device,
                        const TEnvelopePrintChoices& choices, int32_t feed, bool faceUp);

// The dialog's "Print": for the third choice the envelope pages of the active document's
// selection (or its current page), otherwise a document of the model's envelopes. False when
// cancelled or failed (said in a message).
bool PrintEnvelopes(const TEnvelopeModel& model, TDoc* active, const TEnvelopeDeviceQuestion& askDevice);

extern const char* const kEnvelopeJobName;
