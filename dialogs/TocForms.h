#pragma once
// "Table Of Contents" (TTOCForm) with its live preview and "Entries Of Table Of Contents"
// (TTOCEntryForm) over their models, and the dialog the table-of-contents commands open.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"
#include "dialogs/TocDialogModel.h"
#include "platform/Bitmap.h"
#include "platform/HookRegistry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class TDoc;
class TStyleList;
namespace platform::ui {
class TComboBox;
}

// Where the templates come from: their names relative to the templates folder, sorted, and the
// styles of one. The shell sets it; without it only "This document" is offered.
struct TTocTemplateSource {
  TRequiredHook<std::vector<std::filesystem::path>()> list{"TTocTemplateSource.list"};
  TRequiredHook<bool(const std::filesystem::path& name, TStyleList& styles)> readStyles{"TTocTemplateSource.readStyles"};
};
void SetTocTemplateSource(TTocTemplateSource source);
// The templates that have a "TOC 1" style, named without extension.
std::vector<TTocTemplate> ListTocTemplates();
// The table of contents the options would make from sample headings in the document's styles,
// painted into a picture of the width.
platform::TBitmap BuildTocPreview(TDoc& doc, const TTocOptions& options, int width, int height);

// Table Of Contents on the options of the document; true on OK with them changed.
bool ShowTocDialog(TDoc& doc, TTocOptions& options);
// Entries Of Table Of Contents: the levels, custom styles and bookmark of the options.
bool ShowTocEntriesDialog(TDoc& doc, TTocOptions& options);

class TTOCForm : public TStdDlgForm {
 public:
  TTOCForm(TDoc& doc, TTocDialogModel& model);
  TTocDialogModel& Model() { return m_model; }
  void Refresh();
  // The preview as last built.
  const QLabel* Preview() const { return m_preview; }

 private:
  void ChooseFormat(int index);
  void RebuildPreview();

  TDoc& m_doc;
  TTocDialogModel& m_model;
  bool m_refreshing = false;
  QScrollArea* m_previewBox = nullptr;
  QLabel* m_preview = nullptr;
  QCheckBox* m_showTitle = nullptr;
  QLineEdit* m_title = nullptr;
  QPushButton* m_entries = nullptr;
  QCheckBox* m_pageNumbers = nullptr;
  QCheckBox* m_rightAlign = nullptr;
  platform::ui::TComboBox* m_leader = nullptr;
  platform::ui::TComboBox* m_formats = nullptr;
};

class TTOCEntryForm : public TStdDlgForm {
 public:
  explicit TTOCEntryForm(TTocEntriesModel& model);
  TTocEntriesModel& Model() { return m_model; }
  void Refresh();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  TTocEntriesModel& m_model;
  bool m_refreshing = false;
  QRadioButton* m_outline = nullptr;
  QRadioButton* m_custom = nullptr;
  platform::ui::TComboBox* m_levels = nullptr;
  QCheckBox* m_direct = nullptr;
  QTableWidget* m_styles = nullptr;
  std::vector<QComboBox*> m_levelBoxes;
  platform::ui::TComboBox* m_bookmark = nullptr;
};
