#pragma once
// The paragraph dialogs the paragraph commands open: Paragraph Format, Tabs and Paragraph
// Borders & Shading. The dialogs layer installs them at start-up; until then the commands that
// open them are disabled as not part of this version.

#include <cstdint>

#include "base/FormatProps.h"

class TParagraphDialogs {
 public:
  virtual ~TParagraphDialogs() = default;
  // The record in and out; true on OK.
  virtual bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic) = 0;
  // The default width and table index in and out, the stop of that index selected (negative:
  // the first); true on OK.
  virtual bool ShowTabsDialog(int32_t& defaultTabWidth, int32_t& tabTable, int32_t selectStop) = 0;
  // The border-set index (0x8000 unset) and shading in and out; true when OK wrote either.
  virtual bool ShowBordersDialog(int32_t& borderSetIndex, uint32_t& shading, uint8_t options) = 0;
};

// Null until installed.
TParagraphDialogs* ParagraphDialogs();
// Installs the dialogs (null: none again) and returns the previous ones.
TParagraphDialogs* SetParagraphDialogs(TParagraphDialogs* dialogs);
