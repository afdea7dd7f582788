#pragma once
// The writer of DOCX (WordprocessingML) packages: every part is built as an XML tree, written
// into a private temporary folder and zipped into the writer context's output, so the document's
// file is replaced only by a complete package.

#include <cstdint>

class TDocWriteContext;

// 0 success, 2 failure (the dispatcher reports it; the old file stays as it was).
uint8_t WriteDocxFile(TDocWriteContext& context);
