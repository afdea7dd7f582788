/*
 * Builds automatic lists from ODF list markup and ties paragraphs to them. The outermost
 * ReadOdtList chooses or creates the list and keeps it in the context with the nesting depth;
 * ReadOdtListItem then raises FirstParOfItem, and ApplyOdtListToParagraph uses that flag up on the
 * first paragraph it formats. Level settings come from ReadLevelStyles, which serves list styles
 * and the outline style alike. Each list added here also gets an entry in ListInfos, where its id,
 * style name and indent mode are looked up later. Outline numbering works on the document's
 * styles, so these must have their outline levels before it runs.
 */
#include "formats/odt/OdtLists.h"

#include <algorithm>
#include <string>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/odt/OdtKeywords.h"
#include "formats/odt/OdtPackagePaths.h"
#include "formats/odt/OdtReadContext.h"
#include "formats/odt/OdtStyles.h"

namespace {

// Bullet sizes are in half points, so the picture bullet's font stays between 2 and 2000 points.
constexpr int32_t kMinBulletSize = 4;
constexpr int32_t kMaxBulletSize = 4000;
// A picture bullet fills this share of its font's height.
constexpr int32_t kBulletHeightPercent = 85;
constexpr int32_t kTwipsPerHalfPoint = 10;
constexpr char16_t kPictureBulletText = u'\u00B7';

bool IsSet(int32_t value) { return value != kUnsetProp; }

TOdtListInfo* InfoOf(const TAutoList* list, TOdtReadContext& context) {
  for (TOdtListInfo& info : context.ListInfos)
    if (info.list == list) return &info;
  return nullptr;
}

// Handles both ways ODF places a label. Without "label-alignment" the left indent is the space
// before the label, plus label width and distance if the label is end-aligned: 360 twips of space
// and a 360 twip label give 720, or 360 when it is not end-aligned. Such an indent is flagged as
// explicit, because ApplyOdtListToParagraph adds it to the paragraph's indent instead of replacing
// that. With "label-alignment" the margins are taken as they stand.
void ReadListLevelProps(const TXML* properties, TListLevel& level, bool& explicitIndent) {
  if (OdfAttribute(properties, "text:list-level-position-and-space-mode") != u"label-alignment") {
    const int32_t width = OdfAttribute(properties, "fo:text-align") == u"end"
                              ? OdfLengthToTwips(OdfAttribute(properties, "text:min-label-width")) +
                                    OdfLengthToTwips(OdfAttribute(properties, "text:min-label-distance"))
                              : 0;
    const int32_t space = OdfLengthToTwips(OdfAttribute(properties, "text:space-before"));
    if (width != 0 || space != 0) {
      SetParProp(level.parFormat, ppLeftIndent, space + width);
      explicitIndent = true;
    }
    // The follower depends on the finished number text, so that must be read before this method
    // runs. A left indent counts here even if it came from the level's text style.
    const std::u16string& text = level.numberText;
    if (IsSet(GetParProp(level.parFormat, ppLeftIndent)))
      level.follower = TListFollower::Space;
    else
      level.follower = text.empty() || text.back() == u' ' ? TListFollower::Nothing : TListFollower::Space;
    return;
  }
  const TXML* alignment = properties->FindChild("style:list-level-label-alignment");
  const std::u16string followedBy = OdfAttribute(alignment, "text:label-followed-by");
  if (followedBy == u"nothing") level.follower = TListFollower::Nothing;
  if (followedBy == u"space") level.follower = TListFollower::Space;
  const std::u16string labelAlignment = OdfAttribute(alignment, "text:label-alignment");
  if (labelAlignment == u"center") level.alignment = 1;
  if (labelAlignment == u"right") level.alignment = 2;
  if (HasOdfAttribute(alignment, "fo:margin-left"))
    SetParProp(level.parFormat, ppLeftIndent, OdfLengthToTwips(OdfAttribute(alignment, "fo:margin-left")));
  if (HasOdfAttribute(alignment, "fo:text-indent"))
    SetParProp(level.parFormat, ppFirstIndent, OdfLengthToTwips(OdfAttribute(alignment, "fo:text-indent")));
}

void ReadPictureBullet(const TXML* element, TListLevel& level, TOdtReadContext& context) {
  // The plain bullet is set first, so a level whose picture is missing or can't be loaded still
  // shows a character.
  level.numberText = std::u16string(1, kPictureBulletText);
  level.numberFormat = kListFormatBullet;
  if (!HasOdfAttribute(element, "xlink:href")) return;
  const std::optional<std::u16string> entry = OdfPackageEntryName(OdfAttribute(element, "xlink:href"));
  if (!entry) return;
  const TShape* shape = LoadOdtPackagePicture(*entry, context.Load);
  if (!shape) return;
  level.pictureBullet = shape->Handle();
  const int32_t height = shape->Props().naturalHeight;
  // Finds the smallest even size whose share of the font height reaches the picture's height. For
  // a height of 240, size 28 gives 28 * 10 * 85 / 100 = 238, which is too small, so the result is
  // 30, or 15 points.
  int32_t size = kMinBulletSize;
  while (size < kMaxBulletSize && size * kTwipsPerHalfPoint * kBulletHeightPercent / 100 < height) size += 2;
  level.charProps[cpSize] = size;
}

void ReadNumberLevel(const TXML* element, int index, TListLevel& level) {
  const std::u16string format = OdfAttribute(element, "style:num-format");
  // An empty format, as outline levels without numbers have, shows no number.
  if (format.empty()) {
    level.numberFormat = kListFormatNone;
  } else {
    switch (format[0]) {
      case u'a': level.numberFormat = kListFormatLowerLetter; break;
      case u'A': level.numberFormat = kListFormatUpperLetter; break;
      case u'i': level.numberFormat = kListFormatLowerRoman; break;
      case u'I': level.numberFormat = kListFormatUpperRoman; break;
      default: level.numberFormat = kListFormatDecimal; break;
    }
  }
  std::u16string text;
  if (level.numberFormat != kListFormatNone) {
    // In the number text, a character whose code is a level index marks the place of that level's
    // number. At index 2 with two display levels, first is 2 - 2 + 1 = 1, and the text becomes
    // code 1, a dot and code 2. Without a readable display-levels value just the level's own
    // number appears.
    int64_t shown = 1;
    if (index > 0 && ParseOdfInt(OdfAttribute(element, "text:display-levels"), shown)) {
      const int64_t first = std::max<int64_t>(0, index - shown + 1);
      for (int64_t k = first; k < index; ++k) {
        text += static_cast<char16_t>(k);
        text += u'.';
      }
    }
    text += static_cast<char16_t>(index);
  }
  level.numberText = OdfAttribute(element, "style:num-prefix") + text + OdfAttribute(element, "style:num-suffix");
  int64_t start = 1;
  // A start value below zero becomes 0, and an unreadable one leaves 1.
  if (ParseOdfInt(OdfAttribute(element, "text:start-value"), start))
    level.startNumber = static_cast<int32_t>(std::clamp<int64_t>(start, 0, INT32_MAX));
}

// The level styles of a list style or the outline style into the list's levels.
void ReadLevelStyles(const TXML* listStyle, TAutoList& list, TOdtReadContext& context) {
  // AddList must have registered the list before this, or its explicit indents are not recorded.
  TOdtListInfo* info = InfoOf(&list, context);
  for (const TXML* element : listStyle->Children()) {
    const int keyword = FindOdfKeyword(element->tag);
    if (keyword != Kw("text:list-level-style-bullet") && keyword != Kw("text:list-level-style-image") &&
        keyword != Kw("text:list-level-style-number") && keyword != Kw("text:outline-level-style"))
      continue;
    // A level style without a level number is taken as level 1; one with an unreadable or
    // out-of-range number is skipped.
    int64_t number = 1;
    if (HasOdfAttribute(element, "text:level") && !ParseOdfInt(OdfAttribute(element, "text:level"), number)) continue;
    if (number < 1 || number > kListLevelCount) continue;
    const int index = static_cast<int>(number - 1);
    TListLevel& level = list.levels[static_cast<size_t>(index)];
    if (const std::u16string styleName = OdfAttribute(element, "text:style-name"); !styleName.empty()) {
      // An automatic style hides a common one of the same name. The style's own properties replace
      // those of the level as a whole, so this has to come before the level's own text properties
      // are read.
      int found = FindOdtStyle(*context.AutoTextStyles, true, styleName, context);
      const TStyleList* styles = context.AutoTextStyles.get();
      if (found < 0) {
        styles = context.Load.SourceStyles.get();
        found = FindOdtStyle(*styles, false, styleName, context);
      }
      if (found >= 0) {
        level.parFormat = (*styles)[found].OwnParFormat;
        level.charProps = (*styles)[found].OwnCharProps;
        if (IsSet(level.charProps[cpColor]) && IsSet(level.charProps[cpHighlight])) level.charProps[cpColor] = kUnsetProp;
      }
    }
    if (keyword == Kw("text:list-level-style-bullet")) {
      level.numberText = OdfAttribute(element, "text:bullet-char");
      level.numberFormat = kListFormatBullet;
    } else if (keyword == Kw("text:list-level-style-image")) {
      ReadPictureBullet(element, level, context);
    } else {
      ReadNumberLevel(element, index, level);
    }
    ReadOdtProperties(element->FindChild("style:text-properties"), level.parFormat, level.charProps, context);
    bool explicitIndent = false;
    // Comes last because it looks at the number text and at a left indent set by the steps above.
    ReadListLevelProps(element->FindChild("style:list-level-properties"), level, explicitIndent);
    if (info) info->explicitIndent[static_cast<size_t>(index)] = explicitIndent;
  }
}

// Levels start with all properties unset, so that later code can tell what the list style really
// sets. The document owns the list, and ListInfos holds a plain pointer to it.
TAutoList& AddList(std::u16string id, std::u16string styleName, TOdtReadContext& context) {
  std::unique_ptr<TAutoList> list = CreateAutoList();
  for (TListLevel& level : list->levels) {
    level.charProps = AllUnsetCharProps();
    level.parFormat = AllUnsetParFormat();
  }
  TAutoList& added = *list;
  context.Doc.AutoLists().push_back(std::move(list));
  context.ListInfos.push_back({&added, std::move(id), std::move(styleName), {}});
  return added;
}

// Walks back from the paragraph before the current one to the nearest one that is in a known list.
// If the element names a style, lists of other styles are passed over; without a style name the
// first list found will do.
TAutoList* ContinuedList(const TXML* element, TOdtReadContext& context) {
  const bool anyStyle = !HasOdfAttribute(element, "text:style-name");
  const std::u16string styleName = OdfAttribute(element, "text:style-name");
  for (int32_t i = context.BlockParCount() - 2; i >= 0; --i) {
    const int32_t handle = GetParProp(context.BlockPar(i).Format(), ppList);
    if (!IsSet(handle) || handle == 0) continue;
    for (TOdtListInfo& info : context.ListInfos)
      if (static_cast<int32_t>(info.list->Handle()) == handle && (anyStyle || info.styleName == styleName)) return info.list;
  }
  return nullptr;
}

// Tries "continue-numbering" first, then "continue-list", and creates a list if neither applies.
// When "continue-numbering" finds nothing to continue, the later steps still get their turn.
TAutoList* ChooseList(const TXML* element, TOdtReadContext& context) {
  if (!context.Doc.AutoLists().empty() && OdfAttribute(element, "text:continue-numbering") == u"true") {
    if (TAutoList* continued = ContinuedList(element, context)) return continued;
  }
  if (const std::u16string continues = OdfAttribute(element, "text:continue-list"); !continues.empty()) {
    // The continued list takes over the new element's id, so in a chain where B continues A and C
    // continues B, C finds the same list under B's id.
    for (auto it = context.ListInfos.rbegin(); it != context.ListInfos.rend(); ++it) {
      if (it->id != continues) continue;
      it->id = OdfAttribute(element, "xml:id");
      return it->list;
    }
    // An unknown id gives no list, and ApplyOdtListToParagraph then leaves the paragraphs as they
    // are.
    return nullptr;
  }
  const std::u16string styleName = OdfAttribute(element, "text:style-name");
  TAutoList& list = AddList(OdfAttribute(element, "xml:id"), styleName, context);
  if (styleName.empty()) return &list;
  const TXML* listStyle = XmlEmptyNode();
  // The content's automatic styles are searched before the common ones, and in both a list style
  // is preferred to an outline style of that name.
  for (const TXML* styles : {context.Content->FindChild("office:automatic-styles"), context.Styles->FindChild("office:styles")}) {
    listStyle = styles->FindChildByAttribute("text:list-style", "style:name", styleName);
    if (listStyle == XmlEmptyNode()) listStyle = styles->FindChildByAttribute("text:outline-style", "style:name", styleName);
    if (listStyle != XmlEmptyNode()) break;
  }
  ReadLevelStyles(listStyle, list, context);
  return &list;
}

}  // namespace

void ReadOdtList(TXML* element, TOdtReadContext& context) {
  if (context.InParagraph) {
    context.Pending.push_back(element);
    return;
  }
  // The depth is -1 outside lists, so the outermost list gets 0. A nested list keeps the outer
  // list and just moves one level down.
  ++context.ListDepth;
  TAutoList* saved = context.List;
  if (context.ListDepth == 0) context.List = ChooseList(element, context);
  ReadOdtElements(element, context);
  --context.ListDepth;
  context.List = saved;
}

void ReadOdtListItem(TXML* element, TOdtReadContext& context) {
  if (context.List && context.ListDepth >= 0 && context.ListDepth < kListLevelCount) context.FirstParOfItem = true;
  ReadOdtElements(element, context);
  // Cleared here too, so that an item without a paragraph of its own does not hand its number to
  // the text that follows.
  context.FirstParOfItem = false;
}

void ReadOdtListHeader(TXML* element, TOdtReadContext& context) {
  const bool saved = context.InListHeader;
  // Stays set for lists nested in the header, whose items then get no number either.
  context.InListHeader = true;
  ReadOdtListItem(element, context);
  context.InListHeader = saved;
}

void ApplyOdtListToParagraph(const TStyle& style, TParFormat& format, TOdtReadContext& context) {
  if (!context.List || context.ListDepth < 0) return;
  // Paragraphs nested deeper than the list has levels take their indents from the last level.
  const int level = std::min(context.ListDepth, kListLevelCount - 1);
  const TListLevel& listLevel = context.List->levels[static_cast<size_t>(level)];
  const TOdtListInfo* info = InfoOf(context.List, context);
  const bool explicitIndent = info && info->explicitIndent[static_cast<size_t>(level)];
  const bool first = context.FirstParOfItem;
  // Used up even inside a list header, so a later paragraph of the item is not taken for its
  // first.
  context.FirstParOfItem = false;
  if (first && !context.InListHeader) {
    SetParProp(format, ppList, static_cast<int32_t>(context.List->Handle()));
    SetParProp(format, ppListLevel, level);
  }
  const int32_t levelLeft = GetParProp(listLevel.parFormat, ppLeftIndent);
  // An explicit level indent is added to the paragraph's own: 360 on the paragraph and 720 on the
  // level give 1080. In the other mode a left indent set by the paragraph's style wins over the
  // level.
  if (explicitIndent) {
    const int32_t left = GetParProp(format, ppLeftIndent);
    if (IsSet(levelLeft)) SetParProp(format, ppLeftIndent, (IsSet(left) ? left : 0) + levelLeft);
    return;
  }
  if (IsSet(GetParProp(style.OwnParFormat, ppLeftIndent))) return;
  if (IsSet(levelLeft)) SetParProp(format, ppLeftIndent, levelLeft);
  // An unset indent would leave the paragraph's text nowhere on the page.
  if (first && IsSet(GetParProp(listLevel.parFormat, ppFirstIndent))) CopyParProp(format, ppFirstIndent, listLevel.parFormat);
}

void ReadOdtOutlineNumbering(TOdtReadContext& context) {
  const TXML* outline = context.Styles->FindChild("office:styles")->FindChild("text:outline-style");
  if (outline == XmlEmptyNode()) return;
  // The empty id keeps "continue-list" from finding this list, while its style name still lets
  // "continue-numbering" match it.
  TAutoList& list = AddList(u"", OdfAttribute(outline, "style:name"), context);
  ReadLevelStyles(outline, list, context);
  TStyleList& styles = context.Doc.Styles();
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    // The level is read from what the style itself sets, so a style that merely inherits an
    // outline level is left out, as are levels from kOdtBodyTextLevel up.
    const int32_t level = GetParProp(style.OwnParFormat, ppOutlineLevel);
    if (!IsSet(level) || level >= kOdtBodyTextLevel) continue;
    SetParProp(style.ParFormat, ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(style.ParFormat, ppListLevel, level);
    const TParFormat& levelFormat = list.levels[static_cast<size_t>(level)].parFormat;
    for (const int indent : {ppLeftIndent, ppFirstIndent})
      if (IsSet(GetParProp(levelFormat, indent))) CopyParProp(style.ParFormat, indent, levelFormat);
  }
}
