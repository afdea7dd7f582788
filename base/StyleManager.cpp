/*
 * Builds the sheet of built-in styles and matches the styles of other lists against the built-in
 * names. The constructor adds Normal first, at index 0, because later styles link to it by that
 * index, and ends by running IdentifyBuiltInStyles over its own list to fill in ids and display
 * names. StyleManager, FreeStyleManager and StyleManagerExists share one slot, so a call to
 * StyleManager after the free builds a new manager.
 */
#include "base/StyleManager.h"

#include <memory>
#include <string>

#include "base/FontManager.h"
#include "base/StyleNames.h"
#include "platform/Utf.h"

namespace {

std::unique_ptr<TStyleManager>& ManagerSlot() {
  static std::unique_ptr<TStyleManager> manager;
  return manager;
}

constexpr int32_t kTwipsPerIndentStep = 240;

}  // namespace

TStyleManager::TStyleManager() {
  auto add = [this](std::u16string name) -> TStyle& {
    auto style = std::make_unique<TStyle>(m_styles);
    style->Name = std::move(name);
    return m_styles.AddStyle(std::move(style));
  };
  auto numbered = [](std::u16string_view stem, int n) { return std::u16string(stem) + platform::Utf8ToUtf16(std::to_string(n)); };

  TStyle& normal = add(u"Normal");
  normal.CharProps[cpFont] = static_cast<int32_t>(FontManager().DefaultFont().Handle);
  // Sizes count half points, so 20 is 10 pt.
  normal.CharProps[cpSize] = 20;
  for (int n = 1; n <= 9; ++n) {
    TStyle& heading = add(numbered(u"Heading ", n));
    heading.BaseIndex = 0;
    heading.NextIndex = 0;
    SetParProp(heading.ParFormat, ppOutlineLevel, n - 1);
    SetParProp(heading.ParFormat, ppListLevel, n - 1);
  }
  add(u"Header").BaseIndex = 0;
  add(u"Footer").BaseIndex = 0;
  TStyle& tocTitle = add(u"TOC Title");
  tocTitle.CharProps[cpSize] = 24;
  tocTitle.CharProps[cpBold] = 1;
  SetParProp(tocTitle.ParFormat, ppAlignment, 1);
  SetParProp(tocTitle.ParFormat, ppKeepWithNext, 1);
  SetParProp(tocTitle.ParFormat, ppSpaceBefore, 120);
  for (int n = 1; n <= 9; ++n) SetParProp(add(numbered(u"TOC ", n)).ParFormat, ppLeftIndent, (n - 1) * kTwipsPerIndentStep);
  for (int n = 1; n <= 9; ++n) {
    TStyle& index = add(numbered(u"Index ", n));
    index.BaseIndex = 0;
    // Index 1 gets a left indent of 480 and a first line of -240, so an entry starts at 240 and
    // its continuation lines at 480; Index 2 starts at 480.
    SetParProp(index.ParFormat, ppLeftIndent, (n + 1) * kTwipsPerIndentStep);
    SetParProp(index.ParFormat, ppFirstIndent, -kTwipsPerIndentStep);
    SetParProp(index.ParFormat, ppWidowControl, 1);
  }
  TStyle& indexHeading = add(u"Index Heading");
  indexHeading.BaseIndex = 0;
  indexHeading.CharProps[cpBold] = 1;
  SetParProp(indexHeading.ParFormat, ppAlignment, 1);
  SetParProp(indexHeading.ParFormat, ppKeepWithNext, 1);
  SetParProp(indexHeading.ParFormat, ppSpaceBefore, 144);
  SetParProp(indexHeading.ParFormat, ppSpaceAfter, 72);
  for (std::u16string name : {u"Footnote Text", u"Endnote Text"}) {
    TStyle& note = add(std::move(name));
    note.BaseIndex = 0;
    note.CharProps[cpSize] = 20;
  }
  IdentifyBuiltInStyles(m_styles);
}

void TStyleManager::IdentifyBuiltInStyles(TStyleList& list) const {
  if (Suspended) return;
  for (int i = list.Count() - 1; i >= 0; --i) {
    TStyle& style = list[i];
    // The interface name is tried before the canonical one. Either way Name becomes canonical
    // below, which is what TStyleList::IndexOfName compares.
    int id = FindBuiltInStyleByDisplayName(style.Name);
    if (id < 0) id = FindBuiltInStyleByName(style.Name);
    if (id < 0) {
      style.BuiltInId = -1;
      style.DisplayName = style.Name;
      continue;
    }
    style.BuiltInId = id;
    style.Name = platform::Utf8ToUtf16(BuiltInStyleName(id));
    style.DisplayName = platform::Utf8ToUtf16(BuiltInStyleDisplayName(id));
    if (id >= kStyleHeading1 && id <= kStyleHeading9) SetParProp(style.ParFormat, ppOutlineLevel, id - 1);
  }
}

TStyleManager& StyleManager() {
  auto& manager = ManagerSlot();
  // The slot is filled after the constructor returns, so code run by the constructor must not call
  // StyleManager(): it would find the slot empty and start another construction.
  if (!manager) manager = std::make_unique<TStyleManager>();
  return *manager;
}

void FreeStyleManager() { ManagerSlot().reset(); }

bool StyleManagerExists() { return ManagerSlot() != nullptr; }
