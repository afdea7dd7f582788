#pragma once
// "Choose Hot Key" (TChooseHotKeyFrm), the list of keys nothing uses yet, and "Hot Key"
// (THotKeyForm), which asks for one key for a target (a Format Palette item, a symbol) and
// settles a conflict with the key's first owner: a command, a parameterised command, a Format
// Palette item or a symbol, asked in that order. Both are asked through the prompt seam with
// the key code as decimal text; a scripted "Hot Key" answer meets the same checks as a typed key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Forms.h"

namespace platform::ui {
class THotKey;
class TListBox;
}  // namespace platform::ui

// Keys that no command, parameterised command, symbol or Format Palette item uses and that are
// not reserved.
std::vector<uint32_t> UnusedHotKeys(bool chords);

// True on OK with the chosen key; OK is disabled while no key is left.
bool ShowChooseHotKeyDialog(uint32_t& key, bool chords);
// True on OK with the key of the box (0 when cleared).
bool ShowHotKeyDialog(uint32_t& key, const std::u16string& targetName, bool chords);
// Gives the Format Palette's "Hot Key..." this dialog (without chords).
void InstallFormatPaletteHotKeyDialog();

// The rules of "Hot Key" apart from its widgets.
class THotKeyModel {
 public:
  THotKeyModel(uint32_t key, std::u16string targetName, bool chords);
  uint32_t Key() const { return m_key; }
  bool Chords() const { return m_chords; }
  // Caps Lock, Esc, Num Lock and Scroll Lock as the key count as no key.
  void SetKey(uint32_t key);
  void Clear() { m_key = 0; }
  // OK: refuses a reserved key; for a key with an owner asks whether to take it away, and does
  // so on Yes. True when the dialog may close.
  bool Confirm();

 private:
  uint32_t m_original;
  uint32_t m_key;
  std::u16string m_targetName;
  bool m_chords;
};

class TChooseHotKeyFrm : public TStdDlgForm {
 public:
  explicit TChooseHotKeyFrm(bool chords);
  platform::ui::TListBox& List() { return *m_list; }
  // The selected row's key; nothing without a row.
  std::optional<uint32_t> ChosenKey() const;

 private:
  platform::ui::TListBox* m_list = nullptr;
};

class THotKeyForm : public TStdDlgForm {
 public:
  explicit THotKeyForm(THotKeyModel& model);
  platform::ui::THotKey& Box() { return *m_box; }
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override;
  void ChooseBtnClick();
  void ClearBtnClick();

 private:
  THotKeyModel& m_model;
  platform::ui::THotKey* m_box = nullptr;
};
