#pragma once
// The program-wide pixel measures of interface marks, given at 96 dots per inch and scaled once
// at start-up for the screen.

// The width of thin interface lines (frames, patterned lines, underline samples).
extern int FrameWidth;
// Twice the frame width: the dot width of dotted underline samples.
extern int DoubleFrameWidth;
// The side of the square sizing handles of shapes and wrap points.
extern int HandleSize;
// The room marks keep from what they mark.
extern int BaseMargin;
// Twice the frame width: the bars of table handles and hover buttons, the rings of shape handles.
extern int MarkThickness;
// Twice the frame width: between a header or footer label and its area.
extern int LabelGap;
// Twice the base margin: between a header or footer label and the page or margin edge.
extern int LabelMargin;
// The band along the inside of a selected floating shape, and how far its selection reaches out.
extern int ShapeSelectionBand;
extern int ShapeSelectionOutset;
// The side of the insertion button shown over a hovered table's edge.
extern int TableHoverButtonSize;
// The anchor mark of selected floating shapes.
extern int AnchorMarkWidth;
extern int AnchorMarkHeight;

// Scales the measures from 96 dots per inch to the screen's resolution.
void ScaleInterfaceMetrics(int dpi);
