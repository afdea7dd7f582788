/*
 * Keeps a shape's picture as a backing file plus a decoded form that can be dropped and rebuilt
 * from it. The kind and the file must be set before the first load, because loading picks its
 * decoder by kind and reads the bytes through the open file. The accessors and painters load on
 * demand through SetUnloaded, which also reports sizes to the shared picture memory count. One-off
 * jobs work on a bitmap copy and then unload if memory is high, while painting leaves that choice
 * to the memory policy.
 */
#include "document/model/DocGraphic.h"


#include <algorithm>

#include "base/CanvasFont.h"
#include "base/ColorManager.h"
#include "base/ColorReduction.h"
#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/InterfaceMetrics.h"
#include "base/Memory.h"
#include "base/PictureConversions.h"
#include "base/PictureOptions.h"
#include "base/TempFiles.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/model/WrapOutline.h"
#include "platform/JpegCodec.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterCanvas.h"
#include "platform/PngCodec.h"

bool UsePictureFilesAsTheyAre = false;

namespace {

constexpr int32_t kRuleInsetTwips = 50;
constexpr int32_t kPlaceholderHalfPoints = 16;
constexpr std::u16string_view kPlaceholderText = u"Picture";
constexpr int kMaxCountedColors = 256;

// The top and bottom bars run the full width and the side bars stop one frame width short of them,
// so no corner is covered twice. Selection marks are painted inverted, and a doubled corner would
// turn back to its old colours.
platform::TRect FrameBar(const platform::TRect& rect, int side) {
  const int f = FrameWidth;
  switch (side) {
    case 0:
      return {rect.left, rect.top, rect.right, rect.top + f};
    case 1:
      return {rect.left, rect.bottom - f, rect.right, rect.bottom};
    case 2:
      return {rect.left, rect.top + f, rect.left + f, rect.bottom - f};
    default:
      return {rect.right - f, rect.top + f, rect.right, rect.bottom - f};
  }
}

}  // namespace

std::array<platform::TRect, 8> SizingHandleRects(const platform::TRect& rect, int32_t size) {
  const int32_t middleX = (rect.left + rect.right) / 2;
  const int32_t middleY = (rect.top + rect.bottom) / 2;
  // Small shapes keep their handles apart by moving the outer ones out.
  const int32_t columns[3] = {std::min(rect.left - size / 2 + 1, middleX - 2 * size), middleX - size / 2,
                              std::max(rect.right - size / 2 - 1, middleX + size)};
  // With top 0, bottom 10 and size 6 the rows start at -7, 2 and 11, which leaves 3 pixels between
  // handles. With bottom 100 they start at -2, 47 and 96, close to the edges.
  const int32_t rows[3] = {std::min(rect.top - size / 2 + 1, middleY - 2 * size), middleY - size / 2,
                           std::max(rect.bottom - size / 2 - 1, middleY + size)};
  // Column and row of each handle; the centre pair {1, 1} is left out.
  constexpr int kPlaces[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  std::array<platform::TRect, 8> handles;
  for (size_t i = 0; i < handles.size(); ++i)
    handles[i] = platform::BoundsRect(columns[kPlaces[i][0]], rows[kPlaces[i][1]], size, size);
  return handles;
}

TDocGraphic::TDocGraphic(TShape* owner) : m_owner(owner) {}

// Unloading comes first so that the decoded size is still reported for a picture that is loaded.
// The file goes last.
TDocGraphic::~TDocGraphic() {
  SetUnloaded(true);
  ForgetPicture(*this);
  CloseFile();
}

void TDocGraphic::CloseFile() {
  // The handle is closed before the removal, since Windows can refuse to delete a file that is
  // open.
  m_file.reset();
  if (m_ownsFile && !m_fileName.empty()) {
    // The error_code form does not throw on a failed removal, which matters because the destructor
    // comes through here.
    std::error_code error;
    std::filesystem::remove(m_fileName, error);
  }
  m_fileName.clear();
  m_ownsFile = false;
}

bool TDocGraphic::SetFile(const std::filesystem::path& fileName, std::span<const uint8_t> data, bool adopt) {
  // The earlier backing file is given up first, and deleted if owned, so a failure further down
  // does not bring it back.
  CloseFile();
  if ((adopt || UsePictureFilesAsTheyAre) && !fileName.empty()) {
    m_fileName = fileName;
    // Only what the program made in its own temporary folder is the picture's to delete.
    m_ownsFile = IsInTempFolder(fileName);
  } else {
    const std::filesystem::path copy = MakeTempFileOfKind(TTempKind::Temporary);
    if (copy.empty()) return false;
    // Name and ownership are recorded before anything is written, so that CloseFile in the handler
    // below also removes a half-written copy.
    m_fileName = copy;
    m_ownsFile = true;
    try {
      std::vector<uint8_t> contents;
      if (!fileName.empty()) {
        contents = platform::ReadWholeFile(fileName);
        // The span now points into contents, so the write has to happen before this block ends.
        data = contents;
      }
      platform::TOutputFile output = platform::TOutputFile::Create(copy);
      output.Write(data.data(), data.size());
      output.Commit();
    } catch (const platform::EFileError&) {
      CloseFile();
      return false;
    }
  }
  try {
    m_file = platform::TInputFile::Open(m_fileName, platform::TFileShare::DenyWrite);
  } catch (const platform::EFileError&) {
    // The name and ownership stay set here, so a temporary copy is still deleted by the next
    // CloseFile. Without an open file FileBytes is empty and Load fails.
    return false;
  }
  return true;
}

std::vector<uint8_t> TDocGraphic::FileBytes() const {
  if (!m_file) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(m_file->Size()));
  // Cuts the buffer to the count ReadAt returned, so a short read leaves no zero bytes at the end.
  bytes.resize(m_file->ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// Each kind is decoded into a local object that replaces the member only at the end, so a failed
// metafile or raster decode leaves nothing half-loaded behind.
bool TDocGraphic::Load() {
  std::vector<uint8_t> bytes = FileBytes();
  if (bytes.empty()) return false;
  const platform::TDecodeLimits limits = PictureDecodeLimits();
  switch (m_kind) {
    case TGraphicKind::Metafile: {
      auto metafile = std::make_unique<platform::TMetafile>();
      if (!metafile->LoadFromBytes(std::move(bytes))) return false;
      m_metafile = std::move(metafile);
      return true;
    }
    case TGraphicKind::Png:
    case TGraphicKind::Jpeg: {
      auto raster = std::make_unique<platform::TBitmap>();
      const platform::TDecodeStatus status = m_kind == TGraphicKind::Png ? platform::DecodePng(bytes, limits, *raster)
                                                                         : platform::DecodeJpeg(bytes, limits, *raster);
      if (status != platform::TDecodeStatus::Ok) return false;
      m_raster = std::move(raster);
      return true;
    }
    case TGraphicKind::Svg: {
      // A picture that cannot be drawn still loads: it shows its message in its place.
      auto svg = std::make_unique<platform::TSVGImage>();
      svg->LoadFromStream(bytes, limits);
      m_svg = std::move(svg);
      return true;
    }
    case TGraphicKind::None:
      break;
  }
  return false;
}

// The colour count and the compressed SVG text are kept, so asking for them again needs no reload.
// Pointers handed out by the accessors end here, as does the content of the PNG copy.
void TDocGraphic::Unload() {
  m_metafile.reset();
  m_raster.reset();
  m_svg.reset();
  m_pngCopy.clear();
  // Clearing alone would keep the vector's capacity allocated.
  m_pngCopy.shrink_to_fit();
  m_highlight.reset();
}

void TDocGraphic::SetUnloaded(bool unloaded) {
  if (unloaded == m_unloaded) return;
  if (unloaded) {
    Unload();
    m_unloaded = true;
    NotePictureUnloaded(*this, m_loadedSize);
    return;
  }
  if (!Load()) {
    // The flag stays true after a failed load, so the next accessor or paint tries the file again.
    Unload();
    return;
  }
  m_unloaded = false;
  // The picture is announced with size 0 and then resized to its real size, so its bytes enter the
  // total once and not on top of the size left from an earlier load.
  m_loadedSize = 0;
  NotePictureLoaded(*this, 0);
  UpdateLoadedSize();
}

void TDocGraphic::UpdateLoadedSize() {
  uint64_t size = 0;
  if (m_metafile) {
    size = m_metafile->Bytes().size();
  } else if (m_raster) {
    // Widened before multiplying so that large pictures do not overflow int. A 1000 x 500 bitmap
    // counts 1,500,000 bytes, whatever its pixel format.
    size = uint64_t{3} * static_cast<uint64_t>(m_raster->Width()) * static_cast<uint64_t>(m_raster->Height());
  } else if (m_svg) {
    size = uint64_t{3} * static_cast<uint64_t>(m_svg->GetWidth()) * static_cast<uint64_t>(m_svg->GetHeight());
  }
  // An unloaded picture has no share in the total, so only its own field changes.
  if (!m_unloaded) NotePictureResized(m_loadedSize, size);
  m_loadedSize = size;
}

void TDocGraphic::UnloadIfMemoryHigh() {
  if (IsPictureMemoryHigh()) SetUnloaded(true);
}

// The result still belongs to the picture and is valid only until it is unloaded; callers that
// need pixels for longer use CreateBitmap.
const platform::TBitmap* TDocGraphic::GetRasterImage() {
  SetUnloaded(false);
  if (m_raster) return m_raster.get();
  if (m_svg) return &m_svg->GetPngImage();
  return nullptr;
}

const platform::TMetafile* TDocGraphic::GetMetafile() {
  SetUnloaded(false);
  return m_metafile.get();
}

platform::TSVGImage* TDocGraphic::GetSvg() {
  SetUnloaded(false);
  return m_svg.get();
}

void TDocGraphic::GetNaturalPixelSize(int32_t& width, int32_t& height) const {
  width = 0;
  height = 0;
  if (m_owner) m_owner->GetNaturalPixelSize(width, height);
}

// The bitmap is the caller's own copy, so the picture may be unloaded while it is in use.
std::unique_ptr<platform::TBitmap> TDocGraphic::CreateBitmap() {
  SetUnloaded(false);
  auto bitmap = std::make_unique<platform::TBitmap>();
  if (m_metafile) {
    int32_t width = 0;
    int32_t height = 0;
    GetNaturalPixelSize(width, height);
    if (!RenderMetafileToBitmap(*m_metafile, *bitmap, width, height)) return nullptr;
  } else if (const platform::TBitmap* raster = GetRasterImage()) {
    *bitmap = *raster;
  } else {
    return nullptr;
  }
  // Gives colour counting, outline tracing and colour reduction the same pixel format whatever the
  // source was.
  bitmap->ConvertTo(platform::TPixelFormat::Bits24);
  return bitmap;
}

// An empty vector means not made yet, so a failed rendering is tried again on the next call.
// Unload empties the vector behind the returned reference.
const std::vector<uint8_t>& TDocGraphic::MakePngCopy() {
  if (!m_pngCopy.empty()) return m_pngCopy;
  SetUnloaded(false);
  if (!m_metafile) return m_pngCopy;
  int32_t width = 0;
  int32_t height = 0;
  GetNaturalPixelSize(width, height);
  platform::TBitmap bitmap;
  if (RenderMetafileToBitmap(*m_metafile, bitmap, width, height)) m_pngCopy = platform::EncodePng(bitmap);
  return m_pngCopy;
}

const std::vector<uint8_t>& TDocGraphic::SvgZlibStream() {
  if (!m_svgZlib.empty() || m_kind != TGraphicKind::Svg) return m_svgZlib;
  if (platform::TSVGImage* svg = GetSvg()) m_svgZlib = svg->GetCompressedSvg();
  return m_svgZlib;
}

int TDocGraphic::GetColorCount() {
  // Zero stands for not counted. A picture that cannot be loaded stays at zero and is tried again
  // next time.
  if (m_colorCount != 0) return m_colorCount;
  if (const std::unique_ptr<platform::TBitmap> bitmap = CreateBitmap()) {
    TColorList colors;
    CollectBitmapColors(*bitmap, colors);
    m_colorCount = std::min(static_cast<int>(colors.size()), kMaxCountedColors + 1);
  }
  UnloadIfMemoryHigh();
  return m_colorCount;
}

void TDocGraphic::MakeWrapPolygon(TMemory& target) {
  target.Clear();
  std::vector<platform::TPoint> points;
  if (const std::unique_ptr<platform::TBitmap> bitmap = CreateBitmap()) points = TraceWrapOutline(*bitmap);
  if (points.empty()) {
    SetDefaultWrapPolygon(target);
  } else {
    // The polygon is stored as a flat run of integers, x then y for each point.
    for (const platform::TPoint& point : points) {
      target.AppendInt(point.x);
      target.AppendInt(point.y);
    }
  }
  UnloadIfMemoryHigh();
}

std::unique_ptr<TDocGraphic> TDocGraphic::MakeColorReducedCopy(int level, bool showProgress) {
  // Level 0 gives 2 colours, level 3 gives 16 and level 7 gives 256. The clamp keeps the shift
  // between 1 and 8 for levels outside that range.
  const int colors = 1 << std::clamp(level + 1, 1, 8);
  // The counting cap of 257 lies just above the largest target, so a picture with more than 256
  // colours still passes at level 7. A count of 0 from a failed load ends here too.
  if (GetColorCount() <= colors) return nullptr;
  const std::unique_ptr<platform::TBitmap> bitmap = CreateBitmap();
  // The bitmap is a separate copy, so the decoded source can go before the reduction takes its own
  // memory.
  UnloadIfMemoryHigh();
  if (!bitmap) return nullptr;
  platform::TBitmap reduced = ReduceBitmapColors(*bitmap, level, showProgress);
  ConvertToPalettedBitmap(reduced);
  const std::vector<uint8_t> png = platform::EncodePng(reduced);
  auto copy = std::make_unique<TDocGraphic>(m_owner);
  // The kind has to be set before the load below, which would fail for a picture of kind None.
  copy->SetKind(TGraphicKind::Png);
  if (png.empty() || !copy->SetFile({}, png, false)) return nullptr;
  // Stores the target number, an upper limit for the reduced picture, which spares a later count.
  copy->SetColorCount(colors);
  copy->SetUnloaded(false);
  copy->UnloadIfMemoryHigh();
  return copy;
}

// ---- Painting ----

void TDocGraphic::Paint(const TShapePaintInfo& info) {
  if (!info.canvas || !info.view) return;
  // Rules are tested first, so the placeholder option does not affect them. Printing and previews
  // show the real picture even while placeholders are on.
  if (m_owner && m_owner->IsHorizontalRule()) {
    PaintRule(info);
  } else if (!PictureOptions().showPlaceholders || info.view->PaintsForPrint()) {
    PaintPicture(info);
  } else {
    PaintPlaceholder(info);
  }
  if (info.flags & kPaintSelectedShape) PaintSelection(info);
}

void TDocGraphic::PaintRule(const TShapePaintInfo& info) {
  // Only the low 24 bits are colour; a shape without a fill colour gets 0, black.
  uint32_t color = static_cast<uint32_t>(m_owner->Props().FindProp(kShapePropFillColor).value_or(0)) & 0xFFFFFF;
  if (info.color == kColorAuto) color = ColorManager().AdaptColor(color);
  if (info.flags & kPaintHighlighted) color = LightenColor(color);
  const int32_t top = info.dest.top + info.view->TwipsToPixelsY(kRuleInsetTwips);
  // The bar leaves out 50 twips above and below: a natural height of 130 gives 30 twips. The
  // minimum of 1 pixel keeps thin rules visible and covers a height that comes out negative.
  const int32_t height = std::max(1, info.view->TwipsToPixelsY(m_owner->Props().naturalHeight - 2 * kRuleInsetTwips));
  info.canvas->FillRect({info.dest.left, top, info.dest.right, top + height}, color);
}

const platform::TBitmap* TDocGraphic::HighlightAt(int width, int height) {
  // Size is the only key needed, because Unload drops the highlight together with the picture it
  // was made from.
  if (m_highlight && m_highlight->Width() == width && m_highlight->Height() == height) return m_highlight.get();
  auto highlight = std::make_unique<platform::TBitmap>();
  if (!highlight->SetSize(width, height, platform::TPixelFormat::Bits24)) return nullptr;
  // A white ground shows wherever the picture paints nothing, as with a metafile that covers only
  // part of its frame.
  highlight->Fill(0xFFFFFF);
  {
    platform::TPainterCanvas canvas(*highlight);
    const platform::TRect whole{0, 0, width, height};
    if (m_svg) {
      canvas.DrawBitmap(whole, m_svg->GetPngImageSized(width, height), platform::TStretchMode::Fast);
    } else if (m_raster) {
      canvas.DrawBitmap(whole, *m_raster, platform::TStretchMode::Smooth);
    } else if (m_metafile) {
      (void)platform::PlayMetafile(*m_metafile, canvas, whole, PictureDecodeLimits());
    }
  }
  LightenBitmap(*highlight, kLightenStep);
  m_highlight = std::move(highlight);
  return m_highlight.get();
}

void TDocGraphic::PaintPicture(const TShapePaintInfo& info) {
  SetUnloaded(false);
  // Still unloaded at this point means that the load failed, and nothing is drawn.
  if (m_unloaded || info.dest.IsEmpty()) return;
  platform::TCanvas& canvas = *info.canvas;
  const int width = info.dest.Width();
  const int height = info.dest.Height();
  if ((info.flags & kPaintHighlighted) && !info.view->PaintsForPrint()) {
    if (const platform::TBitmap* highlight = HighlightAt(width, height))
      canvas.DrawBitmap(info.dest, *highlight, platform::TStretchMode::Fast);
  } else if (m_metafile) {
    (void)platform::PlayMetafile(*m_metafile, canvas, info.dest, PictureDecodeLimits());
  } else {
    // An SVG is rendered at the exact target size, so it stays sharp at any zoom, while a bitmap
    // is stretched.
    const platform::TBitmap* raster = m_svg ? &m_svg->GetPngImageSized(width, height) : m_raster.get();
    if (raster && !raster->IsEmpty()) {
      const bool sameSize = raster->Width() == width && raster->Height() == height;
      canvas.DrawBitmap(info.dest, *raster, sameSize ? platform::TStretchMode::Fast : platform::TStretchMode::Smooth);
    }
  }
  ++UseCount;
  // This must follow the drawing, which reads the decoded picture, and the count above, so that
  // the policy sees this paint included.
  if (!ApplyPictureMemoryPolicy(*this)) SetUnloaded(true);
  SetLastPaintedPicture(this);
}

void TDocGraphic::PaintPlaceholder(const TShapePaintInfo& info) {
  platform::TCanvas& canvas = *info.canvas;
  const TColorPalette& palette = ColorManager().ActivePalette();
  if (!(info.flags & kPaintSelectedShape)) canvas.FrameRect(info.dest, palette.PaintColor(crPageBorder));
  TFontManager& fonts = FontManager();
  TSharedFont* documentFont = fonts.CurrentFont();
  // The current font is noted by value before SelectFont replaces it, so that the last line can
  // select it again for the text painted after this picture.
  const TCharProps documentProps = documentFont ? documentFont->Props() : TCharProps{};
  const int32_t documentHeight = documentFont ? documentFont->Height() : 0;
  TCharProps props;
  GetDefaultCharPropsSansFont(props);
  const TSharedFont& font = fonts.SelectFont(props, info.view->FontHeightFromSize(kPlaceholderHalfPoints));
  {
    platform::TCanvasStateScope saved(canvas);
    canvas.IntersectClip(info.dest);
    canvas.SetFont(CanvasFontOf(font, palette.PaintColor(crAutoText)));
    canvas.SetTextBackground(false, 0xFFFFFF);
    const platform::TTextExtent extent = canvas.TextExtent(kPlaceholderText);
    // Centres the text: a frame from 100 to 300 and text 60 wide start it at 170. In a frame from
    // 100 to 140 it starts at 90, and the clip trims 10 pixels on either side.
    canvas.TextOut((info.dest.left + info.dest.right - extent.width) / 2,
                   (info.dest.top + info.dest.bottom - extent.height) / 2, kPlaceholderText);
  }
  if (documentFont) fonts.SelectFont(documentProps, documentHeight);
}

void TDocGraphic::PaintSelection(const TShapePaintInfo& info) {
  // Shapes zoomed to fit the page and horizontal rules get no sizing handles. A picture without an
  // owner does get them.
  const bool framed = (m_owner && (m_owner->Props().zoomToFitPage || m_owner->IsHorizontalRule()));
  if (!framed) {
    for (const platform::TRect& handle : SizingHandleRects(info.dest, HandleSize)) info.view->AddSelectionMark(handle);
  }
  for (int side = 0; side < 4; ++side) info.view->AddSelectionMark(FrameBar(info.dest, side));
}
