#pragma once
// TListForm: the bullets-and-numbering dialog over TListFormModel. The upper half defines a
// simple bulleted, simple numbered or outline list level by level beside a large preview; the
// lower half shows the List Gallery in preview cells with its commands. The large preview and the
// cells offer the whole list in the main window's full preview while their own is cut. Installed
// as the list dialog behind the "List" command and the style list formats.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "controls/HoverPreviewSources.h"
#include "dialogs/ListFormModel.h"
#include "document/layout/ListPreview.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRect;
class QRadioButton;
class QTabBar;
class QWidget;
class TLevelTextEdit;
class TUpDownEdit;

class TListForm : public TStdDlgForm {
 public:
  TListForm(TDoc& doc, const TAutoList* list, bool mixed, int32_t level, uint8_t flags, const std::u16string& caption,
            TGenerateListPreviewOptions options = {}, QWidget* owner = nullptr);
  ~TListForm() override;

  TListFormModel& Model() { return *m_model; }
  bool ValidateControls() const override;
  // Rewrites every control from the model.
  void UpdateControls();

  QWidget* PreviewBox() const { return m_preview; }
  QListWidget* GalleryList() const { return m_gallery; }
  // Where gallery cell n's preview lies, in the gallery's viewport pixels.
  QRect GalleryCellRect(int index) const;
  // Style mode: the lists other styles carry and the one the edited style is associated with.
  void SetStyleControlledLists(std::vector<TAutoList*> lists, TAutoList* associated);

 private:
  void BuildUpperHalf();
  void BuildLowerHalf();
  void FillGallery();
  void DrawGalleryCells();
  // The list gallery cell n shows: on the style tab the associated list shows the current format.
  const TAutoList* GalleryCellList(int index) const;
  void DrawGalleryCell(int index, platform::TCanvas& canvas, const platform::TRect& rect, TListPreviewMetrics* metrics,
                       uint32_t flags);
  void DrawLargePreview(platform::TCanvas& canvas, const platform::TRect& rect, TListPreviewMetrics* metrics);
  // The full-preview sources of the preview box and of the gallery.
  bool PreviewFullPreviewAt(platform::TPoint screen, THoverHit& hit) const;
  bool GalleryFullPreviewAt(platform::TPoint screen, THoverHit& hit) const;
  void ShowLevelControls();
  void RunGalleryCommand(int32_t command);
  void ChooseSymbol();
  void EditLabelFont();
  void EditPictureSize();
  void Changed();

  std::unique_ptr<TListFormModel> m_model;
  bool m_updating = false;
  QTabBar* m_kinds = nullptr;
  QWidget* m_preview = nullptr;
  QListWidget* m_levels = nullptr;
  QLabel* m_levelCaption = nullptr;
  QLabel* m_levelTypeCaption = nullptr;
  QLabel* m_insertLevelCaption = nullptr;
  QRadioButton* m_bulletedLevel = nullptr;
  QRadioButton* m_numberedLevel = nullptr;
  QWidget* m_bulletPanel = nullptr;
  QWidget* m_bulletBox = nullptr;
  QPushButton* m_symbol = nullptr;
  QPushButton* m_bulletFont = nullptr;
  QPushButton* m_pictureSize = nullptr;
  QComboBox* m_bulletFollow = nullptr;
  TUpDownEdit* m_bulletIndent = nullptr;
  TUpDownEdit* m_textIndent = nullptr;
  QWidget* m_numberPanel = nullptr;
  QComboBox* m_numberStyle = nullptr;
  TUpDownEdit* m_startAt = nullptr;
  TLevelTextEdit* m_levelText = nullptr;
  QComboBox* m_insertLevel = nullptr;
  QCheckBox* m_restart = nullptr;
  QCheckBox* m_legal = nullptr;
  QComboBox* m_numberFollow = nullptr;
  QComboBox* m_alignment = nullptr;
  TUpDownEdit* m_numberPosition = nullptr;
  TUpDownEdit* m_parTextIndent = nullptr;
  QLabel* m_noList = nullptr;
  QPushButton* m_addToGallery = nullptr;
  QListWidget* m_gallery = nullptr;
  std::vector<const TAutoList*> m_shownItems;
  std::vector<int> m_shownDefaults;
  // What the last drawings showed: slot 0 the large preview, slot n + 1 gallery cell n.
  std::vector<TListPreviewMetrics> m_previewMetrics = std::vector<TListPreviewMetrics>(1);
  int32_t m_shownLevel = -1;
  std::vector<std::pair<int32_t, QPushButton*>> m_galleryButtons;
  std::vector<std::pair<int32_t, QPushButton*>> m_styleButtons;
  QTabBar* m_lowerTabs = nullptr;
  QLabel* m_styleHint = nullptr;
  QComboBox* m_applyScope = nullptr;
};

// Installs the dialog as the list dialog of the commands.
void InstallListFormDialog();
