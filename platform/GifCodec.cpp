/*
 * Decodes and encodes GIF pictures in memory, giving giflib callbacks in place of files; each
 * callback finds its byte source or target through UserData. DecodeGif walks the records up to the
 * first image, noting a transparent colour on the way, then checks the sizes and paints the rows
 * onto a bitmap of the logical screen. EncodeGif fills the palette up to a full colour table and
 * writes the rows as one image. The caller's bitmap is replaced only after a complete decode, so a
 * failure leaves it untouched.
 */
#include "platform/GifCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

namespace platform {

namespace {

struct TGifSource {
  std::span<const uint8_t> bytes;
  // Never passes the end of bytes, so the subtraction in ReadFromSource cannot wrap around.
  size_t position = 0;
};

// Near the end of the data it hands over fewer bytes than asked, down to 0, which giflib treats as
// a failed read.
int ReadFromSource(GifFileType* file, GifByteType* buffer, int length) {
  auto* source = static_cast<TGifSource*>(file->UserData);
  if (length <= 0) return 0;
  const size_t count = std::min(static_cast<size_t>(length), source->bytes.size() - source->position);
  std::memcpy(buffer, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

struct TGifCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    DGifCloseFile(file, &error);
  }
};

// The rows of an interlaced image in the order they are stored.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Start row and step of the four passes: a height of 10 gives 0 8, then 4, then 2 6, then 1 3 5
  // 7 9.
  constexpr int kStart[4] = {0, 4, 2, 1};
  constexpr int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

int WriteToTarget(GifFileType* file, const GifByteType* buffer, int length) {
  auto* target = static_cast<std::vector<uint8_t>*>(file->UserData);
  if (length <= 0) return 0;
  target->insert(target->end(), buffer, buffer + length);
  return length;
}

// Serves the early returns of EncodeGif, where the output is dropped anyway and a close error no
// longer matters.
struct TGifWriterCloser {
  void operator()(GifFileType* file) const {
    int error = 0;
    EGifCloseFile(file, &error);
  }
};

struct TColorMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::vector<uint8_t> EncodeGif(const TBitmap& bitmap) {
  const int bits = bitmap.BitsPerPixel();
  if (bits > 8 || bitmap.IsEmpty() || bitmap.Palette().empty()) return {};
  // A colour table has a power of two entries, at least two.
  int tableBits = 1;
  while ((size_t{1} << tableBits) < bitmap.Palette().size() && tableBits < 8) ++tableBits;
  // Five palette colours need 3 bits and so 8 entries; the three left over stay black.
  std::vector<GifColorType> colours(size_t{1} << tableBits);
  for (size_t i = 0; i < bitmap.Palette().size() && i < colours.size(); ++i)
    colours[i] = {bitmap.Palette()[i].red, bitmap.Palette()[i].green, bitmap.Palette()[i].blue};
  const std::unique_ptr<ColorMapObject, TColorMapFree> map(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
  if (!map) return {};

  // Declared outside the block below because the writer appends to it until the file is closed.
  std::vector<uint8_t> bytes;
  {
    int error = 0;
    std::unique_ptr<GifFileType, TGifWriterCloser> file(EGifOpen(&bytes, WriteToTarget, &error));
    if (!file) return {};
    // The image gets a null colour map of its own and therefore uses the screen's.
    if (EGifPutScreenDesc(file.get(), bitmap.Width(), bitmap.Height(), tableBits, 0, map.get()) != GIF_OK ||
        EGifPutImageDesc(file.get(), 0, 0, bitmap.Width(), bitmap.Height(), false, nullptr) != GIF_OK)
      return {};
    std::vector<GifPixelType> line(static_cast<size_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* row = bitmap.ScanLine(y);
      // giflib takes one index per byte, so rows with several pixels in a byte are spread out
      // first.
      for (int x = 0; x < bitmap.Width(); ++x) line[static_cast<size_t>(x)] = PaletteIndexAt(row, x, bits);
      if (EGifPutLine(file.get(), line.data(), bitmap.Width()) != GIF_OK) return {};
    }
    // Closing writes the trailer; a failure there leaves no usable picture.
    GifFileType* closing = file.release();
    if (EGifCloseFile(closing, &error) != GIF_OK) return {};
  }
  return bytes;
}

TDecodeStatus DecodeGif(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  // Six bytes hold the signature and the version; comparing only the signature lets both versions
  // through.
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0) return TDecodeStatus::Damaged;
  TGifSource source{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, TGifCloser> file(DGifOpen(&source, ReadFromSource, &error));
  if (!file) return TDecodeStatus::Damaged;
  int transparentIndex = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file.get(), &type) != GIF_OK) return TDecodeStatus::Damaged;
    if (type == TERMINATE_RECORD_TYPE) return TDecodeStatus::Damaged;  // no image at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file.get(), &code, &block) != GIF_OK) return TDecodeStatus::Damaged;
      // The first byte of a block is its length, and the control data follows it. A later control
      // replaces the transparent index of an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparentIndex = control.TransparentColor;
      }
      // The extension has to be read through to its end, marked by a null block, before the next
      // record can be asked for.
      while (block != nullptr) {
        if (DGifGetExtensionNext(file.get(), &block) != GIF_OK) return TDecodeStatus::Damaged;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(file.get()) != GIF_OK) return TDecodeStatus::Damaged;
    break;
  }

  const GifImageDesc& image = file->Image;
  if (image.Width <= 0 || image.Height <= 0) return TDecodeStatus::Damaged;
  // A screen without a size takes the image's far edge: Left 10 and Width 50 give 60.
  const int screenWidth = file->SWidth > 0 ? file->SWidth : image.Left + image.Width;
  const int screenHeight = file->SHeight > 0 ? file->SHeight : image.Top + image.Height;
  // The image is checked as well as the screen, since it may be the larger of the two and sets the
  // size of the line buffer.
  if (!WithinPixelLimit(screenWidth, screenHeight, limits) || !WithinPixelLimit(image.Width, image.Height, limits))
    return TDecodeStatus::TooLarge;
  const ColorMapObject* colors = image.ColorMap != nullptr ? image.ColorMap : file->SColorMap;
  if (colors == nullptr || colors->Colors == nullptr) return TDecodeStatus::Damaged;

  const bool uncovered = image.Left > 0 || image.Top > 0 || image.Left + image.Width < screenWidth ||
                         image.Top + image.Height < screenHeight;
  const bool alpha = transparentIndex != NO_TRANSPARENT_COLOR || uncovered;
  TBitmap result;
  if (!result.SetSize(screenWidth, screenHeight, alpha ? TPixelFormat::Bits32 : TPixelFormat::Bits24))
    return TDecodeStatus::TooLarge;
  result.SetHasAlpha(alpha);
  const int size = alpha ? 4 : 3;
  std::vector<GifPixelType> line(static_cast<size_t>(image.Width));
  for (int y : RowOrder(image.Height, image.Interlace)) {
    if (DGifGetLine(file.get(), line.data(), image.Width) != GIF_OK) return TDecodeStatus::Damaged;
    const int row = image.Top + y;
    // A row off the screen is skipped only after it was read, because the compressed rows can be
    // read only in sequence.
    if (row < 0 || row >= screenHeight) continue;
    uint8_t* out = result.ScanLine(row);
    for (int x = 0; x < image.Width; ++x) {
      const int column = image.Left + x;
      if (column < 0 || column >= screenWidth) continue;
      const int index = line[static_cast<size_t>(x)];
      // Without a transparent colour the index is negative and matches no pixel.
      if (index == transparentIndex) continue;
      uint8_t* pixel = out + size * column;
      // An index beyond the colour table is not looked up, which would read past its end, but its
      // pixel still counts as covered.
      if (index < colors->ColorCount) {
        pixel[0] = colors->Colors[index].Blue;
        pixel[1] = colors->Colors[index].Green;
        pixel[2] = colors->Colors[index].Red;
      }
      if (alpha) pixel[3] = 255;
    }
  }
  bitmap = std::move(result);
  return TDecodeStatus::Ok;
}

}  // namespace platform
