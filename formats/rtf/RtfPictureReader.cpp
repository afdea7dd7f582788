/*
 * Turns a "\pict" group into a decoded picture in a shape, in two steps. ReadRtfPicture walks the
 * group once and fills a TRtfPicture with the stated kind, sizes, scale and raw bytes, without
 * checking that they decode. PutRtfPictureIntoShape then picks the bytes that count, hands them to
 * the shape's graphic and decodes them before it touches the shape's properties. The second step
 * may move the bytes out of the record, so one record serves one shape.
 */
#include "formats/rtf/RtfPictureReader.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "base/WordLists.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfKeywords.h"

namespace {

// The most an SVG's compressed text may inflate to; past it the picture is refused.
constexpr size_t kMaxSvgTextBytes = 64u << 20;

// One pass over the group, writing into the caller's picture. Every branch of Read has to move the
// read position, or the loop would meet the same byte again.
class TPictureScan {
 public:
  TPictureScan(TRtfInput& input, TRtfPicture& picture) : m_input(input), m_picture(picture) {}

  void Read(const std::function<void()>& readPictureProps) {
    while (true) {
      const int c = m_input.Peek(0);
      if (c < 0) return;
      if (c == '}') {
        m_input.Advance(1);
        return;
      }
      if (c == '{') {
        ReadGroup(readPictureProps);
      } else if (c == '\\' && IsRtfLetter(m_input.Peek(1))) {
        ReadWord();
      } else if (HexDigitValue(static_cast<uint8_t>(c)) != 255) {
        // The first hex digit outside a control word starts the data, which runs to the end of the
        // group. Size and kind words therefore count only when they stand before it.
        ReadHex(m_picture.data);  // takes the group's "}" too
        return;
      } else {
        // A control symbol takes two characters, so that the one after the backslash is not taken
        // for a digit or a brace.
        m_input.Advance(c == '\\' ? 2 : 1);
      }
      m_input.KeepFilled();
    }
  }

 private:
  void ReadGroup(const std::function<void()>& readPictureProps) {
    const TRtfGroupWord word = m_input.GroupWord();
    if (word.keyword == kwJpegdata || word.keyword == kwSvgdata) {
      m_input.Advance(word.openingLength);
      // A later data group replaces an earlier one instead of adding to it. ReadHex also consumes
      // this inner group's "}", so Read goes on in the outer group.
      m_picture.extraData.clear();
      ReadHex(m_picture.extraData);
      // Set without regard to an earlier kind, because these bytes win over the main data. After
      // "\svgdata" a following "\wmetafile8" leaves the kind at Svg, since setKind fills only an
      // empty one.
      m_picture.kind = word.keyword == kwJpegdata ? TRtfPictureKind::Jpeg : TRtfPictureKind::Svg;
      return;
    }
    if (word.keyword == kwPicprop) {
      m_input.Advance(word.openingLength);
      readPictureProps();
      return;
    }
    m_input.SkipGroup();
  }

  void ReadWord() {
    TRtfToken token;
    const int keyword = m_input.ReadControlWord(token);
    const int32_t n = RtfParamValue(token);
    const auto setKind = [&](TRtfPictureKind kind) {
      if (m_picture.kind == TRtfPictureKind::None) m_picture.kind = kind;
    };
    switch (keyword) {
      case kwEmfblip: setKind(TRtfPictureKind::Emf); break;
      case kwWmetafile:
        setKind(TRtfPictureKind::Wmf);
        m_picture.mappingMode = n;
        break;
      case kwJpegblip: setKind(TRtfPictureKind::Jpeg); break;
      case kwPngblip: setKind(TRtfPictureKind::Png); break;
      case kwPicw: m_picture.width = n; break;
      case kwPich: m_picture.height = n; break;
      case kwPicwgoal: m_picture.goalWidth = n; break;
      case kwPichgoal: m_picture.goalHeight = n; break;
      // A scale of 0 or below becomes 1 percent and one above 1000 becomes 1000, so the shape gets
      // neither an empty nor a mirrored size from here.
      case kwPicscalex: m_picture.scaleX = std::clamp(n, 1, 1000); break;
      case kwPicscaley: m_picture.scaleY = std::clamp(n, 1, 1000); break;
      case kwZoomtofitpage: m_picture.zoomToFitPage = true; break;
      case kwBin: ReadBinary(n); break;
      default: break;
    }
  }

  // The bytes after "\binN " are data whatever they hold. A count past the source's end is a
  // damaged file: nothing is allocated for it and the picture fails.
  void ReadBinary(int32_t count) {
    if (count <= 0) return;
    const uint64_t size = static_cast<uint64_t>(count);
    if (size > m_input.BytesLeft()) {
      m_picture.damaged = true;
      return;
    }
    std::vector<uint8_t>& data = m_picture.data;
    data.reserve(data.size() + size);
    for (uint64_t left = size; left > 0;) {
      if (m_input.Peek(0) < 0) break;
      // One window of input at a time: a block larger than what is buffered takes several rounds,
      // with Peek asked for more before each.
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, m_input.Available()));
      data.insert(data.end(), m_input.ReadPos(), m_input.ReadPos() + n);
      m_input.Advance(n);
      left -= n;
    }
  }

  // Pairs of hex digits up to the group's "}" (consumed) or the source's end; other bytes
  // between them, line ends above all, are passed over, and a lone last digit is dropped.
  void ReadHex(std::vector<uint8_t>& out) {
    // The first digit of a pair, or -1 between pairs. It lives outside the loop so that a pair
    // split between two input windows is still joined.
    int high = -1;
    while (true) {
      const uint8_t* p = m_input.ReadPos();
      const uint8_t* end = m_input.WindowEnd();
      while (p < end && *p != '}') {
        const uint8_t digit = HexDigitValue(*p++);
        if (digit == 255) continue;
        if (high < 0) {
          high = digit;
        } else {
          // "4a" gives high 4 and digit 10, so the byte is 4 * 16 + 10 = 74.
          out.push_back(static_cast<uint8_t>(high << 4 | digit));
          high = -1;
        }
      }
      m_input.Advance(static_cast<size_t>(p - m_input.ReadPos()));
      if (p < end) {
        m_input.Advance(1);
        return;
      }
      // The window is used up without a "}": Peek either brings in more input or reports the end
      // of the source.
      if (m_input.Peek(0) < 0) return;
    }
  }

  TRtfInput& m_input;
  TRtfPicture& m_picture;
};

// Chooses the bytes that stand for the picture: the extra data when there is any, else the main
// data. Extra SVG data is compressed and is inflated here; nullopt means that this failed. The
// other paths move the vector out of the picture.
std::optional<std::vector<uint8_t>> PictureBytes(TRtfPicture& picture) {
  if (picture.kind != TRtfPictureKind::Svg) {
    std::vector<uint8_t>& bytes = picture.extraData.empty() ? picture.data : picture.extraData;
    return std::move(bytes);
  }
  if (picture.extraData.empty()) return std::move(picture.data);
  const std::optional<std::string> text = InflateZlibStream(picture.extraData, kMaxSvgTextBytes);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// Both metafile kinds become one graphic kind; FromWindowsMetafile keeps the difference between
// them.
TGraphicKind GraphicKindOf(TRtfPictureKind kind) {
  switch (kind) {
    case TRtfPictureKind::Emf:
    case TRtfPictureKind::Wmf: return TGraphicKind::Metafile;
    case TRtfPictureKind::Jpeg: return TGraphicKind::Jpeg;
    case TRtfPictureKind::Png: return TGraphicKind::Png;
    case TRtfPictureKind::Svg: return TGraphicKind::Svg;
    default: return TGraphicKind::None;
  }
}

// The decoded picture's own size in pixels; false when it does not decode.
bool DecodedPixelSize(TDocGraphic& graphic, int32_t& width, int32_t& height) {
  graphic.SetUnloaded(false);
  // Still unloaded after the request to load means that the decoding failed.
  if (graphic.IsUnloaded()) return false;
  switch (graphic.Kind()) {
    case TGraphicKind::Metafile: {
      const platform::TMetafile* metafile = graphic.GetMetafile();
      if (metafile == nullptr) return false;
      width = metafile->FramePixelWidth();
      height = metafile->FramePixelHeight();
      return true;
    }
    case TGraphicKind::Svg: {
      const platform::TSVGImage* svg = graphic.GetSvg();
      if (svg == nullptr) return false;
      width = svg->GetWidth();
      height = svg->GetHeight();
      return true;
    }
    default: {
      const platform::TBitmap* raster = graphic.GetRasterImage();
      if (raster == nullptr || raster->Width() == 0) return false;
      width = raster->Width();
      height = raster->Height();
      return true;
    }
  }
}

}  // namespace

void ReadRtfPicture(TRtfInput& input, TRtfPicture& picture, const std::function<void()>& readPictureProps) {
  TPictureScan(input, picture).Read(readPictureProps);
}

bool PutRtfPictureIntoShape(TRtfPicture& picture, TShape& shape) {
  if (picture.damaged || picture.kind == TRtfPictureKind::None) return false;
  if (picture.data.empty() && picture.extraData.empty()) return false;
  const std::optional<std::vector<uint8_t>> bytes = PictureBytes(picture);
  if (!bytes || bytes->empty()) return false;
  TDocGraphic& graphic = shape.Graphic();
  // Kind, metafile origin and mapping mode are set before the file and the decoding, so that they
  // are in place when the bytes are interpreted.
  graphic.SetKind(GraphicKindOf(picture.kind));
  graphic.FromWindowsMetafile = picture.kind == TRtfPictureKind::Wmf;
  graphic.MetafileMappingMode = picture.mappingMode;
  graphic.SourceWidth = picture.width;
  graphic.SourceHeight = picture.height;
  if (!graphic.SetFile({}, *bytes, false)) return false;
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  // The shape's properties are written only past this point, so a picture that fails to decode
  // leaves them as they were.
  if (!DecodedPixelSize(graphic, pixelWidth, pixelHeight)) return false;
  TShapeProps& props = shape.Props();
  props.zoomToFitPage = picture.zoomToFitPage;
  // Both goal sizes must be positive. With only one of them the pair is ignored, and the stated
  // scale with it, since that scale refers to the goal size.
  if (picture.goalWidth > 0 && picture.goalHeight > 0) {
    props.naturalWidth = picture.goalWidth;
    props.naturalHeight = picture.goalHeight;
    props.scaleX = picture.scaleX;
    props.scaleY = picture.scaleY;
  } else {
    props.naturalWidth = PictureTwipsOfPixels(pixelWidth);
    props.naturalHeight = PictureTwipsOfPixels(pixelHeight);
    props.scaleX = props.scaleY = 100;
  }
  // Decoding was needed for the check and the size; when memory is short the decoded form is given
  // up again.
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
  return true;
}
