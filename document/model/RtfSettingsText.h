#pragma once
// Documents kept as settings values: RTF in memory read quietly, and a document written as RTF on
// one line of the settings file.

#include <string>
#include <string_view>

class TDoc;

// Fills the document from RTF in memory without asking or reporting anything; false when it fails.
[[nodiscard]] bool LoadRtfFromMemory(TDoc& doc, std::string_view rtf);
// The document as compact RTF on one line, without information group or document settings: a
// line break after a backslash (a paragraph mark) becomes "\par " and the other line breaks go.
// Empty when it cannot be written.
std::string WriteRtfSettingsText(TDoc& doc);
