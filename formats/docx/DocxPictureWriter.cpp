/*
 * Writes shapes as DrawingML drawings, VML horizontal rules or VML list bullets, and stores their
 * pictures as media of the package. WriteDocxShape chooses between rule and drawing, while the
 * numbering writer calls WriteVmlBullet directly. Drawings and bullets get their reference from
 * StoreDocxPicture, which ties the media to the part whose root is passed, so partRoot has to
 * belong to the part that receives the markup. JPEG and PNG files go in as they are; a metafile or
 * SVG is turned into a PNG during the save, and the SVG is added beside it. Shape sizes are in
 * twips, drawing sizes in EMU.
 */
#include "formats/docx/DocxPictureWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "base/FormatRecords.h"
#include "base/Xml.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "formats/docx/DocxPictureReader.h"
#include "formats/docx/DocxWriteContext.h"

namespace {

constexpr int64_t kEmuPerTwip = 635;
constexpr std::string_view kSvgNamespace = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";
// Indexed by the wrap kind, so the order has to follow the values of the sw constants.
constexpr std::string_view kWrapTags[] = {"", "wp:wrapTopAndBottom", "wp:wrapSquare", "wp:wrapNone", "wp:wrapTight",
                                          "wp:wrapThrough"};
// The positions match the sides ReadWrap stores: 1 left, 2 right, 3 largest, and 0 for both sides.
constexpr std::string_view kWrapSides[] = {"bothSides", "left", "right", "largest"};

// Twips as points in the shortest decimal form.
std::string Points(int32_t twips) {
  // A twip is a twentieth of a point, so 30 twips give "1.5" and 240 give "12", without trailing
  // zeros.
  char text[32];
  std::snprintf(text, sizeof(text), "%g", twips * 0.05);
  return text;
}

void SetText(TXML* node, std::string_view text) { node->text.assign(text.begin(), text.end()); }

// Bytes made during the save go to a temporary file of the package, from which the zip takes them.
std::filesystem::path WriteTemporaryFile(TDocxWriteContext& context, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = context.NewTemporaryFile("png");
  // The stream is closed when the function returns, so the file is complete by the time the caller
  // passes the path on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Decoded pictures loaded only for the save are dropped again while picture memory is short.
class TLoadedForSave {
 public:
  // Notes whether the picture was unloaded before the save touched it. The guard therefore has to
  // be built before the call that decodes the picture; built later, it would take the picture for
  // one already in use and keep it in memory.
  explicit TLoadedForSave(TDocGraphic& graphic) : m_graphic(graphic), m_wasUnloaded(graphic.IsUnloaded()) {}
  ~TLoadedForSave() {
    if (m_wasUnloaded && IsPictureMemoryHigh()) m_graphic.SetUnloaded(true);
  }
  TLoadedForSave(const TLoadedForSave&) = delete;
  TLoadedForSave& operator=(const TLoadedForSave&) = delete;

 private:
  TDocGraphic& m_graphic;
  bool m_wasUnloaded;
};

// The shown size in EMU: the anchored rectangle, or the natural size at the shape's scales.
void ShownSize(const TShape& shape, bool anchored, int64_t& cx, int64_t& cy) {
  const TShapeProps& props = shape.Props();
  const platform::TRect& position = props.position;
  // The rectangle counts only when all four edges are set; with any of them missing, the size
  // comes from the scales as for an inline picture.
  if (anchored && position.left != kUnsetRectValue && position.right != kUnsetRectValue && position.top != kUnsetRectValue &&
      position.bottom != kUnsetRectValue) {
    cx = static_cast<int64_t>(position.right - position.left) * kEmuPerTwip;
    cy = static_cast<int64_t>(position.bottom - position.top) * kEmuPerTwip;
    return;
  }
  int32_t scaleX = props.scaleX;
  int32_t scaleY = props.scaleY;
  // A computed fit-to-page scale replaces both axis scales, which keeps the picture's proportions.
  if (props.zoomToFitPage && props.zoomToFitScale > 0) scaleX = scaleY = props.zoomToFitScale;
  // The scale is applied in twips and the result then converted: 1440 twips at 50 percent are 720
  // twips, or 457200 EMU. The 64-bit product keeps large sizes from overflowing.
  cx = static_cast<int64_t>(props.naturalWidth) * scaleX / 100 * kEmuPerTwip;
  cy = static_cast<int64_t>(props.naturalHeight) * scaleY / 100 * kEmuPerTwip;
}

void WritePosition(TXML* anchor, const TShapeProps& props, bool vertical) {
  TXML* position = anchor->AddChild(vertical ? "wp:positionV" : "wp:positionH");
  position->AddAttribute("relativeFrom",
                         DocxPositionReferenceName(props.GetProp(vertical ? kShapePropPosRelV : kShapePropPosRelH), vertical));
  const std::string_view align = DocxPositionAlignName(props.GetProp(vertical ? kShapePropPosV : kShapePropPosH), vertical);
  // Alignment and offset exclude each other, so a named alignment ends the element here.
  // ReadPosition makes the same choice when reading.
  if (!align.empty()) {
    SetText(position->AddChild("wp:align"), align);
    return;
  }
  const int32_t edge = vertical ? props.position.top : props.position.left;
  // An edge that was never set is written as offset 0, since its marker value is no real position.
  position->AddChild("wp:posOffset")->SetTextInt(edge == kUnsetRectValue ? 0 : static_cast<int64_t>(edge) * kEmuPerTwip);
}

void WriteWrap(TXML* anchor, const TShapeProps& props) {
  const int32_t kind = props.wrapKind;
  // A kind outside this range gets no wrap element, and the check also keeps the index within
  // kWrapTags.
  if (kind < swTopAndBottom || kind > swThrough) return;
  TXML* wrap = anchor->AddChild(kWrapTags[kind]);
  if (kind == swSquare || kind == swTight || kind == swThrough)
    wrap->AddAttribute("wrapText", kWrapSides[std::clamp(props.wrapSide, 0, 3)]);
  if (kind != swTight && kind != swThrough) return;
  // Tight and through wrapping always get a polygon: the shape's own, marked as edited, or the
  // default one, marked as not edited.
  const bool own = props.HasWrapPolygon();
  std::vector<platform::TPoint> points;
  if (own) {
    points = ReadWrapPolygon(props.wrapPolygon);
  } else {
    TMemory square;
    SetDefaultWrapPolygon(square);
    points = ReadWrapPolygon(square);
  }
  TXML* polygon = wrap->AddChild("wp:wrapPolygon");
  polygon->AddAttribute("edited", own ? "1" : "0");
  if (points.empty()) return;
  // Starting at the last point closes the outline.
  TXML* start = polygon->AddChild("wp:start");
  start->AddAttributeInt("x", points.back().x);
  start->AddAttributeInt("y", points.back().y);
  for (const platform::TPoint& point : points) {
    TXML* line = polygon->AddChild("wp:lineTo");
    line->AddAttributeInt("x", point.x);
    line->AddAttributeInt("y", point.y);
  }
}

}  // namespace

TDocxPictureWriter::TDocxPictureWriter(TDocxWriteContext& context) : m_context(context) {}

std::string TDocxPictureWriter::StoreDocxPicture(TShape& shape, TXML* partRoot) {
  TDocGraphic& graphic = shape.Graphic();
  switch (graphic.Kind()) {
    case TGraphicKind::Jpeg: return m_context.AddMedia(partRoot, graphic.FileName(), TDocxExtension::Jpeg);
    case TGraphicKind::Png: return m_context.AddMedia(partRoot, graphic.FileName(), TDocxExtension::Png);
    case TGraphicKind::Metafile: {
      // Stands before MakePngCopy so that it sees the picture's state before decoding.
      const TLoadedForSave loaded(graphic);
      return m_context.AddMedia(partRoot, WriteTemporaryFile(m_context, graphic.MakePngCopy()), TDocxExtension::Png);
    }
    case TGraphicKind::Svg: {
      const TLoadedForSave loaded(graphic);
      std::vector<uint8_t> png;
      // Without an SVG image the bytes stay empty, and an empty file is still stored, so the
      // caller has an id to refer to.
      if (platform::TSVGImage* svg = graphic.GetSvg()) png = svg->GetPngStream();
      return m_context.AddMedia(partRoot, WriteTemporaryFile(m_context, png), TDocxExtension::Png);
    }
    // Other kinds have no file to pass on; an empty one is stored so that the markup still gets an
    // id.
    default: return m_context.AddMedia(partRoot, WriteTemporaryFile(m_context, {}), TDocxExtension::Png);
  }
}

// Stores the SVG file as a second medium and names it in an extension of the blip, whose own
// "r:embed" stays on the PNG. A program that does not know the extension shows the PNG, while
// ReadDocxBlip takes the SVG.
void TDocxPictureWriter::WriteDocxSvgBlip(TShape& shape, TXML* partRoot, TXML* blip) {
  const std::string id = m_context.AddMedia(partRoot, shape.Graphic().FileName(), TDocxExtension::Svg);
  TXML* extension = blip->AddChild("a:extLst")->AddChild("a:ext");
  extension->AddAttribute("uri", DocxSvgBlipExtension());
  TXML* svgBlip = extension->AddChild("asvg:svgBlip");
  svgBlip->AddAttribute("xmlns:asvg", kSvgNamespace);
  svgBlip->AddAttribute("r:embed", id);
}

void TDocxPictureWriter::WriteDocxShape(TShape& shape, TXML* partRoot, TXML* run) {
  if (shape.IsHorizontalRule())
    WriteHorizontalRule(shape, run);
  else
    WriteDrawing(shape, partRoot, run);
}

void TDocxPictureWriter::WriteHorizontalRule(TShape& shape, TXML* run) {
  const TShapeProps& props = shape.Props();
  TXML* rect = run->AddWChild("pict")->AddChild("v:rect");
  std::string style;
  const int32_t width = props.GetProp(kShapePropDxWidthHR);
  const int32_t height = props.GetProp(kShapePropDxHeightHR);
  // A width of 720 twips gives "width:36pt". Sizes of 0 are left out, and the semicolon is added
  // only when a width stands before the height.
  if (width > 0) style = "width:" + Points(width) + "pt";
  if (height > 0) style += (style.empty() ? "" : ";") + std::string("height:") + Points(height) + "pt";
  rect->AddAttribute("style", style);
  // A missing or negative percentage is not written; MakeHorizontalRule reads its absence as 1000.
  if (const std::optional<int32_t> percent = props.FindProp(kShapePropPctHR); percent && *percent >= 0)
    rect->AddAttributeInt("o:hrpct", *percent);
  const int32_t align = props.GetProp(kShapePropAlignHR);
  rect->AddAttribute("o:hralign", align == 1 ? "center" : align == 2 ? "right" : "left");
  rect->AddAttribute("o:hrstd", "t");
  rect->AddAttribute("o:hrnoshade", "t");
  // ReadVmlPicture recognises a rule by this attribute; without it the rectangle would be read
  // back as nothing.
  rect->AddAttribute("o:hr", "t");
  // "auto" is no VML colour: the rule goes out in the colour it is drawn in.
  uint32_t color = static_cast<uint32_t>(props.FindProp(kShapePropFillColor).value_or(0));
  if (color == kColorAuto) color &= 0xFFFFFF;
  rect->AddAttribute("fillcolor", "#" + DocxColorText(color));
  rect->AddAttribute("stroked", "f");
}

void TDocxPictureWriter::WriteDrawing(TShape& shape, TXML* partRoot, TXML* run) {
  const TShapeProps& props = shape.Props();
  const bool anchored = props.wrapKind != swInline;
  TXML* holder = run->AddWChild("drawing")->AddChild(anchored ? "wp:anchor" : "wp:inline");
  int64_t cx = 0;
  int64_t cy = 0;
  // Computed once because the same size goes into both the frame's extent and the picture's own
  // transform below.
  ShownSize(shape, anchored, cx, cy);
  if (anchored) {
    holder->AddAttributeInt("distL", props.GetProp(kShapePropWrapDistLeft));
    holder->AddAttributeInt("distT", props.GetProp(kShapePropWrapDistTop));
    holder->AddAttributeInt("distR", props.GetProp(kShapePropWrapDistRight));
    holder->AddAttributeInt("distB", props.GetProp(kShapePropWrapDistBottom));
    holder->AddAttributeInt("simplePos", 0);
    holder->AddAttributeInt("relativeHeight", props.zOrder);
    holder->AddAttributeInt("behindDoc", props.GetProp(kShapePropBehindDocument) != 0 ? 1 : 0);
    holder->AddAttributeInt("locked", 0);
    holder->AddAttributeInt("layoutInCell", props.GetProp(kShapePropLayoutInCell) != 0 ? 1 : 0);
    holder->AddAttributeInt("allowOverlap", 1);
    // The format fixes the order of an anchor's children: simple position, horizontal and vertical
    // position, extent, wrapping, properties, graphic. The blocks below cannot trade places.
    TXML* simple = holder->AddChild("wp:simplePos");
    simple->AddAttributeInt("x", 0);
    simple->AddAttributeInt("y", 0);
    WritePosition(holder, props, false);
    WritePosition(holder, props, true);
  }
  TXML* extent = holder->AddChild("wp:extent");
  extent->AddAttributeInt("cx", cx);
  extent->AddAttributeInt("cy", cy);
  if (anchored) WriteWrap(holder, props);
  // Other programs report ids repeated within a package as damage.
  TXML* docPr = holder->AddChild("wp:docPr");
  docPr->AddAttributeInt("id", m_context.NextDrawingObjectId());
  docPr->AddAttribute("name", "");
  if (props.GetProp(kShapePropLockAspectRatio) != 0) {
    TXML* locks = holder->AddChild("wp:cNvGraphicFramePr")->AddChild("a:graphicFrameLocks");
    locks->AddUriAttribute("xmlns:a", "/drawingml/2006/main");
    locks->AddAttributeInt("noChangeAspect", 1);
  }
  TXML* graphic = holder->AddChild("a:graphic");
  graphic->AddUriAttribute("xmlns:a", "/drawingml/2006/main");
  TXML* data = graphic->AddChild("a:graphicData");
  data->AddUriAttribute("uri", "/drawingml/2006/picture");
  TXML* picture = data->AddChild("pic:pic");
  picture->AddUriAttribute("xmlns:pic", "/drawingml/2006/picture");
  TXML* names = picture->AddChild("pic:nvPicPr");
  TXML* ids = names->AddChild("pic:cNvPr");
  ids->AddAttributeInt("id", 0);
  ids->AddAttribute("name", "");
  names->AddChild("pic:cNvPicPr");
  TXML* fill = picture->AddChild("pic:blipFill");
  TXML* blip = fill->AddChild("a:blip");
  // Storing the picture adds it to the package and returns the id, so this has to be called once
  // per drawing.
  blip->AddAttribute("r:embed", StoreDocxPicture(shape, partRoot));
  if (shape.Graphic().Kind() == TGraphicKind::Svg) WriteDocxSvgBlip(shape, partRoot, blip);
  fill->AddChild("a:srcRect");
  fill->AddChild("a:stretch")->AddChild("a:fillRect");
  TXML* shapeProps = picture->AddChild("pic:spPr");
  shapeProps->AddAttribute("bwMode", "auto");
  TXML* transform = shapeProps->AddChild("a:xfrm");
  TXML* offset = transform->AddChild("a:off");
  offset->AddAttributeInt("x", 0);
  offset->AddAttributeInt("y", 0);
  TXML* size = transform->AddChild("a:ext");
  size->AddAttributeInt("cx", cx);
  size->AddAttributeInt("cy", cy);
  TXML* geometry = shapeProps->AddChild("a:prstGeom");
  geometry->AddAttribute("prst", "rect");
  geometry->AddChild("a:avLst");
  shapeProps->AddChild("a:noFill");
  // The program's own mark for fit-to-page pictures, which ReadDocxDrawing looks for on inline
  // frames.
  if (props.zoomToFitPage) AddOwnExtension(holder, "qel:zoomToFitPage", "1");
}

void TDocxPictureWriter::WriteVmlBullet(TShape& shape, TXML* partRoot, TXML* numPicBullet) {
  const TShapeProps& props = shape.Props();
  TXML* vmlShape = numPicBullet->AddWChild("pict")->AddChild("v:shape");
  // The size goes out in points: a natural width of 240 twips at 50 percent gives 120 twips,
  // "width:6pt". ReadVmlPicture turns that into 76200 EMU, and against the natural 152400 it finds
  // the 50 percent again.
  const int32_t width = static_cast<int32_t>(static_cast<int64_t>(props.naturalWidth) * props.scaleX / 100);
  const int32_t height = static_cast<int32_t>(static_cast<int64_t>(props.naturalHeight) * props.scaleY / 100);
  vmlShape->AddAttribute("style", "width:" + Points(width) + "pt;height:" + Points(height) + "pt");
  TXML* image = vmlShape->AddChild("v:imagedata");
  image->AddAttribute("r:id", StoreDocxPicture(shape, partRoot));
  image->AddAttribute("o:title", "");
}
