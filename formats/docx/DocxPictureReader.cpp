/*
 * Turns picture markup into shapes of the document. ReadDocxDrawing handles DrawingML frames and
 * ReadVmlPicture the older VML nodes; both get the picture from ReadDocxBlip, which looks its id
 * up among the current part's relationships, extracts the entry and loads the file. Sizes come in
 * as EMU and become percent scales of the picture's natural size. ReadDocxDrawing puts a token or
 * an anchor field into the current paragraph, while ReadVmlPicture returns the shape and leaves
 * placing it to the caller. The name tables for positions also serve the writer, which keeps
 * reading and writing in step.
 */
#include "formats/docx/DocxPictureReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/HtmlNames.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/PictureShapeLoader.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxReadContext.h"

namespace {

// An inch is 914400 EMU, 1440 twips or 72 points, which gives 635 EMU per twip and 12700 per
// point.
constexpr int64_t kEmuPerTwip = 635;
constexpr int64_t kEmuPerPoint = 12700;
constexpr int32_t kMaxScale = 1000;
constexpr std::string_view kSvgBlipExtension = "{96DAC541-7B7A-43D3-8B79-37D633B846F1}";

// The whole text has to be one decimal integer. "12700" gives 12700, while an empty text, "12pt"
// and a number too large for 64 bits give 0.
int64_t NumberOrZero(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The displayed size (EMU) against the picture's own (twips) in percent, 1 to 1000; a picture
// without a natural size stays at 100.
int32_t ScaleFor(int64_t shownEmu, int32_t naturalTwips) {
  if (naturalTwips <= 0) return 100;
  // A picture 1440 twips wide is 1440 * 635 = 914400 EMU, so shown at 457200 EMU it gets 50
  // percent. The division drops fractions, and the clamp lifts a result of 0 or less to 1.
  const int64_t scale = shownEmu * 100 / (static_cast<int64_t>(naturalTwips) * kEmuPerTwip);
  return static_cast<int32_t>(std::clamp<int64_t>(scale, 1, kMaxScale));
}

// A size of 0 stands for one that was not given or could not be read; that axis keeps the scale it
// already has. The natural size must be known by now, so this runs after the picture is loaded.
void ApplySize(TShape& shape, int64_t widthEmu, int64_t heightEmu) {
  TShapeProps& props = shape.Props();
  if (widthEmu != 0) props.scaleX = ScaleFor(widthEmu, props.naturalWidth);
  if (heightEmu != 0) props.scaleY = ScaleFor(heightEmu, props.naturalHeight);
}

// Start and end tokens with nothing between them mark a place in the paragraph without covering
// text.
void AppendEmptyRange(TPar& par, const TField& field) {
  par.AppendToken(ttFieldStart, static_cast<int32_t>(field.Handle()));
  par.AppendToken(ttFieldEnd, static_cast<int32_t>(field.Handle()));
}

// A linked picture stays a link: an INCLUDEPICTURE field with the target, blanks for "%20".
void AppendLinkField(TDocxReadContext& context, std::u16string target) {
  // The three characters shrink to one blank, so the search goes on right behind it and also finds
  // a second "%20" that follows directly.
  for (size_t at = target.find(u"%20"); at != std::u16string::npos; at = target.find(u"%20", at + 1)) {
    target.replace(at, 3, u" ");
  }
  TPar& par = *context.Load.CurPar;
  TField* field = NewFieldFromCode(context.Load, u"INCLUDEPICTURE \"" + target + u"\"", kAnyFieldType, false);
  if (field == nullptr) return;
  // A single blank serves as the field's result text, and the end token then closes the field.
  par.AppendText(u" ");
  par.AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
  auto& open = context.Load.OpenRanges;
  // The field has just been closed, so it must not stay among the ranges still waiting for their
  // end.
  open.erase(std::remove(open.begin(), open.end(), field), open.end());
}

// ---- DrawingML.

constexpr std::array<std::string_view, 5> kHorizontalAligns = {"left", "center", "right", "inside", "outside"};
// Stored alignments are the index in these tables plus one, so "center" is 2 on both axes.
// Changing the order changes the meaning of the stored values in AlignOf and DocxPositionAlignName
// alike.
constexpr std::array<std::string_view, 5> kVerticalAligns = {"top", "center", "bottom", "inside", "outside"};
// Here the index itself is the stored value, with "page" as 1 on both axes.
constexpr std::array<std::string_view, 8> kHorizontalReferences = {"margin",     "page",        "column",       "character",
                                                                   "leftMargin", "rightMargin", "insideMargin", "outsideMargin"};
constexpr std::array<std::string_view, 8> kVerticalReferences = {"margin",    "page",         "paragraph",    "line",
                                                                 "topMargin", "bottomMargin", "insideMargin", "outsideMargin"};

int32_t AlignOf(std::string_view value, bool vertical) {
  const auto& names = vertical ? kVerticalAligns : kHorizontalAligns;
  const auto it = std::find(names.begin(), names.end(), value);
  // An unknown name counts as an absolute position instead of failing the picture.
  return it == names.end() ? saAbsolute : static_cast<int32_t>(it - names.begin()) + 1;
}

int32_t ReferenceOf(std::string_view value, bool vertical) {
  const auto& names = vertical ? kVerticalReferences : kHorizontalReferences;
  const auto it = std::find(names.begin(), names.end(), value);
  return it == names.end() ? srMargin : static_cast<int32_t>(it - names.begin());
}

// One axis of an anchor's position: alignment or offset (twips), and the frame it refers to.
void ReadPosition(const TXML* position, bool vertical, TShapeProps& props, int32_t& edge) {
  // Without the element neither the properties nor edge change, so the caller still finds its
  // unset value there.
  if (position == XmlEmptyNode()) return;
  const TXML* align = position->FindChild("wp:align");
  if (align != XmlEmptyNode()) {
    std::string text(align->text.size(), '\0');
    NarrowChars(align->text.data(), text.data(), text.size());
    props.SetProp(vertical ? kShapePropPosV : kShapePropPosH, AlignOf(text, vertical));
    // An alignment takes precedence over an offset. The 0 marks the axis as given, so that
    // PlaceAnchoredShape fills in the rectangle along it.
    edge = 0;
  } else {
    const TXML* offset = position->FindChild("wp:posOffset");
    if (offset != XmlEmptyNode()) {
      std::string text(offset->text.size(), '\0');
      NarrowChars(offset->text.data(), text.data(), text.size());
      // An offset of 914400 EMU becomes 1440 twips.
      edge = static_cast<int32_t>(NumberOrZero(text) / kEmuPerTwip);
    }
  }
  props.SetProp(vertical ? kShapePropPosRelV : kShapePropPosRelH, ReferenceOf(DocxAttribute(position, "relativeFrom"), vertical));
}

void ReadWrap(const TXML* anchor, TShapeProps& props) {
  static constexpr std::array<std::pair<std::string_view, int32_t>, 5> kWraps = {{{"wp:wrapThrough", swThrough},
                                                                                {"wp:wrapTight", swTight},
                                                                                {"wp:wrapNone", swNone},
                                                                                {"wp:wrapSquare", swSquare},
                                                                                {"wp:wrapTopAndBottom", swTopAndBottom}}};
  // Square wrapping holds when the anchor has none of the known wrap elements. Otherwise the first
  // one found in table order decides, and the search stops there.
  props.wrapKind = swSquare;
  for (const auto& [tag, kind] : kWraps) {
    const TXML* wrap = anchor->FindChild(tag);
    if (wrap == XmlEmptyNode()) continue;
    props.wrapKind = kind;
    const std::string side = DocxAttribute(wrap, "wrapText");
    // Only these three values change the side; "bothSides" or a missing attribute leaves it as it
    // was. The numbers are the positions in the writer's kWrapSides.
    if (side == "left") props.wrapSide = 1;
    if (side == "right") props.wrapSide = 2;
    if (side == "largest") props.wrapSide = 3;
    std::vector<platform::TPoint> points;
    for (const TXML* point : wrap->FindChild("wp:wrapPolygon")->Children()) {
      // Only the "wp:lineTo" points are kept. The writer repeats the last of them as "wp:start",
      // so the outline it writes is read back whole.
      if (point->tag != "wp:lineTo") continue;
      const std::string x = DocxAttribute(point, "x");
      const std::string y = DocxAttribute(point, "y");
      int32_t xValue = 0;
      int32_t yValue = 0;
      const auto xResult = std::from_chars(x.data(), x.data() + x.size(), xValue);
      const auto yResult = std::from_chars(y.data(), y.data() + y.size(), yValue);
      // Both coordinates have to be complete integers; a point that fails is dropped alone and the
      // others stay.
      if (x.empty() || y.empty() || xResult.ec != std::errc() || yResult.ec != std::errc() ||
          xResult.ptr != x.data() + x.size() || yResult.ptr != y.data() + y.size()) {
        continue;
      }
      points.push_back({xValue, yValue});
    }
    // With no usable point the stored polygon is left untouched.
    if (!points.empty()) WriteWrapPolygon(props.wrapPolygon, points);
    return;
  }
}

void PlaceAnchoredShape(TDocxReadContext& context, const TXML* anchor, TShape& shape, int64_t cx, int64_t cy) {
  TShapeProps& props = shape.Props();
  if (DocxAttribute(anchor, "behindDoc") == "1" || DocxAttribute(anchor, "behindDoc") == "true") {
    props.SetProp(kShapePropBehindDocument, 1);
  }
  std::string layoutInCell;
  if (anchor->GetAttribute("layoutInCell", layoutInCell)) {
    props.SetProp(kShapePropLayoutInCell, layoutInCell == "1" || layoutInCell == "true" || layoutInCell == "on" ? 1 : 0);
  }
  // The height is parsed with 64 bits and held to the range of the order value, so 4000000000
  // becomes 2147483647 and does not wrap round to a negative order.
  props.zOrder = static_cast<int32_t>(std::clamp<int64_t>(NumberOrZero(DocxAttribute(anchor, "relativeHeight")), INT32_MIN, INT32_MAX));
  ReadWrap(anchor, props);
  int32_t left = kUnsetRectValue;
  int32_t top = kUnsetRectValue;
  ReadPosition(anchor->FindChild("wp:positionH"), false, props, left);
  ReadPosition(anchor->FindChild("wp:positionV"), true, props, top);
  // The rectangle starts unset on all sides, and each axis is filled only when its position was
  // read. The far edge comes from the extent: a left of 1440 and a cx of 914400 give a right of
  // 2880.
  props.position = {kUnsetRectValue, kUnsetRectValue, kUnsetRectValue, kUnsetRectValue};
  if (left != kUnsetRectValue) {
    props.position.left = left;
    props.position.right = static_cast<int32_t>(left + cx / kEmuPerTwip);
  }
  if (top != kUnsetRectValue) {
    props.position.top = top;
    props.position.bottom = static_cast<int32_t>(top + cy / kEmuPerTwip);
  }
  const auto distance = [anchor](std::string_view name) {
    return static_cast<int32_t>(std::clamp<int64_t>(NumberOrZero(DocxAttribute(anchor, name)), INT32_MIN, INT32_MAX));
  };
  // Unlike the position, the wrap distances stay in EMU; the writer puts them out again without
  // conversion.
  props.SetProp(kShapePropWrapDistLeft, distance("distL"));
  props.SetProp(kShapePropWrapDistTop, distance("distT"));
  props.SetProp(kShapePropWrapDistRight, distance("distR"));
  props.SetProp(kShapePropWrapDistBottom, distance("distB"));

  // A floating shape is not a token of its own in the text. A field holding its handle goes into
  // the document, and an empty range of that field marks the anchor's place in the current
  // paragraph.
  std::unique_ptr<TField> owned = CreateFieldOfKind(TFieldKind::ShapeAnchor);
  owned->SetAnchoredShape(shape.Handle());
  TField* field = owned.release();
  context.Doc.AddRangeObject(field);
  AppendEmptyRange(*context.Load.CurPar, *field);
}

// ---- VML.

// A style length in EMU: points unless it ends in "in"; none when too short or not a number.
bool VmlLength(std::string_view value, int64_t& emu) {
  // The last two characters are taken off as the unit, so the text needs at least three. "36pt"
  // gives 36 * 12700 = 457200 EMU, and "1in" gives 12700 * 72 = 914400.
  if (value.size() <= 2) return false;
  const bool inches = value.substr(value.size() - 2) == "in";
  const std::string number(value.substr(0, value.size() - 2));
  char* end = nullptr;
  const double amount = std::strtod(number.c_str(), &end);
  if (end == number.c_str()) return false;
  const double scaled = amount * static_cast<double>(kEmuPerPoint) * (inches ? 72.0 : 1.0);
  // Written as a negated test so that NaN fails it too; converting NaN or a value beyond the
  // integer range would be undefined.
  if (!(scaled > -1e15 && scaled < 1e15)) return false;
  emu = static_cast<int64_t>(scaled);
  return true;
}

// "width:36pt;height:18pt" sets 457200 and 228600. A pair without a colon is skipped, a length
// that does not parse leaves its output as it was, and a later pair of the same name replaces an
// earlier one.
void ReadVmlStyle(std::string_view style, int64_t& width, int64_t& height) {
  while (!style.empty()) {
    // Without a further semicolon the search gives npos, which the minimum turns into the rest of
    // the text, so the last pair needs no terminator.
    const size_t end = std::min(style.find(';'), style.size());
    const std::string_view pair = style.substr(0, end);
    style.remove_prefix(std::min(end + 1, style.size()));
    const size_t colon = pair.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = pair.substr(0, colon);
    const std::string_view value = pair.substr(colon + 1);
    if (name == "width") (void)VmlLength(value, width);
    if (name == "height") (void)VmlLength(value, height);
  }
}

// "#RRGGBB" or one of the sixteen HTML colour names; none for anything else.
std::optional<uint32_t> VmlColor(std::string_view text) {
  // Only the six characters behind the "#" are read, so text following the colour does not matter.
  if (text.size() > 6 && text.front() == '#') return DocxColor(text.substr(1, 6));
  return HtmlColorFromName(text);
}

TShape* MakeHorizontalRule(TDocxReadContext& context, const TXML* shape, int64_t width, int64_t height) {
  auto rule = std::make_unique<TShape>(&context.Doc);
  TShapeProps& props = rule->Props();
  // EMU become twips here: 457200 * 20 / 12700 = 720. A size of 0 leaves the property unset.
  if (width != 0) props.SetProp(kShapePropDxWidthHR, static_cast<int32_t>(std::clamp<int64_t>(width * 20 / kEmuPerPoint, 0, INT32_MAX)));
  if (height != 0) props.SetProp(kShapePropDxHeightHR, static_cast<int32_t>(std::clamp<int64_t>(height * 20 / kEmuPerPoint, 0, INT32_MAX)));
  std::string percent;
  // A missing "o:hrpct" is stored as 1000, but one that is present and not an integer as 0.
  props.SetProp(kShapePropPctHR, shape->GetAttribute("o:hrpct", percent) ? static_cast<int32_t>(NumberOrZero(percent)) : 1000);
  const std::string align = DocxAttribute(shape, "o:hralign");
  props.SetProp(kShapePropAlignHR, align == "center" ? 1 : align == "right" ? 2 : 0);
  if (const std::optional<uint32_t> color = VmlColor(DocxAttribute(shape, "fillcolor"))) {
    props.SetProp(kShapePropFillColor, static_cast<int32_t>(*color));
  }
  InitHorizontalLineProps(props);
  // Until the colour picture is made the rule belongs to the unique_ptr, which frees it on
  // failure; only a finished rule is handed to the document.
  if (!rule->MakeFillColorPicture()) return nullptr;
  TShape* added = rule.release();
  context.Doc.AddShape(added);
  return added;
}

}  // namespace

// The reverse of AlignOf: 2 gives "center". For a value outside 1 to 5 the name is empty, which
// tells the writer to put out an offset.
std::string_view DocxPositionAlignName(int32_t align, bool vertical) {
  const auto& names = vertical ? kVerticalAligns : kHorizontalAligns;
  return align >= 1 && align <= static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(align - 1)] : std::string_view();
}

// The clamp means there is a name for any number: -3 gives "margin" and 99 "outsideMargin".
std::string_view DocxPositionReferenceName(int32_t reference, bool vertical) {
  const auto& names = vertical ? kVerticalReferences : kHorizontalReferences;
  return names[static_cast<size_t>(std::clamp(reference, 0, static_cast<int32_t>(names.size()) - 1))];
}

std::string_view DocxSvgBlipExtension() { return kSvgBlipExtension; }

TShape* ReadDocxBlip(TDocxReadContext& context, const TXML* blip) {
  std::u16string id;
  if (blip->tag == "a:blip") {
    // An embedded picture is preferred, and the link counts only when there is no "r:embed".
    if (!blip->GetAttributeW("r:embed", id) && !blip->GetAttributeW("r:link", id)) return nullptr;
    for (const TXML* extension : blip->FindChild("a:extLst")->Children()) {
      if (extension->tag != "a:ext" || DocxAttribute(extension, "uri") != kSvgBlipExtension) continue;
      std::u16string svg;
      // The SVG's id replaces that of the bitmap beside it, so the vector picture is the one
      // loaded.
      if (extension->FindChild("asvg:svgBlip")->GetAttributeW("r:embed", svg)) id = svg;
    }
  } else if (blip->tag != "v:imagedata" || !blip->GetAttributeW("r:id", id)) {
    return nullptr;
  }
  const TDocxRelationship relationship = FindRelationship(context, id);
  if (!relationship.found || relationship.target.empty()) return nullptr;
  if (relationship.external) {
    // Only text can hold the link; a list's picture bullet has none.
    if (context.Body.block != nullptr) AppendLinkField(context, relationship.target);
    return nullptr;
  }
  // A target outside the package is neither extracted nor followed.
  if (relationship.entry.empty()) return nullptr;
  const std::optional<std::filesystem::path> path = ExtractPackageEntry(context, relationship.entry);
  if (!path) return nullptr;
  return LoadPictureShape(context.Doc, *path, kDetectPictureKind, plNoErrorMessage | plNoLockAspect);
}

void ReadDocxDrawing(TDocxReadContext& context, const TXML* drawing) {
  const TXML* frame = drawing->FindChild("wp:inline");
  bool inlinePicture = frame != XmlEmptyNode();
  if (!inlinePicture) frame = drawing->FindChild("wp:anchor");
  if (frame == XmlEmptyNode()) return;
  // Inside a note an anchored frame is handled like an inline one: its picture becomes a plain
  // token, and position and wrapping are not read.
  inlinePicture = inlinePicture || context.InNote;
  const TXML* extent = frame->FindChild("wp:extent");
  const int64_t cx = NumberOrZero(DocxAttribute(extent, "cx"));
  const int64_t cy = NumberOrZero(DocxAttribute(extent, "cy"));
  // A missing child yields the empty node, which can be searched again, so the chain needs no
  // tests. If the frame holds something other than a picture, ReadDocxBlip refuses the tag it ends
  // on and returns null.
  const TXML* blip =
      frame->FindChild("a:graphic")->FindChild("a:graphicData")->FindChild("pic:pic")->FindChild("pic:blipFill")->FindChild("a:blip");
  TShape* shape = ReadDocxBlip(context, blip);
  if (shape == nullptr) return;
  std::string lock;
  // The lock changes only when the attribute is present; any value other than the three true forms
  // clears it.
  if (frame->FindChild("wp:cNvGraphicFramePr")->FindChild("a:graphicFrameLocks")->GetAttribute("noChangeAspect", lock)) {
    shape->Props().SetProp(kShapePropLockAspectRatio, lock == "1" || lock == "true" || lock == "on" ? 1 : 0);
  }
  // Inline and anchored pictures both need the scales, so they are set before the two ways part.
  ApplySize(*shape, cx, cy);
  if (inlinePicture) {
    if (frame->FindChild("qel:zoomToFitPage") != XmlEmptyNode()) shape->Props().zoomToFitPage = true;
    context.Load.CurPar->AppendToken(ttShape, static_cast<int32_t>(shape->Handle()));
    return;
  }
  PlaceAnchoredShape(context, frame, *shape, cx, cy);
}

TShape* ReadVmlPicture(TDocxReadContext& context, const TXML* holder) {
  const TXML* shapeNode = holder->FindChildEither("v:shape", "v:rect");
  if (shapeNode == XmlEmptyNode()) return nullptr;
  int64_t width = 0;
  int64_t height = 0;
  ReadVmlStyle(DocxAttribute(shapeNode, "style"), width, height);
  // The picture comes first: a node is looked at as a horizontal rule only when no picture could
  // be loaded from it.
  if (TShape* shape = ReadDocxBlip(context, shapeNode->FindChild("v:imagedata"))) {
    ApplySize(*shape, width, height);
    if (DocxAttribute(shapeNode->FindChild("o:lock"), "aspectratio") == "t") shape->Props().SetProp(kShapePropLockAspectRatio, 1);
    return shape;
  }
  if (DocxAttribute(shapeNode, "o:hr") != "t") return nullptr;
  return MakeHorizontalRule(context, shapeNode, width, height);
}
