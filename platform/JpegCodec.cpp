/*
 * Converts between JPEG bytes and bitmaps with the JPEG library. DecodeJpeg and EncodeJpeg own the
 * buffers and C++ objects, while DecodeWithLibrary and EncodeWithLibrary make the library calls. A
 * library error leaves through longjmp to the setjmp in those inner functions, so anything that
 * must be released afterwards is held by the outer ones through pointers. Pixels pass as 24-bit
 * blue, green, red rows, and CMYK pictures are converted row by row.
 */
#include "platform/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform {

namespace {

struct TJpegError {
  // Must stay the first member: ErrorExit gets a pointer to it and casts that to the whole
  // structure.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  // The library does not expect this handler to return, and its standard one would end the
  // process.
  std::longjmp(error->jump, 1);
}

// Warnings about damaged data are not printed; the picture decodes as far as it can.
void OutputMessage(j_common_ptr /*info*/) {}

void InstallErrorHandler(TJpegError& error) {
  jpeg_std_error(&error.manager);
  error.manager.error_exit = ErrorExit;
  error.manager.output_message = OutputMessage;
}

uint8_t CmykChannel(unsigned ink, unsigned black, bool inverted) {
  // Adobe writes CMYK inverted: 255 is no ink.
  if (inverted) return static_cast<uint8_t>(ink * black / 255);
  return static_cast<uint8_t>((255 - ink) * (255 - black) / 255);
}

// Only C objects live between setjmp and the library calls, so the jump skips no destructor;
// the bitmap is allocated by its caller's object before any call that can fail follows.
TDecodeStatus DecodeWithLibrary(const uint8_t* data, unsigned long size, const TDecodeLimits* limits, TBitmap* bitmap,
                                unsigned char** cmykRow) {
  jpeg_decompress_struct info;
  TJpegError error;
  info.err = &error.manager;
  InstallErrorHandler(error);
  // Reached a second time, with a non-zero value, when a library call below fails.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return TDecodeStatus::Damaged;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  // Only the header has been read so far, so an oversized picture is refused before its pixels get
  // any memory.
  if (!WithinPixelLimit(info.image_width, info.image_height, *limits)) {
    jpeg_destroy_decompress(&info);
    return TDecodeStatus::TooLarge;
  }
  // The library turns YCCK into CMYK but neither into BGR, so that last step is done in the loop
  // below.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  if (!bitmap->SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height), TPixelFormat::Bits24)) {
    jpeg_destroy_decompress(&info);
    return TDecodeStatus::TooLarge;
  }
  if (cmyk) {
    *cmykRow = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(info.output_width) * 4));
    // The buffer is already stored through the caller's pointer, so DecodeJpeg frees it even when
    // a later call jumps out.
    if (*cmykRow == nullptr) {
      jpeg_destroy_decompress(&info);
      return TDecodeStatus::TooLarge;
    }
  }
  while (info.output_scanline < info.output_height) {
    uint8_t* out = bitmap->ScanLine(static_cast<int>(info.output_scanline));
    // Other pictures are decoded straight into the bitmap's row, without a copy.
    JSAMPROW row = cmyk ? *cmykRow : out;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (!cmyk) continue;
    const bool inverted = info.saw_Adobe_marker;
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      // The inks come as cyan, magenta, yellow, black; yellow governs blue, which is stored first,
      // hence the reversed indexes.
      const unsigned char* ink = *cmykRow + 4 * x;
      out[3 * x] = CmykChannel(ink[2], ink[3], inverted);
      out[3 * x + 1] = CmykChannel(ink[1], ink[3], inverted);
      out[3 * x + 2] = CmykChannel(ink[0], ink[3], inverted);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return TDecodeStatus::Ok;
}

bool EncodeWithLibrary(const TBitmap* bitmap, int quality, unsigned char** output, unsigned long* size) {
  jpeg_compress_struct info;
  TJpegError error;
  info.err = &error.manager;
  InstallErrorHandler(error);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, output, size);
  info.image_width = static_cast<JDIMENSION>(bitmap->Width());
  info.image_height = static_cast<JDIMENSION>(bitmap->Height());
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The library's row type is not const, though compressing only reads the pixels.
    JSAMPROW row = const_cast<uint8_t*>(bitmap->ScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

TDecodeStatus DecodeJpeg(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  // A JPEG stream begins with the bytes FF D8; anything else is turned away before the library is
  // set up.
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return TDecodeStatus::Damaged;
  unsigned char* cmykRow = nullptr;
  const TDecodeStatus status = DecodeWithLibrary(bytes.data(), static_cast<unsigned long>(bytes.size()), &limits, &bitmap, &cmykRow);
  std::free(cmykRow);
  // Drops rows already decoded, so a failure leaves the caller an empty bitmap and not half a
  // picture.
  if (status != TDecodeStatus::Ok) bitmap = TBitmap();
  return status;
}

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
  if (bitmap.IsEmpty()) return {};
  TBitmap converted;
  const TBitmap* source = &bitmap;
  // The encoder takes three bytes per pixel. Other formats are converted in a copy, which leaves
  // the caller's bitmap as it was.
  if (bitmap.Format() != TPixelFormat::Bits24 || bitmap.HasAlpha()) {
    converted = bitmap;
    converted.ConvertTo(TPixelFormat::Bits24);
    source = &converted;
  }
  unsigned char* output = nullptr;
  unsigned long size = 0;
  // A quality of 0 becomes 1 and 150 becomes 100.
  const bool written = EncodeWithLibrary(source, std::clamp(quality, 1, 100), &output, &size);
  std::vector<uint8_t> bytes;
  if (written && output != nullptr) bytes.assign(output, output + size);
  // The library allocated this buffer with malloc, as output started out null, so it is released
  // with free once the bytes are copied.
  std::free(output);
  return bytes;
}

}  // namespace platform
