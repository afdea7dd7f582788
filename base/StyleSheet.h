#pragma once
// Named styles. A document owns one style list; a paragraph names its style by index (paragraph
// attribute 15). A style sets some character properties and paragraph attributes; the unset ones
// come from its base style, recursively, and finally from the program defaults. Style names
// compare without regard to case.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"
#include "platform/HookRegistry.h"

class TDoc;
class TStyleList;

class TStyle {
 public:
  // A new style of the list: no base, itself as next style (the index it gets when appended),
  // every property unset and no list. It is not added to the list.
  explicit TStyle(TStyleList& owner);
  // A copy of source belonging to owner (Assign).
  TStyle(TStyleList& owner, const TStyle& source);
  TStyle(const TStyle&) = delete;
  TStyle& operator=(const TStyle&) = delete;

  // Copies identity, links, hot key and formats; not the owner, file number or reader fields.
  void Assign(const TStyle& source);
  // The formats in words, "; " between items, spaces inside items no-break: with withBase the base
  // style's name and " + " in front (without a base, unset font and size told by the defaults);
  // then "Hot key: ..." when the style has one.
  std::string GetDescription(bool withBase) const;
  bool IsHeading() const { return BuiltInId >= 1 && BuiltInId <= 9; }
  bool HasList() const;
  // Built-in styles the RTF writer names in lower case.
  bool HasLowerCaseName() const;

  TStyleList* Owner;
  int32_t FileNumber = -1;  // the style's number in a file being read or written
  int32_t BuiltInId = -1;   // 0..91, -1 for a user style
  std::u16string Name;         // for a built-in style its canonical English name
  std::u16string DisplayName;  // the name the interface shows
  int32_t BaseIndex = -1;
  int32_t NextIndex;
  uint32_t HotKey = 0;  // byte 0 modifiers (1 Shift, 2 Alt, 4 Ctrl), byte 1 key, byte 2 chord key
  TCharProps CharProps;
  TParFormat ParFormat;  // attribute 15 is the style's own index, 18 its list, 19 the list level

  // Working values of the document readers and writers.
  int32_t ReaderValue1 = 0;
  int32_t ReaderValue2 = 0;
  std::string SourceId;
  std::string SourceBaseId;
  std::string SourceNextId;
  std::u16string MasterPageName;
  int32_t ReaderValue3 = -1;
  bool IsCharStyle = false;
  TCharProps OwnCharProps;
  TParFormat OwnParFormat;
};

// A style import: the source list, the source indices still to import (callers fill the queue)
// and the destination indices written, in order.
struct TImportStylesInfo {
  explicit TImportStylesInfo(const TStyleList& source) : Source(source) {}
  bool ReplaceExisting = false;  // a style of the same name in the destination is overwritten
  const TStyleList& Source;
  std::deque<int> Queue;
  std::vector<int> Imported;
};

enum class TStyleListContents : uint8_t {
  Empty,
  BuiltIn,  // a copy of the built-in style sheet
};

class TStyleList {
 public:
  explicit TStyleList(TStyleListContents contents = TStyleListContents::Empty, TDoc* doc = nullptr);
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  TDoc* Doc;  // the owning document; none for the built-in list

  int Count() const { return static_cast<int>(m_styles.size()); }
  TStyle& operator[](int index) { return *m_styles[static_cast<size_t>(index)]; }
  const TStyle& operator[](int index) const { return *m_styles[static_cast<size_t>(index)]; }
  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

  // Appends the style with attribute 15 set to its index.
  TStyle& AddStyle(std::unique_ptr<TStyle> style);
  // Frees every style.
  void Clear() { m_styles.clear(); }
  // Frees every style, then appends a copy of each style of other.
  void Assign(const TStyleList& other);

  // Searches run from the last index down; -1 when nothing matches.
  int IndexOfName(std::u16string_view name) const;
  int IndexOfDisplayName(std::u16string_view name) const;
  // By name, else by display name.
  int FindByName(std::u16string_view name) const;
  int IndexOfBuiltIn(int id) const;
  int IndexOfHotKey(uint32_t key) const;
  // The style that links the list at that level.
  int FindListStyle(THandle list, int level) const;

  // The indices of the base styles, nearest first.
  std::vector<int> GetBaseChain(int index) const;
  // The styles based on index (from the highest index down), each followed, when recursive, by
  // its own derived styles.
  std::vector<int> GetDerivedStyles(int index, bool recursive) const;
  // False when candidate is the style itself, its base already, or derived from it.
  bool CanBeBasedOn(int index, int candidate) const;

  // Removes a style: styles based on it take its base, styles following it follow themselves, and
  // indices above it move down.
  void DeleteStyle(int index);
  // The display names from the last style to the first, each with its index.
  std::vector<std::pair<std::u16string, int>> ListNames() const;
  // "Style n" with the lowest n that names no style.
  std::u16string NewStyleName() const;
  // After a document is read: repairs the links, then gives empty and repeated names a new name
  // and takes repeated hot keys away from the later styles.
  void MakeNamesUnique();
  // Makes the links of styles read from a file valid: attribute 15 the index, a base outside the
  // list none, a next style outside the list the style itself, and base chains without cycles.
  void RepairLinks();
  // The levels of a table-of-contents "\t" switch ("Heading 1,1,Custom,2"): one entry per style,
  // 0 where the text names none; false when it names no style.
  bool ParseStyleLevels(std::u16string_view text, std::vector<int>& levels) const;
  // Imports the built-in "Normal" unless a style of that name exists.
  void AddNormalStyle();
  // Imports the queued styles with the styles they name; with ask, a style of the same name is
  // overwritten only as the user answers. addChangedStyle, when given, hears every index written,
  // last written first. True when a style was written and the user did not cancel.
  bool ImportStyles(TImportStylesInfo& info, const std::function<void(int)>& addChangedStyle, bool ask);

 private:
  std::vector<std::unique_ptr<TStyle>> m_styles;
};

enum class TResolveFlags : uint8_t {
  None = 0,
  StartUnset = 1,    // start from unset values instead of the program defaults
  KeepLanguage = 2,  // keep the resolved language (otherwise left unset)
  ListIndents = 4,   // take first-line and left indents from the style's list level
};
constexpr TResolveFlags operator|(TResolveFlags a, TResolveFlags b) {
  return static_cast<TResolveFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(TResolveFlags flags, TResolveFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

// The formats a style gives through its chain of base styles; either output may be null.
void ResolveStyleFormats(const TStyle& style, TCharProps* charOut, TParFormat* parOut,
                         TResolveFlags flags = TResolveFlags::None);
// Lays a style's paragraph record over an accumulated one: a style that sets only one of
// first-line and left indent sets the indent of the outermost line, so an inherited hanging
// indent keeps its size; every other set attribute from 2 on is copied.
void OverlayStyleParFormat(TParFormat& accumulated, const TParFormat& style);

// What the style sheet asks of the hot-key manager and the lists: the program installs the key
// texts, each document the lists' service.
struct TStyleSheetServices {
  TRequiredHook<std::string(uint32_t hotKey)> hotKeyText{"TStyleSheetServices.hotKeyText"};  // empty for no hot key
  // The paragraph format of a list's level: level 0 of a single-level list, else styleLevel.
  std::function<std::optional<TParFormat>(THandle list, int styleLevel)> listLevelFormat;
};
void SetStyleSheetServices(TStyleSheetServices services);
// Installs only the hot-key texts, keeping the lists' service.
void SetStyleHotKeyTextService(std::function<std::string(uint32_t hotKey)> service);
// Installs only the lists' service, keeping the hot-key texts.
void SetListLevelFormatService(std::function<std::optional<TParFormat>(THandle list, int styleLevel)> service);
