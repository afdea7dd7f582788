/*
 * Collects the paragraph and character formats of a document by heading level and writes them as a
 * compact CSS sheet. Gather counts the formats, and each level's most frequent character format
 * becomes the rule of its element (p, h1 and so on); runs are then described only by their
 * difference from it. The class methods return the index of a format in the lists that Gather
 * filled, appending it when it is new, and these indexes are the numbers in the class names.
 * StyleSheet therefore has to be called after the last class has been asked for. The free
 * functions turn single formats, borders and lengths into CSS text.
 */
#include "formats/epub/EbookStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Colors.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/FrequencyMemList.h"
#include "base/HtmlNames.h"
#include "base/StyleSheet.h"
#include "document/layout/ParSpacing.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kElevenPoints = 22;  // half points
// Room for 24 values of four bytes: the character properties, at most 23 of them, and the line
// height behind them.
constexpr int kCharRecordSize = 96;

// Rounds to the nearest whole percent: 360 of 240 gives 150, 24 of 22 gives 109. The second
// argument must not be zero; the callers pass constants.
int32_t RoundedPercent(int64_t value, int64_t of) {
  return static_cast<int32_t>(std::lround(static_cast<double>(value) * 100.0 / static_cast<double>(of)));
}

// Writes each value as four bytes, lowest first, at a fixed place. Unused bytes stay zero, so
// equal records give equal bytes, which the frequency count needs to recognise them as the same.
// CharRecordOf is the inverse and must keep the same layout.
std::array<uint8_t, kCharRecordSize> CharRecordBytes(const TEbookCharRecord &record) {
  std::array<uint8_t, kCharRecordSize> bytes{};
  auto put = [&](size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (size_t i = 0; i < kCharPropCount; ++i) put(i * 4, record.props[i]);
  put(kCharPropCount * 4, record.lineHeight);
  return bytes;
}

TEbookCharRecord CharRecordOf(std::span<const uint8_t> bytes) {
  auto get = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
  };
  TEbookCharRecord record;
  for (size_t i = 0; i < kCharPropCount; ++i) record.props[i] = get(i * 4);
  record.lineHeight = get(kCharPropCount * 4);
  return record;
}

// The family is in bits 4 to 7 of the value: 0x22 gives 2 and so ",sans-serif". Other families add
// no generic name.
const char *FamilySuffix(int32_t pitchAndFamily) {
  switch ((pitchAndFamily >> 4) & 0xF) {
    case 1: return ",serif";
    case 2: return ",sans-serif";
    case 3: return ",monospace";
    case 4: return ",cursive";
    case 5: return ",fantasy";
    default: return "";
  }
}

std::string FontFamilyCss(int32_t handle) {
  const TRegFont *font = TFontManager::FontOfHandle(static_cast<THandle>(handle));
  // An unknown handle gives no declaration at all, so the text keeps the font it inherits.
  if (!font) return {};
  std::string name = platform::Utf16ToUtf8(font->Name);
  // Quotes, backslashes and angle brackets cannot reach the sheet: the name stays one value.
  std::erase_if(name, [](char c) { return c == '"' || c == '\\' || c == '<' || c == '>' || c == ';' || c == '{' || c == '}'; });
  if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";
  // A symbol font gets no generic fallback, since an ordinary font would show other characters in
  // place of its symbols.
  if (!font->IsSymbol) name += FamilySuffix(font->PitchAndFamily);
  return "font-family:" + name + ";";
}

bool IsSet(int32_t value) { return value != kUnsetProp; }

}  // namespace

std::string EbookLevelTag(int level) { return level <= 0 ? "p" : "h" + std::to_string(level); }

// Returns 0 for body text and the heading level otherwise; a heading style goes before the
// paragraph's own outline level. Outline levels count from 0, so outline 0 becomes level 1. The
// result is used as an index into the per-level lists.
int EbookParLevel(const TDoc &doc, int32_t par) {
  const TStyle *style = GetParStyle(doc.Par(par));
  if (style && style->IsHeading()) return style->BuiltInId;
  const int32_t outline = GetParProp(doc.Par(par).Format(), ppOutlineLevel);
  return outline >= 0 && outline < kBodyTextLevel ? outline + 1 : 0;
}

std::string EbookEm(int32_t twips, int32_t halfPoints) {
  // Stands in for a missing size and keeps the division below from dividing by zero; 24 half
  // points are 12 points.
  if (halfPoints <= 0) halfPoints = 24;
  // A half point is ten twips, so twips / (halfPoints * 10) is the length in em: 720 twips at 24
  // half points are 3em.
  const double value = static_cast<double>(twips) / halfPoints * 0.1;
  const double magnitude = std::fabs(value);
  int decimals = 3;
  // Below 1 the number of decimals grows so that three significant digits remain. 10 twips at 24
  // half points are 0.041667; the logarithm's floor is -2, which gives 4 decimals and ".0417em".
  if (magnitude > 0 && magnitude < 1) decimals = 3 - static_cast<int>(std::floor(std::log10(magnitude))) - 1;
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text = buffer.data();
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Zero needs no unit in CSS. The check comes after the zeros are stripped, when "0.000" has
  // become "0".
  if (text == "0" || text == "-0") return "0";
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text + "em";
}

std::string EbookPercentOf11pt(int32_t halfPoints) {
  return std::to_string(RoundedPercent(halfPoints, kElevenPoints)) + "%";
}

std::string TrimSemicolons(std::string css) {
  while (!css.empty() && css.back() == ';') css.pop_back();
  return css;
}

// Writes only the properties that are set, so a caller leaves out a declaration by clearing the
// property. levelSize must be the font size of the element in half points, because em lengths are
// relative to it.
std::string EbookParCss(const TParFormat &format, int32_t levelSize) {
  std::string css;
  auto length = [&](int n, const char *name) {
    if (!IsParPropUnset(format, n)) css += std::string(name) + EbookEm(GetParProp(format, n), levelSize) + ";";
  };
  length(ppFirstIndent, "text-indent:");
  length(ppLeftIndent, "margin-left:");
  if (!IsParPropUnset(format, ppLineSpacing)) {
    const int32_t value = GetParProp(format, ppLineSpacing);
    // Any mode but 0 takes the value as a multiple with 240 for single spacing, so 360 becomes
    // 150%. In mode 0 a negative value is a fixed height in twips (-240 at 24 half points is 1em),
    // and the others become plain 1.
    const int32_t mode = IsParPropUnset(format, ppLineSpacingMode) ? 0 : GetParProp(format, ppLineSpacingMode);
    css += "line-height:";
    if (mode != 0) css += std::to_string(RoundedPercent(value, 240)) + "%;";
    else if (value < 0) css += EbookEm(-value, levelSize) + ";";
    else css += "1;";
  }
  length(ppRightIndent, "margin-right:");
  if (!IsParPropUnset(format, ppAlignment)) {
    // The position in this list is the alignment value; the clamp turns values above 3 into
    // justify and negative ones into left.
    static constexpr const char *kAlign[] = {"left", "center", "right", "justify"};
    css += std::string("text-align:") + kAlign[std::clamp(GetParProp(format, ppAlignment), 0, 3)] + ";";
  }
  if (!IsParPropUnset(format, ppKeepWithNext))
    css += GetParProp(format, ppKeepWithNext) ? "page-break-after:avoid;" : "page-break-after:auto;";
  if (!IsParPropUnset(format, ppKeepLinesTogether))
    css += GetParProp(format, ppKeepLinesTogether) ? "page-break-inside:avoid;" : "page-break-inside:auto;";
  if (!IsParPropUnset(format, ppWidowControl)) {
    // The setting plus one is the number of lines kept together: 0 gives 1, which allows single
    // lines, and 1 gives 2.
    const std::string lines = std::to_string(GetParProp(format, ppWidowControl) + 1);
    css += "widows:" + lines + ";orphans:" + lines + ";";
  }
  length(ppSpaceBefore, "margin-top:");
  length(ppSpaceAfter, "margin-bottom:");
  return css;
}

std::string EbookCharCss(const TEbookCharRecord &record, TEbookSizeMode mode, int32_t levelSize) {
  const TCharProps &p = record.props;
  std::string css;
  const int32_t size = IsSet(p[cpSize]) ? p[cpSize] : levelSize;
  const bool raised = p[cpVerticalPosition] == 1 || p[cpVerticalPosition] == 2;
  // The size in twips, reduced to 65 percent for superscript and subscript. At 24 half points this
  // is 240, or 156 when raised, which the Em mode writes as .65em.
  const int32_t working = raised ? size * 10 * 65 / 100 : size * 10;
  if (IsSet(p[cpFont])) css += FontFamilyCss(p[cpFont]);
  if (IsSet(p[cpSize])) {
    css += "font-size:";
    css += mode == TEbookSizeMode::Percent ? EbookPercentOf11pt(p[cpSize]) + ";" : EbookEm(working, levelSize) + ";";
  }
  if (record.lineHeight != kNoEbookLineHeight)
    css += "line-height:" + std::to_string(RoundedPercent(record.lineHeight, 240)) + "%;";
  if (IsSet(p[cpBold])) css += p[cpBold] ? "font-weight:bold;" : "font-weight:normal;";
  if (IsSet(p[cpItalic])) css += p[cpItalic] ? "font-style:italic;" : "font-style:normal;";
  if (IsSet(p[cpColor])) {
    const auto color = static_cast<uint32_t>(p[cpColor]);
    css += "color:" + (color == kColorAuto ? std::string("black") : HtmlColorName(color)) + ";";
  }
  if (IsSet(p[cpHighlight])) {
    const auto color = static_cast<uint32_t>(p[cpHighlight]);
    css += "background:" + (color == kColorAuto ? std::string("transparent") : HtmlColorName(color)) + ";";
  }
  if (IsSet(p[cpVerticalPosition])) {
    css += p[cpVerticalPosition] == 0 ? "vertical-align:baseline;"
           : p[cpVerticalPosition] == 1 ? "vertical-align:super;"
                                        : "vertical-align:sub;";
  }
  // Letter spacing and offset are in em of the run's own, possibly reduced, size; dividing by 10
  // turns the twips back into half points.
  if (IsSet(p[cpSpacing])) css += "letter-spacing:" + EbookEm(p[cpSpacing], working / 10) + ";";
  if (IsSet(p[cpVerticalOffset])) {
    // The offset times 20 gives twips, so 3 at 24 half points becomes .25em. Coming after super or
    // sub, this declaration wins over it in the same rule.
    css += p[cpVerticalOffset] != 0 ? "vertical-align:" + EbookEm(p[cpVerticalOffset] * 20, working / 10) + ";"
                                    : std::string("vertical-align:baseline;");
  }
  // One CSS property holds both decorations, so they have to be written together, and an unset one
  // counts as off. That is right for differences because Gather keeps underline and strike out of
  // a level's default.
  if (IsSet(p[cpUnderline]) || IsSet(p[cpStrike])) {
    const bool underline = IsSet(p[cpUnderline]) && p[cpUnderline] > 0;
    const bool strike = p[cpStrike] == 1;
    css += underline ? (strike ? "text-decoration:underline line-through;" : "text-decoration:underline;")
                     : (strike ? "text-decoration:line-through;" : "text-decoration:none;");
  }
  return css;
}

// Styles not listed are drawn solid. No width is written, so CSS uses its medium width, and an
// automatic colour is left out, which makes the border take the text colour.
std::string EbookBorderCss(const TBorder &border, const char *name) {
  if (border.style == kBorderStyleNone) return std::string(name) + ":none;";
  const char *word = ":solid";
  switch (border.style) {
    case 3: case 10: case 21: word = ":double"; break;
    case 6: case 9: word = ":dotted"; break;
    case 7: case 8: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 22: case 23:
      word = ":dashed";
      break;
    case 24: word = ":ridge"; break;
    case 25: word = ":groove"; break;
    case 26: word = ":outset"; break;
    case 27: word = ":inset"; break;
    default: break;
  }
  std::string css = std::string(name) + word;
  if (border.color != kColorAuto) css += " " + HtmlColorName(border.color);
  return css + ";";
}

// Four equal borders shrink to the one "border" shorthand.
std::string EbookBordersCss(const TBorder &left, const TBorder &right, const TBorder &top, const TBorder &bottom) {
  if (left == right && left == top && left == bottom) return EbookBorderCss(left, "border");
  return EbookBorderCss(left, "border-left") + EbookBorderCss(right, "border-right") +
         EbookBorderCss(top, "border-top") + EbookBorderCss(bottom, "border-bottom");
}

std::string EbookPaddingCss(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  // Padding is in em of 11 points: 110 twips on all sides give "padding:.5em".
  if (left == right && left == top && left == bottom) return "padding:" + EbookEm(left, kElevenPoints) + ";";
  // CSS reads four values as top, right, bottom, left, unlike the order of the parameters.
  return "padding:" + EbookEm(top, kElevenPoints) + " " + EbookEm(right, kElevenPoints) + " " +
         EbookEm(bottom, kElevenPoints) + " " + EbookEm(left, kElevenPoints) + ";";
}

// Maps effects to simpler ones: double strike to strike, shadow to bold, and automatic colour,
// emboss or engrave to black. Formats that would look the same in the book thus become equal and
// share a class. The loop that clears the listed properties runs last, after the values above have
// been read.
TCharProps EbookCharPrep(const TCharProps &format, int32_t fontSave) {
  TCharProps p = format;
  if (fontSave == 0) p[cpFont] = kUnsetProp;
  if (p[cpDoubleStrike] == 1) p[cpStrike] = 1;
  if (p[cpShadow] == 1) p[cpBold] = 1;
  if (static_cast<uint32_t>(p[cpColor]) == kColorAuto || p[cpEmboss] == 1 || p[cpEngrave] == 1) p[cpColor] = 0;
  for (int n : {5, 7, 8, 9, 10, 11, 12, 13, 14, 18, 21, 22}) p[static_cast<size_t>(n)] = kUnsetProp;
  return p;
}

TParFormat EbookReducedParFormat(TDoc &doc, int32_t par, bool fullPagePicture) {
  TParFormat format = doc.Par(par).Format();
  // Keeps the properties numbered up to ppKeepLinesTogether and the three named ones. The test
  // relies on the numbering, so a property inserted before ppKeepLinesTogether would be kept as
  // well.
  for (int n = 0; n < kParPropCount; ++n) {
    if (n > ppKeepLinesTogether && n != ppWidowControl && n != ppSpaceBefore && n != ppSpaceAfter)
      ClearParProp(format, n);
  }
  // A full-page picture is centred without space around it, whatever its paragraph says; the early
  // return makes automatic spaces irrelevant here.
  if (fullPagePicture) {
    SetParProp(format, ppSpaceBefore, 0);
    SetParProp(format, ppSpaceAfter, 0);
    SetParProp(format, ppAlignment, 1);
    return format;
  }
  const bool storyStart = par == doc.StoryFirstPar(doc.StoryOfPar(par));
  // Automatic space becomes a fixed amount, except before the first paragraph of a story, where it
  // is 0.
  if (GetParProp(format, ppSpaceBefore) == kAutoSpaceValue) SetParProp(format, ppSpaceBefore, storyStart ? 0 : kAutoParSpace);
  if (GetParProp(format, ppSpaceAfter) == kAutoSpaceValue) SetParProp(format, ppSpaceAfter, kAutoParSpace);
  return format;
}

void TEbookStyles::Gather(TDoc &doc, int32_t fontSave, const std::vector<bool> &fullPage,
                          const std::vector<bool> &htmlListItem) {
  // The main text and the notes are covered up to the last of their paragraphs. Header and footer
  // paragraphs lying in between are skipped in the counting loop below.
  const int32_t last = std::min(doc.ParCount() - 1, std::max(doc.StoryLastPar(TStory::Endnotes),
                                                             std::max(doc.StoryLastPar(TStory::Footnotes),
                                                                      doc.StoryLastPar(TStory::Main))));
  // One line spacing of 240 in multiple mode throughout: no line height is worth writing.
  m_singleSpacing = true;
  for (int32_t p = 0; p <= last && m_singleSpacing; ++p) {
    const TParFormat &format = doc.Par(p).Format();
    m_singleSpacing = GetParProp(format, ppLineSpacing) == 240 && GetParProp(format, ppLineSpacingMode) == 1;
  }
  std::array<TFrequencyMemList, kLevelCount> parCounts{
      TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize),
      TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize),
      TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize), TFrequencyMemList(kParFormatSize),
      TFrequencyMemList(kParFormatSize)};
  std::array<TFrequencyMemList, kLevelCount> charCounts{
      TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize),
      TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize),
      TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize), TFrequencyMemList(kCharRecordSize),
      TFrequencyMemList(kCharRecordSize)};

  for (int32_t p = 0; p <= last; ++p) {
    if (doc.StoryOfPar(p) == TStory::HeadersFooters) continue;
    TPar &par = doc.Par(p);
    const auto level = static_cast<size_t>(EbookParLevel(doc, p));
    // Both flag lists are indexed by paragraph; a paragraph beyond the end of a list counts as not
    // flagged.
    const bool picture = static_cast<size_t>(p) < fullPage.size() && fullPage[static_cast<size_t>(p)];
    const TParFormat reduced = EbookReducedParFormat(doc, p, picture);
    parCounts[level].Add(reduced.bytes, 1);
    const int32_t lineHeight = LineHeightOf(par.Format());

    auto count = [&](const TPar &walked) {
      TCharProps running;
      // Each paragraph and label starts from the default properties, and its tokens change them
      // one by one.
      GetDefaultCharProps(running);
      uint32_t weight = 0;
      auto add = [&] {
        if (weight == 0) return;
        TEbookCharRecord record{EbookCharPrep(running, fontSave), lineHeight};
        charCounts[level].Add(CharRecordBytes(record), weight);
        // Small capitals are counted a second time at four fifths of the size, 24 becoming 19, so
        // that a class for the smaller letters exists too.
        if (running[cpSmallCaps] > 0) {
          record.props[cpSize] = static_cast<int32_t>(std::lround((IsSet(record.props[cpSize]) ? record.props[cpSize] : 24) * 0.8));
          charCounts[level].Add(CharRecordBytes(record), weight);
        }
        weight = 0;
      };
      const TMemory &content = walked.Content();
      for (const TContentItem &item : TContentWalker(content.Data(), content.Length())) {
        if (!item.isToken) {
          // Text is stored as UTF-16, two bytes a unit, so the weight of a format is the number of
          // units written in it.
          weight += static_cast<uint32_t>(item.size / 2);
        } else if (TokenCountsAsCharacter(item.token.tag)) {
          ++weight;
        } else if (item.token.tag <= cpLanguage) {
          // The run so far is counted before the property changes: "abc", a bold token and "de"
          // give weight 3 to the plain format and 2 to the bold one.
          add();
          running[item.token.tag] = item.token.value;
        }
      }
      add();
    };
    const bool listItem = static_cast<size_t>(p) < htmlListItem.size() && htmlListItem[static_cast<size_t>(p)];
    // The label of an HTML list item is drawn by the reader and is left out; other labels become
    // text of the book and count like it.
    if (!listItem && HasListLabel(par) && par.ListLabel()) count(*par.ListLabel());
    count(par);
  }

  for (size_t level = 0; level < kLevelCount; ++level) {
    TLevel &target = m_levels[level];
    // The order of the counts is kept, so a record's number there is its class number here. This
    // presumes empty lists, so Gather is to be run once on an object.
    for (int i = 0; i < parCounts[level].Count(); ++i) {
      TParFormat format;
      std::memcpy(format.bytes.data(), parCounts[level].Record(i).data(), kParFormatSize);
      target.pars.push_back(format);
    }
    for (int i = 0; i < charCounts[level].Count(); ++i) target.chars.push_back(CharRecordOf(charCounts[level].Record(i)));
    GetDefaultCharProps(target.defaultChars);
    // A level without text keeps the default character properties set just above.
    if (charCounts[level].BestIndex() < 0) continue;
    target.defaultIndex = charCounts[level].BestIndex();
    TEbookCharRecord best = target.chars[static_cast<size_t>(target.defaultIndex)];
    const bool decorated = (IsSet(best.props[cpUnderline]) && best.props[cpUnderline] != 0) ||
                           (IsSet(best.props[cpStrike]) && best.props[cpStrike] != 0) ||
                           (IsSet(best.props[cpHighlight]) && static_cast<uint32_t>(best.props[cpHighlight]) != kColorAuto);
    if (decorated) {
      // Underlined or struck text never makes the element's rule so: the plain copy is the default.
      best.props[cpUnderline] = 0;
      best.props[cpStrike] = 0;
      best.props[cpHighlight] = static_cast<int32_t>(kColorAuto);
      // Inserting at the front moves the other records up by one, which is possible only because
      // no class number has been handed out yet.
      target.chars.insert(target.chars.begin(), best);
      target.defaultIndex = 0;
    }
    target.defaultChars = best.props;
  }
}

// Gives the multiple in 240ths, or kNoEbookLineHeight when the whole document is single spaced or
// the paragraph does not use a multiple. EbookCharCss turns the value into percent.
int32_t TEbookStyles::LineHeightOf(const TParFormat &format) const {
  if (m_singleSpacing || IsParPropUnset(format, ppLineSpacingMode) || GetParProp(format, ppLineSpacingMode) == 0)
    return kNoEbookLineHeight;
  return GetParProp(format, ppLineSpacing);
}

int32_t TEbookStyles::LevelSize(int level) const {
  const int32_t size = m_levels[static_cast<size_t>(level)].defaultChars[cpSize];
  // An unset or zero size is taken as 12 points, so that em lengths have something to refer to.
  return IsSet(size) && size > 0 ? size : 24;
}

// Searches for an equal format and appends it if there is none. Numbers already returned stay
// valid, because entries are only added at the end. CharClass and ListItemClass work the same way.
int TEbookStyles::ParClass(int level, const TParFormat &reduced) {
  std::vector<TParFormat> &pars = m_levels[static_cast<size_t>(level)].pars;
  const auto found = std::ranges::find(pars, reduced);
  if (found != pars.end()) return static_cast<int>(found - pars.begin());
  pars.push_back(reduced);
  return static_cast<int>(pars.size()) - 1;
}

int TEbookStyles::CharClass(int level, const TEbookCharRecord &record) {
  std::vector<TEbookCharRecord> &chars = m_levels[static_cast<size_t>(level)].chars;
  const auto found = std::ranges::find(chars, record);
  if (found != chars.end()) return static_cast<int>(found - chars.begin());
  chars.push_back(record);
  return static_cast<int>(chars.size()) - 1;
}

TEbookCharRecord TEbookStyles::RunDifference(int level, const TEbookCharRecord &record) const {
  const TLevel &source = m_levels[static_cast<size_t>(level)];
  TEbookCharRecord difference = record;
  // Properties equal to the level's default are unset, so the element's rule supplies them.
  RemoveEqualCharProps(difference.props, source.defaultChars);
  // A raised or lowered run keeps its size even when it equals the default, because EbookCharCss
  // writes the reduced size only if one is set.
  if (record.props[cpVerticalPosition] == 1 || record.props[cpVerticalPosition] == 2)
    difference.props[cpSize] = record.props[cpSize];
  if (source.defaultIndex >= 0 && source.chars[static_cast<size_t>(source.defaultIndex)].lineHeight == record.lineHeight)
    difference.lineHeight = kNoEbookLineHeight;
  return difference;
}

bool TEbookStyles::IsPlainRun(int level, int index) const {
  const TLevel &source = m_levels[static_cast<size_t>(level)];
  // Tested first, since a raised default would keep its size in RunDifference and would not come
  // out empty.
  if (index == source.defaultIndex) return true;
  const TEbookCharRecord difference = RunDifference(level, source.chars[static_cast<size_t>(index)]);
  return IsCharPropsEmpty(difference.props) && difference.lineHeight == kNoEbookLineHeight;
}

int TEbookStyles::ListItemClass(const TEbookListItemRecord &record) {
  const auto found = std::ranges::find(m_listItems, record);
  if (found != m_listItems.end()) return static_cast<int>(found - m_listItems.begin());
  m_listItems.push_back(record);
  return static_cast<int>(m_listItems.size()) - 1;
}

int TEbookStyles::StyleIndex(std::vector<std::string> &list, const std::string &css) {
  // Trimmed before the search, so "border:none;" and "border:none" get the same number.
  const std::string trimmed = TrimSemicolons(css);
  const auto found = std::ranges::find(list, trimmed);
  if (found != list.end()) return static_cast<int>(found - list.begin());
  list.push_back(trimmed);
  return static_cast<int>(list.size()) - 1;
}

// Line heights are ignored here, so records that differ only in them yield one format, also across
// levels.
std::vector<TCharProps> TEbookStyles::AllCharFormats() const {
  std::vector<TCharProps> formats;
  for (const TLevel &level : m_levels) {
    for (const TEbookCharRecord &record : level.chars) {
      if (std::ranges::find(formats, record.props) == formats.end()) formats.push_back(record.props);
    }
  }
  return formats;
}

namespace {

// The paragraph format as its class shows it: what differs from the program's defaults, with
// indents, widow control and spaces always.
TParFormat ClassParFormat(const TParFormat &format) {
  TParFormat shown = format;
  // Dropping the defaults also drops zero indents and spaces. They are copied back because a
  // reader's own style gives p and headings margins, which only a written value replaces.
  RemoveEqualParProps(shown, DefaultParFormat());
  for (int n : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppWidowControl, ppSpaceBefore, ppSpaceAfter})
    CopyParProp(shown, n, format);
  return shown;
}

}  // namespace

std::string TEbookStyles::StyleSheet(const std::vector<TEbookEmbeddedFont> &fonts,
                                     const TEbookSheetOptions &options) const {
  std::vector<std::string> lines;
  for (const TEbookEmbeddedFont &font : fonts) {
    lines.push_back("@font-face{font-family:\"" + platform::Utf16ToUtf8(font.face) + "\";font-style:" +
                    ((font.style & 2) ? "italic" : "normal") + ";font-weight:" + ((font.style & 1) ? "bold" : "normal") +
                    ";src:url(fonts/" + font.fileName + ")}");
  }
  if (options.pageMargins) {
    static constexpr const char *kUnits[] = {"%", "in", "cm", "em", "pt", "px"};
    const char *unit = kUnits[std::clamp(options.marginUnit, 0, 5)];
    // Stored left, right, top, bottom; CSS wants top, right, bottom, left.
    std::string line = "@page{margin:" + options.margins[2] + unit + " " + options.margins[1] + unit + " " +
                       options.margins[3] + unit + " " + options.margins[0] + unit + "}";
    // Margins typed with a decimal comma, such as "1,5", would be invalid CSS.
    std::ranges::replace(line, ',', '.');
    lines.push_back(line);
    lines.emplace_back("body{margin:0}");
  }
  // Keeps a reader from showing links in its own colour and underline; they look like the text
  // around them.
  lines.emplace_back("a{text-decoration:inherit;color:inherit}");

  const TCharProps &programDefaults = DefaultCharProps();
  for (int level = 0; level < kLevelCount; ++level) {
    const TLevel &source = m_levels[static_cast<size_t>(level)];
    if (source.pars.empty()) continue;
    const std::string tag = EbookLevelTag(level);
    TEbookCharRecord rule;
    rule.props = source.defaultChars;
    RemoveEqualCharProps(rule.props, programDefaults);
    // Font and size are put back even when they equal the program's defaults, since the reader's
    // defaults may differ.
    rule.props[cpFont] = source.defaultChars[cpFont];
    rule.props[cpSize] = source.defaultChars[cpSize];
    // Readers show headings in bold by themselves, so a heading that is not bold has to say
    // "font-weight:normal".
    if (level > 0 && source.defaultChars[cpBold] != 1) rule.props[cpBold] = 0;
    if (rule.props[cpColor] == 0) rule.props[cpColor] = kUnsetProp;
    rule.props[cpVerticalPosition] = kUnsetProp;
    const std::string ruleCss = TrimSemicolons(EbookCharCss(rule, TEbookSizeMode::Percent, LevelSize(level)));
    lines.push_back(tag + "{" + ruleCss + "}");
    if (level == 0 && !m_listItems.empty() && options.htmlLists) {
      lines.emplace_back("ol,ul{margin:0}");
      // List items are li elements instead of p and need the body text's rule of their own.
      lines.push_back("li{" + ruleCss + "}");
      lines.emplace_back(".linone{list-style-type:none}");
    }
    for (size_t n = 0; n < source.pars.size(); ++n) {
      // The class name is the tag and the index from ParClass: body format 3 is ".p3", level 2
      // format 0 is ".h20".
      lines.push_back("." + tag + std::to_string(n) + "{" +
                      TrimSemicolons(EbookParCss(ClassParFormat(source.pars[n]), LevelSize(level))) + "}");
    }
  }
  for (size_t n = 0; n < m_listItems.size(); ++n) {
    const TEbookListItemRecord &item = m_listItems[n];
    std::string type;
    switch (item.numberFormat) {
      case 1: type = "upper-roman"; break;
      case 2: type = "lower-roman"; break;
      case 3: type = "upper-alpha"; break;
      case 4: type = "lower-alpha"; break;
      case 22: type = "decimal-leading-zero"; break;
      default: type = "decimal"; break;
    }
    if (item.numberFormat == 23) {
      static constexpr const char *kBullets[] = {"disc", "circle", "square"};
      // Bullets repeat every three levels: level 0 is a disc, 1 a circle, 2 a square and 3 a disc
      // again.
      type = kBullets[item.level % 3];
    }
    lines.push_back(".li" + std::to_string(n) + "{" +
                    TrimSemicolons("list-style-type:" + type + ";" + EbookParCss(ClassParFormat(item.format), LevelSize(0))) +
                    "}");
  }
  for (int level = 0; level < kLevelCount; ++level) {
    const TLevel &source = m_levels[static_cast<size_t>(level)];
    // Body runs are ".t" plus the index, heading runs carry the tag as well: ".t5", but ".th15"
    // for index 5 of level 1.
    const std::string prefix = level == 0 ? std::string(".t") : ".t" + EbookLevelTag(level);
    for (size_t n = 0; n < source.chars.size(); ++n) {
      // Runs without a visible difference get no rule. The numbering then has gaps, but n still
      // matches what CharClass returned.
      if (IsPlainRun(level, static_cast<int>(n))) continue;
      const TEbookCharRecord difference = RunDifference(level, source.chars[n]);
      lines.push_back(prefix + std::to_string(n) + "{" +
                      TrimSemicolons(EbookCharCss(difference, TEbookSizeMode::Em, LevelSize(level))) + "}");
    }
  }
  for (size_t n = 0; n < m_cellStyles.size(); ++n) lines.push_back(".td" + std::to_string(n) + "{" + m_cellStyles[n] + "}");
  for (size_t n = 0; n < m_ruleStyles.size(); ++n) lines.push_back(".hr" + std::to_string(n) + "{" + m_ruleStyles[n] + "}");

  std::string sheet;
  // Lines are joined with CR LF, with none after the last.
  for (size_t i = 0; i < lines.size(); ++i) sheet += (i ? "\r\n" : "") + lines[i];
  return sheet;
}
