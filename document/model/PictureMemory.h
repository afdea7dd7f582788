#pragma once
// The program-wide account of decoded pictures: the total of their loaded sizes, compared with
// the threshold of the picture options, and the rule that decides which picture goes when a
// paint finds memory high.

#include <cstdint>
#include <vector>

class TDocGraphic;

// The sum of the loaded sizes of all loaded pictures, in bytes.
uint64_t LoadedPictureTotal();
// True when that sum exceeds the threshold.
bool IsPictureMemoryHigh();

// Pictures report what they load and unload; a loaded picture whose size changes reports it
// again.
void NotePictureLoaded(TDocGraphic& graphic, uint64_t size);
void NotePictureUnloaded(TDocGraphic& graphic, uint64_t size);
void NotePictureResized(uint64_t oldSize, uint64_t newSize);
// The loaded pictures of all documents.
const std::vector<TDocGraphic*>& LoadedPictures();

// After a picture was painted: true at once when it is unloaded or memory is not high; else
// unloads the loaded picture with the lowest use count other than this one and answers true,
// unless there is none, or this picture was not the one painted last and that one's use count
// is not below this one's (then false: the caller unloads its own picture).
[[nodiscard]] bool ApplyPictureMemoryPolicy(TDocGraphic& painted);
TDocGraphic* LastPaintedPicture();
void SetLastPaintedPicture(TDocGraphic* graphic);
// A picture going away is forgotten as the one painted last.
void ForgetPicture(TDocGraphic& graphic);
