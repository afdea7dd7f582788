#pragma once
// The properties that make a shape a horizontal line, shared by the readers that meet one and by
// the Horizontal Line dialog.

class TShapeProps;

// A rectangle marked as a standard horizontal rule; 30 percent of the text width wide when
// neither a percentage nor a fixed width is set.
void InitHorizontalLineProps(TShapeProps& props);
