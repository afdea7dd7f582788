/*
 * Turns the property elements of paragraphs and runs into format records by walking their children
 * and writing just the slots those children name, so what a file leaves out stays unset for a
 * later merge. Tab stops, borders and fonts live in shared tables, and a format holds their index
 * or handle. What belongs to no single format, such as a drop cap or the East Asian font name,
 * goes into the read context. Formats are merged with MergeParProps while "clear" tab stops are
 * still in them, and RemoveClearedTabs belongs after the last merge.
 */
#include "formats/docx/DocxFormatting.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "formats/docx/DocxKeywords.h"
#include "formats/docx/DocxStyles.h"
#include "formats/docx/DocxValueNames.h"
#include "formats/rtf/RtfReader.h"
#include "platform/LanguageTags.h"

namespace {

// Both bounds are in the half-points of "w:sz" and "w:kern", so sizes from 1 to 1000 points are
// accepted.
constexpr int32_t kMinFontSize = 2;
constexpr int32_t kMaxFontSize = 2000;
// Takes the place of a distance in the space before and after slots, so code that adds up spacing
// must test for it first.
constexpr int32_t kAutoSpacing = -20;
// Proportional line spacing counts in 240ths of a line, so 240 is one line and 360 is one and a
// half.
constexpr int32_t kSingleLineSpacing = 240;
constexpr int32_t kNoProofLanguage = 1024;

TDocxValue WVal(const TXML* node) { return DocxValue(DocxAttribute(node, "w:val")); }

// Any other text, the empty one included, counts as off.
bool AttributeOn(const TXML* node, std::string_view name) {
  const std::string value = DocxAttribute(node, name);
  return value == "1" || value == "on" || value == "true";
}

void SetOnOff(TDocxReadContext& context, TParFormat& format, int n, const TXML* node, TOnOffSlot slot) {
  SetParProp(format, n, DocxOnOffValue(context, node, slot));
}

// Newer writers name the sides "start" and "end".
void ReadIndents(TParFormat& format, const TXML* ind) {
  std::u16string value;
  // "w:left" is asked first and wins when an element has both names; with neither, the indent
  // keeps what it had.
  if (ind->GetAttributeW("w:left", value) || ind->GetAttributeW("w:start", value)) SetParProp(format, ppLeftIndent, DocxNumber(value, 0));
  if (ind->GetAttributeW("w:right", value) || ind->GetAttributeW("w:end", value)) SetParProp(format, ppRightIndent, DocxNumber(value, 0));
  // One slot holds both kinds of first-line indent, told apart by sign: a first line of 360 is
  // stored as 360, a hanging indent of 360 as -360.
  if (ind->GetAttributeW("w:firstLine", value)) SetParProp(format, ppFirstIndent, DocxNumber(value, 0));
  // Read last, a hanging indent wins over a first-line indent.
  if (ind->GetAttributeW("w:hanging", value)) SetParProp(format, ppFirstIndent, -DocxNumber(value, 0));
}

void ReadSpacing(TParFormat& format, const TXML* spacing) {
  std::u16string value;
  // Automatic spacing beats a distance given beside it, since files commonly write both.
  if (AttributeOn(spacing, "w:beforeAutospacing")) {
    SetParProp(format, ppSpaceBefore, kAutoSpacing);
  } else if (spacing->GetAttributeW("w:before", value)) {
    SetParProp(format, ppSpaceBefore, DocxNumber(value, 0));
  }
  if (AttributeOn(spacing, "w:afterAutospacing")) {
    SetParProp(format, ppSpaceAfter, kAutoSpacing);
  } else if (spacing->GetAttributeW("w:after", value)) {
    SetParProp(format, ppSpaceAfter, DocxNumber(value, 0));
  }
  // A line rule without a line value changes nothing.
  if (!spacing->GetAttributeW("w:line", value)) return;
  int32_t line = DocxNumber(value, 0);
  // Replaced before the sign is applied, so an exact rule with a line of 0 is stored as -240, not
  // as 0, where the sign would be lost.
  if (line == 0) line = kSingleLineSpacing;
  const std::string rule = DocxAttribute(spacing, "w:lineRule");
  const bool proportional = rule.empty() || rule == "auto";
  // The sign and the mode together keep the three rules apart: a line of 360 is stored as 360 with
  // mode 1 for "auto", as -360 with mode 0 for "exact", and as 360 with mode 0 for "atLeast".
  if (rule == "exact") line = -line;
  SetParProp(format, ppLineSpacing, line);
  SetParProp(format, ppLineSpacingMode, proportional ? 1 : 0);
}

void ReadListReference(TDocxReadContext& context, TParFormat& format, const TXML* numPr) {
  const TXML* numId = numPr->FindChild("w:numId");
  const TXML* ilvl = numPr->FindChild("w:ilvl");
  // The level is stored even when no list is named, and clamped so that it can index a list's
  // levels.
  if (ilvl != XmlEmptyNode()) SetParProp(format, ppListLevel, std::clamp(DocxIntAttribute(ilvl, "w:val", 0), 0, kListLevelCount - 1));
  if (numId == XmlEmptyNode()) {
    // A style that gives just a level leaves the list unset, so a merge can still supply one.
    // Outside a style "no list" is stored as a real value, which a merge does not replace.
    SetParProp(format, ppList, context.InStyle ? kUnsetProp : static_cast<int32_t>(kNoHandle));
    return;
  }
  const int32_t id = DocxIntAttribute(numId, "w:val", -1);
  THandle list = kNoHandle;
  const auto& lists = context.Doc.AutoLists();
  // Matches the number ReadList gave each list, so the numbering part has to be read before the
  // paragraphs that refer to it. The search runs from the end, so of two lists with the same
  // number the later one wins; a number no list has gives kNoHandle.
  for (size_t i = lists.size(); i-- > 0;) {
    if (lists[i]->fileNumber == id) {
      list = lists[i]->Handle();
      break;
    }
  }
  SetParProp(format, ppList, static_cast<int32_t>(list));
}

void ReadParBorders(TParFormat& format, const TXML* pBdr) {
  // The set is stored as a whole: a side the element doesn't mention keeps its initial value here
  // and is not taken from a style's border set later.
  TBorderSet set;
  InitBorderSet(set);
  ReadDocxBorder(pBdr->FindChildEither("w:left", "w:start"), set.borders[bsLeft]);
  ReadDocxBorder(pBdr->FindChild("w:top"), set.borders[bsTop]);
  ReadDocxBorder(pBdr->FindChildEither("w:right", "w:end"), set.borders[bsRight]);
  ReadDocxBorder(pBdr->FindChild("w:bottom"), set.borders[bsBottom]);
  ReadDocxBorder(pBdr->FindChild("w:between"), set.borders[bsBetween]);
  SetParProp(format, ppBorderSet, InternBorderSet(set));
}

void ReadDropCap(TDocxReadContext& context, const TXML* framePr) {
  const std::string kind = DocxAttribute(framePr, "w:dropCap");
  context.DropCap.kind = kind == "drop" ? TDropCapKind::Drop : kind == "margin" ? TDropCapKind::Margin : TDropCapKind::None;
  // Frames that are no drop caps end here, with the kind reset to None but lines and distance left
  // from before, so the kind must be checked before those two are used.
  if (context.DropCap.kind == TDropCapKind::None) return;
  context.DropCap.lines = DocxIntAttribute(framePr, "w:lines", 1);
  context.DropCap.distance = DocxIntAttribute(framePr, "w:hSpace", 0);
}

// Gives the paragraph its list level's indents and tabs wherever it has none of its own. Without a
// list, or with a handle that finds none, the format stays as it is.
void FillFromListLevel(TParFormat& format) {
  const int32_t list = GetParProp(format, ppList);
  if (list == kUnsetProp || list == static_cast<int32_t>(kNoHandle)) return;
  const TAutoList* autoList = AutoListHandles().Find(static_cast<THandle>(list));
  if (autoList == nullptr) return;
  const int32_t level = GetParProp(format, ppListLevel);
  // A level outside the list's range, as when none was set, counts as the first level.
  MergeParProps(format, autoList->EffectiveLevel(level >= 0 && level < kListLevelCount ? level : 0).parFormat);
}

void ReadFonts(TDocxReadContext& context, TCharProps& props, const TXML* rFonts) {
  std::u16string name;
  if (!rFonts->GetAttributeW("w:ascii", name)) name.clear();
  std::u16string eastAsia;
  // The first East Asian name met is kept for the rest of the read; later elements don't replace
  // it.
  if (context.EastAsiaFont.empty() && rFonts->GetAttributeW("w:eastAsia", eastAsia)) context.EastAsiaFont = eastAsia;
  std::string theme;
  if (rFonts->GetAttribute("w:asciiTheme", theme)) {
    // A theme reference beats the plain name. One that is neither of these two empties the name,
    // so the font slot is left alone even if "w:ascii" was given.
    name = theme == "minorHAnsi" ? context.MinorFont : theme == "majorHAnsi" ? context.MajorFont : std::u16string();
  }
  // Comes last so that the hint overrides both name and theme; with no East Asian font known yet,
  // the slot keeps its font.
  if (DocxAttribute(rFonts, "w:hint") == "eastAsia") name = context.EastAsiaFont;
  if (name.empty()) return;
  props[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(name, kDefaultCharset).Handle);
}

void ReadLanguage(TCharProps& props, const TXML* lang) {
  const int id = platform::LanguageIdFromTag(DocxAttribute(lang, "w:val"));
  // Ids up to 1024 are not stored, so a tag can't switch proofing off by itself; "w:noProof" does
  // that through the same slot.
  if (id > kNoProofLanguage) props[cpLanguage] = id;
}

}  // namespace

// Children are taken in file order, so of two that write the same slot the later one wins, and
// elements without a case are passed over.
void ReadDocxParProps(TDocxReadContext& context, TParFormat& format, const TXML* pPr, TInheritList inheritList) {
  for (const TXML* child : pPr->Children()) {
    switch (DocxElement(child->tag)) {
      case deInd: ReadIndents(format, child); break;
      case deJc: {
        const TDocxValue value = WVal(child);
        // An alignment outside these four leaves the slot untouched, so an inherited one still
        // applies.
        if (value == dvBoth) SetParProp(format, ppAlignment, 3);
        if (value == dvCenter) SetParProp(format, ppAlignment, 1);
        if (value == dvLeft) SetParProp(format, ppAlignment, 0);
        if (value == dvRight) SetParProp(format, ppAlignment, 2);
        break;
      }
      case deKeepNext: SetOnOff(context, format, ppKeepWithNext, child, TOnOffSlot::ParByte); break;
      case deKeepLines: SetOnOff(context, format, ppKeepLinesTogether, child, TOnOffSlot::ParByte); break;
      case dePageBreakBefore: SetOnOff(context, format, ppPageBreakBefore, child, TOnOffSlot::ParByte); break;
      case deWidowControl: SetOnOff(context, format, ppWidowControl, child, TOnOffSlot::WidowControl); break;
      case deSuppressAutoHyphens: SetOnOff(context, format, ppNoHyphenation, child, TOnOffSlot::ParByte); break;
      case deSpacing: ReadSpacing(format, child); break;
      case deContextualSpacing: SetOnOff(context, format, ppNoSpaceBetweenSameStyle, child, TOnOffSlot::ParByte); break;
      case deSuppressLineNumbers: SetOnOff(context, format, ppNoLineNumbers, child, TOnOffSlot::ParByte); break;
      // A negative lookup result becomes style 0, so the slot always holds a usable index.
      case dePStyle: SetParProp(format, ppStyle, std::max(0, FindStyleById(context.Doc.Styles(), DocxAttribute(child, "w:val")))); break;
      case deOutlineLvl: SetParProp(format, ppOutlineLevel, DocxIntAttribute(child, "w:val", 0)); break;
      case deTabs:
        // Index 0 stands for no table, so an element without usable stops leaves the slot unset
        // and inherited tabs still apply.
        if (const int32_t tabs = ReadDocxTabs(context, child); tabs != 0) SetParProp(format, ppTabTable, tabs);
        break;
      case deNumPr: ReadListReference(context, format, child); break;
      case dePBdr: ReadParBorders(format, child); break;
      case deShd: {
        uint32_t color = 0;
        if (ReadDocxShading(child, color)) SetParProp(format, ppShading, static_cast<int32_t>(color));
        break;
      }
      case deFramePr: ReadDropCap(context, child); break;
      default:
        // The keyword table knows just names with the "w:" prefix, so this one is compared as
        // text. It counts only in the properties of body paragraphs and when the settings let
        // headings stay collapsed.
        if (child->tag == "w15:collapsed" && context.InBodyParProps && RtfReaderSettings().collapsedHeadings == 0 &&
            DocxOnOff(child)) {
          SetParProp(format, ppCollapsed, 1);
          context.Doc.Flags().Set(TDocFlag::HasCollapsedHeadings);
        }
        break;
    }
  }
  // Waits until all children are read: the list reference may come before or after the indents,
  // and the paragraph's own values must already be there to win over the level's.
  if (inheritList == TInheritList::Yes) FillFromListLevel(format);
}

void ReadDocxRunProps(TDocxReadContext& context, TCharProps& props, const TXML* rPr) {
  auto onOff = [&](int slot, const TXML* node) { props[static_cast<size_t>(slot)] = DocxOnOffValue(context, node, TOnOffSlot::CharProp); };
  for (const TXML* child : rPr->Children()) {
    // Tested before the switch because DocxElement returns deUnknown for this prefix. This
    // element, "w:highlight" and "w:shd" share one slot, so the last of them in the run decides.
    if (child->tag == "qel:hilite") {
      props[cpHighlight] = child->TextAsInt(static_cast<int32_t>(kColorAuto));
      continue;
    }
    switch (DocxElement(child->tag)) {
      case deRFonts: ReadFonts(context, props, child); break;
      case deSz:
        // A size out of range is ignored, not clamped, so the run keeps the size it had; 24 is 12
        // points.
        if (const int32_t size = DocxIntAttribute(child, "w:val", 0); size >= kMinFontSize && size <= kMaxFontSize) props[cpSize] = size;
        break;
      case deB: onOff(cpBold, child); break;
      case deI: onOff(cpItalic, child); break;
      case deStrike: onOff(cpStrike, child); break;
      case deDstrike: onOff(cpDoubleStrike, child); break;
      case deU: {
        props[cpUnderline] = DocxUnderlineNumber(DocxAttribute(child, "w:val"), props[cpUnderline]);
        std::u16string ignored;
        // Asks just whether the attribute is there: an underline without a colour must not
        // overwrite one set earlier.
        if (child->GetAttributeW("w:color", ignored))
          props[cpUnderlineColor] = static_cast<int32_t>(DocxColor(DocxAttribute(child, "w:color")));
        break;
      }
      // The index counts in the load's source styles, not in the document's own list as for a
      // paragraph style.
      case deRStyle: props[cpCharStyle] = FindStyleById(*context.Load.SourceStyles, DocxAttribute(child, "w:val")); break;
      case deSmallCaps: onOff(cpSmallCaps, child); break;
      case deCaps: onOff(cpAllCaps, child); break;
      case deShadow: onOff(cpShadow, child); break;
      case deOutline: onOff(cpOutline, child); break;
      case deEmboss: onOff(cpEmboss, child); break;
      case deImprint: onOff(cpEngrave, child); break;
      case deColor: props[cpColor] = static_cast<int32_t>(ReadDocxColor(child)); break;
      case deHighlight: props[cpHighlight] = static_cast<int32_t>(DocxHighlightColor(DocxAttribute(child, "w:val"))); break;
      case deShd: {
        uint32_t color = 0;
        if (ReadDocxShading(child, color)) props[cpHighlight] = static_cast<int32_t>(color);
        break;
      }
      case deVertAlign: {
        const TDocxValue value = WVal(child);
        // "baseline" and unknown values store 0, which also cancels a superscript taken from a
        // style.
        props[cpVerticalPosition] = value == dvSuperscript ? 1 : value == dvSubscript ? 2 : 0;
        break;
      }
      case deW:
        if (const int32_t scale = DocxIntAttribute(child, "w:val", 100); scale >= 1 && scale <= 600) props[cpScale] = scale;
        break;
      case deSpacing: props[cpSpacing] = DocxIntAttribute(child, "w:val", 0); break;
      // Half-points become whole points, rounded towards zero: 5 gives 2 and -5 gives -2.
      case dePosition: props[cpVerticalOffset] = DocxIntAttribute(child, "w:val", 0) / 2; break;
      case deKern:
      case deKerning:
        // 0 is let through because it turns kerning off, while a missing value reads as -1 and
        // leaves the slot alone.
        if (const int32_t kern = DocxIntAttribute(child, "w:val", -1); kern == 0 || (kern >= kMinFontSize && kern <= kMaxFontSize))
          props[cpKerning] = kern;
        break;
      case deLang: ReadLanguage(props, child); break;
      case deNoProof:
        if (DocxOnOff(child)) props[cpLanguage] = kNoProofLanguage;
        break;
      default: break;
    }
  }
}

int32_t ReadDocxTabs(TDocxReadContext& context, const TXML* tabs) {
  // The table belongs to the context and is reused, so it is emptied first and its content lasts
  // just until the next call.
  TTabTable& table = context.ScratchTabs;
  table.Clear();
  for (const TXML* tab : tabs->Children()) {
    if (tab->tag != "w:tab") continue;
    std::u16string position;
    if (!tab->GetAttributeW("w:pos", position)) continue;
    uint8_t alignment = 0;
    switch (WVal(tab)) {
      case dvLeft: alignment = 0; break;
      case dvCenter: alignment = 1; break;
      case dvRight: alignment = 2; break;
      case dvDecimal: alignment = 3; break;
      case dvBar: alignment = 4; break;
      // Kept as a stop of its own so that MergeParProps finds the position taken and doesn't bring
      // the inherited stop back.
      case dvClear: alignment = kClearedTabAlign; break;
      // Continues the loop over the tabs, so a stop of unknown kind is dropped whole.
      default: continue;
    }
    TTabLeader leader = TTabLeader::None;
    switch (DocxValue(DocxAttribute(tab, "w:leader"))) {
      case dvDot:
      case dvMiddleDot: leader = TTabLeader::Dots; break;
      case dvHyphen: leader = TTabLeader::Hyphens; break;
      case dvHeavy:
      case dvUnderscore: leader = TTabLeader::Underline; break;
      default: break;
    }
    table.AddTabStop(DocxNumber(position, 0), static_cast<TTabAlign>(alignment), leader);
  }
  if (table.Count() == 0) return 0;
  // Sorted before interning, so the same stops listed in another order end up as the same table.
  table.SortTabStops();
  return TabManager().InternTable(table);
}

void ReadDocxBorder(const TXML* node, TBorder& border) {
  // A missing side leaves the border as the caller initialised it.
  if (node == XmlEmptyNode()) return;
  const std::string style = DocxAttribute(node, "w:val");
  border.style = DocxBorderStyle(style, border.style);
  // Eighths of a point become twentieths: the default 4 gives 10. Multiplying first matters, as 20
  // / 8 alone would round to 2 and give 8.
  border.width = DocxIntAttribute(node, "w:sz", 4) * 20 / 8;
  border.color = DocxColor(DocxAttribute(node, "w:color"));
  // Whole points become twentieths, so 1 gives 20; negative distances count as 0.
  border.spacing = std::max(0, DocxIntAttribute(node, "w:space", 0)) * 20;
}

bool ReadDocxShading(const TXML* shd, uint32_t& color) {
  // A solid pattern covers the background with its foreground colour, so that is the colour seen.
  // Every other pattern is reduced to its fill.
  const char* name = DocxAttribute(shd, "w:val") == "solid" ? "w:color" : "w:fill";
  std::string value;
  if (!shd->GetAttribute(name, value)) return false;
  color = DocxColor(value);
  return true;
}

uint32_t ReadDocxColor(const TXML* node) { return DocxColor(DocxAttribute(node, "w:val")); }

uint32_t DocxHighlightColor(std::string_view name) {
  uint32_t color = kColorAuto;
  return DocxHighlightByName(name, color) ? color : kColorAuto;
}

void MergeParProps(TParFormat& target, const TParFormat& source) {
  // Both indexes are read before the loop, which copies the source's table into a target without
  // one; afterwards the two cases could not be told apart.
  const int32_t targetTabs = GetParProp(target, ppTabTable);
  const int32_t sourceTabs = GetParProp(source, ppTabTable);
  for (int n = 0; n < kParPropCount; ++n)
    if (IsParPropUnset(target, n)) CopyParProp(target, n, source);
  if (targetTabs == kUnsetProp || sourceTabs == kUnsetProp || targetTabs == 0 || sourceTabs == 0) return;
  // Works on a copy, since other formats may share the interned table. If the target clears 720
  // and has 1440, and the source has 720 and 2880, the result is the cleared 720, 1440 and 2880;
  // RemoveClearedTabs then leaves 1440 and 2880.
  TTabTable joined = TabManager().Table(targetTabs);
  for (const uint32_t packed : TabManager().Table(sourceTabs).Stops()) {
    if (!joined.HasTabStop(UnpackTabStop(packed).position)) joined.AddPackedTabStop(packed);
  }
  joined.SortTabStops();
  SetParProp(target, ppTabTable, TabManager().InternTable(joined));
}

// Must run after the last merge: without its "clear" stop, a format would get the inherited stop
// back.
void RemoveClearedTabs(TParFormat& format) {
  const int32_t index = GetParProp(format, ppTabTable);
  if (index == kUnsetProp || index == 0) return;
  const TTabTable& table = TabManager().Table(index);
  TTabTable kept;
  for (const uint32_t packed : table.Stops())
    if (static_cast<uint8_t>(UnpackTabStop(packed).alignment) != kClearedTabAlign) kept.AddPackedTabStop(packed);
  // Equal counts mean nothing was cleared, and the format keeps its index.
  if (kept.Count() == table.Count()) return;
  SetParProp(format, ppTabTable, TabManager().InternTable(kept));
}
