#pragma once
// Styles applied to paragraphs, an edited style sheet applied to the document, and a style
// redefined from the formatting at the selection; each records undoable sub-operations inside the
// open operation.

#include <cstdint>
#include <memory>

#include "base/FormatProps.h"

class TCompoundFragment;
class TDoc;
class TFormatStyleListInfo;
struct TTextRange;

enum class TApplyFormats : uint8_t { No, Yes };

// Gives the paragraphs of the range (else of the fragments, else the caret's) the style. With its
// formats, the overrides (when given) stand for the style's resolved formats; character formats
// that vary inside a paragraph survive unless the style's own chain sets them, and hyperlinks and
// note references keep their look. Without, only the paragraphs' style index changes.
void ApplyStyle(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TParFormat* parOverride,
                const TCharProps* charOverride, TApplyFormats applyFormats, int32_t styleIndex);

// Installs an edited copy of the style sheet (and its edited lists), re-styles the paragraphs of
// changed styles and then applies StyleToApply to the range (else the fragments).
void FormatDocumentStyles(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range,
                          std::unique_ptr<TFormatStyleListInfo> info);

enum class TKeepFormats : uint8_t { No, Yes };
// Redefines the style (-1: the style of the selected paragraphs) from the selection's paragraph
// format and typing attributes, keeping only what differs from its base style.
void UpdateStyle(TDoc& doc, int32_t styleIndex, TKeepFormats keepFormats);

// The methods of operation kinds 9 to 11.
void InstallStyleOperationMethods();
