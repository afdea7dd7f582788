#pragma once
// The used lists of a document as the numbering part of a DOCX package.

#include "formats/docx/DocxWriteContext.h"

// "word/numbering.xml" when at least one list is used; nothing otherwise.
void WriteDocxNumbering(TDocxWriteContext& context);
