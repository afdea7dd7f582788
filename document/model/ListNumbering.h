#pragma once
// List numbering: the text of a list number in each number format, and the renumbering that
// after every operation and every load gives each list paragraph its number and fills the hidden
// label paragraph the layout draws before it.

#include <cstdint>
#include <string>

class TAutoList;
class TDoc;
class TPar;

// n in the number format; formats 5 to 7 use the language at the paragraph's end. Bullets,
// 255 and unknown codes give an empty text.
std::u16string FormatListNumber(const TPar& par, int32_t n, int32_t format);

// Numbers every list paragraph of the document and rebuilds the labels that changed; clears
// state flag ListNumbersStale.
void RenumberLists(TDoc& doc);

// The picture-bullet scale (percent) that makes a picture of that natural height (twips) 85 %
// as high as text of that size (half points); 100 when the picture has no height.
int32_t PictureBulletScale(int32_t fontSize, int32_t pictureHeight);
