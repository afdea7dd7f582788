/*
 * Gives keyboard layouts compact numeric handles and uses them to carry characters from one layout
 * to another. Each layout met gets a lasting place in one list that the handles point into; the
 * manager keeps only handles, and TranslateChar turns them back into layouts. The manager has no
 * layouts to offer until Refresh has run.
 */
#include "base/KeyboardLayouts.h"

#include <algorithm>

namespace {

// Every layout named during the run; a handle's high half is its place here plus one.
std::vector<platform::TKeyboardLayoutName>& KnownLayouts() {
  // Only appended to: removing or reordering entries would make handles already given out name
  // other layouts.
  static std::vector<platform::TKeyboardLayoutName> layouts;
  return layouts;
}

const platform::TKeyboardLayoutName* LayoutOfHandle(TKeyboardLayoutHandle handle) {
  const size_t index = handle >> 16;
  const auto& layouts = KnownLayouts();
  // A high half of 0 belongs to no layout, so handle 0 is unknown.
  return index >= 1 && index <= layouts.size() ? &layouts[index - 1] : nullptr;
}

}  // namespace

TKeyboardLayoutHandle KeyboardLayoutHandle(const platform::TKeyboardLayoutName& layout) {
  auto& layouts = KnownLayouts();
  auto it = std::find(layouts.begin(), layouts.end(), layout);
  if (it == layouts.end()) it = layouts.insert(layouts.end(), layout);
  const auto index = static_cast<uint32_t>(it - layouts.begin()) + 1;
  // The second layout named, with language id 0x0409, gets 0x00020409; the mask keeps the id out
  // of the high half.
  return index << 16 | (static_cast<uint32_t>(platform::KeyboardLayoutLanguage(layout)) & 0xFFFF);
}

int KeyboardLayoutLanguageId(TKeyboardLayoutHandle handle) { return static_cast<int>(handle & 0xFFFF); }

TKeyboardLayoutHandle GetCurrentKeyboardLayout() {
  // The desktop's list must hold at least one layout, as front() needs an element.
  return KeyboardLayoutHandle(platform::DesktopKeyboardLayouts().front());
}

int TLayoutManager::Refresh() {
  m_layouts.clear();
  for (const auto& layout : platform::DesktopKeyboardLayouts()) m_layouts.push_back(KeyboardLayoutHandle(layout));
  const auto it = std::find(m_layouts.begin(), m_layouts.end(), GetCurrentKeyboardLayout());
  if (it == m_layouts.end()) return -1;
  CurrentIndex = static_cast<int>(it - m_layouts.begin());
  return CurrentIndex;
}

int TLayoutManager::IndexOfLanguage(int languageId) const {
  for (int i = static_cast<int>(m_layouts.size()) - 1; i >= 0; --i) {
    if (KeyboardLayoutLanguageId(m_layouts[static_cast<size_t>(i)]) == languageId) return i;
  }
  // This is still -1 until Refresh finds the current layout or a caller sets it.
  return CurrentIndex;
}

char16_t TLayoutManager::TranslateChar(char16_t ch, TKeyboardLayoutHandle from, TKeyboardLayoutHandle to) const {
  const platform::TKeyboardLayoutName* fromLayout = LayoutOfHandle(from);
  const platform::TKeyboardLayoutName* toLayout = LayoutOfHandle(to);
  if (!fromLayout || !toLayout) return ch;
  const std::optional<char32_t> typed = platform::TranslateKeyChar(ch, *fromLayout, *toLayout);
  // The result stands in one UTF-16 unit or not at all.
  if (!typed || *typed > 0xFFFF || (*typed >= 0xD800 && *typed <= 0xDFFF)) return ch;
  return static_cast<char16_t>(*typed);
}

TLayoutManager& LayoutManager() {
  static TLayoutManager manager;
  return manager;
}
