/*
 * Turns a picture file into a shape of the document. The entry function settles the kind, lets the
 * matching loader fill a fresh shape that the document does not know yet, and after a failure
 * tries the other raster and metafile loaders, wiping the shape's graphic before each attempt.
 * Only a shape that loaded gets its z-order and its place in the document's list, so a failure
 * leaves the document as it was. Bitmaps and GIFs are re-encoded as PNG data, while the other
 * kinds are backed by the file.
 */
#include "document/ops/PictureShapeLoader.h"

#include <array>
#include <memory>
#include <vector>

#include "base/AbbreviatedPaths.h"
#include "base/ColorReduction.h"
#include "base/FileMessage.h"
#include "base/MessageBox.h"
#include "base/PictureFiles.h"
#include "base/PictureOptions.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/ShapeOperations.h"
#include "platform/BmpCodec.h"
#include "platform/FileIo.h"
#include "platform/GifCodec.h"
#include "platform/PngCodec.h"

namespace {

// Kinds 0 to 6 have a loader. A kind from this count upwards fails in LoadKind and gets no round
// of other loaders either.
constexpr int kPictureKindCount = 7;
constexpr uint8_t kSvgKind = 6;
// Without a PNG signature this kind falls back to the extension.
constexpr uint8_t kDetectByExtension = 8;

// Sets UsePictureFilesAsTheyAre for the guard's life.
class TFilesAsTheyAre {
 public:
  // The guard can switch the setting on but not off: passing false inside a scope where it is
  // already set leaves it set.
  explicit TFilesAsTheyAre(bool on) : m_previous(UsePictureFilesAsTheyAre) { UsePictureFilesAsTheyAre = on || m_previous; }
  ~TFilesAsTheyAre() { UsePictureFilesAsTheyAre = m_previous; }
  TFilesAsTheyAre(const TFilesAsTheyAre&) = delete;
  TFilesAsTheyAre& operator=(const TFilesAsTheyAre&) = delete;

 private:
  bool m_previous;
};

std::vector<uint8_t> ReadHead(const std::filesystem::path& path) {
  try {
    const platform::TInputFile file = platform::TInputFile::Open(path, platform::TFileShare::DenyWrite);
    std::vector<uint8_t> head(kPictureSignatureLength);
    // Cuts the buffer to the count that was read, so a file shorter than the signature length
    // gives a shorter head.
    head.resize(file.ReadAt(0, head.data(), head.size()));
    return head;
  } catch (const platform::EFileError&) {
    // An unreadable file gives an empty head, which simply carries no signature, so callers need
    // no error path of their own.
    return {};
  }
}

void SetNaturalSize(TShape& shape, int64_t width, int64_t height) {
  shape.Props().naturalWidth = PictureTwipsOfPixels(width);
  shape.Props().naturalHeight = PictureTwipsOfPixels(height);
}

// A decoded bitmap kept as a PNG (with a palette where it has few colours) in a new temporary file.
bool AdoptRasterAsPng(TShape& shape, platform::TBitmap& bitmap) {
  if (bitmap.Width() == 0) return false;
  ConvertToPalettedBitmap(bitmap);
  TDocGraphic& graphic = shape.Graphic();
  graphic.SetKind(TGraphicKind::Png);
  if (!graphic.SetFile({}, platform::EncodePng(bitmap), false)) return false;
  SetNaturalSize(shape, bitmap.Width(), bitmap.Height());
  graphic.SetUnloaded(false);
  return !graphic.IsUnloaded();
}

// The file backs a picture of the kind, which must load.
bool BackByFile(TShape& shape, const std::filesystem::path& path, TGraphicKind kind) {
  TDocGraphic& graphic = shape.Graphic();
  graphic.SetKind(kind);
  if (!graphic.SetFile(path, {}, false)) return false;
  // Clearing the flag asks for the picture to be loaded; if it is still set afterwards, the load
  // counts as failed.
  graphic.SetUnloaded(false);
  return !graphic.IsUnloaded();
}

// A false result can leave a kind, a file or the metafile flag on the shape, so the caller resets
// the graphic before another try.
bool LoadKind(TShape& shape, const std::filesystem::path& path, uint8_t kind, uint32_t flags) {
  TDocGraphic& graphic = shape.Graphic();
  const platform::TDecodeLimits limits = PictureDecodeLimits();
  switch (kind) {
    case 0:
    case 4: {
      std::vector<uint8_t> bytes;
      try {
        bytes = platform::ReadWholeFile(path);
      } catch (const platform::EFileError&) {
        return false;
      }
      platform::TBitmap bitmap;
      const platform::TDecodeStatus status =
          kind == 0 ? platform::DecodeBmp(bytes, limits, bitmap) : platform::DecodeGif(bytes, limits, bitmap);
      return status == platform::TDecodeStatus::Ok && AdoptRasterAsPng(shape, bitmap);
    }
    case 1:
    case 2: {
      graphic.FromWindowsMetafile = kind == 2;
      if (!BackByFile(shape, path, TGraphicKind::Metafile)) return false;
      const platform::TMetafile* metafile = graphic.GetMetafile();
      SetNaturalSize(shape, metafile->FramePixelWidth(), metafile->FramePixelHeight());
      return true;
    }
    case 3: {
      if (!BackByFile(shape, path, TGraphicKind::Jpeg)) return false;
      const platform::TBitmap* raster = graphic.GetRasterImage();
      // The size comes from the decoded image, so a JPEG that gives no pixels is refused here.
      if (!raster || raster->Width() == 0) return false;
      SetNaturalSize(shape, raster->Width(), raster->Height());
      // Decoding was needed to learn the size; now the decoded image can be let go again.
      if (flags & plKeepAsFiles) graphic.SetUnloaded(true);
      return true;
    }
    case 5: {
      if (flags & plKeepAsFiles) {
        const std::vector<uint8_t> head = ReadHead(path);
        int64_t width = 0;
        int64_t height = 0;
        if (platform::HasPngSignature(head) && platform::ReadPngSize(head, width, height)) {
          // No decoder runs on this path, so the pixel limit has to be checked against the
          // header's size. A file without a signature or a readable size falls through to the full
          // load below.
          if (!platform::WithinPixelLimit(width, height, limits)) return false;
          graphic.SetKind(TGraphicKind::Png);
          if (!graphic.SetFile(path, {}, false)) return false;
          SetNaturalSize(shape, width, height);
          return true;
        }
      }
      if (!BackByFile(shape, path, TGraphicKind::Png)) return false;
      const platform::TBitmap* raster = graphic.GetRasterImage();
      SetNaturalSize(shape, raster->Width(), raster->Height());
      return true;
    }
    case kSvgKind: {
      if (!BackByFile(shape, path, TGraphicKind::Svg)) return false;
      // A file that is no drawable SVG goes to the other loaders rather than showing the message.
      const platform::TSVGImage* svg = graphic.GetSvg();
      if (svg == nullptr || !svg->IsDrawable()) return false;
      SetNaturalSize(shape, svg->GetWidth(), svg->GetHeight());
      return true;
    }
    default:
      return false;
  }
}

// Discards what a failed loader left behind.
void ResetPicture(TShape& shape) {
  shape.SwapGraphic(std::make_unique<TDocGraphic>(&shape));
  shape.Props().naturalWidth = shape.Props().naturalHeight = 0;
}

}  // namespace

TShape* LoadPictureShape(TDoc& doc, std::filesystem::path path, uint8_t kind, uint32_t flags) {
  FixPortableDrive(path);
  std::unique_ptr<TShape> shape;
  std::error_code error;
  // The error_code overload makes a missing or inaccessible path come back as false instead of
  // throwing, which leads to the message below.
  if (std::filesystem::is_regular_file(path, error)) {
    if (kind == kDetectPictureKind || kind == kDetectByExtension)
      kind = static_cast<uint8_t>(DetectPictureFileKind(ReadHead(path), path));
    // Lives to the end of this block, so the setting covers the retries as well as the first
    // attempt.
    const TFilesAsTheyAre asTheyAre((flags & plUseFileAsIs) != 0);
    shape = std::make_unique<TShape>(&doc);
    bool loaded = LoadKind(*shape, path, kind, flags);
    // Other loaders are tried in turn; SVG only when it was asked for.
    for (uint8_t other = 0; !loaded && kind < kPictureKindCount && other < kSvgKind; ++other) {
      if (other == kind) continue;
      ResetPicture(*shape);
      loaded = LoadKind(*shape, path, other, flags);
    }
    if (!loaded) shape.reset();
  }
  if (!shape) {
    if (!(flags & plNoErrorMessage)) ShowMessageBoxFmt(kMsgErrorOpeningPicture, path.string(), TMessageKind::Error, kMbOk);
    return nullptr;
  }
  if (!(flags & plNoLockAspect)) shape->Props().SetProp(kShapePropLockAspectRatio, 1);
  SetTopZOrder(doc, *shape);
  doc.AddShape(shape.get());
  // Until here the unique_ptr frees the shape on an early exit; from AddShape on the document's
  // list holds it.
  return shape.release();
}
