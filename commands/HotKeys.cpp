/*
 * Turns key presses into commands, styles, symbols, formatting values and palette items, and keeps
 * the tables that bind them. Presses arrive through the window hooks and meet in ProcessKey, which
 * joins the two keys of a chord in m_pendingKey and passes the code to ExecuteKey; that looks for
 * a bound command first and then for keys of the active document. User records in m_overrides go
 * before the default table. The Alt handlers share m_flags and m_collecting, so they rely on key
 * down, character and key up arriving in that order. Load and Save move the bindings from and to
 * the settings.
 */
#include "commands/HotKeys.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "base/StyleSheet.h"
#include "base/TextFormat.h"
#include "base/UserActivity.h"
#include "commands/Command.h"
#include "commands/CommandHints.h"
#include "commands/Help.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "editor/FastNavForm.h"
#include "editor/SelectionSlots.h"
#include "platform/ByteOrder.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/KeyRouting.h"
#include "resources/Resources.h"

namespace {

constexpr uint8_t kShift = platform::ui::kShiftBit;
constexpr uint8_t kAlt = platform::ui::kAltBit;
constexpr uint8_t kCtrl = platform::ui::kCtrlBit;

constexpr int kVkShift = 16, kVkCtrl = 17, kVkAlt = 18;
constexpr int kVkEscape = 27;
constexpr int kVkClear = 12;  // the keypad's 5 without Num Lock
constexpr int kVkKeypad0 = 96, kVkKeypad5 = 101, kVkKeypad9 = 105;
constexpr uint32_t kF1 = MakeHotKey(0, 0x70);
constexpr uint32_t kAltX = MakeHotKey(kAlt, 'X');
// The first keys of two-key chords. A chord's code is the prefix's code with the second virtual
// key in bits 16 to 23, so Ctrl+K then C is the Ctrl+K code plus 0x430000.
constexpr std::array<uint32_t, 3> kChordPrefixes = {MakeHotKey(kCtrl, 'K'), MakeHotKey(kCtrl | kShift, 'K'),
                                                   MakeHotKey(kShift | kAlt, 'K')};

constexpr int32_t kCommandLeaveFullScreen = 7000;
constexpr int32_t kCommandFont = 212100, kCommandFontSize = 212200;
constexpr int32_t kCommandHighlightMode = 704, kCommandFontColorMode = 705;
constexpr int32_t kCommandApplyHighlight = 12500, kCommandApplyFontColor = 12520;
constexpr int kOptMsgCommandUnavailable = 43;
// Commands whose key stays silent when they cannot run: nothing to close, save or undo is no news.
constexpr std::array<int32_t, 7> kSilentCommands = {140, 180, 220, 3840, 3860, 4225, 4226};

bool IsModifierKey(int vk) { return vk == kVkShift || vk == kVkCtrl || vk == kVkAlt; }
bool IsKeypadDigit(int vk) { return vk >= kVkKeypad0 && vk <= kVkKeypad9; }

uint32_t ReadWord(const std::vector<uint8_t>& bytes, size_t offset) { return platform::ReadU32LE(bytes.data() + offset); }

// Lowest byte first, to match ReadU32LE: 0x01020304 is stored as 04 03 02 01.
void AppendWord(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The records of a blob: id, key count and where the keys start. Only well-formed blobs are
// walked (SetOverrideBlob keeps nothing else).
struct TRecord {
  int32_t id;
  uint32_t count;
  size_t keys;
  size_t end;
};
// The visitor returns true to stop. The walk ends when only the four-byte terminator is left: a
// record with two keys takes 4 + 4 + 8 = 16 bytes of a 20-byte blob, and at offset 16 the test 20
// < 20 fails.
template <typename TVisit>
void ForEachRecord(const std::vector<uint8_t>& blob, TVisit visit) {
  size_t offset = 0;
  while (offset + 4 < blob.size()) {
    const TRecord record{static_cast<int32_t>(ReadWord(blob, offset)), ReadWord(blob, offset + 4), offset + 8,
                         offset + 8 + 4 * static_cast<size_t>(ReadWord(blob, offset + 4))};
    if (visit(record)) return;
    offset = record.end;
  }
}

// The whole text has to be a number: an empty text, "12a", a leading space or plus sign and a
// value beyond 64 bits all give no result. A minus sign is accepted.
std::optional<int64_t> ParseDecimal(std::u16string_view text) {
  const std::string narrow = platform::Utf16ToUtf8(text);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  if (error != std::errc() || end != narrow.data() + narrow.size() || narrow.empty()) return std::nullopt;
  return value;
}

// The pieces between the separators; an empty text is one empty piece.
std::vector<std::u16string> SplitAt(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    pieces.emplace_back(text.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start));
    if (at == std::u16string_view::npos) return pieces;
    start = at + separator.size();
  }
}

std::vector<std::u16string> SplitTabs(std::u16string_view line) { return SplitAt(line, u"\t"); }

std::u16string Decimal(int64_t value) { return platform::Utf8ToUtf16(std::to_string(value)); }

// Multi-line settings values keep their line breaks as "||".
std::vector<std::u16string> ReadLines(TSettingsStorage& store, std::string_view name) {
  const std::u16string text = BarsToLineBreaksW(store.ReadWideString(name, {}));
  if (text.empty()) return {};
  return SplitAt(text, u"\r\n");
}

void WriteLines(TSettingsStorage& store, std::string_view name, const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  store.WriteWideStringIfNotEmpty(name, EncodeMultiLine(text));
}

std::string ReplaceFirst(std::string text, std::string_view what) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, what);
  return text;
}

// The window of the active document when it takes input.
TDocForm* EditableActiveForm() {
  TDoc* doc = DocShell().ActiveDocument();
  TDocForm* form = doc ? DocFormOf(*doc) : nullptr;
  return form && form->CanEdit() ? form : nullptr;
}

std::unique_ptr<THotKeyManager>& ManagerSlot() {
  static std::unique_ptr<THotKeyManager> manager;
  return manager;
}

}  // namespace

std::string HotKeyToText(uint32_t key) { return platform::ui::KeyCodeText(key); }

// Keys that are not offered as free. Without Alt these are Escape and the codes 33 to 40, Page Up
// to the Down arrow; the list adds Shift+F10, Ctrl+F6, Ctrl+F4, Alt+Space and Alt+F4. Ctrl+K
// followed by F4 is tested as Ctrl+F4 and so is reserved too.
bool IsReservedHotKey(uint32_t key) {
  const uint8_t modifiers = HotKeyModifiers(key);
  const uint8_t first = HotKeyVirtualKey(key);
  if (!(modifiers & kAlt) && (first == kVkEscape || (first >= 33 && first <= 40))) return true;
  // A chord counts as its second key pressed with the prefix's modifiers.
  const uint32_t single = HotKeyChordKey(key) ? MakeHotKey(modifiers, HotKeyChordKey(key)) : key;
  static constexpr std::array<uint32_t, 5> kSystemKeys = {
      MakeHotKey(kShift, 0x79), MakeHotKey(kCtrl, 0x75), MakeHotKey(kCtrl, 0x73), MakeHotKey(kAlt, 0x20),
      MakeHotKey(kAlt, 0x73)};
  return std::find(kSystemKeys.begin(), kSystemKeys.end(), single) != kSystemKeys.end();
}

THotKeyPress HotKeyPressOf(const platform::ui::TKeyStroke& stroke) {
  return {platform::ui::ShiftStateOf(stroke), platform::ui::VirtualKeyOf(stroke), stroke.keypad, stroke.altGr};
}

THotKeyHooks& HotKeyHooks() {
  static THotKeyHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(HotKeyHooks);

// ---- Tables -------------------------------------------------------------------------------

THotKeyManager::THotKeyManager() : m_overrides(4, 0) {
  // The resource is two equal halves, first the keys, then the command ids. In a table of 16 bytes
  // the keys stand at 0 and 4 and their ids at 8 and 12, so equal positions in the two vectors
  // belong together.
  const std::span<const uint8_t> table = FindResource("HOTKEYTABLE", "HOTKEYTABLE");
  const size_t half = table.size() / 2;
  for (size_t offset = 0; offset + 4 <= half; offset += 4) {
    m_defaultKeys.push_back(platform::ReadU32LE(table.data() + offset));
    m_defaultIds.push_back(static_cast<int32_t>(platform::ReadU32LE(table.data() + half + offset)));
  }
  // GetDefaultCommandKeys searches the ids with equal_range, which needs sorted data, so a table
  // out of order stops the construction here.
  if (!std::is_sorted(m_defaultIds.begin(), m_defaultIds.end())) throw std::logic_error("HOTKEYTABLE ids out of order");
}

bool THotKeyManager::IsChordPrefix(uint32_t key) {
  return std::find(kChordPrefixes.begin(), kChordPrefixes.end(), key) != kChordPrefixes.end();
}

const std::array<uint32_t, 3>& THotKeyManager::ChordPrefixes() { return kChordPrefixes; }

// User records are searched before the default table, and the first hit wins. The result is -1 for
// an unbound key and can be 0, which RunBoundCommand takes as a chord prefix, so callers must test
// for >= 0.
int32_t THotKeyManager::FindCommandByKey(uint32_t key) const {
  int32_t found = -1;
  ForEachRecord(m_overrides, [&](const TRecord& record) {
    for (uint32_t i = 0; i < record.count; ++i) {
      if (ReadWord(m_overrides, record.keys + 4 * i) == key) {
        found = record.id;
        return true;
      }
    }
    return false;
  });
  if (found >= 0) return found;
  const auto row = std::find(m_defaultKeys.begin(), m_defaultKeys.end(), key);
  if (row == m_defaultKeys.end()) return -1;
  const int32_t id = m_defaultIds[static_cast<size_t>(row - m_defaultKeys.begin())];
  // A user record of the command may have taken the key away.
  const std::vector<uint32_t> keys = GetCommandKeys(id);
  return std::find(keys.begin(), keys.end(), key) != keys.end() ? id : -1;
}

// The optional tells a record without keys from no record at all: the first means that the command
// has had its keys removed and gives an empty list, the second falls back to the defaults.
std::vector<uint32_t> THotKeyManager::GetCommandKeys(int32_t id) const {
  std::optional<std::vector<uint32_t>> keys;
  ForEachRecord(m_overrides, [&](const TRecord& record) {
    if (record.id != id) return false;
    keys.emplace();
    for (uint32_t i = 0; i < record.count; ++i) keys->push_back(ReadWord(m_overrides, record.keys + 4 * i));
    return true;
  });
  return keys ? *keys : GetDefaultCommandKeys(id);
}

std::vector<uint32_t> THotKeyManager::GetDefaultCommandKeys(int32_t id) const {
  std::vector<uint32_t> keys;
  const auto [first, last] = std::equal_range(m_defaultIds.begin(), m_defaultIds.end(), id);
  for (auto it = first; it != last; ++it) keys.push_back(m_defaultKeys[static_cast<size_t>(it - m_defaultIds.begin())]);
  return keys;
}

// The keys replace what the command had, the defaults included. The new record goes to the front,
// which keeps the terminator last and lets the latest assignment win when two records hold the
// same key. The id must not be 0, because SetOverrideBlob stops reading at one.
void THotKeyManager::SetCommandKeys(int32_t id, const std::vector<uint32_t>& keys) {
  RemoveCommandKeys(id);
  std::vector<uint8_t> record;
  AppendWord(record, static_cast<uint32_t>(id));
  AppendWord(record, static_cast<uint32_t>(keys.size()));
  for (const uint32_t key : keys) AppendWord(record, key);
  m_overrides.insert(m_overrides.begin(), record.begin(), record.end());
}

// Starts from the current keys, so the first added key takes the defaults along into the user
// record instead of hiding them. The new key goes last, so a key already shown in captions stays
// the one shown.
void THotKeyManager::AddCommandKey(int32_t id, uint32_t key) {
  std::vector<uint32_t> keys = GetCommandKeys(id);
  keys.push_back(key);
  SetCommandKeys(id, keys);
}

// Writes a record even when no key is left; without it the default keys would come back.
void THotKeyManager::RemoveCommandKey(int32_t id, uint32_t key) {
  std::vector<uint32_t> keys = GetCommandKeys(id);
  std::erase(keys, key);
  SetCommandKeys(id, keys);
}

// Afterwards the default keys apply again. The record is only noted during the walk and erased
// after it, since erasing inside the visitor would shift the bytes the walk still reads. keys - 8
// is the start of the record, where its id stands.
void THotKeyManager::RemoveCommandKeys(int32_t id) {
  std::optional<TRecord> found;
  ForEachRecord(m_overrides, [&](const TRecord& record) {
    if (record.id == id) found = record;
    return found.has_value();
  });
  if (found) {
    const auto start = m_overrides.begin() + static_cast<std::ptrdiff_t>(found->keys - 8);
    m_overrides.erase(start, m_overrides.begin() + static_cast<std::ptrdiff_t>(found->end));
  }
}

// Returns false when the blob did not end exactly at its terminator, but the records read up to
// there are in use all the same. An empty blob counts as good.
bool THotKeyManager::SetOverrideBlob(const std::vector<uint8_t>& blob) {
  // A damaged value must not be walked past its end at every key: the records that fit are kept
  // and the blob is made well-formed again.
  m_overrides.clear();
  size_t offset = 0;
  while (offset + 8 <= blob.size()) {
    const uint32_t id = ReadWord(blob, offset);
    const uint32_t count = ReadWord(blob, offset + 4);
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. In a
    // 20-byte blob the first record can claim at most (20 - 8) / 4 = 3 keys.
    if (id == 0 || count > (blob.size() - offset - 8) / 4) break;
    const size_t end = offset + 8 + 4 * static_cast<size_t>(count);
    m_overrides.insert(m_overrides.end(), blob.begin() + static_cast<std::ptrdiff_t>(offset),
                       blob.begin() + static_cast<std::ptrdiff_t>(end));
    offset = end;
  }
  AppendWord(m_overrides, 0);
  const bool terminated = offset + 4 == blob.size() && ReadWord(blob, offset) == 0;
  return terminated || blob.empty();
}

std::string THotKeyManager::AppendHotKeyToCaption(const std::string& caption, int32_t id) const {
  const std::vector<uint32_t> keys = GetCommandKeys(id);
  return keys.empty() ? caption : caption + "\t" + HotKeyToText(keys.front());
}

// ---- Parameter and symbol keys ------------------------------------------------------------

int THotKeyManager::FindParamCommandByKey(uint32_t key, THotKeyParamKind& kind, TVarCommand_Param& param) const {
  // A line holds a value, a tab and a key code. Kinds are searched in enum order and lines from
  // the front, and the first match wins. A line without exactly two fields or a readable key is
  // passed over but kept, and kind and param are written only on a match.
  for (int k = 0; k < kHotKeyParamKindCount; ++k) {
    const std::vector<std::u16string>& lines = paramLists[static_cast<size_t>(k)];
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::vector<std::u16string> fields = SplitTabs(lines[i]);
      if (fields.size() != 2 || ParseDecimal(fields[1]) != static_cast<int32_t>(key)) continue;
      kind = static_cast<THotKeyParamKind>(k);
      param = {};
      if (kind == THotKeyParamKind::Font) {
        param.Text = fields[0];
      } else {
        param.Value = static_cast<int32_t>(ParseDecimal(fields[0]).value_or(0));
      }
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<THotKeyManager::TParamHotKey> THotKeyManager::ParamHotKeys() const {
  std::vector<TParamHotKey> keys;
  for (int k = 0; k < kHotKeyParamKindCount; ++k) {
    for (const std::u16string& line : paramLists[static_cast<size_t>(k)]) {
      const std::vector<std::u16string> fields = SplitTabs(line);
      const std::optional<int64_t> key = fields.size() == 2 ? ParseDecimal(fields[1]) : std::nullopt;
      if (!key) continue;
      TParamHotKey entry{static_cast<THotKeyParamKind>(k), {}, static_cast<uint32_t>(*key)};
      if (entry.kind == THotKeyParamKind::Font) entry.param.Text = fields[0];
      else entry.param.Value = static_cast<int32_t>(ParseDecimal(fields[0]).value_or(0));
      keys.push_back(std::move(entry));
    }
  }
  return keys;
}

std::vector<THotKeyManager::TSymbolHotKey> THotKeyManager::SymbolHotKeys() const {
  std::vector<TSymbolHotKey> keys;
  // A line holds font name, character code and key code. Broken lines are left out of the result
  // but stay in symbolList, unlike in FindSymbolByKey.
  for (const std::u16string& line : symbolList) {
    const std::vector<std::u16string> fields = SplitTabs(line);
    const std::optional<int64_t> code = fields.size() == 3 ? ParseDecimal(fields[1]) : std::nullopt;
    const std::optional<int64_t> key = fields.size() == 3 ? ParseDecimal(fields[2]) : std::nullopt;
    if (code && key && !fields[0].empty()) keys.push_back({fields[0], static_cast<int32_t>(*code), static_cast<uint32_t>(*key)});
  }
  return keys;
}

// Callers must look at index, not at the result, to learn whether a line was found: a matching
// line with an unreadable key also returns 0. The first line with the value wins.
uint32_t THotKeyManager::FindParamKey(THotKeyParamKind kind, const TVarCommand_Param& param, int& index) const {
  const std::vector<std::u16string>& lines = paramLists[static_cast<size_t>(kind)];
  const std::u16string wanted = kind == THotKeyParamKind::Font ? param.Text : Decimal(param.Value);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::u16string> fields = SplitTabs(lines[i]);
    if (fields.size() != 2 || fields[0] != wanted) continue;
    index = static_cast<int>(i);
    return static_cast<uint32_t>(ParseDecimal(fields[1]).value_or(0));
  }
  index = -1;
  return 0;
}

// Appends without looking for an existing line, so an earlier line with the same key or value
// keeps winning in the searches.
void THotKeyManager::AddParamHotKey(THotKeyParamKind kind, const TVarCommand_Param& param, uint32_t key) {
  const std::u16string value = kind == THotKeyParamKind::Font ? param.Text : Decimal(param.Value);
  paramLists[static_cast<size_t>(kind)].push_back(value + u"\t" + Decimal(static_cast<int32_t>(key)));
}

// Searches from the end, so the last line with the key wins, and drops unusable lines on the way.
// Going backwards keeps the returned index right, since the erased lines lay behind it. Indexes
// taken before the call may no longer fit.
int THotKeyManager::FindSymbolByKey(uint32_t key, int32_t& charCode, std::u16string& fontName) {
  for (size_t i = symbolList.size(); i-- > 0;) {
    const std::vector<std::u16string> fields = SplitTabs(symbolList[i]);
    const std::optional<int64_t> code = fields.size() == 3 ? ParseDecimal(fields[1]) : std::nullopt;
    const std::optional<int64_t> lineKey = fields.size() == 3 ? ParseDecimal(fields[2]) : std::nullopt;
    if (!code || !lineKey || fields[0].empty() || *code < 32 || *code > 0xFFFF) {
      symbolList.erase(symbolList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (static_cast<uint32_t>(*lineKey) != key) continue;
    charCode = static_cast<int32_t>(*code);
    fontName = fields[0];
    return static_cast<int>(i);
  }
  return -1;
}

uint32_t THotKeyManager::FindSymbolKey(int32_t charCode, const std::u16string& fontName, int& index) {
  for (size_t i = 0; i < symbolList.size(); ++i) {
    const std::vector<std::u16string> fields = SplitTabs(symbolList[i]);
    if (fields.size() != 3 || fields[0] != fontName || ParseDecimal(fields[1]) != charCode) continue;
    index = static_cast<int>(i);
    return static_cast<uint32_t>(ParseDecimal(fields[2]).value_or(0));
  }
  index = -1;
  return 0;
}

void THotKeyManager::ListFreeHotKeys(std::vector<uint32_t>& list, bool withChords) const {
  // Asks reserved keys, commands, parameter keys, symbol keys and the palette in turn. The symbol
  // lines are compared here because FindSymbolByKey can erase lines, which this const method must
  // not do.
  auto isFree = [&](uint32_t key) {
    if (IsReservedHotKey(key) || FindCommandByKey(key) >= 0) return false;
    THotKeyParamKind kind{};
    TVarCommand_Param param;
    if (FindParamCommandByKey(key, kind, param) >= 0) return false;
    for (const std::u16string& line : symbolList) {
      const std::vector<std::u16string> fields = SplitTabs(line);
      if (fields.size() == 3 && ParseDecimal(fields[2]) == static_cast<int64_t>(key)) return false;
    }
    return !HotKeyHooks().findPaletteItem || HotKeyHooks().findPaletteItem(key) < 0;
  };
  auto addKeys = [&](uint8_t modifiers, uint32_t prefix, bool letters, bool digits) {
    auto add = [&](uint8_t vk) {
      const uint32_t key = prefix ? prefix | static_cast<uint32_t>(vk) << 16 : MakeHotKey(modifiers, vk);
      if (isFree(key)) list.push_back(key);
    };
    if (letters) for (uint8_t vk = 'A'; vk <= 'Z'; ++vk) add(vk);
    if (digits) for (uint8_t vk = '0'; vk <= '9'; ++vk) add(vk);
    for (uint8_t vk = 0x70; vk <= 0x7B; ++vk) add(vk);
  };
  // F1 to F12 are tried with each set, digits only with Ctrl, and letters as decided below, so the
  // empty set offers function keys alone.
  constexpr std::array<uint8_t, 7> kModifierSets = {0, kCtrl, kShift, kShift | kCtrl, kCtrl | kAlt, kShift | kAlt,
                                                    kCtrl | kShift | kAlt};
  for (const uint8_t modifiers : kModifierSets) {
    // Letters alone, with Shift or with AltGr's Ctrl+Alt type characters.
    const bool letters = modifiers != 0 && modifiers != kShift && modifiers != (kCtrl | kAlt);
    addKeys(modifiers, 0, letters, modifiers == kCtrl);
  }
  if (!withChords) return;
  for (const uint32_t prefix : kChordPrefixes) addKeys(HotKeyModifiers(prefix), prefix, true, true);
}

// ---- Key input ----------------------------------------------------------------------------

bool THotKeyManager::ProcessKey(const THotKeyPress& press) {
  // Modifier keys return before m_pendingKey is touched, so pressing Ctrl or Shift between the two
  // keys of a chord does not break it.
  int vk = press.virtualKey;
  // Characters typed with AltGr are never hot keys.
  if (IsModifierKey(vk) || press.altGr || platform::ui::IsAltGrDown() || vk <= 0 || vk > 0xFF) return false;
  if (press.modifiers != kAlt && vk == kVkClear) vk = kVkKeypad5;
  // For Ctrl+K, C the first press stores the prefix, runs it and leaves it pending. The second
  // adds 0x43 at bit 16, and the full code is run and then cleared. Modifiers held with the second
  // key are ignored, so Ctrl+K, Ctrl+C gives the same code.
  if (IsChordPrefix(m_pendingKey)) {
    m_pendingKey |= static_cast<uint32_t>(vk) << 16;
  } else {
    m_pendingKey = MakeHotKey(press.modifiers, static_cast<uint8_t>(vk));
  }
  const bool used = ExecuteKey(m_pendingKey);
  // A prefix alone is used up and waits for the key that completes the chord.
  if (!IsChordPrefix(m_pendingKey)) m_pendingKey = 0;
  return used;
}

bool THotKeyManager::ExecuteKey(uint32_t key) {
  struct TResetHover {
    ~TResetHover() {
      if (HotKeyHooks().resetCommandBarsHover) HotKeyHooks().resetCommandBarsHover();
    }
  } resetHover;
  if (key == 0) return false;
  // While a help topic is pending, F1 opens it ahead of a command bound to F1.
  if (PendingHelpId != 0 && key == kF1) {
    HelpManager().ShowTopic(PendingHelpId);
    return true;
  }
  const uint8_t vk = HotKeyVirtualKey(key);
  // Ctrl with a digit tries a selection slot first, '3' giving slot 3. If GoToSelectionSlot
  // returns false, the key goes on as an ordinary hot key.
  if (HotKeyModifiers(key) == kCtrl && HotKeyChordKey(key) == 0 && vk >= '0' && vk <= '9' &&
      GoToSelectionSlot(vk - '0')) {
    return true;
  }
  // Set while the command or document action runs. The destructor clears only this bit, also on an
  // exception, and leaves kLastKeyUsed for WMSysChar.
  m_flags |= kRunningHotKey;
  struct TEndRunning {
    uint8_t& flags;
    ~TEndRunning() { flags &= static_cast<uint8_t>(~kRunningHotKey); }
  } endRunning{m_flags};
  const int32_t id = FindCommandByKey(key);
  if (id >= 0) {
    m_flags |= kLastKeyUsed;
    RunBoundCommand(id);
    return true;
  }
  return RunDocumentKey(key);
}

void THotKeyManager::RunBoundCommand(int32_t id) {
  if (id == 0) return;  // a chord prefix
  TCommandManager& commands = CommandManager();
  if (commands.IsEnabled(id)) {
    commands.Execute(id);
    return;
  }
  if (std::find(kSilentCommands.begin(), kSilentCommands.end(), id) != kSilentCommands.end()) return;
  const std::string hint = commands.GetHint(id, kHintEmptyWhenUnknown);
  const std::string reason = commands.GetDisabledReason();
  const std::string text = hint.empty()
                               ? ReplaceFirst("This command is currently unavailable because %s.", reason)
                               : ReplaceFirst(ReplaceFirst(OptionalMessages[kOptMsgCommandUnavailable].text, hint), reason);
  ShowOptionalMessage(text, TMessageKind::Information, kOptMsgCommandUnavailable);
}

// Tries styles, symbols, parameter keys and palette items in this order, so a key bound twice goes
// to the earlier kind. Without an editable window nothing is tried and the key is reported as
// unused.
bool THotKeyManager::RunDocumentKey(uint32_t key) {
  TDocForm* form = EditableActiveForm();
  if (!form) return false;
  TDoc& doc = *form->Doc;
  THotKeyHooks& hooks = HotKeyHooks();
  if (const int style = doc.Styles().IndexOfHotKey(key); style >= 0) {
    m_flags |= kLastKeyUsed;
    PerformOperation(doc, TOperationKind::ApplyStyle, TApplyStyleArgs{style, 1});
    return true;
  }
  int32_t charCode = 0;
  std::u16string fontName;
  if (FindSymbolByKey(key, charCode, fontName) >= 0) {
    m_flags |= kLastKeyUsed;
    PerformOperation(doc, TOperationKind::InsertSymbol, TInsertSymbolArgs{charCode, fontName});
    return true;
  }
  THotKeyParamKind kind{};
  TVarCommand_Param param;
  if (FindParamCommandByKey(key, kind, param) >= 0) {
    m_flags |= kLastKeyUsed;
    const bool selected = !doc.Selection().IsEmpty();
    switch (kind) {
      case THotKeyParamKind::Font: ExecuteVarCommand(kCommandFont, &param.Text); break;
      case THotKeyParamKind::FontSize: ExecuteVarCommand(kCommandFontSize, &param.Value); break;
      case THotKeyParamKind::FontColor:
      case THotKeyParamKind::HighlightColor: {
        // The color is set first because the commands below are given no color and work with the
        // current one.
        hooks.setToolbarColor(kind, param.Value);
        const bool font = kind == THotKeyParamKind::FontColor;
        const bool penMode = MouseTool().mode == (font ? TMouseMode::FontColor : TMouseMode::Highlighter);
        // Outside the color's own mode the mode command runs, with or without a selection. Within
        // the mode a selection gets the apply command, and without one only the toolbar color
        // changes.
        if (!penMode) {
          ExecuteCommand(font ? kCommandFontColorMode : kCommandHighlightMode);
        } else if (selected) {
          ExecuteCommand(font ? kCommandApplyFontColor : kCommandApplyHighlight);
        }
        break;
      }
    }
    return true;
  }
  if (hooks.findPaletteItem) {
    if (const int item = hooks.findPaletteItem(key); item >= 0) {
      m_flags |= kLastKeyUsed;
      if (hooks.usePaletteItem) hooks.usePaletteItem(item);
      return true;
    }
  }
  // An unknown chord is swallowed rather than typed.
  if (HotKeyChordKey(key) != 0) return true;
  NoteUserActivity();
  return false;
}

bool THotKeyManager::CNKeyDown(const THotKeyPress& press) {
  if (press.virtualKey == kVkEscape && HotKeyHooks().isFullScreen && HotKeyHooks().isFullScreen()) {
    ExecuteCommand(kCommandLeaveFullScreen);
    return true;
  }
  return ProcessKey(press);
}

bool THotKeyManager::WMSysKeyDown(const THotKeyPress& press) {
  // Cleared at each key down so that WMSysChar can tell whether this very press was already used.
  m_flags &= static_cast<uint8_t>(~kLastKeyUsed);
  const int vk = press.virtualKey;
  // Only Shift is ruled out; Ctrl held together with Alt still passes.
  const bool altAlone = (press.modifiers & kAlt) && !(press.modifiers & kShift);
  // With Num Lock off the keypad gives its navigation keys; with it on, its digits.
  const bool keypadNavigation = press.keypad && (vk == kVkClear || (vk >= 33 && vk <= 40) || vk == 45);
  SuppressNextChar = altAlone && (keypadNavigation || IsKeypadDigit(vk));
  if (vk == 'X') {
    m_collecting = false;
    TDocForm* form = EditableActiveForm();
    if (!form || !altAlone) return false;
    // A command bound to Alt+X wins. Otherwise the window gets "X" in EnterCharCode, and
    // kLastKeyUsed keeps the character that follows from being processed again.
    if (FindCommandByKey(kAltX) >= 0) return ProcessKey(press);
    m_flags |= kLastKeyUsed;
    form->EnterCharCode("X");
    return true;
  }
  if (IsKeypadDigit(vk) && altAlone && EditableActiveForm()) {
    // The first digit starts a new code. With Alt held, keypad 1, 6 and 9 collect "169", as '0' +
    // (97 - 96) is '1', and WMSysKeyUp hands the text to EnterCharCode when Alt is released.
    if (!m_collecting) m_collectedDigits.clear();
    m_collecting = true;
    m_collectedDigits += static_cast<char>('0' + (vk - kVkKeypad0));
    return true;
  }
  m_collecting = false;
  return !IsModifierKey(vk) && ProcessKey(press);
}

bool THotKeyManager::WMSysKeyUp(const THotKeyPress& press) {
  const bool altUp = press.virtualKey == kVkAlt;
  // The window system makes no character of its own from Alt and keypad keys: once Alt is up
  // there is nothing left to drop.
  if (altUp) SuppressNextChar = false;
  // While digits are collected, releasing a digit key is reported as used, but releasing Alt is
  // not, even though it completes the code.
  if (!m_collecting) return false;
  if (!altUp) return true;
  m_collecting = false;
  if (TDocForm* form = EditableActiveForm()) form->EnterCharCode(m_collectedDigits);
  return false;
}

bool THotKeyManager::WMSysChar(uint8_t modifiers, char16_t character) {
  // The key down already used this press; processing its character too would act twice.
  if (m_flags & kLastKeyUsed) return false;
  // Codes up to 96 serve as their own virtual keys, such as 'A' at 65. Higher ones, such as 'a' at
  // 97, are converted.
  const int vk = character > 96 ? platform::ui::VirtualKeyOfChar(character) : character;
  return ProcessKey({modifiers, vk, false, false});
}

// ---- Keys of the whole program ------------------------------------------------------------

void THotKeyManager::RegisterCommandHotKey(int32_t id) {
  const std::vector<uint32_t> keys = GetCommandKeys(id);
  if (keys.empty()) return;
  // A key another registration holds stays unserved here, as another program's would.
  static_cast<void>(platform::ui::RegisterSystemHotKey(id, HotKeyModifiers(keys.front()), HotKeyVirtualKey(keys.front())));
  m_registeredIds.push_back(id);
}

void THotKeyManager::RegisterGlobalHotKeys(const std::vector<int32_t>& ids) {
  UnregisterGlobalHotKeys();
  for (const int32_t id : ids) RegisterCommandHotKey(id);
}

void THotKeyManager::UnregisterGlobalHotKeys() {
  for (auto it = m_registeredIds.rbegin(); it != m_registeredIds.rend(); ++it) platform::ui::UnregisterSystemHotKey(*it);
  m_registeredIds.clear();
}

void THotKeyManager::RegisterEscapeHotKey() {
  if (m_escapeRegistered) return;
  static_cast<void>(platform::ui::RegisterSystemHotKey(kEscapeHotKeyId, 0, kVkEscape));
  m_escapeRegistered = true;
}

void THotKeyManager::UnregisterEscapeHotKey() {
  if (!m_escapeRegistered) return;
  platform::ui::UnregisterSystemHotKey(kEscapeHotKeyId);
  m_escapeRegistered = false;
}

// ---- Stored form --------------------------------------------------------------------------

void THotKeyManager::Load(TSettingsStorage& store) {
  // Kept whole in one value by every version, as hex digits.
  const std::string hex = store.ReadString("HotKeyOverridesEx", {});
  std::vector<uint8_t> blob(hex.size() / 2);
  blob.resize(DecodeHex(hex, blob.data(), blob.size()));
  // The result can be ignored: SetOverrideBlob leaves a well-formed blob even for a damaged value,
  // and an empty value means the defaults alone.
  static_cast<void>(SetOverrideBlob(blob));
  for (int k = 0; k < kHotKeyParamKindCount; ++k) {
    // The number in the name is the enum value of the kind, so reordering THotKeyParamKind would
    // give stored keys to the wrong kind.
    paramLists[static_cast<size_t>(k)] = ReadLines(store, "ComplexCmdHotKeys" + std::to_string(k));
  }
  symbolList = ReadLines(store, "SymbolHotKeys");
  favoriteSymbols = ReadLines(store, "FavSymbols");
}

void THotKeyManager::Save(TSettingsStorage& store) const {
  WriteLines(store, "FavSymbols", favoriteSymbols);
  store.WriteBinary("HotKeyOverridesEx", m_overrides.data(), m_overrides.size());
  for (int k = 0; k < kHotKeyParamKindCount; ++k) {
    WriteLines(store, "ComplexCmdHotKeys" + std::to_string(k), paramLists[static_cast<size_t>(k)]);
  }
  WriteLines(store, "SymbolHotKeys", symbolList);
}

// Replaces an existing manager, so a reference got earlier from HotKeyManager must not be used
// afterwards.
void CreateHotKeyManager() { ManagerSlot() = std::make_unique<THotKeyManager>(); }

THotKeyManager& HotKeyManager() {
  if (!ManagerSlot()) CreateHotKeyManager();
  return *ManagerSlot();
}

// The lambdas ask HotKeyManager at each call instead of holding a reference, so they keep working
// after the manager is replaced.
void InstallHotKeyWindowHooks() {
  TDocFormHooks& hooks = DocFormHooks();
  hooks.processHotKey = [](uint8_t shift, int virtualKey) { return HotKeyManager().ProcessKey({shift, virtualKey}); };
  hooks.sysKeyDown = [](const platform::ui::TKeyStroke& stroke, int virtualKey) {
    THotKeyPress press = HotKeyPressOf(stroke);
    press.virtualKey = virtualKey;
    return HotKeyManager().WMSysKeyDown(press);
  };
  hooks.sysKeyUp = [](const platform::ui::TKeyStroke& stroke, int virtualKey) {
    THotKeyPress press = HotKeyPressOf(stroke);
    press.virtualKey = virtualKey;
    return HotKeyManager().WMSysKeyUp(press);
  };
  hooks.sysChar = [](char16_t ch, uint8_t shift) { return HotKeyManager().WMSysChar(shift, ch); };
  hooks.lastKeyUsed = [] { return HotKeyManager().LastKeyUsed(); };
  // Reads and clears the flag in one step, so it drops at most one character.
  hooks.takeSuppressedChar = [] { return std::exchange(HotKeyManager().SuppressNextChar, false); };
  hooks.collectingAltDigits = [] { return HotKeyManager().Collecting(); };
  hooks.openFastNavigation = ShowFastNavigation;
  hooks.isCommandEnabled = [](int32_t id) { return CommandManager().IsEnabled(id); };
  // The key boxes start chords with the same first keys as the manager.
  static_cast<void>(platform::ui::SetChordPrefixTest(&THotKeyManager::IsChordPrefix));
  // Controls with the hot-key flag hand over the key presses they leave.
  static_cast<void>(platform::ui::SetHotKeyHandler([](const platform::ui::TKeyStroke& stroke, int virtualKey) {
    THotKeyPress press = HotKeyPressOf(stroke);
    press.virtualKey = virtualKey;
    return HotKeyManager().CNKeyDown(press);
  }));
}

const std::vector<int32_t>& GlobalHotKeyCommands() {
  static const std::vector<int32_t> ids{THotKeyManager::kGlobalShowNextMisspelling};
  return ids;
}
