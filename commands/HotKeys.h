#pragma once
// The hot-key manager turns key presses into actions: the built-in table "HOTKEYTABLE", the
// user's per-command keys ("HotKeyOverridesEx"), keys of fonts, sizes and colours, of symbols,
// of styles and Format Palette items; two-key chords after Ctrl+K, Ctrl+Shift+K and
// Shift+Alt+K; character codes typed with Alt and the keypad; the keys registered for the whole
// program; and the text of a key as menus and hints show it.
//
// A key code is 32 bits: byte 0 the modifiers (1 Shift, 2 Alt, 4 Ctrl), byte 1 the virtual key,
// byte 2 the second key of a chord (0 for a single key), byte 3 zero. 0 is no key.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/CommandHints.h"
#include "platform/HookRegistry.h"
#include "platform/ui/KeyCodes.h"

class TSettingsStorage;

constexpr uint32_t MakeHotKey(uint8_t modifiers, uint8_t virtualKey, uint8_t chordKey = 0) {
  return static_cast<uint32_t>(modifiers) | static_cast<uint32_t>(virtualKey) << 8 |
         static_cast<uint32_t>(chordKey) << 16;
}
constexpr uint8_t HotKeyModifiers(uint32_t key) { return static_cast<uint8_t>(key); }
constexpr uint8_t HotKeyVirtualKey(uint32_t key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t HotKeyChordKey(uint32_t key) { return static_cast<uint8_t>(key >> 16); }

// "Ctrl+K, Y": the first key with its modifiers, then a chord's second key.
std::string HotKeyToText(uint32_t key);
// A key the user may not assign (Esc and the navigation keys without Alt, Shift+F10, Ctrl+F6,
// Ctrl+F4, Alt+Space, Alt+F4, and chords that end in one of these).
bool IsReservedHotKey(uint32_t key);

// One key press as the manager sees it.
struct THotKeyPress {
  uint8_t modifiers = 0;  // 1 Shift, 2 Alt, 4 Ctrl
  int virtualKey = 0;
  bool keypad = false;    // from the numeric keypad (Num Lock off gives its navigation keys)
  bool altGr = false;     // AltGr held: no hot key runs
};
THotKeyPress HotKeyPressOf(const platform::ui::TKeyStroke& stroke);

// The kinds of parameter hot keys ("ComplexCmdHotKeys0" to "3").
enum class THotKeyParamKind : uint8_t { Font = 0, FontSize = 1, FontColor = 2, HighlightColor = 3 };
constexpr int kHotKeyParamKindCount = 4;

// What the manager needs of the program above the command core.
struct THotKeyHooks {
  // The main window is in full screen (Esc leaves it through command 7000).
  TRequiredHook<bool()> isFullScreen{"THotKeyHooks.isFullScreen"};
  // The command bars forget which button is under the mouse.
  TRequiredHook<void()> resetCommandBarsHover{"THotKeyHooks.resetCommandBarsHover"};
  // The Format Palette: the index of the item with the key (-1 none), and applying the item to
  // the selection or loading it into the Format Brush.
  TRequiredHook<int(uint32_t key)> findPaletteItem{"THotKeyHooks.findPaletteItem"};
  TRequiredHook<void(int item)> usePaletteItem{"THotKeyHooks.usePaletteItem"};
  // The item's name, and taking its key away (the hot-key dialog gives the key to another).
  TRequiredHook<std::u16string(int item)> paletteItemName{"THotKeyHooks.paletteItemName"};
  TRequiredHook<void(int item)> clearPaletteItemKey{"THotKeyHooks.clearPaletteItemKey"};
  // Every item's key by index (0 none), and giving an item a key: the hot-key dialog lists them
  // and puts back on Cancel what a reassignment took.
  TRequiredHook<std::vector<uint32_t>()> paletteItemKeys{"THotKeyHooks.paletteItemKeys"};
  TRequiredHook<void(int item, uint32_t key)> setPaletteItemKey{"THotKeyHooks.setPaletteItemKey"};
  // The toolbars' current font or highlight colour changes (and they repaint).
  TRequiredHook<void(THotKeyParamKind kind, int32_t color)> setToolbarColor{"THotKeyHooks.setToolbarColor"};
};
THotKeyHooks& HotKeyHooks();

class THotKeyManager {
 public:
  // Flag bits.
  static constexpr uint8_t kLastKeyUsed = 0x01;
  static constexpr uint8_t kRunningHotKey = 0x02;
  static constexpr int32_t kGlobalShowNextMisspelling = 845;
  static constexpr int kEscapeHotKeyId = 50;

  // Reads the default table from "HOTKEYTABLE"; no user keys.
  THotKeyManager();

  // ---- Lookup and change.
  static bool IsChordPrefix(uint32_t key);
  // Ctrl+K, Ctrl+Shift+K and Shift+Alt+K.
  static const std::array<uint32_t, 3>& ChordPrefixes();
  // The command the key runs, or -1.
  int32_t FindCommandByKey(uint32_t key) const;
  // The command's current keys (its record, else its defaults), first one first.
  std::vector<uint32_t> GetCommandKeys(int32_t id) const;
  std::vector<uint32_t> GetDefaultCommandKeys(int32_t id) const;
  // Stores the keys as the user's record of the command (an empty list too), newest first.
  void SetCommandKeys(int32_t id, const std::vector<uint32_t>& keys);
  void AddCommandKey(int32_t id, uint32_t key);
  void RemoveCommandKey(int32_t id, uint32_t key);
  // Deletes the command's record: its defaults apply again.
  void RemoveCommandKeys(int32_t id);
  // The caption, a TAB and the text of the command's first key; the caption alone without one.
  std::string AppendHotKeyToCaption(const std::string& caption, int32_t id) const;

  // Parameter keys: the line index or -1.
  int FindParamCommandByKey(uint32_t key, THotKeyParamKind& kind, TVarCommand_Param& param) const;
  uint32_t FindParamKey(THotKeyParamKind kind, const TVarCommand_Param& param, int& index) const;
  void AddParamHotKey(THotKeyParamKind kind, const TVarCommand_Param& param, uint32_t key);
  // The well-formed lines of the four parameter lists and of the symbol list, in list order.
  struct TParamHotKey {
    THotKeyParamKind kind;
    TVarCommand_Param param;
    uint32_t key;
  };
  std::vector<TParamHotKey> ParamHotKeys() const;
  struct TSymbolHotKey {
    std::u16string fontName;
    int32_t charCode;
    uint32_t key;
  };
  std::vector<TSymbolHotKey> SymbolHotKeys() const;
  // Symbol keys: the line index or -1. Malformed lines met on the way are deleted.
  int FindSymbolByKey(uint32_t key, int32_t& charCode, std::u16string& fontName);
  uint32_t FindSymbolKey(int32_t charCode, const std::u16string& fontName, int& index);
  // Key codes bound to nothing and not reserved, for the hot-key dialogs.
  void ListFreeHotKeys(std::vector<uint32_t>& list, bool withChords) const;

  // ---- Key input. Each answer is the message result: true when the key was used.
  bool ProcessKey(const THotKeyPress& press);
  bool ExecuteKey(uint32_t key);
  bool CNKeyDown(const THotKeyPress& press);
  bool WMSysKeyDown(const THotKeyPress& press);
  bool WMSysKeyUp(const THotKeyPress& press);
  bool WMSysChar(uint8_t modifiers, char16_t character);

  // ---- State the document window reads.
  uint8_t Flags() const { return m_flags; }
  bool LastKeyUsed() const { return (m_flags & kLastKeyUsed) != 0; }
  // Alt with a keypad key went down: the character the window gets for it is not typed.
  bool SuppressNextChar = false;
  // Alt is held and keypad digits are being collected.
  bool Collecting() const { return m_collecting; }
  // The help topic of the command-bar hint showing (0 none).
  int32_t PendingHelpId = 0;
  uint32_t PendingKey() const { return m_pendingKey; }

  // ---- Keys of the whole program.
  void RegisterGlobalHotKeys(const std::vector<int32_t>& ids);
  void UnregisterGlobalHotKeys();
  void RegisterEscapeHotKey();
  void UnregisterEscapeHotKey();

  // ---- Stored form: the override blob, the parameter lists, symbols and favourites, among the
  // values of the open section (the options' "General", which a writer must not open twice).
  void Load(TSettingsStorage& store);
  void Save(TSettingsStorage& store) const;
  // The override blob as stored: records {id, n, n keys}, then a 0 terminator.
  const std::vector<uint8_t>& OverrideBlob() const { return m_overrides; }
  // Takes a blob, keeping the records that fit; returns whether all of it was well-formed.
  bool SetOverrideBlob(const std::vector<uint8_t>& blob);
  std::array<std::vector<std::u16string>, kHotKeyParamKindCount> paramLists;  // parameter TAB key
  std::vector<std::u16string> symbolList;     // font TAB code TAB key
  std::vector<std::u16string> favoriteSymbols;  // font TAB code

 private:
  void RegisterCommandHotKey(int32_t id);
  void RunBoundCommand(int32_t id);
  bool RunDocumentKey(uint32_t key);

  std::vector<uint32_t> m_defaultKeys;
  std::vector<int32_t> m_registeredIds;
  std::vector<int32_t> m_defaultIds;
  uint32_t m_pendingKey = 0;
  std::vector<uint8_t> m_overrides;
  uint8_t m_flags = 0;
  bool m_collecting = false;
  bool m_escapeRegistered = false;
  std::string m_collectedDigits;
};

// The start procedure, after the command manager's; and the program's manager.
void CreateHotKeyManager();
THotKeyManager& HotKeyManager();
// The commands whose first hot key works while another program is in front.
const std::vector<int32_t>& GlobalHotKeyCommands();
// Hands the document window's keys (its hot-key hooks in DocFormHooks) and the keys that
// controls with the hot-key flag leave to the manager, and opens Fast Navigation from the
// window; the shell calls it at start-up.
void InstallHotKeyWindowHooks();
