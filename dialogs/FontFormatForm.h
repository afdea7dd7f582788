#pragma once
// "Font Format": the dialog that edits one character property set (font, size, colours,
// underline, effects, scale, spacing, location, kerning) with a live preview, and hands it back
// on OK. The caller decides what the set is applied to.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Forms.h"
#include "dialogs/FontFormatModel.h"
#include "platform/Bitmap.h"

class QCheckBox;
class TDoc;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TColorPalComboBox;
class TUpDownEdit;
class TValEdit;
namespace platform::ui {
class TComboBox;
class TListBox;
}  // namespace platform::ui

class TFontFormatForm : public TStdDlgForm {
 public:
  TFontFormatForm(const TCharProps& set, uint8_t options, QWidget* owner = nullptr);

  TFontFormatModel& Model() { return m_model; }
  // The preview picture as last painted.
  const platform::TBitmap& Preview() const { return m_preview; }

  // The font name must pass the font check, then every number box must be valid or blank with
  // its property unset; the first that fails says why.
  bool ValidateControls() const override;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

  // Rewrites every control from the model except the one that caused the change.
  void UpdateControls(const QWidget* changed = nullptr);

  QLineEdit* FontEdt = nullptr;
  platform::ui::TListBox* FontLstBx = nullptr;
  TValEdit* FontSizeEdt = nullptr;
  platform::ui::TListBox* FontSizeLstBx = nullptr;
  TColorPalComboBox* ColorCmbBx = nullptr;
  TColorPalComboBox* HiliteCmbBx = nullptr;
  platform::ui::TComboBox* UStyleCmbBx = nullptr;
  TColorPalComboBox* UColorCmbBx = nullptr;
  std::array<QCheckBox*, 13> Checks{};  // by TFontCheck
  TUpDownEdit* CharScaleUpDnEdt = nullptr;
  platform::ui::TComboBox* IntervalTypeCmbBx = nullptr;
  TUpDownEdit* IntervalValUpDnEdt = nullptr;
  platform::ui::TComboBox* LocatTypeCmbBx = nullptr;
  TUpDownEdit* LocatValUpDnEdt = nullptr;
  TUpDownEdit* KernEdt = nullptr;
  QLabel* PreviewImg = nullptr;
  QPushButton* DefBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* PasteBtn = nullptr;
  QTabWidget* Pages = nullptr;
  QCheckBox* Check(TFontCheck check) const { return Checks[static_cast<size_t>(check)]; }

  // The clicks of the three buttons and of "&Clear" on a control.
  void DefBtnClick();
  // Applies the working set, its language unset, to the template's whole main text.
  void ApplyAsDefault(TDoc& templateDoc) const;
  void CopyBtnClick();
  void PasteBtnClick();
  void ClearControl(QWidget* control);

 protected:
  // The arrow, page, Home and End keys in the font and size boxes move their lists.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFontPage(QWidget* page);
  void BuildSpacingPage(QWidget* page);
  void Connect();
  void AttachClearMenu();
  // The font name checked: the font record goes into the set; false leaves the dialog open.
  bool ValidateFontName() const;
  void PaintPreview();
  // Runs a change from a control and refreshes the others.
  void Changed(const QWidget* control, const std::function<void()>& change);

  TFontFormatModel m_model;
  bool m_updating = false;
  platform::TBitmap m_preview;
  QMenu* m_undefMenu = nullptr;
  QWidget* m_menuControl = nullptr;
};

// Shows the form modally on the set with the option bits (kFontDialog...) and help topic; on OK
// the set is the working set with the language unset, and true comes back. The font commands
// reach it through ShowFontDialog (commands/FontDialogs.h).
bool RunFontFormatForm(TCharProps& set, uint8_t options, int32_t helpContext);
