#pragma once
// The paragraph dialogs the paragraph commands open: Paragraph Format, Tabs and Paragraph
// Borders & Shading. The dialogs layer installs them at start-up; until then the commands that
// open them are disabled as not part of this version.

#include <cstdint>

#include "base/FormatProps.h"

// Option bits of Paragraph Format and of Borders & Shading: every attribute may be left unset (a
// partial format); Paragraph Format only: the outline level cannot be changed.
constexpr uint8_t kParagraphDialogUnsetAllowed = 1;
constexpr uint8_t kParagraphDialogFixedOutline = 2;
// Help topics of Paragraph Format's callers.
constexpr int kParagraphDialogHelp = 10000;
constexpr int kParagraphDialogBrushHelp = 10100;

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
