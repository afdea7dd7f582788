/*
 * Turns a paragraph format record into a "w:pPr" and a character property set into a "w:rPr",
 * appended to the caller's node. WriteDocxParProps creates its element first and hands it to one
 * helper per group: indents, spacing, list, tabs, borders, drop cap. Unset properties are left
 * out, while a set zero or false is usually written so that it overrides the style. Tabs also
 * depend on the style list, the style index and context.inStyleDefinition, and the drop cap comes
 * from context.dropCap, so the context must be filled in before the call.
 */
#include "formats/docx/DocxPropsWriter.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxValueNames.h"
#include "platform/LanguageTags.h"
#include "platform/Utf.h"

namespace {

// Marker value in the space-before and space-after properties: it stands for automatic spacing and
// must not reach the file as a measure.
constexpr int32_t kAutoSpacing = -20;
// What automatic spacing is written as, for readers that ignore the automatic switch.
constexpr int32_t kAutoSpacingTwips = 280;
constexpr int32_t kNoProofLanguage = 1024;

// Unset differs from zero: a set 0 counts here and is written, which lets a record cancel an
// indent or space of its style.
bool IsSet(const TParFormat& format, int n) { return !IsParPropUnset(format, n); }

void WriteIndents(const TParFormat& format, TXML* pPr) {
  // Tested before the child is added, so that no "w:ind" without attributes is left behind.
  if (!IsSet(format, ppFirstIndent) && !IsSet(format, ppLeftIndent) && !IsSet(format, ppRightIndent)) return;
  TXML* ind = pPr->AddWChild("ind");
  if (IsSet(format, ppLeftIndent)) ind->AddWAttributeInt("left", GetParProp(format, ppLeftIndent));
  if (IsSet(format, ppFirstIndent)) {
    // The model keeps one signed value where the file has two attributes: -360 becomes
    // hanging="360" and 360 becomes firstLine="360". Zero goes out as firstLine="0".
    const int32_t first = GetParProp(format, ppFirstIndent);
    if (first < 0) {
      ind->AddWAttributeInt("hanging", -first);
    } else {
      ind->AddWAttributeInt("firstLine", first);
    }
  }
  if (IsSet(format, ppRightIndent)) ind->AddWAttributeInt("right", GetParProp(format, ppRightIndent));
}

// Writes the measure and its automatic switch as a pair. -20 gives 280 with the switch at 1; 120
// gives 120 with the switch at 0. The explicit 0 turns off automatic spacing that a style may have
// switched on.
void WriteSpaceAround(TXML* spacing, int32_t value, std::string_view name, std::string_view autoName) {
  const bool automatic = value == kAutoSpacing;
  spacing->AddWAttributeInt(name, automatic ? kAutoSpacingTwips : value);
  spacing->AddWAttributeInt(autoName, automatic ? 1 : 0);
}

void WriteSpacing(const TParFormat& format, TXML* pPr) {
  if (!IsSet(format, ppSpaceBefore) && !IsSet(format, ppSpaceAfter) && !IsSet(format, ppLineSpacing)) return;
  TXML* spacing = pPr->AddWChild("spacing");
  if (IsSet(format, ppSpaceBefore))
    WriteSpaceAround(spacing, GetParProp(format, ppSpaceBefore), "before", "beforeAutospacing");
  if (IsSet(format, ppSpaceAfter)) WriteSpaceAround(spacing, GetParProp(format, ppSpaceAfter), "after", "afterAutospacing");
  if (!IsSet(format, ppLineSpacing)) return;
  const int32_t line = GetParProp(format, ppLineSpacing);
  // The mode decides before the sign does. A set, nonzero mode makes the value a multiple of the
  // line ("auto", where 240 is single spacing). With a mode of 0 or unset the sign chooses: -240
  // is exactly 240 twips, 240 is at least 240 twips.
  const int32_t mode = GetParProp(format, ppLineSpacingMode);
  if (mode != 0 && mode != kUnsetProp) {
    spacing->AddWAttributeInt("line", line);
    spacing->AddWAttribute("lineRule", "auto");
  } else if (line < 0) {
    spacing->AddWAttributeInt("line", -line);
    spacing->AddWAttribute("lineRule", "exact");
  } else {
    spacing->AddWAttributeInt("line", line);
    spacing->AddWAttribute("lineRule", "atLeast");
  }
}

// List and level are independent: a record that changes just the level writes "w:ilvl" alone. The
// list is held as a handle, which ListNumber turns into the number used in the file.
void WriteListReference(TDocxWriteContext& context, const TParFormat& format, TXML* pPr) {
  if (!IsSet(format, ppList) && !IsSet(format, ppListLevel)) return;
  TXML* numPr = pPr->AddWChild("numPr");
  // The level goes first because the schema puts "w:ilvl" before "w:numId".
  if (IsSet(format, ppListLevel)) AddDocxValue(numPr, "ilvl", GetParProp(format, ppListLevel));
  if (IsSet(format, ppList))
    AddDocxValue(numPr, "numId", context.Write.ListNumber(static_cast<THandle>(GetParProp(format, ppList))));
}

// A stop to write; cleared stops remove one the paragraph or style inherits.
struct TTabEntry {
  TTabStop stop;
  bool cleared = false;
};

// The tab stop as a "w:tab"; alignments without a name of their own are written as left stops.
void WriteTab(TXML* tabs, const TTabEntry& entry) {
  static constexpr std::array<std::string_view, 5> kAlignments = {"left", "center", "right", "decimal", "bar"};
  static constexpr std::array<std::string_view, 4> kLeaders = {"none", "dot", "hyphen", "underscore"};
  TXML* tab = tabs->AddWChild("tab");
  // A clearing tab is identified by its position alone, so the stop's alignment and leader are
  // dropped.
  if (entry.cleared) {
    tab->AddWVal("clear");
    tab->AddWAttributeInt("pos", entry.stop.position);
    return;
  }
  // The casts to an unsigned type let one upper-bound check guard each array lookup. A value past
  // the end falls back to "left" or to "none".
  const auto alignment = static_cast<size_t>(entry.stop.alignment);
  const auto leader = static_cast<size_t>(entry.stop.leader);
  tab->AddWVal(alignment < kAlignments.size() ? kAlignments[alignment] : kAlignments[0]);
  tab->AddWAttributeInt("pos", entry.stop.position);
  tab->AddWAttribute("leader", leader < kLeaders.size() ? kLeaders[leader] : kLeaders[0]);
}

// Index 0 or below means no table and gives a shared empty one. It is static because the function
// returns a reference, which has to outlive the call.
const TTabTable& TabTableOf(int32_t index) {
  static const TTabTable kEmpty;
  return index > 0 ? TabManager().Table(index) : kEmpty;
}

// For a style definition: first a clearing entry for each position found along the base chain,
// then all of the style's own stops. With stops at 720 and 1440 in the bases and 2160 in the
// style, the result is clear 720, clear 1440, set 2160. An invalid style index leaves just the own
// stops.
std::vector<TTabEntry> StyleDefinitionTabs(const TStyleList& styles, int32_t styleIndex, const TTabTable& own) {
  std::vector<TTabEntry> entries;
  std::vector<int32_t> cleared;
  if (styles.IsValidIndex(styleIndex)) {
    for (const int base : styles.GetBaseChain(styleIndex)) {
      for (const uint32_t packed : TabTableOf(GetParProp(styles[base].ParFormat, ppTabTable)).Stops()) {
        const int32_t position = UnpackTabStop(packed).position;
        // A position used by several styles of the chain is cleared once, whatever alignment or
        // leader each of them gives it.
        if (std::find(cleared.begin(), cleared.end(), position) != cleared.end()) continue;
        cleared.push_back(position);
        entries.push_back({UnpackTabStop(packed), true});
      }
    }
  }
  for (const uint32_t packed : own.Stops()) entries.push_back({UnpackTabStop(packed), false});
  return entries;
}

// For a paragraph: the difference between its stops and those its style resolves to. Inherited 720
// and 1440 against own 1440 and 2160 give clear 720 and set 2160; the unchanged 1440 is not
// written.
std::vector<TTabEntry> ParagraphTabs(const TStyleList& styles, int32_t styleIndex, const TTabTable& own) {
  TParFormat styleFormat;
  if (styles.IsValidIndex(styleIndex)) ResolveStyleFormats(styles[styleIndex], nullptr, &styleFormat);
  // Without a valid style nothing is inherited, so no stop is cleared and all own stops are
  // written.
  const TTabTable& inherited = TabTableOf(styles.IsValidIndex(styleIndex) ? GetParProp(styleFormat, ppTabTable) : 0);
  std::vector<TTabEntry> entries;
  for (const uint32_t packed : inherited.Stops())
    if (!own.HasTabStop(UnpackTabStop(packed).position)) entries.push_back({UnpackTabStop(packed), true});
  // Whole packed stops are compared here, but positions alone in the loop above. A stop that keeps
  // its position and changes its alignment or leader is therefore written anew without a clearing
  // entry.
  for (const uint32_t packed : own.Stops())
    if (std::find(inherited.Stops().begin(), inherited.Stops().end(), packed) == inherited.Stops().end())
      entries.push_back({UnpackTabStop(packed), false});
  return entries;
}

// Tabs are written as the difference from what the paragraph or style inherits.
void WriteTabs(TDocxWriteContext& context, const TParFormat& format, TXML* pPr, int32_t styleIndex) {
  // Reached only when the tab property is set, so an index of 0 is a deliberate lack of tabs and
  // yields clearing entries for the inherited stops.
  const TTabTable& own = TabTableOf(GetParProp(format, ppTabTable));
  const TStyleList& styles = context.Doc.Styles();
  const std::vector<TTabEntry> entries = context.inStyleDefinition ? StyleDefinitionTabs(styles, styleIndex, own)
                                                                  : ParagraphTabs(styles, styleIndex, own);
  // An empty "w:tabs" is not allowed.
  if (entries.empty()) return;
  TXML* tabs = pPr->AddWChild("tabs");
  for (const TTabEntry& entry : entries) WriteTab(tabs, entry);
}

// The caller has checked that the property is set, so index 0 is an explicit choice of no borders
// and not a missing value. For other sets, sides whose style is none are skipped.
void WriteParBorders(const TParFormat& format, TXML* pPr) {
  const int32_t index = GetParProp(format, ppBorderSet);
  const TBorderSet& set = GetBorderSet(index);
  // A paragraph without borders over a style that has some writes every side as none.
  const bool all = index == 0;
  static constexpr std::array<std::pair<std::string_view, TBorderSide>, 5> kSides = {{
      {"left", bsLeft}, {"right", bsRight}, {"top", bsTop}, {"bottom", bsBottom}, {"between", bsBetween}}};
  TXML* pBdr = pPr->AddWChild("pBdr");
  for (const auto& [name, side] : kSides) {
    const TBorder& border = set.borders[static_cast<size_t>(side)];
    if (all || border.style != kBorderStyleNone) WriteDocxBorder(pBdr->AddWChild(name), border, true);
  }
}

// Reads the pending drop cap but does not reset it. As long as its kind is not None, each
// WriteDocxParProps call writes a frame, so whoever sets it must also clear it after the
// paragraph.
void WriteDropCap(TDocxWriteContext& context, TXML* pPr) {
  const TDocxPendingDropCap& dropCap = context.dropCap;
  const bool margin = dropCap.kind == TDocxDropCapKind::Margin;
  TXML* framePr = pPr->AddWChild("framePr");
  framePr->AddWAttribute("dropCap", margin ? "margin" : "drop");
  framePr->AddWAttributeInt("lines", dropCap.lines);
  if (dropCap.distance > 0) framePr->AddWAttributeInt("hSpace", dropCap.distance);
  framePr->AddWAttribute("wrap", "auto");
  framePr->AddWAttribute("vAnchor", "text");
  // A cap in the margin is placed relative to the page, a dropped one relative to the text column
  // it sits in.
  framePr->AddWAttribute("hAnchor", margin ? "page" : "text");
}

bool IsEmptyFormat(const TParFormat& format) {
  for (int n = 0; n < kParPropCount; ++n)
    if (IsSet(format, n)) return false;
  return true;
}

// Gives an empty string for a handle without a registered font; the caller then leaves "w:rFonts"
// out and the style's font stays in force.
std::string FontName(int32_t handle) {
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(handle));
  return font == nullptr ? std::string() : platform::Utf16ToUtf8(font->Name);
}

}  // namespace

TXML* WriteDocxParProps(TDocxWriteContext& context, const TParFormat& format, TXML* parent, int32_t styleIndex) {
  const bool dropCap = context.dropCap.kind != TDocxDropCapKind::None;
  // A pending drop cap needs a "w:pPr" even when the record is empty. The result is null
  // otherwise, so callers must check it before adding to it.
  if (IsEmptyFormat(format) && !dropCap) return nullptr;
  TXML* pPr = parent->AddWChild("pPr");
  WriteIndents(format, pPr);
  WriteSpacing(format, pPr);
  WriteListReference(context, format, pPr);
  // Writes false as well as true: an explicit off is what cancels a switch turned on by the style.
  auto onOff = [&](int n, std::string_view name) {
    if (IsSet(format, n)) AddDocxOnOff(pPr, name, GetParProp(format, n) != 0);
  };
  if (IsSet(format, ppAlignment)) {
    static constexpr std::array<std::string_view, 4> kAlignments = {"left", "center", "right", "both"};
    const int32_t alignment = GetParProp(format, ppAlignment);
    // The range check guards the array index; an alignment outside 0 to 3 writes no "w:jc".
    if (alignment >= 0 && alignment < 4) AddDocxValue(pPr, "jc", kAlignments[static_cast<size_t>(alignment)]);
  }
  onOff(ppKeepWithNext, "keepNext");
  onOff(ppKeepLinesTogether, "keepLines");
  onOff(ppPageBreakBefore, "pageBreakBefore");
  onOff(ppWidowControl, "widowControl");
  onOff(ppNoHyphenation, "suppressAutoHyphens");
  onOff(ppNoSpaceBetweenSameStyle, "contextualSpacing");
  onOff(ppNoLineNumbers, "suppressLineNumbers");
  // The first style is the default one, which paragraphs name by naming none.
  if (IsSet(format, ppStyle) && !context.inStyleDefinition && GetParProp(format, ppStyle) > 0)
    AddDocxValue(pPr, "pStyle", context.StyleId(GetParProp(format, ppStyle)));
  if (IsSet(format, ppOutlineLevel)) AddDocxValue(pPr, "outlineLvl", GetParProp(format, ppOutlineLevel));
  if (IsSet(format, ppTabTable)) WriteTabs(context, format, pPr, styleIndex);
  // Written with its full prefix through AddChild because the element is not in the "w" namespace.
  if (IsSet(format, ppCollapsed) && GetParProp(format, ppCollapsed) > 0 && WriterOptions().collapsedHeadings == 0)
    pPr->AddChild("w15:collapsed");
  if (IsSet(format, ppBorderSet)) WriteParBorders(format, pPr);
  if (IsSet(format, ppShading)) WriteDocxShading(pPr, static_cast<uint32_t>(GetParProp(format, ppShading)));
  if (dropCap) WriteDropCap(context, pPr);
  return pPr;
}

TXML* WriteDocxRunProps(TDocxWriteContext& context, const TCharProps& props, TXML* parent) {
  if (std::all_of(props.begin(), props.end(), [](int32_t value) { return value == kUnsetProp; })) return nullptr;
  TXML* rPr = parent->AddWChild("rPr");
  auto isSet = [&](int slot) { return props[static_cast<size_t>(slot)] != kUnsetProp; };
  // Call only after isSet: the range check would otherwise be handed the unset marker as if it
  // were a real value.
  auto value = [&](int slot) { return CharPropInRange(slot, props[static_cast<size_t>(slot)]); };
  auto onOff = [&](int slot, std::string_view name) {
    if (isSet(slot)) AddDocxOnOff(rPr, name, value(slot) != 0);
  };
  if (isSet(cpFont)) {
    const std::string name = FontName(value(cpFont));
    if (!name.empty()) {
      TXML* fonts = rPr->AddWChild("rFonts");
      fonts->AddWAttribute("ascii", name);
      fonts->AddWAttribute("hAnsi", name);
      fonts->AddWAttribute("eastAsia", name);
    }
  }
  if (isSet(cpSize)) AddDocxValue(rPr, "sz", value(cpSize));
  onOff(cpBold, "b");
  onOff(cpItalic, "i");
  onOff(cpStrike, "strike");
  onOff(cpDoubleStrike, "dstrike");
  // The slot can be set and still name no style, hence the separate kNoCharStyle test; the index
  // check keeps a stale number from becoming a style reference.
  if (isSet(cpCharStyle) && value(cpCharStyle) != kNoCharStyle && context.Doc.Styles().IsValidIndex(value(cpCharStyle)))
    AddDocxValue(rPr, "rStyle", context.StyleId(value(cpCharStyle)));
  onOff(cpSmallCaps, "smallCaps");
  onOff(cpAllCaps, "caps");
  onOff(cpShadow, "shadow");
  onOff(cpOutline, "outline");
  onOff(cpEmboss, "emboss");
  onOff(cpEngrave, "imprint");
  if (isSet(cpColor)) AddDocxValue(rPr, "color", DocxColorText(static_cast<uint32_t>(value(cpColor))));
  if (isSet(cpHighlight)) {
    const auto color = static_cast<uint32_t>(value(cpHighlight));
    // The format allows a fixed list of highlight names. Automatic becomes "none", which cancels
    // an inherited highlight; a colour without a name is written as run shading instead.
    const std::string_view name = color == kColorAuto ? std::string_view("none") : DocxHighlightName(color);
    if (!name.empty()) {
      AddDocxValue(rPr, "highlight", name);
    } else {
      WriteDocxShading(rPr, color);
    }
  }
  if (isSet(cpVerticalPosition)) {
    const int32_t position = value(cpVerticalPosition);
    // Any set value other than 1 or 2 writes "baseline", which undoes a raised or lowered position
    // from the style.
    AddDocxValue(rPr, "vertAlign", position == 1 ? "superscript" : position == 2 ? "subscript" : "baseline");
  }
  if (isSet(cpScale)) AddDocxValue(rPr, "w", value(cpScale));
  if (isSet(cpSpacing)) AddDocxValue(rPr, "spacing", value(cpSpacing));
  // "w:position" counts half points, so an offset of 3 is written as 6. Widening to 64 bits first
  // keeps the doubling from overflowing.
  if (isSet(cpVerticalOffset)) AddDocxValue(rPr, "position", int64_t{value(cpVerticalOffset)} * 2);
  if (isSet(cpKerning)) AddDocxValue(rPr, "kern", value(cpKerning));
  if (isSet(cpLanguage)) {
    // The no-proofing language is not a real language and goes out as a switch. For others, a
    // language without a tag writes nothing.
    if (value(cpLanguage) == kNoProofLanguage) {
      AddDocxValue(rPr, "noProof", 1);
    } else if (const std::string tag = platform::LanguageTag(value(cpLanguage)); !tag.empty()) {
      AddDocxValue(rPr, "lang", tag);
    }
  }
  // Style and colour share one element. A colour set alone leaves "w:val" out, and an underline
  // kind without a name becomes "single".
  if (isSet(cpUnderline) || isSet(cpUnderlineColor)) {
    TXML* u = rPr->AddWChild("u");
    if (isSet(cpUnderline)) {
      const std::string_view name = DocxUnderlineName(value(cpUnderline));
      u->AddWVal(name.empty() ? std::string_view("single") : name);
    }
    if (isSet(cpUnderlineColor)) u->AddWAttribute("color", DocxColorText(static_cast<uint32_t>(value(cpUnderlineColor))));
  }
  return rPr;
}

void WriteDocxBorder(TXML* node, const TBorder& border, bool withSpacing) {
  const std::string_view name = DocxBorderStyleName(border.style);
  node->AddWVal(name.empty() ? std::string_view("single") : name);
  // Twips to eighths of a point: a width of 10 gives 10 * 8 / 20 = 4, half a point. Multiplying
  // first matters, since 10 / 20 would already be 0. The spacing below is in whole points, so 80
  // gives 4.
  node->AddWAttributeInt("sz", border.width * 8 / 20);
  if (withSpacing) node->AddWAttributeInt("space", border.spacing / 20);
  node->AddWAttribute("color", DocxColorText(border.color));
}

void WriteDocxShading(TXML* parent, uint32_t color) {
  TXML* shd = parent->AddWChild("shd");
  shd->AddWAttribute("fill", DocxColorText(color));
}
