#pragma once
// WordprocessingML formatting into the document model: paragraph properties into the paragraph
// format record, run properties into character properties, tab stops and borders into the
// program-wide tables, colours and shading.

#include <cstdint>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/docx/DocxReadContext.h"

// A paragraph's own properties let its list level fill what they leave unset.
enum class TInheritList : uint8_t { No, Yes };

// The alignment a tab stop of value "clear" has while formats are merged.
constexpr uint8_t kClearedTabAlign = 5;

// Fills the record from the children of a "w:pPr".
void ReadDocxParProps(TDocxReadContext& context, TParFormat& format, const TXML* pPr, TInheritList inheritList);
// Overwrites the slots the children of a "w:rPr" name.
void ReadDocxRunProps(TDocxReadContext& context, TCharProps& props, const TXML* rPr);
// The stops of a "w:tabs" as an interned table index ("clear" stops kept); 0 for none.
int32_t ReadDocxTabs(TDocxReadContext& context, const TXML* tabs);
// One border element into the border.
void ReadDocxBorder(const TXML* node, TBorder& border);
// The colour a "w:shd" gives; false (and the colour unchanged) when it has no such attribute.
[[nodiscard]] bool ReadDocxShading(const TXML* shd, uint32_t& color);
// "w:val" of a colour element read as DocxColor.
uint32_t ReadDocxColor(const TXML* node);
// The colour of a highlight name; the automatic colour for "none" and unknown names.
uint32_t DocxHighlightColor(std::string_view name);
// Every unset attribute of the target takes the source's; tab tables are joined, the target's
// stops winning at equal positions.
void MergeParProps(TParFormat& target, const TParFormat& source);
// Interns the format's tab table again without its "clear" stops.
void RemoveClearedTabs(TParFormat& format);
