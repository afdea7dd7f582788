/*
 * Turns a page's shapes and symbol characters into the HTML that shows them. ShapeMarkup sends
 * horizontal rules to HorizontalRuleMarkup; for other shapes it takes a name from m_namer, hands
 * the bytes to PictureSource and puts the address it gets back into an image element with style
 * and size. SymbolGlyphMarkup does the same for a character that DrawSymbolGlyph has drawn as a
 * PNG. Two caches, m_bullets and m_glyphs, let repeated list bullets and equal glyphs reuse the
 * address of the first one.
 */
#include "formats/html/HtmlPictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/ColorReduction.h"
#include "base/FormatRecords.h"
#include "base/FontManager.h"
#include "base/TextFormat.h"
#include "base/HtmlNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "formats/html/HtmlEscaping.h"
#include "formats/html/HtmlStyles.h"
#include "platform/Bitmap.h"
#include "platform/FileIo.h"
#include "platform/PainterCanvas.h"
#include "platform/PngCodec.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kTwipsPerPixel = 15;  // 96 pixels an inch
constexpr int32_t kEmuPerTwip = 635;
constexpr int32_t kDefaultRuleHeight = 30;
constexpr int32_t kMaxRuleHeight = 31680;
constexpr uint32_t kWhite = 0xFFFFFF;

// Rounds to the nearest pixel: 1000 twips are 66.67 pixels and give 67.
int32_t TwipsToPixels(int64_t twips) {
  return static_cast<int32_t>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

// The text ends with the bracket that closes the tag, so callers must append it last.
std::string SizeAttributes(int32_t widthTwips, int32_t heightTwips) {
  return " width=\"" + std::to_string(TwipsToPixels(widthTwips)) + "\" height=\"" +
         std::to_string(TwipsToPixels(heightTwips)) + "\">";
}

// The division drops the remainder; 114300 EMU make 180 twips, which are 9 points.
std::string EmuDistanceText(int32_t emu) { return TwipsToPtText(emu / kEmuPerTwip); }

// The extension has to agree with the bytes ShapeMarkup passes on, because PictureMimeType later
// reads the type back from it.
const char *PictureExtension(TGraphicKind kind) {
  switch (kind) {
    case TGraphicKind::Jpeg: return ".jpg";
    case TGraphicKind::Svg: return ".svg";
    default: return ".png";  // PNG, metafiles (as their rendering), bitmaps
  }
}

// The style of a floating picture: placed on its own line or floated to a side, with the wrap
// distances as margins.
std::string FloatingStyle(const TShape &shape) {
  const TShapeProps &props = shape.Props();
  const int32_t align = props.GetProp(kShapePropPosH);
  const std::string top = EmuDistanceText(props.GetProp(kShapePropWrapDistTop));
  const std::string bottom = EmuDistanceText(props.GetProp(kShapePropWrapDistBottom));
  std::string left;
  std::string right;
  std::string style = " style=\"";
  // With text above and below, "auto" on both sides centres a picture that is aligned neither left
  // nor right.
  if (props.wrapKind == swTopAndBottom) {
    style += "display:block";
    left = align == saLeft ? "0" : "auto";
    right = align == saRight ? "0" : "auto";
  } else if (align == saRight) {
    style += "float:right";
    left = EmuDistanceText(props.GetProp(kShapePropWrapDistLeft));
    right = "0";
  } else {
    // Alignments other than right float left. The outer side gets margin 0 and the side facing the
    // text keeps its wrap distance.
    style += "float:left";
    left = "0";
    right = EmuDistanceText(props.GetProp(kShapePropWrapDistRight));
  }
  // CSS reads four margin values as top, right, bottom, left.
  return style + ";margin:" + top + " " + right + " " + bottom + " " + left + "\"";
}

std::string PictureMimeType(std::u16string_view entry) {
  if (entry.ends_with(u".jpg")) return "image/jpeg";
  if (entry.ends_with(u".svg")) return "image/svg+xml";
  return "image/png";
}

}  // namespace

std::string HorizontalRuleMarkup(const TShape &rule) {
  const TShapeProps &props = rule.Props();
  std::string width;
  const int32_t percent = props.GetProp(kShapePropPctHR);
  // The percentage is kept in tenths: 505 gives a width of 50% and margins of (100 - 50) / 2 =
  // 25%. Values outside 10 to 1000 fall through to the width in twips, and without that to the
  // full width.
  if (percent >= 10 && percent <= 1000) {
    const int32_t margin = std::max(0, 100 - percent / 10) / 2;
    width = std::to_string(percent / 10) + "%;margin-left:" + std::to_string(margin) +
            "%;margin-right:" + std::to_string(margin) + "%";
  } else if (const int32_t twips = props.GetProp(kShapePropDxWidthHR); twips >= 1) {
    width = TwipsToPtText(twips);
  } else {
    width = "100%";
  }
  int32_t height = props.GetProp(kShapePropDxHeightHR);
  if (height < 2 || height > kMaxRuleHeight) height = kDefaultRuleHeight;
  std::string alignment;
  const int32_t align = props.GetProp(kShapePropAlignHR);
  // 1 means centred and adds nothing. The margin added here stands after the percentage margins,
  // so it replaces the earlier value for its side.
  if (align != 1) {
    static constexpr const char *kAlignWords[] = {"left", "center", "right"};
    alignment = std::string(";text-align:") + kAlignWords[std::clamp(align, 0, 2)] +
                (align != 0 ? ";margin-right:0" : ";margin-left:0");
  }
  return "<hr style=\"width:" + width + ";height:" + TwipsToPtText(height) +
         ";background:" + HtmlColorName(static_cast<uint32_t>(props.GetProp(kShapePropFillColor))) + ";border:0" +
         alignment + "\">";
}

std::vector<uint8_t> DrawSymbolGlyph(const TCharProps &format, char16_t code) {
  platform::TCanvasFont font;
  if (const TRegFont *face = TFontManager::FontOfHandle(static_cast<THandle>(format[cpFont]))) font.face.family = face->Name;
  // Sizes are in half points: 24 gives 12 points, which become 16 pixels below. An unset size
  // counts as 12 points.
  const double points = std::max(1.0, format[cpSize] == kUnsetProp ? 12.0 : format[cpSize] / 2.0);
  font.face.pixelSize = points * 96.0 / 72.0;
  font.face.bold = format[cpBold] == 1;
  font.face.italic = format[cpItalic] == 1;
  const auto color = static_cast<uint32_t>(format[cpColor]);
  font.color = format[cpColor] == kUnsetProp || color == kColorAuto ? 0 : color;
  const std::u16string text(1, code);

  platform::TBitmap glyph;
  // One pixel is enough to measure the text. The block then ends the measuring canvas before the
  // bitmap under it is resized.
  if (!glyph.SetSize(1, 1, platform::TPixelFormat::Bits24)) throw std::runtime_error("glyph bitmap");
  platform::TTextExtent extent;
  {
    platform::TPainterCanvas canvas(glyph);
    canvas.SetFont(font);
    extent = canvas.TextExtent(text);
  }
  // A character without extent still needs a bitmap of at least one pixel each way.
  if (!glyph.SetSize(std::max(1, extent.width), std::max(1, extent.height), platform::TPixelFormat::Bits24))
    throw std::runtime_error("glyph bitmap");
  glyph.Fill(kWhite);
  {
    platform::TPainterCanvas canvas(glyph);
    canvas.SetFont(font);
    canvas.TextOut(0, 0, text);
  }
  ConvertToPalettedBitmap(glyph);
  return platform::EncodePng(glyph);
}

THtmlPictureWriter::THtmlPictureWriter(THtmlPictureTarget target)
    : m_target(std::move(target)), m_namer(m_target.pageFolder, m_target.picturesFolder) {}

std::string THtmlPictureWriter::PictureSource(const std::u16string &entry, const std::vector<uint8_t> &bytes) {
  // Missing bytes matter only where they would be embedded or written; a page in memory merely
  // needs the name.
  if (bytes.empty() && (m_target.clipboard || !m_target.pageFolder.empty()))
    throw std::runtime_error("a picture of the page has no data");
  // A copy carries its pictures inside: a file would outlive the copy or vanish before the
  // paste, and programs pasting into web pages do not load local files.
  if (m_target.clipboard) return "data:" + PictureMimeType(entry) + ";base64," + Base64Encode(bytes);
  if (!m_target.pageFolder.empty()) {  // a page in memory: its pictures are the caller's
    const std::filesystem::path file = m_target.pageFolder / std::filesystem::path(entry);
    std::filesystem::create_directories(file.parent_path());
    platform::WriteFileAtomically(file, bytes.data(), bytes.size());
  }
  // The entry is relative to the page's folder, so it serves as the link as it stands.
  return HtmlUrlAttribute(entry);
}

std::string THtmlPictureWriter::ShapeMarkup(TShape &shape, const THtmlShapePlace &place) {
  if (shape.IsHorizontalRule()) return HorizontalRuleMarkup(shape);
  TDocGraphic &graphic = shape.Graphic();
  // Keyed by the shape's address, so the shapes must outlive the writer. Only the address of the
  // picture is kept, not its size, so one bullet can appear at several scales.
  const auto bullet = place.labelScale > 0 ? m_bullets.find(&shape) : m_bullets.end();
  std::string source;
  if (bullet != m_bullets.end()) {
    source = bullet->second;
  } else {
    const std::u16string entry = m_namer.NamePicture(platform::Utf8ToUtf16(PictureExtension(graphic.Kind())));
    // Metafiles are rendered to PNG here, matching the ".png" that PictureExtension gives them.
    source = PictureSource(entry, graphic.Kind() == TGraphicKind::Metafile ? graphic.MakePngCopy() : graphic.FileBytes());
    // Unloading has to wait until the bytes have been taken from the graphic.
    if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
    if (place.labelScale > 0) m_bullets.emplace(&shape, source);
  }

  std::string markup = "<img alt=\"\" src=\"" + source + "\"";
  const TShapeProps &props = shape.Props();
  if (props.zoomToFitPage && place.fitInTableCell) return markup + " style=\"width:100%;max-height:100%\">";
  if (!shape.IsFloating()) {
    int32_t scaleX = props.scaleX;
    int32_t scaleY = props.scaleY;
    // A label's scale replaces both of the shape's own: a natural width of 2000 twips at 50 gives
    // 1000, or 67 pixels.
    if (place.labelScale > 0) scaleX = scaleY = place.labelScale;
    return markup + SizeAttributes(props.naturalWidth * scaleX / 100, props.naturalHeight * scaleY / 100);
  }
  markup += FloatingStyle(shape);
  // A floating shape without a usable rectangle falls back to its natural size times its scales.
  const bool placed = !props.IsPositionUnset() && props.position.Width() > 0 && props.position.Height() > 0;
  return markup + (placed ? SizeAttributes(props.position.Width(), props.position.Height())
                          : SizeAttributes(props.naturalWidth * props.scaleX / 100,
                                           props.naturalHeight * props.scaleY / 100));
}

std::string THtmlPictureWriter::SymbolGlyphMarkup(const TCharProps &format, char16_t code) {
  // Glyphs differ only by what draws them.
  TCharProps key;
  // The other properties stay unset so that they cannot make two equal-looking glyphs compare as
  // different.
  key.fill(kUnsetProp);
  for (int slot : {cpFont, cpSize, cpBold, cpItalic, cpColor}) key[slot] = format[slot];
  auto glyph = std::ranges::find_if(m_glyphs, [&](const TSymbolGlyph &g) { return g.code == code && g.format == key; });
  if (glyph == m_glyphs.end()) {
    // The counter keeps names apart when several glyphs are drawn within one tick.
    ++m_glyphCounter;
    const std::u16string name =
        u"symbol" + platform::Utf8ToUtf16(std::to_string(int64_t{platform::TickCount()} + m_glyphCounter)) + u".png";
    const std::u16string entry = m_target.picturesFolder + name;
    // The picture is drawn and stored before the insertion, so a glyph that throws leaves no entry
    // behind.
    glyph = m_glyphs.insert(m_glyphs.end(), {key, code, PictureSource(entry, DrawSymbolGlyph(key, code))});
  }
  return "<img alt=\"\" src=\"" + glyph->source + "\">";
}
