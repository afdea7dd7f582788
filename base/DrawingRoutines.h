#pragma once
// Small drawing routines shared by windows, controls and dialogs: regions, rectangle clipping,
// hit testing against a segment, the wavy line of wave underlines and spelling marks, etched and
// three-dimensional frames, dotted lines and underline style samples.

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

void AddPixelToRegion(int x, int y, platform::TRegion& region);
void AddRectToRegion(const platform::TRect& rect, platform::TRegion& region);
void ExcludeRectFromRegion(const platform::TRect& rect, platform::TRegion& region);

// Clips the rectangle to clip: left and right first, answering false at once (top and bottom
// untouched) when nothing is left horizontally; then top and bottom, answering whether any
// height is left.
bool ClipRect(platform::TRect& rect, const platform::TRect& clip);
bool SamePoint(platform::TPoint a, platform::TPoint b);
// Whether the point lies within tolerance of the segment p1..p2 (of p1 when both are equal).
bool IsPointNearSegment(platform::TPoint point, platform::TPoint p1, platform::TPoint p2, double tolerance);
// A rectangle in work-area coordinates (stored window placements) in screen coordinates.
platform::TRect WorkspaceToScreenRect(const platform::TRect& rect);

void FillSolidRect(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color);
// A wave from x1 to x2 around y: peaks amplitude above and below y every period / 2, counted
// from origin, drawn with a pen of penWidth and clipped to its own band.
void DrawWaveLine(platform::TCanvas& canvas, int x1, int x2, uint32_t color, int penWidth, int amplitude, int period,
                  int origin, int y);
// A line in the button-shadow colour at y and one in the button-highlight colour at y + 1.
void DrawEtchedLine(platform::TCanvas& canvas, int x1, int x2, int y);
// Left and top edges in color1, right and bottom edges in color2.
void DrawFrame3D(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color1, uint32_t color2);
// A pixel every fifth x from x1 to x2, FrameWidth pixels high; the vertical one likewise.
void DrawDottedHLine(platform::TCanvas& canvas, int x1, int x2, uint32_t color, int y);
void DrawDottedVLine(platform::TCanvas& canvas, int x, int y1, uint32_t color, int y2);
// A sample of an underline style (the Word underline codes) in the rectangle: the bars and waves
// in the colour, the texts of "none" and "words only" in the canvas's font, at the left or centred.
void DrawUnderlineSample(platform::TCanvas& canvas, const platform::TRect& rect, int style, bool centred, uint32_t color);
