#pragma once
// The styles of an ODT package: formatting properties into paragraph format records and
// character property sets, common and automatic styles with their inheritance resolved, and the
// notes configuration.

#include <string_view>

#include "base/FormatProps.h"

class TStyleList;
class TXML;
struct TOdtReadContext;

// The prefix that keeps the automatic styles of "styles.xml" (headers and footers) apart from
// those of "content.xml", which may use the same names.
inline constexpr std::u16string_view kOdtStylesPartPrefix = u"_qel_";

enum class TOdtStyleKind : uint8_t { Common, Automatic };

// One "style:paragraph-properties" or "style:text-properties" element; each attribute works in
// either. Lengths in twips; a percentage font size is kept as the negative percentage.
void ReadOdtProperties(const TXML* properties, TParFormat& format, TCharProps& chars, TOdtReadContext& context);
// One "style:style" of family "paragraph" or "text" into its list; others are skipped.
void ReadOdtStyle(const TXML* element, TOdtStyleKind kind, bool prefixed, TOdtReadContext& context);
// The index of the style of exactly that name, searched from the last; automatic styles are
// looked up with the prefix while headers and footers are read. -1 when none.
int FindOdtStyle(const TStyleList& styles, bool automatic, std::u16string_view name, const TOdtReadContext& context);
// The notes configuration, the common and automatic styles with their inheritance resolved, and
// the outline numbering.
void ReadOdtStyles(TOdtReadContext& context);
// With tabs relative to the indent, every stop of a format with a left indent moves by it.
void MakeOdtTabsRelative(TParFormat& format, const TOdtReadContext& context);
// percent % of a size in half points, rounded half away from zero.
int32_t PercentOfSize(int32_t size, int32_t percent);
