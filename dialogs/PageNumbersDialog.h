#pragma once
// "Insert Page Numbers" (TPageNumForm): header or footer, alignment and the first page, with a
// preview of the page settings at the caret; "&Format..." runs the page number format command,
// after which Cancel reads "Close" since its change is made. Asked through the prompt seam with
// the choice as "position,alignment,first page".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "document/layout/PageThumbnails.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace platform::ui {
class TComboBox;
}

using TPageNumberBytes = std::array<uint8_t, 3>;  // position, alignment, number on the first page

std::string PageNumberChoiceText(const TPageNumberBytes& choice);
std::optional<TPageNumberBytes> PageNumberChoiceFromText(const std::string& text);

// The rules of the dialog apart from its widgets.
class TPageNumbersModel {
 public:
  TPageNumbersModel(const TPageNumberBytes& choice, const TPageSettings& page);
  TPageNumberBytes& Choice() { return m_choice; }
  const TPageNumberBytes& Choice() const { return m_choice; }
  // What the preview draws: the page settings and the mark's place.
  TPagePreview Preview(uint32_t background);
  // The side of each page the preview shows (two for facing pages, left-hand first).
  std::vector<TPageNumberAlignment> PreviewSides() const;
  // "&Format..." ran; a change it applied cannot be cancelled any more.
  void FormatRan(bool applied) { m_formatApplied = m_formatApplied || applied; }
  const char* CancelCaption() const { return m_formatApplied ? "Close" : "Cancel"; }

 private:
  TPageNumberBytes m_choice;
  TPageSettings m_page;
  TPageNumberPreview m_mark;
  bool m_formatApplied = false;
};

// True on OK with the choice written back. Installed as the command's dialog by
// InstallPageNumbersDialog.
bool ShowPageNumbersDialog(TPageNumberBytes& choice);
void InstallPageNumbersDialog();

class TPageNumForm : public TStdDlgForm {
 public:
  explicit TPageNumForm(TPageNumbersModel& model);
  void ControlChange();
  void FmtBtnClick();

 private:
  void RefreshPreview();

  TPageNumbersModel& m_model;
  platform::ui::TComboBox* m_position = nullptr;
  platform::ui::TComboBox* m_alignment = nullptr;
  QCheckBox* m_firstPage = nullptr;
  QPushButton* m_format = nullptr;
  QLabel* m_preview = nullptr;
};
