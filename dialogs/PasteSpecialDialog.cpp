/*
 * Lists the clipboard's formats and returns the one to paste. ShowPasteSpecialDialog owns the
 * model and lends it to the form. RebuildList reads the clipboard into the model and Refresh
 * copies the model into the list, at the start and after each clipboard change; in the other
 * direction a row the user picks goes to Select. Choose, called after OK, turns the selection into
 * a format and remembers it in a static shared by later dialogs.
 */
#include "dialogs/PasteSpecialDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <string_view>

#include "document/ops/Paste.h"
#include "formats/ClipboardManager.h"
#include "platform/Clipboard.h"

namespace {

constexpr int kClipboardTimeoutMs = 10000;

// The clipboard source is asked by MIME type here; one match among these names is enough.
bool OffersMetafile(const platform::TClipboardSource& clip) {
  static constexpr std::string_view kMetafileTypes[] = {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf",
                                                         "application/x-msmetafile"};
  for (const std::string& mime : clip.Formats())
    if (std::find(std::begin(kMetafileTypes), std::end(kMetafileTypes), mime) != std::end(kMetafileTypes)) return true;
  return false;
}

}  // namespace

uint32_t& TPasteSpecialModel::LastFormat() {
  // A function static returned by reference: Choose writes through it, Rebuild reads it. It starts
  // as cfAuto, which is not in the table, so the first dialog selects the first row.
  static uint32_t format = cfAuto;
  return format;
}

void TPasteSpecialModel::Rebuild(const platform::TClipboardSource& clip, bool canPaste) {
  m_entries.clear();
  const std::pair<bool, TPasteSpecialEntry> table[] = {
      {clip.HasText(), {"Plain Text", cfUnicodeText}}, {clip.HasRtf(), {"Rich Text Format", cfRtf}},
      {clip.HasHtml(), {"HTML", cfHtml}},              {OffersMetafile(clip), {"Metafile", kClipFormatMetafile}},
      {clip.HasImage(), {"Bitmap", cfDib}},            {clip.HasFiles(), {"Files", cfFileDrop}}};
  for (const auto& [offered, entry] : table)
    if (offered) m_entries.push_back(entry);
  // The selection comes from the remembered format, not from the row selected before the rebuild.
  // With "HTML" remembered and text, RTF and HTML offered, row 2 is selected; without HTML, row 0;
  // with an empty list, -1. The remembered format itself is not changed, so it is found again once
  // offered.
  const auto remembered = std::find_if(m_entries.begin(), m_entries.end(),
                                       [](const TPasteSpecialEntry& entry) { return entry.format == LastFormat(); });
  m_selected = m_entries.empty() ? -1 : remembered == m_entries.end() ? 0 : static_cast<int>(remembered - m_entries.begin());
  m_okEnabled = canPaste;
}

void TPasteSpecialModel::Select(int index) {
  // Out-of-range rows are ignored, among them the -1 a list widget reports for no current row.
  if (index >= 0 && index < static_cast<int>(m_entries.size())) m_selected = index;
}

uint32_t TPasteSpecialModel::Choose() {
  // With nothing selected the remembered format stays as it was.
  if (m_selected < 0) return cfAuto;
  LastFormat() = m_entries[static_cast<size_t>(m_selected)].format;
  return LastFormat();
}

bool ShowPasteSpecialDialog(uint32_t& format) {
  TPasteSpecialModel model;
  TPasteSpecialForm form(model);
  // On Cancel neither the caller's format nor the remembered one changes.
  if (form.exec() != kModalOk) return false;
  format = model.Choose();
  return true;
}

TPasteSpecialForm::TPasteSpecialForm(TPasteSpecialModel& model) : m_model(model) {
  setObjectName(QStringLiteral("PasteSpecialForm"));
  setWindowTitle(QStringLiteral("Paste Special"));
  setFixedSize(270, 141 + 30);
  auto* label = new QLabel(QStringLiteral("Paste contents of clipboard &as:"), this);
  label->setGeometry(8, 8, 254, 18);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("LstBx"));
  m_list->setGeometry(8, 28, 254, 100);
  label->setBuddy(m_list);
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows set by Refresh come from the model and must not be written back to it.
    if (!m_refreshing) m_model.Select(row);
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ButtonClicked(TDlgButtonKind::Ok); });
  // The list follows the clipboard while the dialog is open.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { RebuildList(); });
  RebuildList();
}

void TPasteSpecialForm::RebuildList() {
  TClipboardManager& manager = ClipboardManager();
  // The clipboard is opened to ask whether anything can be pasted. If that fails within the
  // timeout, the list is still filled but OK is disabled. Close must follow only a successful
  // Open.
  const bool opened = manager.Open(kClipboardTimeoutMs);
  m_model.Rebuild(platform::ClipboardSource(), opened && manager.CanPaste());
  if (opened) manager.Close();
  Refresh();
}

void TPasteSpecialForm::Refresh() {
  // clear() and setCurrentRow() emit currentRowChanged, which the flag keeps away from the model
  // while the list is half built.
  m_refreshing = true;
  m_list->clear();
  for (const TPasteSpecialEntry& entry : m_model.Entries()) m_list->addItem(QString::fromStdString(entry.caption));
  m_list->setCurrentRow(m_model.Selected());
  m_refreshing = false;
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model.OkEnabled());
}

bool TPasteSpecialForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // A double click reaches OK without the button, so its state is checked here too.
  if (button == TDlgButtonKind::Ok && !m_model.OkEnabled()) setResult(kModalNone);
  return isButton;
}
