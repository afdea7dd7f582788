/*
 * Turns the style definitions of a package's content and styles parts into resolved style records.
 * Each style is first read with only the values it declares, everything else marked unset, and a
 * later pass fills the gaps from its bases and then from the load's defaults. The order in
 * ReadOdtStyles matters: common styles are resolved before automatic paragraph styles, which take
 * finished values from them. A font size below zero is a percentage of a size not yet known, and
 * resolution turns it into a real size. The load context carries the defaults, the style lists and
 * a scratch tab table between the steps.
 */
#include "formats/odt/OdtStyles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "base/Xml.h"
#include "base/XmlScope.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/odt/OdtKeywords.h"
#include "formats/odt/OdtLists.h"
#include "formats/odt/OdtReadContext.h"
#include "platform/LanguageTags.h"
#include "platform/Utf.h"

namespace {

// The line spacing mode tells how ppLineSpacing is read: 1 is a multiple of a single line, 0 a
// length, whose sign then separates a fixed height (negative) from a minimum (positive).
constexpr int32_t kLineSpacingMultiple = 1;
constexpr int32_t kLineSpacingExact = 0;
// Spacing of one single line, so 100% maps to 240 and 150% to 360.
constexpr int32_t kSingleLine = 240;
constexpr int32_t kKerningThreshold = 20;
// Language value stored for "zxx". It is also the lower bound for a looked-up language id: only
// ids above it are accepted.
constexpr int32_t kNoProofing = 1024;
constexpr int32_t kDefaultFontCharset = 1;

// Test this before comparing a value with zero, so that the unset marker is not mistaken for a
// percentage or a length.
bool IsSet(int32_t value) { return value != kUnsetProp; }

int32_t Flag(bool on) { return on ? 1 : 0; }

// The value after its first character (the "#" of a colour).
uint32_t ColorValue(std::u16string_view value) { return ParseOdfColor(value.empty() ? value : value.substr(1)); }

// The font family of a font face declared in either part, else the name itself.
std::u16string FontFamily(std::u16string_view name, const TOdtReadContext& context) {
  // The content part is searched first, so its declaration wins when both parts declare a face of
  // the same name. A missing child comes back as the shared empty node, which is why the calls can
  // be chained without null tests.
  for (const TXML* root : {context.Content, context.Styles}) {
    const TXML* face = root->FindChild("office:font-face-decls")->FindChildByAttribute("style:font-face", "style:name", name);
    if (face == XmlEmptyNode()) continue;
    const std::u16string family = OdfAttribute(face, "svg:font-family");
    std::u16string cleaned;
    // Reduces a family list to its first entry without quotes: "'Font One', serif" becomes "Font
    // One". Quotes go first, then the text from the first comma on, then the outer spaces.
    for (char16_t c : family)
      if (c != u'\'') cleaned += c;
    cleaned = cleaned.substr(0, cleaned.find(u','));
    const size_t first = cleaned.find_first_not_of(u' ');
    const size_t last = cleaned.find_last_not_of(u' ');
    const std::u16string trimmed = first == std::u16string::npos ? u"" : cleaned.substr(first, last - first + 1);
    // If nothing remains after the clean-up, the declared text is used as it stands.
    return trimmed.empty() ? family : trimmed;
  }
  return std::u16string(name);
}

// Combines the line style with the width and type attributes of the same element, so the result
// does not depend on the order in which those attributes appear. A keyword outside the list keeps
// the current value.
int32_t UnderlineStyle(const TXML* properties, std::u16string_view value, int32_t current) {
  const bool bold = OdfAttribute(properties, "style:text-underline-width") == u"bold";
  const bool twice = OdfAttribute(properties, "style:text-underline-type") == u"double";
  const bool wordsOnly = OdfAttribute(properties, "style:text-line-through-mode") == u"skip-white-space";
  switch (FindOdfKeyword(platform::Utf16ToUtf8(value))) {
    case Kw("solid"):
      // Double takes precedence over bold for solid and wavy lines, the two styles where the type
      // is looked at.
      if (twice) return 3;
      if (wordsOnly) return 2;
      return bold ? 6 : 1;
    case Kw("dotted"): return bold ? 20 : 4;
    case Kw("dash"): return bold ? 23 : 7;
    case Kw("dot-dash"): return bold ? 25 : 9;
    case Kw("dot-dot-dash"): return bold ? 26 : 10;
    case Kw("wave"):
      if (twice) return 43;
      return bold ? 27 : 11;
    case Kw("long-dash"): return bold ? 55 : 39;
    case Kw("none"): return 0;
    default: return current;
  }
}

void ReadTabStops(const TXML* properties, TParFormat& format, TOdtReadContext& context) {
  const TXML* stops = properties->FindChild("style:tab-stops");
  // Without the element the tab property stays unset, so that a base or the defaults can still
  // supply it.
  if (stops == XmlEmptyNode()) return;
  // The table belongs to the load and is reused for each style. It is cleared before use and again
  // after interning, so no stops carry over to the next user.
  TTabTable& table = context.Load.TabStops;
  table.Clear();
  for (const TXML* stop : OdfChildren(stops, "style:tab-stop")) {
    const int32_t position = OdfLengthToTwips(OdfAttribute(stop, "style:position"));
    // Stops at zero or to the left of it are dropped. A position that does not convert to a
    // positive length falls out here too.
    if (position <= 0) continue;
    TTabAlign alignment = TTabAlign::Left;
    switch (FindOdfKeyword(platform::Utf16ToUtf8(OdfAttribute(stop, "style:type")))) {
      case Kw("center"): alignment = TTabAlign::Center; break;
      case Kw("right"): alignment = TTabAlign::Right; break;
      case Kw("char"): alignment = TTabAlign::Decimal; break;
      default: break;
    }
    const std::u16string leaderText = OdfAttribute(stop, "style:leader-text");
    TTabLeader leader = TTabLeader::None;
    if (!leaderText.empty()) {
      // Only the first character of the leader text counts, and characters other than these three
      // give no leader.
      if (leaderText[0] == u'.') leader = TTabLeader::Dots;
      if (leaderText[0] == u'-') leader = TTabLeader::Hyphens;
      if (leaderText[0] == u'_') leader = TTabLeader::Underline;
    }
    table.AddTabStop(position, alignment, leader);
  }
  // Formats hold a handle to an interned table instead of the stops themselves, so a table must
  // not be edited once it is interned.
  SetParProp(format, ppTabTable, TabManager().InternTable(table));
  table.Clear();
}

// Handles one attribute by its keyword number and ignores names it does not know. Its names and
// those of ReadCharacterAttribute do not overlap, so passing each attribute to both sets a value
// in at most one of them.
void ReadParagraphAttribute(int name, std::u16string_view value, TParFormat& format, TOdtReadContext& context) {
  const int keyword = FindOdfKeyword(platform::Utf16ToUtf8(value));
  switch (name) {
    case Kw("fo:text-indent"): SetParProp(format, ppFirstIndent, OdfLengthToTwips(value)); break;
    case Kw("fo:margin-left"): SetParProp(format, ppLeftIndent, OdfLengthToTwips(value)); break;
    case Kw("fo:margin-right"): SetParProp(format, ppRightIndent, OdfLengthToTwips(value)); break;
    case Kw("fo:margin-top"): SetParProp(format, ppSpaceBefore, OdfLengthToTwips(value)); break;
    case Kw("fo:margin-bottom"): SetParProp(format, ppSpaceAfter, OdfLengthToTwips(value)); break;
    case Kw("fo:text-align"): {
      // Values not tested below, such as "start" and "left", keep alignment 0.
      int32_t alignment = 0;
      if (keyword == Kw("center")) alignment = 1;
      if (keyword == Kw("end") || keyword == Kw("right")) alignment = 2;
      if (keyword == Kw("justify")) alignment = 3;
      SetParProp(format, ppAlignment, alignment);
      break;
    }
    case Kw("fo:line-height"): {
      const TOdfLength length = ParseOdfLength(value);
      if (length.unit == TOdfUnit::Percent) {
        // A percentage scales the single line: 150% gives 240 * 150 / 100 = 360, stored as a
        // multiple.
        SetParProp(format, ppLineSpacing, static_cast<int32_t>(std::llround(kSingleLine * length.number / 100)));
        SetParProp(format, ppLineSpacingMode, kLineSpacingMultiple);
      } else {
        // A fixed height is stored negative: 12pt is 240 twips and becomes -240. Dropping the sign
        // would turn it into a minimum height, as stored for "style:line-height-at-least".
        SetParProp(format, ppLineSpacing, -OdfLengthToTwips(value));
        SetParProp(format, ppLineSpacingMode, kLineSpacingExact);
      }
      break;
    }
    case Kw("style:line-height-at-least"):
      // Uses the same mode as a fixed height, but the positive sign lets the line grow beyond this
      // length.
      SetParProp(format, ppLineSpacing, OdfLengthToTwips(value));
      SetParProp(format, ppLineSpacingMode, kLineSpacingExact);
      break;
    case Kw("style:line-spacing"):
      // The attribute gives the extra distance between lines, so a single line is added: 2pt is 40
      // twips and gives 280.
      SetParProp(format, ppLineSpacing, OdfLengthToTwips(value) + kSingleLine);
      SetParProp(format, ppLineSpacingMode, kLineSpacingExact);
      break;
    case Kw("fo:break-before"): SetParProp(format, ppPageBreakBefore, Flag(keyword == Kw("page"))); break;
    case Kw("fo:keep-with-next"): SetParProp(format, ppKeepWithNext, Flag(keyword == Kw("always"))); break;
    case Kw("fo:keep-together"): SetParProp(format, ppKeepLinesTogether, Flag(keyword == Kw("always"))); break;
    case Kw("fo:widows"):
    // Both attributes feed one switch. A nonzero count turns it on; zero or text that is not a
    // number turns it off.
    case Kw("fo:orphans"): {
      int64_t lines = 0;
      SetParProp(format, ppWidowControl, Flag(ParseOdfInt(value, lines) && lines != 0));
      break;
    }
    // The stored property has the opposite sense, so "true" becomes 0.
    case Kw("fo:hyphenate"): SetParProp(format, ppNoHyphenation, Flag(keyword != Kw("true"))); break;
    // This goes to the document and not to the format, so it applies to the whole text and the
    // last style read that carries it decides.
    case Kw("style:tab-stop-distance"): context.Doc.defaultTabWidth = OdfLengthToTwips(value); break;
    default: break;
  }
}

void ReadCharacterAttribute(int name, std::u16string_view value, const TXML* properties, TCharProps& chars,
                            const TOdtReadContext& context) {
  const int keyword = FindOdfKeyword(platform::Utf16ToUtf8(value));
  auto set = [&chars](int slot, int32_t v) { chars[static_cast<size_t>(slot)] = v; };
  switch (name) {
    case Kw("style:font-name"): {
      const std::u16string family = FontFamily(value, context);
      set(cpFont, static_cast<int32_t>(FontManager().FindOrAddFont(family, kDefaultFontCharset).Handle));
      break;
    }
    case Kw("fo:font-size"): {
      const TOdfLength length = ParseOdfLength(value);
      // Sizes are kept in half points: 12pt becomes 24. A percentage is kept negative, 80% as -80,
      // until FillFromBase or FinishResolution knows the size it refers to. Other units leave the
      // size as it was.
      if (length.unit == TOdfUnit::Point) set(cpSize, static_cast<int32_t>(std::llround(length.number * 2)));
      if (length.unit == TOdfUnit::Percent) set(cpSize, -static_cast<int32_t>(length.number));
      break;
    }
    case Kw("fo:font-weight"): set(cpBold, Flag(keyword != Kw("normal"))); break;
    case Kw("fo:font-style"): set(cpItalic, Flag(keyword != Kw("normal"))); break;
    case Kw("fo:font-variant"):
      set(cpSmallCaps, Flag(keyword == Kw("small-caps")));
      // Small capitals and all capitals exclude each other. The other one is set to 0 and not left
      // unset, because an unset value would be filled from the base and bring it back.
      if (keyword == Kw("small-caps")) set(cpAllCaps, 0);
      break;
    case Kw("fo:text-transform"):
      set(cpAllCaps, Flag(keyword == Kw("uppercase")));
      if (keyword == Kw("uppercase")) set(cpSmallCaps, 0);
      break;
    case Kw("style:text-line-through-style"):
      if (keyword == Kw("none")) {
        set(cpStrike, 0);
        set(cpDoubleStrike, 0);
      } else {
        set(cpStrike, 1);
      }
      break;
    case Kw("style:text-line-through-type"):
      set(cpDoubleStrike, Flag(keyword == Kw("double")));
      set(cpStrike, Flag(keyword != Kw("double") && keyword != Kw("none")));
      break;
    case Kw("style:text-underline-style"): set(cpUnderline, UnderlineStyle(properties, value, chars[cpUnderline])); break;
    case Kw("style:text-underline-color"): set(cpUnderlineColor, static_cast<int32_t>(ColorValue(value))); break;
    case Kw("fo:color"): set(cpColor, static_cast<int32_t>(ColorValue(value))); break;
    case Kw("style:use-window-font-color"):
      // Only "true" has an effect; "false" leaves a colour that was already read in place.
      if (keyword == Kw("true")) set(cpColor, static_cast<int32_t>(kColorAuto));
      break;
    case Kw("fo:background-color"): set(cpHighlight, static_cast<int32_t>(ColorValue(value))); break;
    case Kw("fo:text-shadow"):
      set(cpShadow, Flag(keyword != Kw("none")));
      // Shadow and outline exclude each other in the same way as the two kinds of capitals, again
      // with an explicit 0 to block inheritance.
      if (keyword != Kw("none")) set(cpOutline, 0);
      break;
    case Kw("style:text-outline"):
      set(cpOutline, Flag(keyword == Kw("true")));
      if (keyword == Kw("true")) set(cpShadow, 0);
      break;
    case Kw("style:font-relief"):
      set(cpEmboss, Flag(keyword == Kw("embossed")));
      set(cpEngrave, Flag(keyword == Kw("engraved")));
      break;
    case Kw("style:text-position"): {
      int32_t position = 0;
      // Only the leading word is used, so a value such as "super 58%" gives 1 and the size after
      // it is ignored.
      if (value.starts_with(u"super")) position = 1;
      if (value.starts_with(u"sub")) position = 2;
      set(cpVerticalPosition, position);
      break;
    }
    case Kw("style:text-scale"): set(cpScale, static_cast<int32_t>(std::llround(ParseOdfLength(value).number))); break;
    case Kw("fo:letter-spacing"): set(cpSpacing, keyword == Kw("normal") ? 0 : OdfLengthToTwips(value)); break;
    case Kw("style:letter-kerning"): set(cpKerning, keyword == Kw("true") ? kKerningThreshold : 0); break;
    case Kw("fo:language"): {
      if (keyword == Kw("zxx")) {
        set(cpLanguage, kNoProofing);
        break;
      }
      // A language id needs both parts: "en" with country "US" is looked up as "en-US". Without a
      // country the language stays unset and is inherited.
      if (!HasOdfAttribute(properties, "fo:country")) break;
      const std::string tag = platform::Utf16ToUtf8(value) + "-" + platform::Utf16ToUtf8(OdfAttribute(properties, "fo:country"));
      const int id = platform::LanguageIdFromTag(tag);
      if (id > kNoProofing) set(cpLanguage, id);
      break;
    }
    default: break;
  }
}

// ---- Resolution.

// Fills the unset values of the resolved formats from a base's own, combining percentage sizes.
void FillFromBase(TStyle& style, const TCharProps& baseChars, const TParFormat& basePar) {
  // The percentage has to be combined before the general fill below, which only touches unset
  // values and would leave a negative size alone. At 80% over a base of 24 the size becomes 19;
  // over a base of 50% it becomes 40%, kept as -40 for the next base. If the base has no size, the
  // percentage simply waits.
  int32_t& size = style.CharProps[cpSize];
  const int32_t baseSize = baseChars[cpSize];
  if (IsSet(size) && size < 0 && IsSet(baseSize)) {
    if (baseSize < 0)
      size = -PercentOfSize(-size, -baseSize);
    else
      size = PercentOfSize(baseSize, -size);
  }
  FillUnsetCharProps(style.CharProps, baseChars);
  FillUnsetParProps(style.ParFormat, basePar);
}

// What a style keeps of the defaults once its chain is exhausted.
void FinishResolution(TStyle& style, int32_t defaultSize, const TOdtReadContext& context) {
  int32_t& size = style.CharProps[cpSize];
  // A size still negative here found only percentages or nothing in its bases, so it is taken from
  // the default: 80% of 24 gives 19.
  if (IsSet(size) && size < 0) size = PercentOfSize(defaultSize, -size);
  FillUnsetCharProps(style.CharProps, context.Load.DefaultCharProps);
  FillUnsetParProps(style.ParFormat, context.Load.DefaultParProps);
  // The style's own record must not keep a percentage either, so a declared one is replaced by the
  // resolved size.
  if (IsSet(style.OwnCharProps[cpSize]) && style.OwnCharProps[cpSize] < 0) style.OwnCharProps[cpSize] = size;
  // Only a style that declares tabs has them shifted here, and only after the fills above, since
  // the shift needs the final left indent, which may be inherited. An automatic style without tabs
  // of its own takes a table from its resolved base, and shifting that again would count the
  // indent twice.
  if (GetParProp(style.OwnParFormat, ppTabTable) > 0) {
    MakeOdtTabsRelative(style.ParFormat, context);
    CopyParProp(style.OwnParFormat, ppTabTable, style.ParFormat);
  }
}

void ResolveCommonStyles(TOdtReadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  // Names are turned into indexes for the whole list first, because a style may name a parent or
  // follower that stands after it, and the base chains below need all the links. An unknown parent
  // gives -1, meaning no base; an unknown follower gives the first style.
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    const std::u16string parent = platform::Utf8ToUtf16(style.SourceBaseId);
    const std::u16string next = platform::Utf8ToUtf16(style.SourceNextId);
    style.BaseIndex = parent.empty() ? -1 : FindOdtStyle(styles, false, parent, context);
    style.NextIndex = next.empty() ? 0 : std::max(FindOdtStyle(styles, false, next, context), 0);
    // The index is set before any filling, so a style keeps its own number and cannot take over
    // that of its base.
    SetParProp(style.ParFormat, ppStyle, i);
    SetParProp(style.OwnParFormat, ppStyle, i);
  }
  styles.RepairLinks();
  const int32_t defaultSize = context.Load.DefaultCharProps[cpSize];
  for (int i = styles.Count() - 1; i >= 0; --i) {
    TStyle& style = styles[i];
    // Each base fills only what is still unset, so the styles that come earlier in the chain win
    // over later ones. The bases' own values are used here, not their resolved ones, which would
    // already contain the defaults and hide values further along the chain.
    for (const int base : styles.GetBaseChain(i)) FillFromBase(style, styles[base].OwnCharProps, styles[base].OwnParFormat);
    FinishResolution(style, defaultSize, context);
  }
}

void ResolveAutomaticParStyles(TOdtReadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  TStyleList& automatic = *context.AutoParStyles;
  for (int i = automatic.Count() - 1; i >= 0; --i) {
    TStyle& style = automatic[i];
    // Parents are looked up among the common styles, with no prefix. Those are already resolved,
    // so one fill from the parent is enough and no chain is walked. It also supplies the style
    // index that ReadOdtStyle cleared.
    const int base = FindOdtStyle(styles, false, platform::Utf8ToUtf16(style.SourceBaseId), context);
    const TCharProps& baseChars = base >= 0 ? styles[base].CharProps : context.Load.DefaultCharProps;
    const TParFormat& basePar = base >= 0 ? styles[base].ParFormat : context.Load.DefaultParProps;
    FillFromBase(style, baseChars, basePar);
    // The base's size stands in for the default, so a percentage always refers to the parent style
    // when there is one.
    FinishResolution(style, baseChars[cpSize], context);
  }
}

void ReadNotesConfiguration(TOdtReadContext& context) {
  // The settings go to the first section, which must exist by now. Values that are missing or not
  // recognised leave the options as they were.
  TSection& first = *context.Doc.Sections().front();
  const TXML* styles = context.Styles->FindChild("office:styles");
  for (const bool endnotes : {false, true}) {
    const TXML* configuration = styles->FindChildByAttribute("text:notes-configuration", "text:note-class",
                                                             endnotes ? u"endnote" : u"footnote");
    if (configuration == XmlEmptyNode()) continue;
    TNoteOptions& options = endnotes ? first.endnotes : first.footnotes;
    const std::u16string format = OdfAttribute(configuration, "style:num-format");
    if (!format.empty()) {
      switch (format[0]) {
        case u'1': options.numberFormat = 0; break;
        case u'I': options.numberFormat = 1; break;
        case u'i': options.numberFormat = 2; break;
        case u'A': options.numberFormat = 3; break;
        case u'a': options.numberFormat = 4; break;
        default: break;
      }
    }
    const std::u16string position = OdfAttribute(configuration, "text:footnotes-position");
    if (position == u"section") options.placement = 0;
    if (position == u"page") options.placement = 1;
    if (position == u"text") options.placement = 2;
    if (position == u"document") options.placement = 3;
    const std::u16string restart = OdfAttribute(configuration, "text:start-numbering-at");
    if (restart == u"document") options.restart = 0;
    if (restart == u"chapter") options.restart = 1;
    if (restart == u"page") options.restart = 2;
    int64_t start = 0;
    // The stored start value counts from zero, so "0" numbers the first note 1. The result is
    // limited to the range of the option.
    if (ParseOdfInt(OdfAttribute(configuration, "text:start-value"), start))
      options.startNumber = static_cast<int32_t>(std::clamp<int64_t>(start + 1, 0, INT32_MAX));
  }
}

}  // namespace

// Rounds to the nearest whole number. FillFromBase also uses it to multiply two percentages: 80
// and 50 give 40.
int32_t PercentOfSize(int32_t size, int32_t percent) {
  return static_cast<int32_t>(std::llround(static_cast<double>(size) * percent / 100.0));
}

void ReadOdtProperties(const TXML* properties, TParFormat& format, TCharProps& chars, TOdtReadContext& context) {
  // A node's attributes are an inclusive range of indexes into the arrays of the current XML
  // scope, and a negative first index means there are none. The scope that parsed the node must
  // therefore still be the current one.
  if (properties->firstAttribute >= 0) {
    const TXmlScope& scope = TXmlScope::Current();
    for (int32_t i = properties->firstAttribute; i <= properties->lastAttribute; ++i) {
      const int name = FindOdfKeyword(scope.attrNames[static_cast<size_t>(i)]);
      // Keyword 0 stands for a name that is not in the keyword table.
      if (name == 0) continue;
      const std::u16string& value = scope.attrValues[static_cast<size_t>(i)];
      ReadParagraphAttribute(name, value, format, context);
      ReadCharacterAttribute(name, value, properties, chars, context);
    }
  }
  // Tab stops are child elements, so they are read even when the node has no attributes.
  ReadTabStops(properties, format, context);
}

namespace {

// "style:drop-cap": fewer than two lines is no drop cap.
std::optional<TOdtDropCap> ReadOdtDropCap(const TXML* properties) {
  const TXML* cap = properties->FindChild("style:drop-cap");
  if (cap == XmlEmptyNode()) return std::nullopt;
  int64_t lines = 1;
  if (!ParseOdfInt(OdfAttribute(cap, "style:lines"), lines) || lines < 2) return std::nullopt;
  TOdtDropCap dropCap;
  dropCap.record.type = 1;
  // The line count is held in one byte, so larger numbers are cut to 255 instead of wrapping
  // round.
  dropCap.record.lines = static_cast<uint8_t>(std::min<int64_t>(lines, 255));
  dropCap.record.distance = std::clamp(OdfLengthToTwips(OdfAttribute(cap, "style:distance")), 0, 0xFFFF);
  const std::u16string length = OdfAttribute(cap, "style:length");
  int64_t count = 1;
  // A length of 0 stands for the whole first word; otherwise it is a number of characters from 1
  // to 255. Other text keeps the record's initial length.
  if (length == u"word")
    dropCap.length = 0;
  else if (ParseOdfInt(length, count) && count >= 1)
    dropCap.length = static_cast<int32_t>(std::min<int64_t>(count, 255));
  return dropCap;
}

}  // namespace

// Reads one style into the list for its kind and family, without looking at its bases. Elements
// with no name or of another family are skipped. Common text styles go to the load's source styles
// and not to the document's list, and text styles of either kind are not resolved here.
void ReadOdtStyle(const TXML* element, TOdtStyleKind kind, bool prefixed, TOdtReadContext& context) {
  const std::u16string name = OdfAttribute(element, "style:name");
  const std::u16string family = OdfAttribute(element, "style:family");
  if (name.empty() || (family != u"paragraph" && family != u"text")) return;
  const bool text = family == u"text";
  TStyleList& list = kind == TOdtStyleKind::Automatic ? (text ? *context.AutoTextStyles : *context.AutoParStyles)
                                                      : (text ? *context.Load.SourceStyles : context.Doc.Styles());
  auto style = std::make_unique<TStyle>(list);
  // Automatic styles of the two parts share one list and may have the same name, so those from the
  // styles part get a prefix. FindOdtStyle adds the same prefix when it looks them up.
  style->Name = prefixed ? std::u16string(kOdtStylesPartPrefix) + name : name;
  style->DisplayName = HasOdfAttribute(element, "style:display-name") ? OdfAttribute(element, "style:display-name") : name;
  style->SourceBaseId = platform::Utf16ToUtf8(OdfAttribute(element, "style:parent-style-name"));
  style->SourceNextId = platform::Utf16ToUtf8(OdfAttribute(element, "style:next-style-name"));
  style->IsCharStyle = text;
  style->OwnCharProps = AllUnsetCharProps();
  style->OwnParFormat = AllUnsetParFormat();
  ReadOdtProperties(element->FindChild("style:paragraph-properties"), style->OwnParFormat, style->OwnCharProps, context);
  ReadOdtProperties(element->FindChild("style:text-properties"), style->OwnParFormat, style->OwnCharProps, context);
  // An absent attribute leaves the level unset and open to inheritance, while a present one that
  // is not a number, such as an empty text, means body text and overrides the base. Levels count
  // from 1 in the file and from 0 here, so "3" becomes 2.
  if (HasOdfAttribute(element, "style:default-outline-level")) {
    int64_t level = 0;
    const int32_t own = ParseOdfInt(OdfAttribute(element, "style:default-outline-level"), level)
                            ? static_cast<int32_t>(std::clamp<int64_t>(level - 1, 0, kOdtBodyTextLevel))
                            : kOdtBodyTextLevel;
    SetParProp(style->OwnParFormat, ppOutlineLevel, own);
  }
  style->MasterPageName = OdfAttribute(element, "style:master-page-name");
  // Resolution fills these two working copies, while the own records go on showing what the style
  // itself declared.
  style->CharProps = style->OwnCharProps;
  style->ParFormat = style->OwnParFormat;
  TStyle& added = list.AddStyle(std::move(style));
  if (!text)
    if (const std::optional<TOdtDropCap> dropCap = ReadOdtDropCap(element->FindChild("style:paragraph-properties")))
      context.DropCaps[&added] = *dropCap;
  // Automatic styles take the style index of their base when they are resolved.
  if (kind == TOdtStyleKind::Automatic) ClearParProp(added.ParFormat, ppStyle);
}

int FindOdtStyle(const TStyleList& styles, bool automatic, std::u16string_view name, const TOdtReadContext& context) {
  if (name.empty()) return -1;
  std::u16string wanted(name);
  // While headers and footers are read, automatic names refer to the styles part and need its
  // prefix. Common styles are never prefixed, so callers pass false for them.
  if (automatic && context.Phase == TOdtPhase::HeaderFooter) wanted = std::u16string(kOdtStylesPartPrefix) + wanted;
  return context.LastStyleNamed(styles, wanted);
}

// Shifts stops measured from the left indent so that they count from the margin: with an indent of
// 360, a stop at 720 moves to 1080. Calling it twice on the same table would add the indent twice.
void MakeOdtTabsRelative(TParFormat& format, const TOdtReadContext& context) {
  if (!context.TabsRelativeToIndent) return;
  const int32_t tabs = GetParProp(format, ppTabTable);
  const int32_t indent = GetParProp(format, ppLeftIndent);
  if (tabs <= 0 || !IsSet(indent) || indent == 0) return;
  const TTabTable& table = TabManager().Table(tabs);
  // The shifted stops go into a new table, since the interned one may be in use by other formats.
  TTabTable moved;
  for (int i = 0; i < table.Count(); ++i) {
    const TTabStop stop = UnpackTabStop(table[i]);
    moved.AddTabStop(stop.position + indent, stop.alignment, stop.leader);
  }
  SetParProp(format, ppTabTable, TabManager().InternTable(moved));
}

void ReadOdtStyles(TOdtReadContext& context) {
  ReadNotesConfiguration(context);
  const TXML* common = context.Styles->FindChild("office:styles");
  // The defaults may stand before or after the styles in the file. This does not matter, because
  // styles are only read in this loop and the defaults are applied afterwards.
  for (const TXML* child : common->Children()) {
    if (child->tag == "style:default-style" && OdfAttribute(child, "style:family") == u"paragraph") {
      TDocLoadContext& load = context.Load;
      ReadOdtProperties(child->FindChild("style:paragraph-properties"), load.DefaultParProps, load.DefaultCharProps, context);
      ReadOdtProperties(child->FindChild("style:text-properties"), load.DefaultParProps, load.DefaultCharProps, context);
      // A percentage means nothing without a base.
      if (load.DefaultCharProps[cpSize] < 0) load.DefaultCharProps[cpSize] = DefaultCharProps()[cpSize];
      MakeOdtTabsRelative(load.DefaultParProps, context);
    } else if (child->tag == "style:style") {
      ReadOdtStyle(child, TOdtStyleKind::Common, false, context);
    }
  }
  ResolveCommonStyles(context);
  TStyleList& styles = context.Doc.Styles();
  // Paragraphs of no known style take the first; there is always one.
  if (styles.Count() == 0) {
    styles.AddNormalStyle();
    // Adding the normal style may leave the list empty, so the count is tested again before a
    // plain one is made.
    if (styles.Count() == 0) styles.AddStyle(std::make_unique<TStyle>(styles)).Name = u"Normal";
    // This style comes after the common styles were resolved, so it needs complete formats and its
    // own index from here.
    styles[0].CharProps = DefaultCharProps();
    styles[0].ParFormat = DefaultParFormat();
    SetParProp(styles[0].ParFormat, ppStyle, 0);
  }
  for (const TXML* style : OdfChildren(context.Content->FindChild("office:automatic-styles"), "style:style"))
    ReadOdtStyle(style, TOdtStyleKind::Automatic, false, context);
  for (const TXML* style : OdfChildren(context.Styles->FindChild("office:automatic-styles"), "style:style"))
    ReadOdtStyle(style, TOdtStyleKind::Automatic, true, context);
  // Has to follow both loops, so that the automatic paragraph styles of both parts are in the
  // list, and the resolving of the common styles, whose finished values it copies.
  ResolveAutomaticParStyles(context);
  ReadOdtOutlineNumbering(context);
}
