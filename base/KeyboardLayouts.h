#pragma once
// The installed keyboard layouts and the translation of characters between them, used to retype
// text that was typed with the wrong layout.

#include <cstdint>
#include <vector>

#include "platform/KeyboardLayouts.h"

// A layout as the program names it: the language id it serves in the low 16 bits.
using TKeyboardLayoutHandle = uint32_t;

// The handle of a layout (the same layout always gets the same handle during a run).
TKeyboardLayoutHandle KeyboardLayoutHandle(const platform::TKeyboardLayoutName& layout);
int KeyboardLayoutLanguageId(TKeyboardLayoutHandle handle);
// The layout the user types with now: the desktop's first layout.
TKeyboardLayoutHandle GetCurrentKeyboardLayout();

class TLayoutManager {
 public:
  // Reloads the installed layouts; CurrentIndex becomes the current layout's index (kept when
  // that layout is not in the list). The index found, or -1.
  int Refresh();
  // The highest index whose layout serves the language, else CurrentIndex.
  int IndexOfLanguage(int languageId) const;
  // The character typed by the key (alone or with Shift) that types `ch` in `from`, typed in
  // `to`; `ch` itself when there is no such key or it types nothing in `to`.
  char16_t TranslateChar(char16_t ch, TKeyboardLayoutHandle from, TKeyboardLayoutHandle to) const;

  const std::vector<TKeyboardLayoutHandle>& Layouts() const { return m_layouts; }
  int CurrentIndex = -1;

 private:
  std::vector<TKeyboardLayoutHandle> m_layouts;
};

// The program-wide layout manager, made with the drawing managers.
TLayoutManager& LayoutManager();
