#pragma once
// The built-in style sheet every new document starts from, and the identification of built-in
// styles by name in any style list.

#include "base/StyleSheet.h"

class TStyleManager {
 public:
  // Builds the built-in sheet: Normal (Arial 10 pt), Heading 1-9, Header, Footer, TOC Title,
  // TOC 1-9, Index 1-9, Index Heading, Footnote Text and Endnote Text.
  TStyleManager();
  TStyleManager(const TStyleManager&) = delete;
  TStyleManager& operator=(const TStyleManager&) = delete;

  const TStyleList& Styles() const { return m_styles; }
  // While set, IdentifyBuiltInStyles does nothing (the Format Palette loading its own styles).
  bool Suspended = false;
  // Gives every style whose name (interface or canonical) is a built-in one its id, canonical
  // name and interface name (and a heading its outline level); the others become user styles.
  void IdentifyBuiltInStyles(TStyleList& list) const;

 private:
  TStyleList m_styles;
};

// The program's style manager, made on first use (with the font manager it needs).
TStyleManager& StyleManager();
// Frees it at exit.
void FreeStyleManager();
// True while it is made and not freed.
bool StyleManagerExists();
