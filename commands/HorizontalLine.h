#pragma once
// Inserting and formatting horizontal lines: a rule picture with the stored line properties
// ("HRProps"), set in the Horizontal Line dialog unless the option says not to, pasted as RTF at
// the selection; "Horizontal line format" runs the dialog on the selected lines.

#include <string>

class TDoc;
class TShapeProps;

constexpr int kCommandInsertHorizontalLine = 3590;

struct THorizontalLineOptions {
  bool withoutDialog = false;  // insert at once with the stored properties
};
THorizontalLineOptions& HorizontalLineOptions();

// The stored default line plus the rule flag as a line's properties; a setting of which nothing
// reads as a property gives the built-in default.
TShapeProps StoredHorizontalLineProps(const std::string& stored);
// The widest text width of the sections the selection touches (the caret's section without one).
int32_t HorizontalLineAvailableWidth(TDoc& doc);
// The RTF that pastes the line: paragraph breaks before it when the caret is inside its
// paragraph's text and after it when text follows, so that the line stands alone.
std::string HorizontalLineRtf(TDoc& doc, const TShapeProps& props);
std::string HorizontalLineRtf(TDoc& doc, const std::string& storedProps);
void InsertHorizontalLine(TDoc& doc);
// The dialog on the first selected line's properties; every selected line takes the result when
// it changed.
void FormatHorizontalLines(TDoc& doc);
