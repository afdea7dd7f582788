/*
 * Holds the logic behind the hot-key dialogs, reading and writing the live tables of
 * HotKeyManager() and, through HotKeyHooks(), the palette keys. THotKeysModel turns a chosen
 * category into rows, keeps one selected row and one typed key, and acts on that pair. Assign runs
 * its refusals first, then uses FindHotKeyOwner and ConfirmReassign to free the key before handing
 * it over. Changes take effect at once, so a THotKeyTablesCopy has to be made before the first of
 * them for its Restore to bring the old state back. AssignedHotKeyRows reads the same tables for
 * the sorted overview list.
 */
#include "commands/AssignedHotKeys.h"

#include <algorithm>
#include <cctype>

#include "base/ColorPalette.h"
#include "base/Colors.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"
#include "platform/FontDatabase.h"
#include "platform/Utf.h"

namespace {

// The custom toolbars and the document bar have no commands of their own.
constexpr int kFirstCustomCategory = 7;
constexpr int kLastCustomCategory = 9;
constexpr int kLastListedCategory = 30;
// Command ids from here up are left out of the dialog's rows by SelectCategory; AssignedHotKeyRows
// does not apply this limit.
constexpr int32_t kFirstParameterisedId = 200000;

// Fills only the first %s, so nested calls fill a text from left to right, the innermost call
// first. A text without a placeholder comes back unchanged.
std::string Replaced(std::string text, std::string_view value) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Compares byte by byte without regard to case. The casts are needed because tolower is undefined
// for negative char values, which UTF-8 bytes above 127 can be.
bool LessByText(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string CommandText(int32_t id) { return CommandManager().GetHint(id, kHintEmptyWhenUnknown); }

// The cast relies on THotKeyParamKind and TCaptionKind having the same numeric values for the same
// kinds; reordering one of them alone would give wrong captions.
std::string ParamText(THotKeyParamKind kind, const TVarCommand_Param& param) {
  return FormatComplexCommandCaption(static_cast<TCaptionKind>(kind), param);
}

// Without a paletteItemName hook the brackets stay empty, but the item still gets a description.
std::string PaletteItemText(int item) {
  const THotKeyHooks& hooks = HotKeyHooks();
  return Replaced("Format Palette item (%s)",
                  hooks.paletteItemName ? platform::Utf16ToUtf8(hooks.paletteItemName(item)) : std::string());
}

std::string SymbolText(const std::u16string& font, int32_t code) {
  return "'" + platform::Utf16ToUtf8(font) + "' symbol #" + std::to_string(code);
}

}  // namespace

// ---- Owners --------------------------------------------------------------------------------

std::optional<THotKeyOwner> FindHotKeyOwner(uint32_t key) {
  // The tables are asked in a fixed order and the first match wins, so a key held in two of them
  // is reported for the earlier one only. Each result carries a release function that undoes just
  // that one assignment.
  THotKeyManager& manager = HotKeyManager();
  if (const int32_t command = manager.FindCommandByKey(key); command >= 0)
    return THotKeyOwner{CommandManager().GetHint(command, 0), [&manager, command, key] { manager.RemoveCommandKey(command, key); }};
  THotKeyParamKind kind{};
  TVarCommand_Param param;
  if (const int line = manager.FindParamCommandByKey(key, kind, param); line >= 0) {
    return THotKeyOwner{ParamText(kind, param), [&manager, kind, line] {
                          // The line is remembered by index, so release has to run before anything
                          // else changes this list. The size check prevents an erase past the end,
                          // but cannot tell whether the index now means another entry.
                          auto& list = manager.paramLists[static_cast<size_t>(kind)];
                          if (static_cast<size_t>(line) < list.size()) list.erase(list.begin() + line);
                        }};
  }
  const THotKeyHooks& hooks = HotKeyHooks();
  if (const int item = hooks.findPaletteItem ? hooks.findPaletteItem(key) : -1; item >= 0) {
    return THotKeyOwner{PaletteItemText(item), [item] {
                          // The hooks are fetched again when release runs, since they may have
                          // been replaced or cleared after the search.
                          if (HotKeyHooks().clearPaletteItemKey) HotKeyHooks().clearPaletteItemKey(item);
                        }};
  }
  int32_t code = 0;
  std::u16string font;
  if (const int line = manager.FindSymbolByKey(key, code, font); line >= 0) {
    return THotKeyOwner{SymbolText(font, code), [&manager, line] {
                          if (static_cast<size_t>(line) < manager.symbolList.size())
                            manager.symbolList.erase(manager.symbolList.begin() + line);
                        }};
  }
  return std::nullopt;
}

bool ConfirmReassign(const std::string& keyText, const std::string& ownerName, const std::string& targetName) {
  // The innermost call puts in the key, the next one the present owner and the outer one the new
  // target, matching the order of the placeholders.
  const std::string question =
      Replaced(Replaced(Replaced("The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to "
                                 "reassign this hot key to the \"%s\" command?",
                                 keyText),
                        ownerName),
               targetName);
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
}

// ---- The copy Cancel puts back ---------------------------------------------------------------

THotKeyTablesCopy::THotKeyTablesCopy() {
  const THotKeyManager& manager = HotKeyManager();
  m_overrides = manager.OverrideBlob();
  m_paramLists = manager.paramLists;
  m_symbols = manager.symbolList;
  // Without this hook the palette copy stays empty, and the loop in Restore then has nothing to
  // put back.
  if (HotKeyHooks().paletteItemKeys) m_paletteKeys = HotKeyHooks().paletteItemKeys();
}

void THotKeyTablesCopy::Restore() const {
  THotKeyManager& manager = HotKeyManager();
  (void)manager.SetOverrideBlob(m_overrides);
  manager.paramLists = m_paramLists;
  manager.symbolList = m_symbols;
  // Palette keys go back last and only where they differ, so unchanged items get no setter call.
  // The loop stops at the shorter of the two lists in case the number of items has changed since
  // the copy.
  const THotKeyHooks& hooks = HotKeyHooks();
  if (!hooks.setPaletteItemKey || !hooks.paletteItemKeys) return;
  const std::vector<uint32_t> now = hooks.paletteItemKeys();
  for (size_t item = 0; item < m_paletteKeys.size() && item < now.size(); ++item)
    if (now[item] != m_paletteKeys[item]) hooks.setPaletteItemKey(static_cast<int>(item), m_paletteKeys[item]);
}

THotKeyParamSources ProgramHotKeyParamSources() {
  THotKeyParamSources sources;
  for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies()) sources.fonts.push_back(family.name);
  sources.sizes = GeneralOptions().fontSizes;
  sources.colors = PaletteColorsWithoutAutomatic();
  return sources;
}

// ---- The Hot Keys dialog -------------------------------------------------------------------

THotKeysModel::THotKeysModel(THotKeyParamSources sources) : m_sources(std::move(sources)) {
  // Leaving out 7 to 9 makes list positions differ from category values: category 10 sits at index
  // 7. Code that needs the category must therefore read value and not use the index.
  for (int i = 0; i <= kLastListedCategory; ++i) {
    if (i >= kFirstCustomCategory && i <= kLastCustomCategory) continue;
    m_categories.push_back({CategoryDisplayName(static_cast<uint8_t>(i)), i});
  }
  // This is the index of the first entry after the command categories, here 28 (31 categories less
  // the 3 skipped), which is where "All Commands" goes.
  m_separator = static_cast<int>(m_categories.size());
  m_categories.push_back({"All Commands", kAllCommands});
  m_categories.push_back({"Fonts", kFonts});
  m_categories.push_back({"Font Sizes", kFontSizes});
  m_categories.push_back({"Font Colors", kFontColors});
  m_categories.push_back({"Highlight Colors", kHighlightColors});
  // Comes last because it reads m_categories, which has to be complete by then.
  SelectCategory(0);
}

std::optional<THotKeyParamKind> THotKeysModel::ParamKind() const {
  if (m_category < 0) return std::nullopt;
  switch (m_categories[static_cast<size_t>(m_category)].value) {
    case kFonts: return THotKeyParamKind::Font;
    case kFontSizes: return THotKeyParamKind::FontSize;
    case kFontColors: return THotKeyParamKind::FontColor;
    case kHighlightColors: return THotKeyParamKind::HighlightColor;
    default: return std::nullopt;
  }
}

// An index out of range leaves the present category, rows and key untouched. Otherwise the rows
// are rebuilt from nothing, and the row selection at the end also empties the key box.
void THotKeysModel::SelectCategory(int index) {
  if (index < 0 || index >= static_cast<int>(m_categories.size())) return;
  m_category = index;
  m_rows.clear();
  const int32_t value = m_categories[static_cast<size_t>(index)].value;
  if (value >= 0) {
    std::vector<TCommandListItem> commands;
    // One bit stands for each category: category 5 gives 1 << 5 = 32, and all of them give bits 0
    // to 30, which includes the skipped 7 to 9. kAllCommands has to be tested first, because
    // shifting a 32-bit value by 32 is undefined.
    const uint32_t mask = value == kAllCommands ? (1u << (kLastListedCategory + 1)) - 1 : 1u << value;
    AddCategoryCommands(commands, mask);
    for (const TCommandListItem& item : commands)
      if (item.second < kFirstParameterisedId) m_rows.push_back({item.first, item.second, {}});
    // Only the full list is sorted; a single category keeps the order in which AddCategoryCommands
    // delivers it.
    if (value == kAllCommands)
      std::stable_sort(m_rows.begin(), m_rows.end(), [](const TRow& a, const TRow& b) { return LessByText(a.text, b.text); });
  } else if (value == kFonts) {
    for (const std::u16string& font : m_sources.fonts) m_rows.push_back({platform::Utf16ToUtf8(font), 0, {font, 0}});
  } else if (value == kFontSizes) {
    for (const int32_t size : m_sources.sizes) {
      // Sizes are in half points: 21 becomes "10.5 pt" and 24 becomes "12 pt".
      std::string points = std::to_string(size / 2) + (size % 2 != 0 ? ".5" : "");
      m_rows.push_back({points + " pt", 0, {{}, size}});
    }
  } else {
    // The palette colours come without the automatic entry, so it is added here as the first row.
    // Both colour categories store the same value and differ only in its text.
    m_rows.push_back({value == kFontColors ? "Auto" : "(None)", 0, {{}, static_cast<int32_t>(kPaletteAutomatic)}});
    for (const uint32_t color : m_sources.colors) m_rows.push_back({GetColorName(color), 0, {{}, static_cast<int32_t>(color)}});
  }
  SelectRow(m_rows.empty() ? -1 : 0);
}

// An index out of range means no row. The key is emptied even when the same row is chosen again,
// so a key typed for one row is never carried over to another.
void THotKeysModel::SelectRow(int index) {
  m_row = index >= 0 && index < static_cast<int>(m_rows.size()) ? index : -1;
  m_key = 0;
}

std::vector<uint32_t> THotKeysModel::CurrentKeys() const {
  if (m_row < 0) return {};
  const TRow& row = m_rows[static_cast<size_t>(m_row)];
  if (const std::optional<THotKeyParamKind> kind = ParamKind()) {
    int line = -1;
    const uint32_t key = HotKeyManager().FindParamKey(*kind, row.param, line);
    // Both a missing line and a line whose key is 0 count as having no key.
    return line >= 0 && key != 0 ? std::vector<uint32_t>{key} : std::vector<uint32_t>{};
  }
  return HotKeyManager().GetCommandKeys(row.command);
}

std::vector<uint32_t> THotKeysModel::DefaultKeys() const {
  // Parameter rows have no original keys, so CanRestore is true for them as soon as they have a
  // key.
  if (m_row < 0 || ParamKind()) return {};
  return HotKeyManager().GetDefaultCommandKeys(m_rows[static_cast<size_t>(m_row)].command);
}

// The lists are compared element by element, so the same keys in another order also count as
// changed.
bool THotKeysModel::CanRestore() const { return m_row >= 0 && CurrentKeys() != DefaultKeys(); }

std::string THotKeysModel::TargetText() const {
  if (m_row < 0) return {};
  const TRow& row = m_rows[static_cast<size_t>(m_row)];
  if (const std::optional<THotKeyParamKind> kind = ParamKind()) return ParamText(*kind, row.param);
  return CommandText(row.command);
}

bool THotKeysModel::CanAssign() const {
  if (m_key == 0 || m_row < 0) return false;
  const std::vector<uint32_t> keys = CurrentKeys();
  // A parameter has one key at most: any key there counts as this one.
  if (ParamKind()) return keys.empty();
  // A command may have several keys, so only a key it already has is refused.
  return std::find(keys.begin(), keys.end(), m_key) == keys.end();
}

bool THotKeysModel::Assign() {
  if (!CanAssign()) return false;
  // Both texts are made before any table changes, as the messages below describe the state the
  // user sees.
  const std::string target = TargetText();
  const std::string keyText = HotKeyToText(m_key);
  // A key with a chord part is refused for the commands in this list; parameter rows skip the
  // test, since their command id is just 0.
  const auto& global = GlobalHotKeyCommands();
  if (HotKeyChordKey(m_key) != 0 && !ParamKind() &&
      std::find(global.begin(), global.end(), m_rows[static_cast<size_t>(m_row)].command) != global.end()) {
    std::string prefixes;
    for (const uint32_t prefix : THotKeyManager::ChordPrefixes()) prefixes += (prefixes.empty() ? "" : "\r") + HotKeyToText(prefix);
    ShowInfo(Replaced(Replaced("The \"%s\" operation cannot be associated with a hot key containing any of the "
                               "following components:\r\r%s",
                               target),
                      prefixes));
    return false;
  }
  if (IsReservedHotKey(m_key)) {
    ShowInfoFmt("The \"%s\" hot key is reserved. Please choose another hot key.", keyText);
    return false;
  }
  // The key is released by its owner before the target gets it. Answering No leaves every table as
  // it was and keeps the typed key in the box.
  if (const std::optional<THotKeyOwner> owner = FindHotKeyOwner(m_key)) {
    if (!ConfirmReassign(keyText, owner->name, target)) return false;
    owner->release();
  }
  GiveKeyToTarget(m_key);
  m_key = 0;
  return true;
}

// Needs a selected row, which Assign ensures through CanAssign. The parameter's line is looked up
// here, after the owner's release, because that release may have shifted the indexes of the same
// list.
void THotKeysModel::GiveKeyToTarget(uint32_t key) {
  THotKeyManager& manager = HotKeyManager();
  const TRow& row = m_rows[static_cast<size_t>(m_row)];
  const std::optional<THotKeyParamKind> kind = ParamKind();
  if (!kind) return manager.AddCommandKey(row.command, key);
  int line = -1;
  manager.FindParamKey(*kind, row.param, line);
  auto& list = manager.paramLists[static_cast<size_t>(*kind)];
  // CanAssign lets a parameter through when its line has key 0; that line is removed so the
  // parameter is not listed twice.
  if (line >= 0) list.erase(list.begin() + line);
  manager.AddParamHotKey(*kind, row.param, key);
}

void THotKeysModel::Remove(uint32_t key) {
  if (m_row < 0) return;
  // A parameter row has one key at most, so the given key is ignored and the whole line goes.
  if (ParamKind()) return Restore();
  HotKeyManager().RemoveCommandKey(m_rows[static_cast<size_t>(m_row)].command, key);
  m_key = 0;
}

void THotKeysModel::Restore() {
  if (m_row < 0) return;
  THotKeyManager& manager = HotKeyManager();
  const TRow& row = m_rows[static_cast<size_t>(m_row)];
  if (const std::optional<THotKeyParamKind> kind = ParamKind()) {
    int line = -1;
    manager.FindParamKey(*kind, row.param, line);
    auto& list = manager.paramLists[static_cast<size_t>(*kind)];
    if (line >= 0) list.erase(list.begin() + line);
  } else {
    // Another command holding one of the defaults gives it back first; parameter, symbol and
    // palette keys equal to a default stay (commands are found before them).
    const std::vector<uint32_t> defaults = manager.GetDefaultCommandKeys(row.command);
    for (auto key = defaults.rbegin(); key != defaults.rend(); ++key) {
      const int32_t holder = manager.FindCommandByKey(*key);
      // A holder below 0 means no command has the key. The row's own command is passed over, as
      // the call after the loop deals with it.
      if (holder >= 0 && holder != row.command) manager.RemoveCommandKey(holder, *key);
    }
    manager.RemoveCommandKeys(row.command);
  }
  m_key = 0;
}

void THotKeysModel::RestoreAll() {
  if (ShowMessageBox("Do you want to restore the original hot keys of Corvanta?", TMessageKind::Confirmation,
                     kMbYes | kMbNo) != kResultYes)
    return;
  THotKeyManager& manager = HotKeyManager();
  (void)manager.SetOverrideBlob({0, 0, 0, 0});
  // Parameters have no original keys, so empty lists are their original state.
  for (auto& list : manager.paramLists) list.clear();
  m_key = 0;
}

bool THotKeysModel::CheckClose() const {
  // Closes without a question when there is nothing to lose: no key typed, no row, or a key the
  // row already has. A parameter row that already has some other key also closes without asking,
  // because CanAssign refuses it.
  if (!CanAssign()) return true;
  const std::string question =
      Replaced(Replaced("Are you sure that you want to close this dialog without assigning the \"%s\" hot key to the "
                        "\"%s\" command?",
                        HotKeyToText(m_key)),
               m_rows[static_cast<size_t>(m_row)].text);
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
}

// ---- Assigned Hot Keys ---------------------------------------------------------------------

std::vector<TAssignedHotKeyRow> AssignedHotKeyRows() {
  std::vector<TAssignedHotKeyRow> rows;
  // Rows count as equal by their texts, not by key code, so a command delivered under several
  // categories appears once. The first row added wins, including its userDefined mark.
  auto add = [&rows](uint32_t key, std::string description, bool userDefined) {
    TAssignedHotKeyRow row{HotKeyToText(key), std::move(description), userDefined};
    const bool listed = std::any_of(rows.begin(), rows.end(), [&row](const TAssignedHotKeyRow& other) {
      return other.key == row.key && other.description == row.description;
    });
    if (!listed) rows.push_back(std::move(row));
  };
  THotKeyManager& manager = HotKeyManager();
  std::vector<TCommandListItem> commands;
  AddCategoryCommands(commands, 0xFFFFFFFFu);
  for (const TCommandListItem& command : commands) {
    const std::vector<uint32_t> defaults = manager.GetDefaultCommandKeys(command.second);
    for (const uint32_t key : manager.GetCommandKeys(command.second))
      add(key, CommandText(command.second), std::find(defaults.begin(), defaults.end(), key) == defaults.end());
  }
  for (const THotKeyManager::TParamHotKey& line : manager.ParamHotKeys()) add(line.key, ParamText(line.kind, line.param), true);
  for (const THotKeyManager::TSymbolHotKey& line : manager.SymbolHotKeys())
    add(line.key, SymbolText(line.fontName, line.charCode), true);
  if (HotKeyHooks().paletteItemKeys) {
    const std::vector<uint32_t> keys = HotKeyHooks().paletteItemKeys();
    // Starts at 1, so palette item 0 is never listed.
    for (size_t item = 1; item < keys.size(); ++item)
      if (keys[item] != 0) add(keys[item], PaletteItemText(static_cast<int>(item)), true);
  }
  // The tab sorts before printable characters, so a key text that begins another comes first: "F1"
  // before "F10". Rows with the same key are then ordered by description.
  std::stable_sort(rows.begin(), rows.end(), [](const TAssignedHotKeyRow& a, const TAssignedHotKeyRow& b) {
    return LessByText(a.key + "\t" + a.description, b.key + "\t" + b.description);
  });
  return rows;
}

std::string AssignedHotKeysText(const std::vector<TAssignedHotKeyRow>& rows) {
  std::string text;
  for (const TAssignedHotKeyRow& row : rows) {
    // The break goes before each row but the first, so the text has no trailing line break and no
    // rows give an empty text.
    if (!text.empty()) text += "\r\n";
    text += row.key + "\t" + row.description;
  }
  return text;
}
