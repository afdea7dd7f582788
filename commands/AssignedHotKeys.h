#pragma once
// The rules of the "Hot Keys" dialog and of the "Assigned Hot Keys" list, apart from their
// widgets: categories and their rows, each row's current and original keys, assigning a key
// (taking it from its present owner after asking), removing and restoring keys, and the close
// check. They work on the live tables of the hot-key manager; THotKeyTablesCopy keeps what Cancel
// puts back.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/HotKeys.h"

// The present owner of a key in the order the dialogs look for it (a command, a parameterised
// command, a Format Palette item, a symbol): its name as the questions show it and how to take
// the key away from it.
struct THotKeyOwner {
  std::string name;
  std::function<void()> release;
};
std::optional<THotKeyOwner> FindHotKeyOwner(uint32_t key);
// "... already assigned to ... Would you like to reassign ...?": true on Yes.
bool ConfirmReassign(const std::string& keyText, const std::string& ownerName, const std::string& targetName);

// The tables the dialog may change, copied before it runs and put back on Cancel: the override
// blob, the four parameter lists, and the symbol and Format Palette keys that a confirmed
// reassignment may take away.
class THotKeyTablesCopy {
 public:
  THotKeyTablesCopy();
  void Restore() const;

 private:
  std::vector<uint8_t> m_overrides;
  std::array<std::vector<std::u16string>, kHotKeyParamKindCount> m_paramLists;
  std::vector<std::u16string> m_symbols;
  std::vector<uint32_t> m_paletteKeys;
};

// What the parameter categories list; the program fills it from the installed fonts, its font
// sizes and the colour palette.
struct THotKeyParamSources {
  std::vector<std::u16string> fonts;
  std::vector<int32_t> sizes;    // half points
  std::vector<uint32_t> colors;  // the palette without its automatic entry
};
THotKeyParamSources ProgramHotKeyParamSources();

class THotKeysModel {
 public:
  // Category row values besides the command categories 0 to 30.
  static constexpr int32_t kAllCommands = 32;
  static constexpr int32_t kFonts = -1;
  static constexpr int32_t kFontSizes = -2;
  static constexpr int32_t kFontColors = -3;
  static constexpr int32_t kHighlightColors = -4;

  struct TCategory {
    std::string text;
    int32_t value;
  };
  struct TRow {
    std::string text;
    int32_t command = 0;      // a command row's id; 0 on a parameter row
    TVarCommand_Param param;  // a parameter row's font name, size or colour
  };

  explicit THotKeysModel(THotKeyParamSources sources);

  const std::vector<TCategory>& Categories() const { return m_categories; }
  int SeparatorIndex() const { return m_separator; }
  int CategoryIndex() const { return m_category; }
  void SelectCategory(int index);
  // The parameter kind of the chosen category; nothing for a command category.
  std::optional<THotKeyParamKind> ParamKind() const;

  const std::vector<TRow>& Rows() const { return m_rows; }
  int RowIndex() const { return m_row; }
  void SelectRow(int index);
  // The selected row's current and original keys (none without a row).
  std::vector<uint32_t> CurrentKeys() const;
  std::vector<uint32_t> DefaultKeys() const;
  bool CanRestore() const;
  // The selected row as the questions name it.
  std::string TargetText() const;

  // The key box: selecting a row empties it.
  uint32_t Key() const { return m_key; }
  void SetKey(uint32_t key) { m_key = key; }
  bool CanAssign() const;

  // Gives the key box's key to the selected row; refusals and the reassign question go through
  // the message boxes. False when nothing changed.
  bool Assign();
  void Remove(uint32_t key);
  void Restore();
  // Asks first; symbol and Format Palette keys stay.
  void RestoreAll();
  // OK: with a key entered but not assigned asks; true when the dialog may close.
  bool CheckClose() const;

 private:
  bool IsParamRow() const { return ParamKind().has_value() && m_row >= 0; }
  void GiveKeyToTarget(uint32_t key);

  THotKeyParamSources m_sources;
  std::vector<TCategory> m_categories;
  int m_separator = -1;
  int m_category = -1;
  std::vector<TRow> m_rows;
  int m_row = -1;
  uint32_t m_key = 0;
};

// "Assigned Hot Keys": every key in use, once, sorted; userDefined rows differ from the defaults
// and show bold.
struct TAssignedHotKeyRow {
  std::string key;
  std::string description;
  bool userDefined = false;
};
std::vector<TAssignedHotKeyRow> AssignedHotKeyRows();
// The rows as "&Copy To Clipboard" puts them: key TAB description, joined by CR LF.
std::string AssignedHotKeysText(const std::vector<TAssignedHotKeyRow>& rows);
