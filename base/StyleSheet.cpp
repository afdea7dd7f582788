/*
 * Keeps styles as an owned, ordered list in which they refer to each other by index, and works out
 * the formatting a style ends up with. BaseIndex, NextIndex and the ppStyle property are
 * positions, so code that adds, deletes or copies styles has to keep them in step. ImportStyles
 * brings in styles from another list by name through TStyleImport, then has them identified and
 * passes the list to MakeNamesUnique, which also repairs links. ResolveStyleFormats overlays the
 * formats along the base chain, from the root to the style.
 */
#include "base/StyleSheet.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleManager.h"
#include "base/StyleNames.h"
#include "base/TextFormat.h"
#include "platform/HookSlot.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kMsgReplaceStyle =
    "Replace style \"%s\" in destination style list with corresponding style from source style list?";

TStyleSheetServices& Services() {
  static TStyleSheetServices services;
  return services;
}
CORVANTA_REGISTER_HOOK_SLOT(Services);

bool SameName(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) == 0; }

int32_t ListOf(const TParFormat& format) { return GetParProp(format, ppList); }

// A whole number as the TOC switch writes levels; nullopt for anything else.
std::optional<int> ParseWholeNumber(std::u16string_view text) {
  const std::string utf8 = platform::Utf16ToUtf8(text);
  int value = 0;
  const auto [end, error] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), value);
  if (error != std::errc() || end != utf8.data() + utf8.size()) return std::nullopt;
  return value;
}

// The items of a comma- or line-separated text; a separator at the very end makes no item.
std::vector<std::u16string> SplitItems(std::u16string_view text) {
  std::vector<std::u16string> items;
  std::u16string item;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u',' || c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      items.push_back(TrimBlanks(item));
      item.clear();
    } else {
      item += c;
    }
  }
  // An empty item between two separators is kept: a,,b gives three items. Blanks after the last
  // separator also make an item, which turns an even count odd for ParseStyleLevels.
  if (!item.empty()) items.push_back(TrimBlanks(item));
  return items;
}

// One run of TStyleList::ImportStyles.
class TStyleImport {
 public:
  TStyleImport(TImportStylesInfo& info, TStyleList& destination, bool ask)
      : m_info(info), m_destination(destination), m_asking(ask) {}

  bool Cancelled() const { return m_cancelled; }

  // The destination index of source style s, importing it when its name is new; a top-level
  // import may overwrite a style of the same name.
  int ImportOne(int s, bool topLevel) {
    // The entry leaves the queue before the index is checked, so an invalid index cannot keep the
    // loop in ImportStyles running. Calls from RemapLinks get their index from a link and pop
    // nothing.
    if (topLevel) m_info.Queue.pop_front();
    if (!m_info.Source.IsValidIndex(s)) return -1;
    const TStyle& source = m_info.Source[s];
    int d = m_destination.IndexOfName(source.Name);
    if (d < 0) {
      d = m_destination.Count();
      m_handled.insert(d);
      m_destination.AddStyle(std::make_unique<TStyle>(m_destination, source));
      m_info.Imported.push_back(d);
      // The style is in the list before its links are followed, so a style that leads back to
      // itself, such as one whose next style is itself, is found by name and the recursion ends.
      RemapLinks(source, d);
      return d;
    }
    // An existing style is overwritten only as a queue entry and at most once. Styles reached
    // through links keep their destination version. m_handled also holds the styles added in this
    // run, so a second source style of the same name cannot replace them.
    if (!m_info.ReplaceExisting || m_handled.count(d) || m_skipAll || !topLevel) return d;
    m_handled.insert(d);
    if (!Confirmed(source)) return d;
    TStyle& target = m_destination[d];
    target.Assign(source);
    // Assign brought in the position from the source list, so the position in this list is put
    // back.
    SetParProp(target.ParFormat, ppStyle, d);
    m_info.Imported.push_back(d);
    RemapLinks(source, d);
    return d;
  }

 private:
  // Source indices in the written style become destination indices; names that exist resolve
  // to the existing styles.
  void RemapLinks(const TStyle& source, int d) {
    // If the base is Normal at index 0 in the source and Normal is at 4 in the destination,
    // BaseIndex becomes 4. A value of -1 stays as Assign copied it, and an index outside the
    // source becomes -1.
    if (source.BaseIndex != -1) m_destination[d].BaseIndex = ImportOne(source.BaseIndex, false);
    if (m_cancelled) return;
    const int next = ImportOne(source.NextIndex, false);
    m_destination[d].NextIndex = next >= 0 ? next : d;
  }

  bool Confirmed(const TStyle& source) {
    if (!m_asking) return true;
    MessageDlgInfo().LastButton = kButtonCancel;
    switch (ShowMessageBoxFmtW(kMsgReplaceStyle, source.DisplayName, TMessageKind::Confirmation,
                               kMbYes | kMbNo | kMbCancel | kMbNoToAll | kMbYesToAll)) {
      case kResultYes:
        return true;
      case kResultYesToAll:
        m_asking = false;
        return true;
      case kResultNoToAll:
        m_asking = false;
        // Later queue entries with an existing name now return before the question, while styles
        // with new names are still added.
        m_skipAll = true;
        return false;
      case kResultNo:
        return false;
      default:
        m_cancelled = true;
        return false;
    }
  }

  TImportStylesInfo& m_info;
  TStyleList& m_destination;
  std::set<int> m_handled;
  bool m_cancelled = false;
  bool m_asking;
  bool m_skipAll = false;
};

}  // namespace

// ---- TStyle

TStyle::TStyle(TStyleList& owner) : Owner(&owner), NextIndex(owner.Count()) {
  // NextIndex already holds the owner's count, the index AddStyle gives the style if it is the
  // next one added: a style made for a list of three gets 3 and so follows itself.
  ClearCharProps(CharProps);
  ClearParProps(ParFormat);
  SetParProp(ParFormat, ppList, static_cast<int32_t>(kNoHandle));
  ClearCharProps(OwnCharProps);
  ClearParProps(OwnParFormat);
}

TStyle::TStyle(TStyleList& owner, const TStyle& source) : TStyle(owner) { Assign(source); }

// Owner and the two Own formats are left alone. The index fields are copied as plain numbers, so
// they hold only when both lists have the same order; TStyleImport remaps them after copying
// between different lists.
void TStyle::Assign(const TStyle& source) {
  BuiltInId = source.BuiltInId;
  BaseIndex = source.BaseIndex;
  NextIndex = source.NextIndex;
  Name = source.Name;
  DisplayName = source.DisplayName;
  HotKey = source.HotKey;
  CharProps = source.CharProps;
  ParFormat = source.ParFormat;
}

std::string TStyle::GetDescription(bool withBase) const {
  const bool hasBase = Owner->IsValidIndex(BaseIndex);
  TDescribeFlags flags = TDescribeFlags::NoBreakSpaces;
  if (withBase && !hasBase) flags = flags | TDescribeFlags::UseDefaults;
  std::string text = DescribeFormat(&CharProps, &ParFormat, "; ", flags);
  if (withBase && hasBase) text = platform::Utf16ToUtf8((*Owner)[BaseIndex].DisplayName) + " + " + text;
  const std::string hotKey = HotKey != 0 ? Services().hotKeyText(HotKey) : std::string();
  if (!hotKey.empty()) {
    if (!text.empty()) text += "\r\n";
    text += FormatOneArgument("Hot key: %s", hotKey);
  }
  return text;
}

bool TStyle::HasList() const {
  const int32_t list = ListOf(ParFormat);
  return list != static_cast<int32_t>(kNoHandle) && list != kUnsetProp;
}

bool TStyle::HasLowerCaseName() const {
  // Left out are 0 Normal, 28 Normal Indent, 45 Macro Text and the ids from 47, List, on. User
  // styles have -1 and give false too.
  return (BuiltInId >= 1 && BuiltInId <= 27) || (BuiltInId >= 29 && BuiltInId <= 44) || BuiltInId == 46;
}

// ---- TStyleList

TStyleList::TStyleList(TStyleListContents contents, TDoc* doc) : Doc(doc) {
  if (contents == TStyleListContents::BuiltIn) Assign(StyleManager().Styles());
}

TStyle& TStyleList::AddStyle(std::unique_ptr<TStyle> style) {
  // Count() is the index the style is about to take, so this comes before the push. The returned
  // reference survives later additions, because the list holds pointers to the styles.
  SetParProp(style->ParFormat, ppStyle, Count());
  style->Owner = this;
  m_styles.push_back(std::move(style));
  return *m_styles.back();
}

void TStyleList::Assign(const TStyleList& other) {
  if (&other == this) return;
  m_styles.clear();
  for (const auto& style : other.m_styles) m_styles.push_back(std::make_unique<TStyle>(*this, *style));
}

int TStyleList::IndexOfName(std::u16string_view name) const {
  // Searches from the end, so of several equal names the last one wins.
  for (int i = Count() - 1; i >= 0; --i) {
    if (SameName((*this)[i].Name, name)) return i;
  }
  return -1;
}

int TStyleList::IndexOfDisplayName(std::u16string_view name) const {
  for (int i = Count() - 1; i >= 0; --i) {
    if (SameName((*this)[i].DisplayName, name)) return i;
  }
  return -1;
}

int TStyleList::FindByName(std::u16string_view name) const {
  const int index = IndexOfName(name);
  return index >= 0 ? index : IndexOfDisplayName(name);
}

int TStyleList::IndexOfBuiltIn(int id) const {
  for (int i = Count() - 1; i >= 0; --i) {
    if ((*this)[i].BuiltInId == id) return i;
  }
  return -1;
}

int TStyleList::IndexOfHotKey(uint32_t key) const {
  for (int i = Count() - 1; i >= 0; --i) {
    if ((*this)[i].HotKey == key) return i;
  }
  return -1;
}

int TStyleList::FindListStyle(THandle list, int level) const {
  for (int i = Count() - 1; i >= 0; --i) {
    const TParFormat& format = (*this)[i].ParFormat;
    if (ListOf(format) == static_cast<int32_t>(list) && GetParProp(format, ppListLevel) == level) return i;
  }
  return -1;
}

std::vector<int> TStyleList::GetBaseChain(int index) const {
  std::vector<int> chain;
  if (!IsValidIndex(index)) return chain;
  // Bounded by the count, so a damaged chain cannot loop.
  for (int base = (*this)[index].BaseIndex; IsValidIndex(base) && static_cast<int>(chain.size()) < Count();
       base = (*this)[base].BaseIndex)
    chain.push_back(base);
  return chain;
}

// Goes depth first, so a style's descendants follow it directly in the result. Marking styles as
// seen, the starting one included, ends the recursion even when the base links form a cycle.
std::vector<int> TStyleList::GetDerivedStyles(int index, bool recursive) const {
  std::vector<int> derived;
  std::vector<bool> seen(m_styles.size(), false);
  auto collect = [&](auto& self, int parent) -> void {
    for (int i = Count() - 1; i >= 0; --i) {
      if ((*this)[i].BaseIndex != parent || seen[static_cast<size_t>(i)]) continue;
      seen[static_cast<size_t>(i)] = true;
      derived.push_back(i);
      if (recursive) self(self, i);
    }
  };
  if (IsValidIndex(index)) {
    seen[static_cast<size_t>(index)] = true;
    collect(collect, index);
  }
  return derived;
}

bool TStyleList::CanBeBasedOn(int index, int candidate) const {
  if (candidate == -1) return true;
  // The present base is refused as well as the style itself. Derived styles are refused below
  // because basing a style on its own descendant would close a cycle.
  if (!IsValidIndex(index) || candidate == index || candidate == (*this)[index].BaseIndex) return false;
  const std::vector<int> derived = GetDerivedStyles(index, true);
  return std::find(derived.begin(), derived.end(), candidate) == derived.end();
}

void TStyleList::DeleteStyle(int index) {
  if (!IsValidIndex(index)) return;
  const int deletedBase = (*this)[index].BaseIndex;
  for (int j = 0; j < Count(); ++j) {
    if (j == index) continue;
    TStyle& style = (*this)[j];
    // Replacing comes before shifting, since the replacement may need the shift too. Deleting 2,
    // whose base is 5: a style based on 2 first gets 5 and then 4, the place of that base after
    // the erase.
    if (style.BaseIndex == index) style.BaseIndex = deletedBase;
    if (style.BaseIndex > index) --style.BaseIndex;
    // A style that was followed by the deleted one now follows itself; j is its old place, which
    // the next line corrects when it lies behind the deleted one.
    if (style.NextIndex == index) style.NextIndex = j;
    if (style.NextIndex > index) --style.NextIndex;
  }
  m_styles.erase(m_styles.begin() + index);
  for (int i = index; i < Count(); ++i) SetParProp((*this)[i].ParFormat, ppStyle, i);
}

std::vector<std::pair<std::u16string, int>> TStyleList::ListNames() const {
  std::vector<std::pair<std::u16string, int>> names;
  for (int i = Count() - 1; i >= 0; --i) names.emplace_back((*this)[i].DisplayName, i);
  return names;
}

std::u16string TStyleList::NewStyleName() const {
  for (int n = 1;; ++n) {
    std::u16string name = u"Style " + platform::Utf8ToUtf16(std::to_string(n));
    if (FindByName(name) < 0) return name;
  }
}

void TStyleList::RepairLinks() {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    TStyle& style = (*this)[i];
    SetParProp(style.ParFormat, ppStyle, i);
    // After this loop a base is -1 or a valid index, which the walk below relies on when it looks
    // the base up in state.
    if (!IsValidIndex(style.BaseIndex) || style.BaseIndex == i) style.BaseIndex = -1;
    if (!IsValidIndex(style.NextIndex)) style.NextIndex = i;
  }
  // Walk every base chain once; a link back into the walk in progress closes a cycle and goes.
  enum class TState : uint8_t { Unvisited, InWalk, Done };
  std::vector<TState> state(static_cast<size_t>(count), TState::Unvisited);
  for (int i = 0; i < count; ++i) {
    std::vector<int> walk;
    for (int current = i; current != -1 && state[static_cast<size_t>(current)] == TState::Unvisited;) {
      state[static_cast<size_t>(current)] = TState::InWalk;
      walk.push_back(current);
      const int base = (*this)[current].BaseIndex;
      // With 1 based on 2, 2 on 3 and 3 on 1, the walk from 1 reaches 3, finds 1 still in the walk
      // and cuts the base of 3. The chain 1, 2, 3 remains.
      if (base != -1 && state[static_cast<size_t>(base)] == TState::InWalk) {
        (*this)[current].BaseIndex = -1;
        break;
      }
      current = base;
    }
    // Done lets later walks stop here without a cut, since reaching a finished chain is no cycle.
    for (int visited : walk) state[static_cast<size_t>(visited)] = TState::Done;
  }
}

void TStyleList::MakeNamesUnique() {
  RepairLinks();
  auto lessNoCase = [](const std::u16string& a, const std::u16string& b) { return platform::CompareTextNoCase(a, b) < 0; };
  std::set<std::u16string, decltype(lessNoCase)> names(lessNoCase);
  std::set<uint32_t> hotKeys;
  for (int i = 0; i < Count(); ++i) {
    TStyle& style = (*this)[i];
    // The first holder of a name keeps it. NewStyleName checks the complete list, so the new name
    // cannot clash with a style further on.
    if (style.Name.empty() || names.count(style.Name)) {
      style.Name = NewStyleName();
      style.DisplayName = style.Name;
    }
    names.insert(style.Name);
    if (style.HotKey != 0 && !hotKeys.insert(style.HotKey).second) style.HotKey = 0;
  }
}

bool TStyleList::ParseStyleLevels(std::u16string_view text, std::vector<int>& levels) const {
  levels.assign(m_styles.size(), 0);
  const std::vector<std::u16string> items = SplitItems(text);
  if (items.size() % 2 != 0) return false;
  bool found = false;
  // Goes from the last pair to the first, so when a style is named twice the first pair is written
  // last and wins: Heading 1,2,Heading 1,3 gives level 2.
  for (size_t pair = items.size() / 2; pair-- > 0;) {
    const std::optional<int> level = ParseWholeNumber(items[2 * pair + 1]);
    if (!level || *level < 1 || *level > 9) continue;
    const int index = FindByName(items[2 * pair]);
    if (index < 0) continue;
    const int id = (*this)[index].BuiltInId;
    if ((id >= kStyleToc1 && id <= kStyleToc9) || id == kStyleTocTitle) continue;
    levels[static_cast<size_t>(index)] = *level;
    found = true;
  }
  return found;
}

void TStyleList::AddNormalStyle() {
  if (IndexOfName(u"Normal") >= 0) return;
  TImportStylesInfo info(StyleManager().Styles());
  // kStyleNormal serves as an index here, which works because the built-in sheet has Normal at
  // index 0, equal to its id. The style is appended, so it need not be at 0 in this list.
  info.Queue.push_back(kStyleNormal);
  ImportStyles(info, {}, false);
}

bool TStyleList::ImportStyles(TImportStylesInfo& info, const std::function<void(int)>& addChangedStyle, bool ask) {
  std::unique_ptr<TStyleList> workingCopy;
  TStyleList* destination = this;
  if (ask) {
    // The user may cancel at any question: work on a copy and write it back at the end.
    workingCopy = std::make_unique<TStyleList>(TStyleListContents::Empty, Doc);
    workingCopy->Assign(*this);
    destination = workingCopy.get();
  }
  TStyleImport import(info, *destination, ask);
  while (!info.Queue.empty() && !import.Cancelled()) import.ImportOne(info.Queue.front(), true);

  const bool written = !import.Cancelled() && !info.Imported.empty();
  if (written && workingCopy) {
    for (int i = 0; i < workingCopy->Count(); ++i) {
      // Existing styles are assigned in place, so references to them stay good. For the rest i
      // equals Count() at the moment of adding, so the indices recorded in Imported hold in this
      // list too.
      if (i < Count()) {
        (*this)[i].Assign((*workingCopy)[i]);
      } else {
        AddStyle(std::make_unique<TStyle>(*this, (*workingCopy)[i]));
      }
    }
  }
  if (written && addChangedStyle) {
    // Called before the identification and renaming below, so names may still change afterwards;
    // the indices do not.
    for (auto it = info.Imported.rbegin(); it != info.Imported.rend(); ++it) addChangedStyle(*it);
  }
  if (!import.Cancelled()) {
    StyleManager().IdentifyBuiltInStyles(*this);
    MakeNamesUnique();
  }
  return written;
}

// ---- Resolution

void OverlayStyleParFormat(TParFormat& accumulated, const TParFormat& style) {
  const bool styleFirst = !IsParPropUnset(style, ppFirstIndent);
  const bool styleLeft = !IsParPropUnset(style, ppLeftIndent);
  const bool accFirst = !IsParPropUnset(accumulated, ppFirstIndent);
  const bool accLeft = !IsParPropUnset(accumulated, ppLeftIndent);
  int32_t first = GetParProp(accumulated, ppFirstIndent);
  int32_t left = GetParProp(accumulated, ppLeftIndent);
  if ((styleFirst && styleLeft) || (!accFirst && !accLeft)) {
    first = GetParProp(style, ppFirstIndent);
    left = GetParProp(style, ppLeftIndent);
  } else if (styleFirst) {
    // The outermost line keeps its place: undo the old hanging indent, apply the new one.
    if (accLeft && accFirst && first < 0) left += first;
    first = GetParProp(style, ppFirstIndent);
    // Example: 480 and -240 accumulated, style first line -360. Undoing gives 480 - 240 = 240,
    // applying gives 240 + 360 = 600, and the first line starts at 600 - 360 = 240 as before.
    if (accLeft && first < 0) left -= first;
  } else if (styleLeft) {
    left = GetParProp(style, ppLeftIndent);
    // A left indent without a first line places the outermost line: with 240 and an accumulated
    // first line of -240 the left indent becomes 480 and the first line starts at 240.
    if (accFirst && first < 0) left -= first;
  }
  OverlayParFormat(accumulated, style);
  // The combined indents are written after the general overlay, which would otherwise have the
  // last word on them.
  SetParProp(accumulated, ppFirstIndent, first);
  SetParProp(accumulated, ppLeftIndent, left);
}

void ResolveStyleFormats(const TStyle& style, TCharProps* charOut, TParFormat* parOut, TResolveFlags flags) {
  const TStyleList& list = *style.Owner;
  // The style itself need not be in the list yet (a style being edited): follow its own link.
  std::vector<const TStyle*> chain{&style};
  if (list.IsValidIndex(style.BaseIndex)) {
    chain.push_back(&list[style.BaseIndex]);
    for (int base : list.GetBaseChain(style.BaseIndex)) chain.push_back(&list[base]);
  }

  TCharProps chars;
  TParFormat par;
  if (HasFlag(flags, TResolveFlags::StartUnset)) {
    ClearCharProps(chars);
    ClearParProps(par);
  } else {
    GetDefaultCharProps(chars);
    GetDefaultParProps(par);
    SetParProp(par, ppWidowControl, 0);
    ClearParProp(par, ppInTable);
    ClearParProp(par, ppCollapsed);
  }
  // The chain runs from the style to the root, so it is gone through backwards and the style's own
  // settings are applied last.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ApplyCharProps(chars, (*it)->CharProps);
    OverlayStyleParFormat(par, (*it)->ParFormat);
  }
  // Outline level and list are not inherited: what the bases left in par gives way to the style's
  // own values.
  CopyParProp(par, ppOutlineLevel, style.ParFormat);
  CopyParProp(par, ppList, style.ParFormat);
  if (!HasFlag(flags, TResolveFlags::KeepLanguage)) chars[cpLanguage] = kUnsetProp;

  if (HasFlag(flags, TResolveFlags::ListIndents) && style.HasList() && Services().listLevelFormat) {
    const int32_t level = GetParProp(style.ParFormat, ppListLevel);
    const std::optional<TParFormat> levelFormat = Services().listLevelFormat(
        static_cast<THandle>(GetParProp(style.ParFormat, ppList)), level == kUnsetProp ? 0 : level);
    if (levelFormat) {
      CopyParProp(par, ppFirstIndent, *levelFormat);
      CopyParProp(par, ppLeftIndent, *levelFormat);
    }
  }
  if (HasFlag(flags, TResolveFlags::StartUnset)) {
    if (!style.HasList()) ClearParProp(par, ppListLevel);
  } else {
    // Headings 1 to 9 carry levels 0 to 8, so 9 lies past them and stands for no heading level.
    if (IsParPropUnset(par, ppOutlineLevel)) SetParProp(par, ppOutlineLevel, 9);
    if (!style.HasList()) SetParProp(par, ppListLevel, 0);
  }
  if (charOut) *charOut = chars;
  if (parOut) *parOut = par;
}

// Replaces the complete set of services, so a call after the single setters below discards what
// they installed.
void SetStyleSheetServices(TStyleSheetServices services) { Services() = std::move(services); }

void SetStyleHotKeyTextService(std::function<std::string(uint32_t hotKey)> service) {
  Services().hotKeyText = std::move(service);
}

void SetListLevelFormatService(std::function<std::optional<TParFormat>(THandle list, int styleLevel)> service) {
  Services().listLevelFormat = std::move(service);
}
