#pragma once
// Pictures of a DOCX package as the document's shapes: DrawingML ("w:drawing"), VML pictures and
// horizontal rules, the SVG a producer puts beside its PNG, and linked pictures, which become
// INCLUDEPICTURE fields.

#include <cstdint>
#include <string_view>

struct TDocxReadContext;
class TShape;
class TXML;

// "a:blip" or "v:imagedata": the picture it names among the current part's relationships, or null
// (an external target leaves an INCLUDEPICTURE field in the paragraph instead).
TShape* ReadDocxBlip(TDocxReadContext& context, const TXML* blip);
// A node holding "v:shape" or "v:rect": its picture scaled to the style's size, or a horizontal
// rule; null when it is neither. Used for run pictures and picture bullets.
TShape* ReadVmlPicture(TDocxReadContext& context, const TXML* holder);
// "w:drawing" of a run: an inline picture token or a floating shape's anchor in the paragraph.
void ReadDocxDrawing(TDocxReadContext& context, const TXML* drawing);

// The names of "wp:align" (alignments 1 and up; empty for an absolute position) and of
// "relativeFrom" (references from 0), which the writer shares.
std::string_view DocxPositionAlignName(int32_t align, bool vertical);
std::string_view DocxPositionReferenceName(int32_t reference, bool vertical);
// The "uri" of the "a:ext" that links a picture's SVG beside its PNG.
std::string_view DocxSvgBlipExtension();
