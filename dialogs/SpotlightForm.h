#pragma once
// "Spotlight Settings" (TSpotlightForm) over its model, with a live preview of three paragraphs
// painted with the dialog's settings and a blinking text cursor.

#include <cstdint>

#include "base/Forms.h"
#include "dialogs/SpotlightSettingsModel.h"
#include "platform/Bitmap.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QTimer;
class TUpDownEdit;
namespace platform::ui {
class TComboBox;
}

// The preview's picture: the sample text laid out for the width, its current line (or paragraph)
// lit with the flags and the least band height; the cursor "|" drawn or not.
platform::TBitmap BuildSpotlightPreview(uint16_t flags, int32_t minHeight, bool cursorShown, int width, int height);

class TSpotlightForm : public TStdDlgForm {
 public:
  explicit TSpotlightForm(TSpotlightSettingsModel& model, QWidget* owner = nullptr);
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  // Informs once when the settings were never chosen.
  void FormActivate();
  // A control changed: the model takes it, then the controls and the preview show the result.
  void ControlChange(QObject* sender);

  QRadioButton* LineBtn() const { return m_line; }
  QRadioButton* ParBtn() const { return m_paragraph; }
  QCheckBox* BlurBox() const { return m_blur; }
  QCheckBox* DimBox() const { return m_dim; }
  platform::ui::TComboBox* DimBox2() const { return m_dimLevel; }
  QCheckBox* CenterBox() const { return m_center; }
  QCheckBox* HBox() const { return m_hasMinimum; }
  TUpDownEdit* HEdit() const { return m_height; }
  QCheckBox* CursorBox() const { return m_cursor; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<int32_t> FieldHeight() const;
  void ShowModel();
  void RedrawPreview();

  TSpotlightSettingsModel& m_model;
  bool m_updating = false;
  bool m_cursorShown = true;
  QLabel* m_preview = nullptr;
  QRadioButton* m_line = nullptr;
  QRadioButton* m_paragraph = nullptr;
  QCheckBox* m_blur = nullptr;
  QCheckBox* m_dim = nullptr;
  platform::ui::TComboBox* m_dimLevel = nullptr;
  QCheckBox* m_center = nullptr;
  QCheckBox* m_hasMinimum = nullptr;
  TUpDownEdit* m_height = nullptr;
  QCheckBox* m_cursor = nullptr;
  QTimer* m_blink = nullptr;
};

// Shows the dialog: true on OK with both written back. Whatever the end, the not-chosen bit is
// cleared in the flags. While it is open the document windows leave the Spotlight out.
bool ShowSpotlightSettings(uint16_t& flags, int32_t& minHeight);
