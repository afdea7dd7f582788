#pragma once
// "Text Cursor Options": the thickness and colour of the standard and the overwrite text cursor
// and the indicator discs, edited on a copy of the program's record with a blinking preview.

#include <memory>

#include "base/Forms.h"
#include "document/layout/Caret.h"

class QLabel;
class QCheckBox;
class QSlider;
class TColorPalComboBox;
class TDoc;
class TPageLayout;
namespace platform::ui {
class TComboBox;
class TPaintBox;
}  // namespace platform::ui

// The dialog's rules apart from its widgets.
class TCaretOptionsModel {
 public:
  explicit TCaretOptionsModel(const TTextCursorOptions& options) : m_options(options) {}
  const TTextCursorOptions& Options() const { return m_options; }

  void SetInsertThickness(int thickness);
  void SetOverwriteThickness(int thickness);
  // White is stored as black, the ordinary inverting cursor; the indicator keeps white.
  void SetInsertColor(uint32_t color);
  void SetOverwriteColor(uint32_t color);
  void SetIndicator(bool shown) { m_options.indicator = shown; }
  void SetIndicatorSize(int size);
  void SetIndicatorColor(uint32_t color) { m_options.indicatorColor = color & 0xFFFFFF; }
  // The size slider and the indicator colour follow the check box; their values stay.
  bool IndicatorControlsEnabled() const { return m_options.indicator; }

  // The preview blinks at the desktop's caret blink time, every 500 ms when that is 0.
  static int BlinkInterval(int systemBlinkTime) { return systemBlinkTime > 0 ? systemBlinkTime : 500; }
  bool BlinkPhase() const { return m_blinkPhase; }
  void Blink() { m_blinkPhase = !m_blinkPhase; }

 private:
  TTextCursorOptions m_options;
  bool m_blinkPhase = false;
};

class TCaretOptForm : public TStdDlgForm {
 public:
  explicit TCaretOptForm(TCaretOptionsModel& model, QWidget* owner = nullptr);
  ~TCaretOptForm() override;

  platform::ui::TComboBox& InsertThicknessBox() { return *m_insThickness; }
  platform::ui::TComboBox& OverwriteThicknessBox() { return *m_ovrThickness; }
  TColorPalComboBox& InsertColorBox() { return *m_insColor; }
  TColorPalComboBox& OverwriteColorBox() { return *m_ovrColor; }
  TColorPalComboBox& IndicatorColorBox() { return *m_indColor; }
  QCheckBox& IndicatorCheck() { return *m_indicator; }
  QSlider& IndicatorSize() { return *m_indSize; }
  QWidget& Preview();

  void SetControls();
  void ControlChange();

 private:
  void PreviewBoxPaint(platform::TCanvas& canvas);

  TCaretOptionsModel& m_model;
  bool m_initialised = false;
  platform::ui::TComboBox* m_insThickness = nullptr;
  platform::ui::TComboBox* m_ovrThickness = nullptr;
  TColorPalComboBox* m_insColor = nullptr;
  TColorPalComboBox* m_ovrColor = nullptr;
  TColorPalComboBox* m_indColor = nullptr;
  QCheckBox* m_indicator = nullptr;
  QSlider* m_indSize = nullptr;
  QLabel* m_insLabel = nullptr;
  QLabel* m_ovrLabel = nullptr;
  platform::ui::TPaintBox* m_preview = nullptr;
  // The caret's font for the preview's cursors.
  std::unique_ptr<TPageLayout> m_layout;
  std::unique_ptr<TDoc> m_doc;
};

// Runs the dialog on a copy of the record; on OK copies it back and answers true.
bool ShowCaretOptions(TTextCursorOptions& options, QWidget* owner = nullptr);
