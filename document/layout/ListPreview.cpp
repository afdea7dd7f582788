/*
 * Draws a sample of a list into a rectangle: labels with grey bars in place of text, or one large
 * centred label. DrawListPreview first settles the formatting each level's label inherits, then
 * measures the labels to find a common line height, and from that derives the row count, the
 * spacing and the first level shown. Only then can it fill the caller's metrics and draw the rows.
 * LabelOf serves both the measuring and the drawing pass, so the two agree on font, picture and
 * size. The helpers change the canvas font as they go, so each drawing step sets its own font
 * first.
 */
#include "document/layout/ListPreview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "platform/SystemColors.h"

namespace {

// The literal 14 in the width and height sums below is this margin taken twice, so the two must
// change together.
constexpr int kMargin = 7;
constexpr int kBarHeight = 3;
constexpr int kPictureBox = 60;
constexpr int32_t kMaxLabelHalfPoints = 36;
constexpr uint32_t kSilver = 0xC0C0C0;

// Bullets of the two symbol fonts that this system usually lacks, drawn as Unicode look-alikes.
struct TLookAlike {
  std::u16string_view font;
  char16_t code;
  char16_t shown;
};
constexpr std::array<TLookAlike, 9> kLookAlikes = {{
    {u"Symbol", 0xB7, u'\u2022'},
    {u"Symbol", 0xB0, u'\u00B0'},
    {u"Symbol", 0x2D, u'\u2212'},
    {u"Symbol", 0xA8, u'\u2666'},
    {u"Wingdings", 0xA7, u'\u25AA'},
    {u"Wingdings", 0x71, u'\u2751'},
    {u"Wingdings", 0x76, u'\u2756'},
    {u"Wingdings", 0xD8, u'\u27A2'},
    {u"Wingdings", 0xFC, u'\u2713'},
}};
constexpr std::u16string_view kLookAlikeFont = u"DejaVu Sans";

int PointsToPixels(int points) { return MulDiv(points, ScreenDpi, 72); }

// The height may come signed; the canvas font and the picture scaling need a positive size.
int FontPixels(int32_t halfPoints) { return std::abs(HalfPointsToFontHeight(halfPoints)); }

uint32_t InterfaceTextColor() { return platform::SystemColor(platform::TSystemColor::WindowText); }

platform::TCanvasFont InterfaceFont(int pixels, uint32_t color) {
  platform::TCanvasFont font;
  font.face.family = FontManager().FallbackFontName();
  font.face.pixelSize = pixels;
  font.color = color;
  return font;
}

// A level's label as drawn: its font, colour and text.
struct TLabel {
  platform::TCanvasFont font;
  std::u16string text;
  // When set, the label is this picture and text stays empty; halfPoints then gives the scale.
  const TShape* picture = nullptr;
  int32_t halfPoints = 20;
};

// Finds the character formatting that a level's label inherits. Without a style in the options it
// comes from a paragraph of the given list, or else from the selection, matching the level when
// the list has several. A style linked to the level then overrides it. If nothing matches, the
// defaults remain.
TCharProps ParagraphMarkProps(TDoc& doc, const TAutoList& list, int level, const TGenerateListPreviewOptions& options) {
  TCharProps props = DefaultCharProps();
  if (options.Style == nullptr) {
    if (options.List != nullptr) {
      for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = doc.Par(p);
        if (ListOfPar(par) != options.List) continue;
        if (!options.List->IsSingleLevel() && EffectiveListLevel(par, *options.List) != level) continue;
        props = ParMarkCharProps(par);
        break;
      }
    } else if (doc.ParCount() > 0) {
      for (const TParSpan& span : SelectedParSpans(doc)) {
        for (int32_t p = std::max(span.first, 0); p <= span.last && p < doc.ParCount(); ++p) {
          const TPar& par = doc.Par(p);
          const TAutoList* own = ListOfPar(par);
          if (own == nullptr || (!list.IsSingleLevel() && EffectiveListLevel(par, *own) != level)) continue;
          props = ParMarkCharProps(par);
          break;
        }
      }
    }
  }
  // The first entry for the level decides. Its name is looked up among the styles that own
  // options.Style, or in the document without one. An unknown name falls back to options.Style, or
  // leaves the paragraph's formatting in place.
  for (const auto& [name, styleLevel] : options.LevelStyles) {
    if (styleLevel != level) continue;
    const TStyleList& styles = options.Style != nullptr ? *options.Style->Owner : doc.Styles();
    const int index = styles.FindByName(name);
    if (styles.IsValidIndex(index)) props = styles[index].CharProps;
    else if (options.Style != nullptr) props = options.Style->CharProps;
    break;
  }
  return props;
}

// A font can be registered without being installed, so finding it is not enough.
bool IsInstalled(std::u16string_view name) {
  const TRegFont* font = FontManager().FindFont(name);
  return font != nullptr && font->Installed;
}

TLabel LabelOf(TDoc& doc, const TAutoList& list, int level, int item, const TCharProps& markProps, uint32_t background) {
  const TListLevel& own = list.EffectiveLevel(level);
  TCharProps props = own.charProps;
  const bool bullet = IsBulletNumberFormat(own.numberFormat);
  for (int p = 0; p < kCharPropCount; ++p) {
    if (props[p] != kUnsetProp) continue;
    // A bullet does not inherit these from the paragraph mark: a bold paragraph keeps a plain
    // bullet, while a number turns bold. A value set on the level itself still holds, as only
    // unset ones get here.
    const bool offForBullets = p == cpBold || p == cpItalic || p == cpStrike || p == cpDoubleStrike || p == cpSmallCaps ||
                               p == cpAllCaps || p == cpVerticalPosition || p == cpSpacing || p == cpKerning;
    props[p] = bullet && offForBullets ? 0 : markProps[p];
  }
  const TCharProps& defaults = DefaultCharProps();
  // Font and size must have a value before the handle lookup and the clamp below.
  if (props[cpFont] == kUnsetProp) props[cpFont] = defaults[cpFont];
  if (props[cpSize] == kUnsetProp) props[cpSize] = defaults[cpSize];
  TLabel label;
  // Keeps labels between 1 and 18 points, so a 72-point label (144 half-points) is drawn as 36
  // half-points.
  label.halfPoints = std::clamp(props[cpSize], 2, kMaxLabelHalfPoints);
  const TRegFont* face = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  label.font.face.family = face != nullptr ? face->Name : FontManager().FallbackFontName();
  label.font.face.pixelSize = FontPixels(label.halfPoints);
  label.font.face.bold = props[cpBold] > 0;
  label.font.face.italic = props[cpItalic] > 0;
  const uint32_t color = static_cast<uint32_t>(props[cpColor]);
  label.font.color = props[cpColor] == kUnsetProp || color == kColorAuto ? InterfaceTextColor()
                                                                          : AdaptColorToBackground(color, background);
  label.picture = ShapeHandles().Lookup(own.pictureBullet);
  if (label.picture != nullptr) return label;
  // A single-level list passes the row, so that its rows can be numbered in turn; an outline list
  // passes the level.
  label.text = BuildListNumberText(doc, list, list.IsSingleLevel() ? item : level);
  // Small capitals are shown as full capitals, and characters outside ASCII stay as they are.
  if (props[cpSmallCaps] > 0 || props[cpAllCaps] > 0)
    std::transform(label.text.begin(), label.text.end(), label.text.begin(),
                   [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : c; });
  // Replaces the glyph and the family together, since the look-alike code is meant for the other
  // font. Size, weight and colour stay. For example, 0xB7 in Symbol becomes U+2022 when Symbol is
  // not installed.
  if (bullet && label.text.size() == 1 && !IsInstalled(label.font.face.family)) {
    for (const TLookAlike& alike : kLookAlikes) {
      if (alike.font != label.font.face.family || alike.code != label.text[0]) continue;
      label.text.assign(1, alike.shown);
      label.font.face.family = kLookAlikeFont;
      break;
    }
  }
  return label;
}

// The label's drawn size; box 0 for the preview's own 60-pixel box.
platform::TPoint LabelSize(const TLabel& label, platform::TCanvas& canvas, int boxWidth, int boxHeight) {
  if (label.picture != nullptr) return PictureBulletSize(*label.picture, label.halfPoints, boxWidth, boxHeight);
  canvas.SetFont(label.font);
  const platform::TTextExtent extent = canvas.TextExtent(label.text);
  return {extent.width, extent.height};
}

void DrawPicture(const TShape& shape, const platform::TRect& dest, platform::TCanvas& canvas) {
  auto& graphic = const_cast<TShape&>(shape).Graphic();
  // Read before the bitmap is made, so that a graphic that was already loaded stays loaded
  // afterwards.
  const bool wasUnloaded = graphic.IsUnloaded();
  std::unique_ptr<platform::TBitmap> bitmap = graphic.CreateBitmap();
  if (bitmap && !bitmap->IsEmpty()) {
    const bool natural = bitmap->Width() == dest.Width() && bitmap->Height() == dest.Height();
    canvas.DrawBitmap(dest, *bitmap, natural ? platform::TStretchMode::Fast : platform::TStretchMode::Smooth);
  }
  // Bullet pictures are not kept decoded after drawing.
  if (wasUnloaded) graphic.SetUnloaded(true);
}

std::u16string StyleNamesOf(const TGenerateListPreviewOptions& options, int level) {
  std::u16string names;
  if (options.HideLevelStyles) return names;
  for (const auto& [name, styleLevel] : options.LevelStyles) {
    if (styleLevel != level) continue;
    if (!names.empty()) names += u", ";
    names += name;
  }
  return names;
}

// Measures with the font currently set on the canvas, so the caller must set it first. Text larger
// than the rectangle sticks out evenly on both sides.
void DrawCentredText(platform::TCanvas& canvas, const platform::TRect& rect, std::u16string_view text) {
  const platform::TTextExtent extent = canvas.TextExtent(text);
  canvas.TextOut(rect.left + (rect.Width() - extent.width) / 2, rect.top + (rect.Height() - extent.height) / 2, text);
}

}  // namespace

platform::TPoint PictureBulletSize(const TShape& picture, int32_t halfPoints, int32_t boxWidth, int32_t boxHeight) {
  // The picture is 85% of the font's pixel size high, and its width follows the natural
  // proportions. With a 24-pixel font the height is 20.4; a picture four times as wide as high
  // gets 81.6. In a 60-pixel box the ratio is 1.36, which gives 60 by 15.
  const double height = FontPixels(halfPoints) * 0.85;
  const int32_t twipsWidth = picture.Props().naturalWidth;
  const int32_t twipsHeight = picture.Props().naturalHeight;
  // A damaged picture without a side gets the least size rather than a division by zero.
  if (twipsWidth <= 0 || twipsHeight <= 0) return {2, 2};
  double width = static_cast<double>(twipsWidth) * height / twipsHeight;
  double drawnHeight = height;
  // The larger overshoot scales both sides, so the picture fits the box without distortion; a
  // ratio of 1 or less leaves it as it is, never enlarged.
  const double ratio = std::max(width / std::max(boxWidth, 1), drawnHeight / std::max(boxHeight, 1));
  if (ratio > 1) {
    width /= ratio;
    drawnHeight /= ratio;
  }
  return {std::max(2, static_cast<int32_t>(std::lround(width))), std::max(2, static_cast<int32_t>(std::lround(drawnHeight)))};
}

void DrawListPreview(TPreviewedList previewed, int32_t level, TDoc& doc, uint32_t background, TListPreviewMetrics* metrics,
                     const TGenerateListPreviewOptions& options, uint32_t flags, int32_t rows, const platform::TRect& rect,
                     platform::TCanvas& canvas) {
  if (metrics != nullptr) {
    // The item index belongs to the caller and survives the reset. Without a list the function
    // returns early, and the other metrics keep their reset values.
    const int32_t item = metrics->itemIndex;
    *metrics = {};
    metrics->itemIndex = item;
  }
  // Covers the early return as well, so the clip and fonts set below do not outlast the call.
  const platform::TCanvasStateScope state(canvas);
  canvas.IntersectClip(rect);
  canvas.FillRect(rect, background);
  const int width = rect.Width();
  const int height = rect.Height();
  if (previewed.list == nullptr) {
    canvas.SetFont(InterfaceFont(UIFontHeight, InterfaceTextColor()));
    DrawCentredText(canvas, rect, previewed.mixed ? u"(None)" : u"(No list)");
    return;
  }
  const TAutoList& list = *previewed.list;
  const bool outline = !list.IsSingleLevel();
  const int usedLevels = list.UsedLevelCount();
  const bool singleLabel = (flags & kPreviewSingleLabel) != 0;
  const int stressed = level >= 0 && level < kListLevelCount ? level : kNoStressedLevel;

  // Paragraph-mark formatting per level; an outline list's unformatted levels take the first
  // formatted one's.
  std::array<TCharProps, kListLevelCount> marks;
  for (int n = 0; n < usedLevels; ++n) marks[n] = ParagraphMarkProps(doc, list, n, options);
  if (outline) {
    const auto formatted = [](const TCharProps& p) { return std::any_of(p.begin(), p.end(), [](int32_t v) { return v != kUnsetProp; }); };
    const auto first = std::find_if(marks.begin(), marks.end(), formatted);
    if (first != marks.end())
      for (TCharProps& mark : marks)
        if (!formatted(mark)) mark = *first;
  }
  // Must come after the borrowing above: once defaults are filled in, an unformatted level could
  // no longer be told from a formatted one.
  for (TCharProps& mark : marks) {
    const TCharProps& defaults = DefaultCharProps();
    for (int p = 0; p < kCharPropCount; ++p)
      if (mark[p] == kUnsetProp) mark[p] = defaults[p];
  }

  const int boxWidth = singleLabel ? width * 9 / 10 : kPictureBox;
  const int boxHeight = singleLabel ? height * 9 / 10 : kPictureBox;
  canvas.SetFont(InterfaceFont(FontPixels(20), InterfaceTextColor()));
  // One line height serves all rows: the tallest of the interface font, the label fonts and the
  // picture bullets. Fonts are measured by "Ag" rather than by the label, so a small bullet does
  // not shrink the row.
  int lineHeight = canvas.TextExtent(u"Ag").height;
  std::array<platform::TPoint, kListLevelCount> labelSizes{};
  for (int n = 0; n < usedLevels; ++n) {
    const TLabel label = LabelOf(doc, list, n, 0, marks[n], background);
    labelSizes[n] = LabelSize(label, canvas, boxWidth, boxHeight);
    if (label.picture != nullptr) {
      lineHeight = std::max(lineHeight, labelSizes[n].y);
    } else {
      canvas.SetFont(label.font);
      lineHeight = std::max(lineHeight, canvas.TextExtent(u"Ag").height);
    }
  }
  // Keeps the division by the line height below from dividing by zero.
  lineHeight = std::max(lineHeight, 1);

  bool tooSmall = false;
  if (rows == kPreviewAutoRows) {
    // Each item takes two text lines. With height 200 and line height 16, (200 - 14) / 32 gives 5
    // rows. If fewer than two fit, two are still laid out and the clip cuts them off.
    rows = (height - 14) / (2 * lineHeight);
    tooSmall = rows <= 1;
    rows = std::clamp(rows, 2, 9);
  }
  rows = std::max(rows, 1);
  // Shares the leftover height among all text lines. In the example, (200 - 160 - 14) / 10 gives
  // 2, split into 1 above and 1 below, for a pitch of 18. When the caller asks for more rows than
  // fit, the gap is 0.
  const int gap = std::max(0, (height - 2 * lineHeight * rows - 14) / (2 * rows));
  const int below = gap < 2 ? 0 : gap / 2;
  const int above = gap - below;
  const int pitch = above + lineHeight + below;

  int firstItem = 0;
  // Puts the stressed level near the middle without running past the ninth. With 5 rows, level 3
  // starts the view at 1 and level 6 at 4. If the space is too small, the view starts at the
  // stressed level itself.
  if (outline && stressed > 0) firstItem = tooSmall ? stressed : std::min(std::max(0, stressed - rows / 2), 9 - rows);
  // More than nine requested rows would make the start negative.
  firstItem = std::max(firstItem, 0);

  const auto indentPixels = [](const TListLevel& l) {
    const int32_t left = GetParProp(l.parFormat, ppLeftIndent);
    const int32_t first = GetParProp(l.parFormat, ppFirstIndent);
    // Indents are drawn at a fifth of their size, so 48 pixels become 9. An unset indent must
    // count as 0, or its marker value would be taken for a distance.
    const int leftPx = left == kUnsetProp ? 0 : TwipsToPixels(left) / 5;
    const int firstPx = first == kUnsetProp ? 0 : TwipsToPixels(first) / 5;
    return std::pair{leftPx, firstPx};
  };
  const platform::TCanvasFont nameFont = InterfaceFont(PointsToPixels(8), AdaptColorToBackground(kSilver, background));

  if (metrics != nullptr) {
    int needed = width;
    for (int n = 0; n < usedLevels; ++n) {
      const auto [left, first] = indentPixels(list.levels[n]);
      int w = 14 + left + first + labelSizes[n].x;
      const std::u16string names = StyleNamesOf(options, n);
      if (!names.empty()) {
        canvas.SetFont(nameFont);
        // The 8 matches the 5 pixels before and 3 after the names in the drawing loop.
        w += canvas.TextExtent(names).width + 8;
      }
      needed = std::max(needed, w);
    }
    // An outline list asks for room for all nine levels, even when fewer rows are shown.
    const int items = outline ? 9 : std::max(rows, 2);
    metrics->neededHeight = std::max(height, items * 2 * pitch + 14);
    // The distance from the top of the full list to the first item shown: item 4 at a pitch of 18
    // gives 144.
    metrics->offset = firstItem * 2 * pitch;
    const bool truncated = width < needed || tooSmall || (outline && rows < 9);
    metrics->truncated = truncated ? 1 : 0;
    metrics->neededWidth = needed + (truncated ? 20 : 0);
  }

  // Indexes stop at 8, the ninth level; a single-level list also ends after nine rows.
  const int lastItem = std::min(firstItem + rows - 1, 8);
  for (int j = firstItem; j <= lastItem; ++j) {
    const int n = outline ? j : 0;
    const TListLevel& shown = list.EffectiveLevel(n);
    const TLabel label = LabelOf(doc, list, n, j, marks[n], background);
    const auto [left, first] = indentPixels(shown);
    const int x = rect.left + kMargin + left + first;
    const int top = rect.top + 2 * pitch * (j - firstItem) + kMargin;
    // Text is measured again because a single-level row may show a different number from the item
    // 0 measured earlier; a picture is the same in each row.
    const platform::TPoint size = label.picture != nullptr ? labelSizes[n] : LabelSize(label, canvas, boxWidth, boxHeight);
    if (label.picture != nullptr) {
      platform::TRect dest;
      if (singleLabel) {
        dest = {rect.left + (width - size.x) / 2, rect.top + (height - size.y) / 2, 0, 0};
      } else {
        // Centres the picture in the line: with line height 20 and picture height 10, it leaves 5
        // pixels below.
        const int bottom = top + above + lineHeight - (lineHeight - size.y) / 2;
        dest = {x, bottom - size.y, 0, 0};
      }
      dest.right = dest.left + size.x;
      dest.bottom = dest.top + size.y;
      DrawPicture(*label.picture, dest, canvas);
    } else {
      canvas.SetFont(label.font);
      canvas.SetTextBackground(false, background);
      if (singleLabel) {
        DrawCentredText(canvas, rect, label.text);
      } else {
        canvas.TextOut(x, top + above + (lineHeight - size.y) / 2, label.text);
      }
    }
    if (singleLabel) continue;
    const uint32_t barColor = AdaptColorToBackground(outline && n == stressed ? kColorBlack : kSilver, background);
    const int right = rect.left + width - kMargin;
    // The gap after the label is dropped when the level has nothing following its number.
    int firstBar = x + size.x + (shown.follower == TListFollower::Nothing ? 0 : kMargin);
    const int firstRowMiddle = top + above + lineHeight / 2;
    const std::u16string names = StyleNamesOf(options, n);
    if (!names.empty()) {
      canvas.SetFont(nameFont);
      canvas.SetTextBackground(false, background);
      const platform::TTextExtent extent = canvas.TextExtent(names);
      canvas.TextOut(firstBar + 5, firstRowMiddle - extent.height / 2, names);
      firstBar += 5 + extent.width + 3;
    }
    // The bar runs from one pixel above the middle to one below. It is skipped when the label or
    // names already reach the right margin, as its width would not be positive.
    if (firstBar < right) canvas.FillRect({firstBar, firstRowMiddle - 1, right, firstRowMiddle - 1 + kBarHeight}, barColor);
    const int secondRowMiddle = top + pitch + above + lineHeight / 2;
    // The second line starts at the left indent without the first-line indent, so a hanging or
    // indented first line shows.
    const int secondBar = rect.left + kMargin + left;
    if (secondBar < right)
      canvas.FillRect({secondBar, secondRowMiddle - 1, right, secondRowMiddle - 1 + kBarHeight}, barColor);
  }

  // Drawn last so that no bar covers it; its colour tells the kind of list.
  if (flags & kPreviewDefaultMarker) {
    platform::TCanvasFont marker;
    marker.face.family = u"Times New Roman";
    marker.face.bold = true;
    marker.face.pixelSize = PointsToPixels(width < 120 ? 7 : 8);
    const TListKind kind = list.GetListKind();
    marker.color = kind == TListKind::Bulleted ? 0x0000FF : kind == TListKind::Numbered ? 0x008000 : 0xFF0000;
    canvas.SetFont(marker);
    canvas.SetTextBackground(false, background);
    const platform::TTextExtent extent = canvas.TextExtent(u"D");
    canvas.TextOut(rect.left + width - 3 - extent.width, rect.top + 1, u"D");
  }
}

// Flattens the metrics into a fixed order of seven numbers; the second and third are constant
// zeros, and readers depend on the positions.
std::array<int32_t, 7> ListPreviewMetricsFields(const TListPreviewMetrics& metrics) {
  return {metrics.truncated, 0, 0, metrics.neededWidth, metrics.neededHeight, metrics.offset, metrics.itemIndex};
}
