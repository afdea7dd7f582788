#pragma once
// The document's style list as the styles part of a DOCX package, with the style ids the other
// parts name and the temporary note reference styles.

#include "base/FormatProps.h"
#include "formats/docx/DocxWriteContext.h"

class TStyle;

// Links list levels to their styles, appends the note reference styles the document needs and
// gives every style its id. Run before WriteDocxNumbering and WriteDocxStyles.
void PrepareDocxStyles(TDocxWriteContext& context);
// "word/styles.xml" with the document defaults and every style.
void WriteDocxStyles(TDocxWriteContext& context);
// Removes the styles PrepareDocxStyles appended.
void RemoveTemporaryDocxStyles(TDocxWriteContext& context);
// The formats a style has in effect, unset slots taken from the defaults; paragraphs and runs
// write what differs from them.
void EffectiveDocxStyleFormats(const TStyle& style, TCharProps& chars, TParFormat& par);
