#pragma once
// The document model's formatting as WordprocessingML: a paragraph format record as "w:pPr", a
// character property set as "w:rPr", tab stops, borders and shading. Callers pass records that
// hold only what differs from their style, so only set values are written.

#include <cstdint>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/docx/DocxWriteContext.h"

// The "w:pPr" of the record (and of a pending drop cap) appended to the parent; none when there
// is nothing to write. styleIndex is the paragraph's style, whose tabs the paragraph's tabs are
// written against (ignored in style definitions).
TXML* WriteDocxParProps(TDocxWriteContext& context, const TParFormat& format, TXML* parent, int32_t styleIndex);
// The "w:rPr" of the set slots appended to the parent; none when the set is empty.
TXML* WriteDocxRunProps(TDocxWriteContext& context, const TCharProps& props, TXML* parent);
// The attributes of one border element; the spacing only for paragraph borders.
void WriteDocxBorder(TXML* node, const TBorder& border, bool withSpacing);
// "w:shd" with "w:fill" the colour.
void WriteDocxShading(TXML* parent, uint32_t color);
