#pragma once
// Inserting a horizontal line: a rule picture with the stored line properties ("HRProps"),
// pasted as RTF at the selection.

#include <string>

class TDoc;

constexpr int kCommandInsertHorizontalLine = 3590;

struct THorizontalLineOptions {
  bool withoutDialog = false;  // insert at once with the stored properties
};
THorizontalLineOptions& HorizontalLineOptions();

// The RTF that pastes the line: paragraph breaks before it when the caret is inside its
// paragraph's text and after it when text follows, so that the line stands alone.
std::string HorizontalLineRtf(TDoc& doc, const std::string& storedProps);
void InsertHorizontalLine(TDoc& doc);
