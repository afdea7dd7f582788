#pragma once
// Checking that a file is in the format a caller named, or finding its format, from the first
// window of raw bytes. Memory sources are never tested: their format is what the caller says.

#include "formats/ReaderFrame.h"

// True when the source passes the test of the format; codes 6 and above always pass. Formats
// whose readers are not built yet (DOCX, ODT, protected, Write) never pass.
[[nodiscard]] bool TestFileFormat(TDocFormat format, TDocLoadContext& context);
// The first format of the detection order (RTF, DOCX, protected, Word, ODT, Write) whose test
// passes; plain text when none does.
TDocFormat DetectFileFormat(TDocLoadContext& context);
