/*
 * Writes a shape's picture as a "\pict" group, and a floating shape as a "\shp" group whose
 * property list holds that same picture group. WriteRtfPicture puts out the kind, sizes and scale,
 * then WritePictureData chooses the bytes, and WriteRtfBinary encodes them. The kind word and the
 * bytes are chosen in different methods but both follow the writer's nativePictures, so the two
 * choices must be changed together. Each group opened here is closed by a literal "}" in the same
 * method.
 */
#include "formats/rtf/RtfPictureWriter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/ShapePropNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfWriter.h"
#include "platform/Metafile.h"
#include "platform/SvgImage.h"
#include "platform/WmfWriter.h"

namespace {

constexpr int32_t kPropPicture = 260;
constexpr int32_t kPropWrapPolygon = 899;
constexpr int32_t kDefaultRuleHeight = 30;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;

// Windows-metafile bytes without the placeable header that \wmetafile data never carries.
std::vector<uint8_t> WindowsMetafileRecords(std::vector<uint8_t> bytes) {
  if (bytes.size() >= kPlaceableHeaderSize) {
    // The key is stored low byte first: D7 CD C6 9A. The top byte is widened before its shift
    // because 0x9A moved up by 24 bits does not fit a signed int.
    const uint32_t key = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    if (key == kPlaceableKey) bytes.erase(bytes.begin(), bytes.begin() + kPlaceableHeaderSize);
  }
  return bytes;
}

// Values 1 to 3 place the shape by alignment; for these WriteRtfShape leaves out the page
// coordinates of that axis.
bool IsAlignedOnPage(int32_t align) { return align >= 1 && align <= 3; }

}  // namespace

TRtfPictureWriter::TRtfPictureWriter(TRtfWriter& writer) : m_writer(writer) {}

void TRtfPictureWriter::WriteRtfBinary(std::span<const uint8_t> data) {
  TOutputBuffer& output = m_writer.Output();
  if (BinaryPictures() > 0) {
    m_writer.WriteRtfValue(kwBin, static_cast<int64_t>(data.size()));
    m_writer.WriteRtfText(" ");
    output.WriteOutBytes(data.data(), data.size());
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  size_t done = 0;
  std::string hex;
  while (done < data.size()) {
    // Into the block as much as fits, so a big picture never needs a second buffer.
    const size_t room = std::max<size_t>(output.FreeSpace() / 2, 1);
    // Two digits per byte: with 100 bytes free, 50 data bytes go out in this round. The minimum of
    // 1 above keeps the loop moving when the buffer is full.
    const size_t n = std::min(room, data.size() - done);
    hex.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
      hex[2 * i] = kHex[data[done + i] >> 4];
      hex[2 * i + 1] = kHex[data[done + i] & 15];
    }
    output.WriteOutBytes(hex.data(), hex.size());
    done += n;
  }
  // The digits went straight to the output buffer and not through the writer's text calls, so the
  // flag is cleared here by hand.
  output.delimiterPending = false;
}

void TRtfPictureWriter::WriteRtfPicture(TShape& shape) {
  TDocGraphic& graphic = shape.Graphic();
  const TShapeProps& props = shape.Props();
  m_writer.WriteRtfGroupKeyword(kwPict);
  // A floating shape's properties go into the "\sp" list of WriteRtfShape, so only an inline
  // picture carries them in its own group.
  if (props.wrapKind == swInline) {
    const std::string text = props.GetRtfText();
    if (!text.empty()) {
      m_writer.WriteRtfDestination(kwPicprop);
      m_writer.WriteRtfText(text);
      m_writer.WriteRtfText("}");
    }
  }
  if (graphic.Kind() == TGraphicKind::Svg) {
    m_writer.WriteRtfDestination(kwSvgdata);
    m_writer.WriteRtfText(" ");
    {
      // The reader takes "\svgdata" as hex digits only. The change ends with this block, so the
      // main data below follows the caller's setting again.
      const TBinaryPicturesChange hex(-1);
      WriteRtfBinary(graphic.SvgZlibStream());
    }
    m_writer.WriteRtfText("}");
  }
  if (!m_writer.nativePictures)
    m_writer.WriteRtfValue(kwWmetafile, 8);
  else
    m_writer.WriteRtfKeyword(graphic.Kind() == TGraphicKind::Jpeg ? "jpegblip" : "pngblip");
  int32_t height = props.naturalHeight;
  if (shape.IsHorizontalRule()) {
    const int32_t stored = props.GetProp(kShapePropDxHeightHR);
    // A rule's stated height counts only from 2 to 31680; a stored 0, for example, gives 30.
    height = stored >= 2 && stored <= 31680 ? stored : kDefaultRuleHeight;
  }
  const int32_t width = props.naturalWidth;
  // Twips become hundredths of a millimetre: 1440 twips, one inch, give 2540. The 64-bit product
  // keeps large sizes from overflowing.
  m_writer.WriteRtfValue(kwPicw, static_cast<int64_t>(width) * 2540 / 1440);
  m_writer.WriteRtfValue(kwPich, static_cast<int64_t>(height) * 2540 / 1440);
  m_writer.WriteRtfValue(kwPicwgoal, width);
  m_writer.WriteRtfValue(kwPichgoal, height);
  // A computed fit scale takes the place of the shape's own scale on both axes. Otherwise a scale
  // of 100 is left out, as it is what the reader assumes.
  if (props.zoomToFitPage && props.zoomToFitScale != 0) {
    m_writer.WriteRtfValue(kwPicscalex, props.zoomToFitScale);
    m_writer.WriteRtfValue(kwPicscaley, props.zoomToFitScale);
  } else {
    if (props.scaleX != 100) m_writer.WriteRtfValue(kwPicscalex, props.scaleX);
    if (props.scaleY != 100) m_writer.WriteRtfValue(kwPicscaley, props.scaleY);
  }
  if (props.zoomToFitPage) m_writer.WriteRtfKeyword(kwZoomtofitpage);
  // The space separates the last control word from the hex digits. In binary mode "\bin" follows
  // instead and brings its own space.
  if (BinaryPictures() <= 0) m_writer.WriteRtfText(" ");
  WritePictureData(shape);
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
  m_writer.WriteRtfText("}");
}

void TRtfPictureWriter::WritePictureData(TShape& shape) {
  TDocGraphic& graphic = shape.Graphic();
  if (m_writer.nativePictures) {
    switch (graphic.Kind()) {
      case TGraphicKind::Metafile:
        WriteRtfBinary(graphic.MakePngCopy());
        break;
      case TGraphicKind::Svg:
        if (platform::TSVGImage* svg = graphic.GetSvg()) WriteRtfBinary(svg->GetPngStream());
        break;
      default:
        WriteRtfBinary(graphic.FileBytes());
        break;
    }
    return;
  }
  // The JPEG travels beside the metafile made from its bitmap, so that a reader that knows
  // "\jpegdata" gets the original bytes.
  if (graphic.Kind() == TGraphicKind::Jpeg && m_writer.Output().ToMemory()) {
    m_writer.WriteRtfDestination(kwJpegdata);
    m_writer.WriteRtfText(" ");
    WriteRtfBinary(graphic.FileBytes());
    m_writer.WriteRtfText("}");
  }
  if (graphic.Kind() == TGraphicKind::Metafile && graphic.FromWindowsMetafile) {
    WriteRtfBinary(WindowsMetafileRecords(graphic.FileBytes()));
    return;
  }
  // No converter from enhanced to Windows metafiles: the picture travels as a bitmap.
  graphic.SetUnloaded(false);
  // Without a bitmap the group ends with no main data.
  if (const std::unique_ptr<platform::TBitmap> bitmap = graphic.CreateBitmap())
    WriteRtfBinary(platform::WriteBitmapWmf(*bitmap));
}

void TRtfPictureWriter::WriteRtfShape(TShape& shape, int32_t par) {
  TDoc& doc = m_writer.Context().doc;
  const TShapeProps& props = shape.Props();
  m_writer.WriteRtfText("{\\shp{\\*\\shpinst");
  m_writer.WriteRtfValue(kwShpleft, props.position.left);
  m_writer.WriteRtfValue(kwShptop, props.position.top);
  m_writer.WriteRtfValue(kwShpright, props.position.right);
  m_writer.WriteRtfValue(kwShpbottom, props.position.bottom);
  // Page coordinates exist only for a shape that has been placed on a page.
  if (shape.page != nullptr && !shape.placedRect.IsEmpty()) {
    if (!IsAlignedOnPage(props.GetProp(kShapePropPosH))) {
      m_writer.WriteRtfValue(kwShpleftpg, shape.placedRect.left);
      m_writer.WriteRtfValue(kwShprightpg, shape.placedRect.right);
    }
    if (!IsAlignedOnPage(props.GetProp(kShapePropPosV))) {
      m_writer.WriteRtfValue(kwShptoppg, shape.placedRect.top);
      m_writer.WriteRtfValue(kwShpbottompg, shape.placedRect.bottom);
    }
  }
  // The range is checked first, so that StoryOfPar is asked only about an existing paragraph.
  const bool inHeader = par >= 0 && par < doc.ParCount() && doc.StoryOfPar(par) == TStory::HeadersFooters;
  m_writer.WriteRtfValue(kwShpfhdr, inHeader ? 1 : 0);
  m_writer.WriteRtfValue(kwShpwr, props.wrapKind);
  m_writer.WriteRtfValue(kwShpwrk, props.wrapSide);
  m_writer.WriteRtfValue(kwShpz, props.zOrder);
  m_writer.WriteRtfWords("\\shpbxignore\\shpbyignore");

  std::vector<std::pair<int32_t, int32_t>> pairs = props.Pairs();
  // The zeros are never written: the loop recognises the picture and the polygon by their ids and
  // builds their values itself.
  pairs.emplace_back(kPropPicture, 0);
  if (props.HasWrapPolygon()) pairs.emplace_back(kPropWrapPolygon, 0);
  // Sorting by id puts the two added entries in their places among the others; a stable sort keeps
  // entries with equal ids in their order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, value] : pairs) {
    const std::string name = GetShapePropName(id);
    if (name.empty()) continue;
    m_writer.WriteRtfText("{\\sp{\\sn ");
    m_writer.WriteRtfText(name);
    m_writer.WriteRtfText("}{\\sv ");
    if (id == kPropPicture) {
      WriteRtfPicture(shape);
    } else if (id == kPropWrapPolygon) {
      std::vector<platform::TPoint> points = ReadWrapPolygon(props.wrapPolygon);
      // The first point is repeated to close the outline, so a triangle is written with a count of
      // 4.
      if (!points.empty()) points.push_back(points.front());
      m_writer.WriteRtfText("8;" + std::to_string(points.size()));
      for (const platform::TPoint& point : points)
        m_writer.WriteRtfText(";(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")");
    } else {
      m_writer.WriteRtfText(std::to_string(value));
    }
    // Closes "\sv" and then "\sp".
    m_writer.WriteRtfText("}}");
  }
  // Closes "\shpinst" and then "\shp".
  m_writer.WriteRtfText("}}");
}
