#pragma once
// "Paste Special" (TPasteSpecialForm): the clipboard format to paste in. The list follows the
// clipboard while the dialog is open; the last format chosen is remembered for the run.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Forms.h"

class QListWidget;
namespace platform {
class TClipboardSource;
}

constexpr uint32_t kClipFormatMetafile = 14;  // enhanced metafile

struct TPasteSpecialEntry {
  std::string caption;
  uint32_t format = 0;
};

class TPasteSpecialModel {
 public:
  // The formats of the table the clipboard offers, in the table's order; the remembered format
  // selected when listed, else the first; OK follows whether anything can be pasted.
  void Rebuild(const platform::TClipboardSource& clip, bool canPaste);
  const std::vector<TPasteSpecialEntry>& Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  void Select(int index);
  bool OkEnabled() const { return m_okEnabled && m_selected >= 0; }
  // The selected entry's format, remembered for the next opening.
  uint32_t Choose();
  static uint32_t& LastFormat();

 private:
  std::vector<TPasteSpecialEntry> m_entries;
  int m_selected = -1;
  bool m_okEnabled = false;
};

// The chosen clipboard format; false when cancelled.
bool ShowPasteSpecialDialog(uint32_t& format);

class TPasteSpecialForm : public TStdDlgForm {
 public:
  explicit TPasteSpecialForm(TPasteSpecialModel& model);
  // Reads the clipboard again (the clipboard changed).
  void RebuildList();
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;

 private:
  void Refresh();

  TPasteSpecialModel& m_model;
  QListWidget* m_list = nullptr;
  bool m_refreshing = false;
};
