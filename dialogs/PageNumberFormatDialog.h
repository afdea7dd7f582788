#pragma once
// "Page Numbering Format" (TPgnFmtForm): the numbering format and start number of a section's
// page numbers. The page-numbering-format command (installed by InstallSectionDialogs) reads the
// record of the section whose header or footer is edited, else of the caret's section, and
// applies a changed one as one step.

#include <cstdint>
#include <string>

#include "base/Forms.h"
#include "document/model/Section.h"

class QRadioButton;
class TDoc;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

constexpr int kPageNumberFormatCount = 5;
constexpr int32_t kMaxPageNumberStart = 32766;

// The numbers 1 to 7 in the format joined by ", " and followed by ", ...".
std::u16string PageNumberFormatSample(uint8_t format);

class TPageNumberFormatModel {
 public:
  explicit TPageNumberFormatModel(const TPageNumberSettings& settings) : m_settings(settings), m_original(settings) {}

  const TPageNumberSettings& Settings() const { return m_settings; }
  bool Changed() const { return !(m_settings == m_original); }
  bool Continues() const { return m_settings.start < 0; }
  // The number field's value: the start, 1 while numbering continues.
  int32_t FieldValue() const { return Continues() ? 1 : m_settings.start; }

  void SetFormat(uint8_t format);
  void ChooseContinue() { m_settings.start = -1; }
  void ChooseStartAt() { m_settings.start = 1; }
  // A value typed into the field selects "Start at" and becomes the start.
  void TypeStart(int32_t start) { m_settings.start = start; }

 private:
  TPageNumberSettings m_settings;
  TPageNumberSettings m_original;
};

// True on OK; the record is written back only when it changed.
bool ShowPageNumberFormatDialog(TPageNumberSettings& settings);
// The command: the section's record through the dialog, a change applied as one step.
bool RunPageNumberFormatCommand(TDoc& doc);

class TPgnFmtForm : public TStdDlgForm {
 public:
  explicit TPgnFmtForm(TPageNumberFormatModel& model);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh();

  TPageNumberFormatModel& m_model;
  bool m_refreshing = false;
  platform::ui::TComboBox* m_format = nullptr;
  QRadioButton* m_continue = nullptr;
  QRadioButton* m_restart = nullptr;
  TUpDownEdit* m_start = nullptr;
};
