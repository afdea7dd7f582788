#pragma once
// The program-wide pixel measures of interface marks, given at 96 dots per inch and scaled once
// at start-up for the screen.

// The width of thin interface lines (frames, patterned lines, underline samples).
extern int FrameWidth;
// Twice the frame width: the dot width of dotted underline samples.
extern int DoubleFrameWidth;
// The side of the square sizing handles of shapes and wrap points.
extern int HandleSize;

// Scales the measures from 96 dots per inch to the screen's resolution.
void ScaleInterfaceMetrics(int dpi);
