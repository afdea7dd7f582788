/*
 * Keeps named formats as the styles of a windowless document that is read from RTF and written
 * back as RTF. Style 0 is that document's base style, so item n is style n + 1 throughout. The
 * shared palette is built on the first call of FormatPalette from the stored settings text, which
 * therefore has to be set before then. Later edits live in the palette alone until its settings
 * text is fetched, and a changed flag decides whether that text is written at all.
 */
#include "document/ops/FormatPalette.h"

#include <algorithm>
#include <span>

#include "base/FormatRecords.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/RtfSettingsText.h"
#include "document/ops/FormattingOperations.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"
#include "resources/Resources.h"

namespace {

constexpr const char* kMsgBlank = "This value cannot be blank.";
constexpr const char* kMsgNameTooLong = "Format name cannot be longer than %d characters.";
constexpr const char* kMsgNameTaken =
    "The Format Palette already includes a format with the \"%s\" name.\rPlease choose another name.";

std::string& Stored() {
  static std::string stored;
  return stored;
}

std::unique_ptr<TFormatPalette>& Palette() {
  static std::unique_ptr<TFormatPalette> palette;
  return palette;
}

// Only the first placeholder is replaced; a format without one comes back unchanged.
std::string Replaced(std::string_view format, std::string_view placeholder, const std::string& value) {
  std::string text(format);
  if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// A document whose style list holds nothing but its base style.
std::unique_ptr<TDoc> NewPaletteDocument() {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TStyleList& styles = doc->Styles();
  while (styles.Count() > 1) styles.DeleteStyle(styles.Count() - 1);
  return doc;
}

}  // namespace

TFormatPalette::TFormatPalette(std::string_view stored) : m_doc(NewPaletteDocument()) {
  if (stored.empty() || !LoadFromRtf(stored)) LoadDefault();
}

TFormatPalette::~TFormatPalette() = default;

bool TFormatPalette::LoadFromRtf(std::string_view rtf) {
  // RTF without a style sheet leaves the palette empty.
  m_doc = NewPaletteDocument();
  // The items' names are the user's own even where they match a built-in style's.
  StyleManager().Suspended = true;
  // Text that is no RTF would be read as plain text, keeping the new document's style sheet.
  const bool loaded = rtf.starts_with("{\\rtf") && LoadRtfFromMemory(*m_doc, rtf);
  StyleManager().Suspended = false;
  // A failed load may have left part of its content behind, so the palette starts again from a
  // fresh document.
  if (!loaded) m_doc = NewPaletteDocument();
  m_changed = true;
  return loaded;
}

void TFormatPalette::LoadDefault() {
  const std::span<const uint8_t> rtf = FindResource("FMTPALETTE", "FMTPALETTE");
  (void)LoadFromRtf({reinterpret_cast<const char*>(rtf.data()), rtf.size()});
  // LoadFromRtf has just set the flag. Clearing it makes SettingsText return an empty string, so
  // an unedited default is not written out.
  m_changed = false;
}

std::string TFormatPalette::SettingsText() const { return m_changed ? WriteRtfSettingsText(*m_doc) : std::string(); }

TStyleList& TFormatPalette::Styles() { return m_doc->Styles(); }
const TStyleList& TFormatPalette::Styles() const { return m_doc->Styles(); }
int TFormatPalette::Count() const { return std::max(0, Styles().Count() - 1); }
TStyle& TFormatPalette::Item(int item) { return Styles()[item + 1]; }
const TStyle& TFormatPalette::Item(int item) const { return Styles()[item + 1]; }

int TFormatPalette::AddFormat(const TCharProps* chars) {
  auto style = std::make_unique<TStyle>(Styles());
  if (chars) style->CharProps = *chars;
  // Numbers are tried upward from 1: with Format 1 and Format 3 present, the new item becomes
  // Format 2.
  int number = 1;
  std::u16string name;
  do {
    name = u"Format " + platform::Utf8ToUtf16(std::to_string(number++));
  } while (Styles().IndexOfName(name) > 0);
  style->Name = name;
  style->DisplayName = name;
  Styles().AddStyle(std::move(style));
  m_changed = true;
  return Count() - 1;
}

// Returns the item now at the same place, or the new last one: deleting item 2 of three gives 1.
// Deleting the only item gives 0 although none is left.
int TFormatPalette::DeleteItem(int item) {
  if (item < 0 || item >= Count()) return item;
  Styles().DeleteStyle(item + 1);
  m_changed = true;
  return std::max(0, std::min(item, Count() - 1));
}

int TFormatPalette::MoveItem(int item, int step) {
  const int target = item + step;
  if (item < 0 || item >= Count() || target < 0 || target >= Count()) return -1;
  // Items are not linked to each other: swapping the two neighbours' contents moves one.
  TStyle& moved = Item(item);
  TStyle& other = Item(target);
  TStyle kept(Styles(), moved);
  moved.Assign(other);
  other.Assign(kept);
  for (const int index : {item + 1, target + 1}) {
    // Whatever Assign copied, each of the two styles must name its own index again, both as
    // paragraph style and as next style.
    SetParProp(Styles()[index].ParFormat, ppStyle, index);
    Styles()[index].NextIndex = index;
  }
  m_changed = true;
  return target;
}

// An empty optional means the name is accepted. The item itself is skipped, so it can keep its
// name or change only its case.
std::optional<std::string> TFormatPalette::NameRefusal(std::u16string_view name, int item) const {
  if (name.empty()) return std::string(kMsgBlank);
  if (name.size() > kMaxFormatNameLength) return Replaced(kMsgNameTooLong, "%d", std::to_string(kMaxFormatNameLength));
  for (int other = 0; other < Count(); ++other) {
    if (other != item && platform::CompareTextNoCase(Item(other).Name, name) == 0)
      return Replaced(kMsgNameTaken, "%s", platform::Utf16ToUtf8(name));
  }
  return std::nullopt;
}

// Key 0 means no hot key and matches nothing; if two items share a key, the lower one wins.
int TFormatPalette::ItemOfHotKey(uint32_t key) const {
  if (key == 0) return -1;
  for (int item = 0; item < Count(); ++item)
    if (Item(item).HotKey == key) return item;
  return -1;
}

// The style number counts within the palette's own document, so it is removed before the format is
// compared with one from elsewhere.
TParFormat TFormatPalette::BrushParFormat(int item) const {
  TParFormat format = Item(item).ParFormat;
  ClearParProp(format, ppStyle);
  ClearParProp(format, ppList);
  return format;
}

// Character and paragraph formats must both match, so two items with equal formats both give true.
bool TFormatPalette::IsOnFormatBrush(int item) const {
  if (item < 0 || item >= Count() || !MouseTool().brushFormat) return false;
  const TParFormatClipboard& clipboard = ParFormatClipboard();
  return FormatBrush().chars == Item(item).CharProps && clipboard.valid && clipboard.format == BrushParFormat(item);
}

TFormatPalette& FormatPalette() {
  if (!Palette()) Palette() = std::make_unique<TFormatPalette>(Stored());
  return *Palette();
}

bool FormatPaletteExists() { return Palette() != nullptr; }

// Before the palette is built, the stored text is passed on as it is, without loading it.
std::string FormatPaletteSettingsText() { return Palette() ? Palette()->SettingsText() : Stored(); }

// An existing palette does not see the new text until it is freed and built again.
void SetStoredFormatPalette(std::string text) { Stored() = std::move(text); }

// References from FormatPalette end here, and edits whose settings text was not stored first are
// lost.
void FreeFormatPalette() { Palette().reset(); }
