/*
 * Reads the picture settings from the shared option records, afresh on each call.
 */
#include "base/PictureOptions.h"

#include "base/OptionRecords.h"

TPictureOptions& PictureOptions() { return OptionRecords().Get<TPictureOptions>(); }

platform::TDecodeLimits PictureDecodeLimits() { return {PictureOptions().maxPixels}; }
