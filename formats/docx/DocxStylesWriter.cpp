/*
 * Writes the document's styles as the styles part and gives each one the id under which it can be
 * referred to. PrepareDocxStyles must run first: it appends the note reference styles to the
 * document's real style list and fills the id table that WriteDocxStyles uses. Each style is
 * written with its own properties and a reference to its base, and the effective formats of the
 * bases serve only to leave out what would add nothing. RemoveTemporaryDocxStyles has to follow
 * once nothing needs the ids any more, or the appended styles remain in the document.
 */
#include "formats/docx/DocxStylesWriter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

#include "base/DocxNames.h"
#include "base/FormatRecords.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxPropsWriter.h"
#include "platform/Utf.h"

namespace {

constexpr int32_t kDefaultFontSize = 20;  // half points
constexpr int32_t kFootnoteReferenceId = 38;
constexpr int32_t kEndnoteReferenceId = 42;
// The properties that are simply on or off; WriteStyle leaves one out where the base already has
// it on.
constexpr std::array<int, 10> kOnOffSlots = {cpBold,    cpItalic,  cpStrike,  cpDoubleStrike, cpSmallCaps,
                                             cpAllCaps, cpShadow,  cpOutline, cpEmboss,       cpEngrave};

// Only A to Z change. Besides the built-in names it serves as the key for comparing ids, so that
// ids differing only in case count as equal.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// The letters A to Z and a to z and the digits of the name, in order.
std::string IdOfName(std::u16string_view name) {
  // Everything else is dropped, including spaces and accented letters: "Heading 1" gives
  // "Heading1" and "Über 2" gives "ber2". A name written wholly in another script gives an empty
  // id, which PrepareDocxStyles replaces.
  std::string id;
  for (const char16_t c : name)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) id.push_back(static_cast<char>(c));
  return id;
}

// The returned index relies on the list adding at its end. All character properties but the
// vertical position stay unset, so the style changes nothing else in the text it is applied to.
int AppendNoteReferenceStyle(TStyleList& styles, int32_t builtInId, std::u16string_view name) {
  auto style = std::make_unique<TStyle>(styles);
  style->BuiltInId = builtInId;
  style->Name = name;
  style->DisplayName = name;
  style->IsCharStyle = true;
  style->CharProps = AllUnsetCharProps();
  style->CharProps[cpVerticalPosition] = 1;
  styles.AddStyle(std::move(style));
  return styles.Count() - 1;
}

// Built-in styles whose names other programs know in lower case.
bool HasLowerCaseName(const TStyle& style) {
  // Both note reference styles, with the ids 38 and 42, fall in the second range, so "Footnote
  // Reference" is written as "footnote reference". The id 28 is in neither range and keeps its
  // spelling.
  return (style.BuiltInId >= 1 && style.BuiltInId <= 27) || (style.BuiltInId >= 29 && style.BuiltInId <= 46);
}

bool IsNoteReferenceStyle(const TDocxWriteContext& context, int index) {
  return index == context.footnoteReferenceStyle || index == context.endnoteReferenceStyle;
}

void WriteDocDefaults(TDocxWriteContext& context, TXML* root) {
  TXML* defaults = root->AddWChild("docDefaults");
  // Only font, size and language are set and the rest stays unset, so the defaults state just
  // these three. The paragraph defaults are written as an empty element.
  TCharProps props = AllUnsetCharProps();
  props[cpFont] = DefaultCharProps()[cpFont];
  props[cpSize] = kDefaultFontSize;
  props[cpLanguage] = context.Doc.defaultLanguage != 0 ? context.Doc.defaultLanguage : DefaultCharProps()[cpLanguage];
  WriteDocxRunProps(context, props, defaults->AddWChild("rPrDefault"));
  defaults->AddWChild("pPrDefault");
  // The language goes out a second time as the program's own element, but only when the document
  // has one. ReadDocxStyles takes the document's language from there, so a fallback written above
  // is not mistaken for a choice made in the document.
  if (context.Doc.defaultLanguage != 0) AddOwnExtension(defaults, "qel:defLang", std::to_string(context.Doc.defaultLanguage));
}

void WriteStyle(TDocxWriteContext& context, TXML* root, int index, const std::vector<TCharProps>& effectiveChars,
                const std::vector<TParFormat>& effectivePars) {
  const TStyleList& styles = context.Doc.Styles();
  const TStyle& style = styles[index];
  TXML* node = root->AddWChild("style");
  node->AddWAttribute("type", IsNoteReferenceStyle(context, index) ? "character" : "paragraph");
  if (index == 0) node->AddWAttributeInt("default", 1);
  node->AddWAttribute("styleId", context.StyleId(index));
  std::string name = platform::Utf16ToUtf8(style.Name);
  if (HasLowerCaseName(style)) name = Lower(name);
  AddDocxValue(node, "name", name);
  const bool hasBase = styles.IsValidIndex(style.BaseIndex);
  if (hasBase) AddDocxValue(node, "basedOn", context.StyleId(style.BaseIndex));
  // A style that is followed by itself needs no element, because LinkStyles in the reader gives
  // the same result when it is missing.
  if (styles.IsValidIndex(style.NextIndex) && style.NextIndex != index) AddDocxValue(node, "next", context.StyleId(style.NextIndex));

  // The changes below are made on copies; the styles in the document keep their full formats.
  TCharProps chars = style.CharProps;
  TParFormat par = style.ParFormat;
  if (hasBase) {
    // A base may itself inherit the property, so the test uses its effective format and not its
    // own. Bold over a bold base is left out, since the base supplies it; a value of 0 over a bold
    // base stays, as it is what turns bold off.
    const TCharProps& base = effectiveChars[static_cast<size_t>(style.BaseIndex)];
    for (const int slot : kOnOffSlots)
      if (chars[static_cast<size_t>(slot)] == 1 && base[static_cast<size_t>(slot)] == 1) chars[static_cast<size_t>(slot)] = kUnsetProp;
  }
  // "No list" says something only over a base that has a list.
  const auto baseList = hasBase ? GetParProp(effectivePars[static_cast<size_t>(style.BaseIndex)], ppList) : 0;
  if (GetParProp(par, ppList) == static_cast<int32_t>(kNoHandle) &&
      (baseList == kUnsetProp || baseList == static_cast<int32_t>(kNoHandle)))
    SetParProp(par, ppList, kUnsetProp);
  // This slot can hold the style's own index, as LinkStyles sets it on reading. A definition
  // states its relation to other styles through "basedOn" and "next" instead.
  SetParProp(par, ppStyle, kUnsetProp);
  WriteDocxRunProps(context, chars, node);
  WriteDocxParProps(context, par, node, index);
  if (style.HotKey != 0) AddOwnExtension(node, "qel:hotKey", std::to_string(style.HotKey));
}

}  // namespace

// The outputs are reset first, so callers may pass formats with any content. The style's resolved
// values come first and the program's defaults fill only the slots still unset; the defaults
// written to the file play no part here.
void EffectiveDocxStyleFormats(const TStyle& style, TCharProps& chars, TParFormat& par) {
  chars = AllUnsetCharProps();
  par = AllUnsetParFormat();
  ResolveStyleFormats(style, &chars, &par);
  const TCharProps& defaults = DefaultCharProps();
  for (int n = 0; n < kCharPropCount; ++n)
    if (chars[static_cast<size_t>(n)] == kUnsetProp) chars[static_cast<size_t>(n)] = defaults[static_cast<size_t>(n)];
  for (int n = 0; n < kParPropCount; ++n)
    if (IsParPropUnset(par, n)) CopyParProp(par, n, DefaultParFormat());
}

void PrepareDocxStyles(TDocxWriteContext& context) {
  TStyleList& styles = context.Doc.Styles();
  // The styles are appended before the ids are given, so they take part in the numbering below,
  // and the existing indexes do not move.
  if (context.Write.hasFootnotes)
    context.footnoteReferenceStyle = AppendNoteReferenceStyle(styles, kFootnoteReferenceId, u"Footnote Reference");
  if (context.Write.hasEndnotes)
    context.endnoteReferenceStyle = AppendNoteReferenceStyle(styles, kEndnoteReferenceId, u"Endnote Reference");
  // Ids are given from the last style to the first, so of two equal ids the later style keeps its own.
  context.styleIds.assign(static_cast<size_t>(styles.Count()), std::string());
  // Ids are kept in lower case here, which makes them unique without regard to case. The ids
  // themselves keep their capitals.
  std::set<std::string> taken;
  // The counter runs on over the whole loop. A style without a usable name gets "Style0"; if a
  // later style is already called "Style 0", the loop goes on to "Style1".
  int32_t counter = 0;
  for (int i = styles.Count() - 1; i >= 0; --i) {
    std::string id = IdOfName(styles[i].Name);
    while (id.empty() || taken.contains(Lower(id))) id = "Style" + std::to_string(counter++);
    taken.insert(Lower(id));
    context.styleIds[static_cast<size_t>(i)] = id;
  }
}

void WriteDocxStyles(TDocxWriteContext& context) {
  TXML* root = context.AddPart("w:styles", u"word/styles.xml", OpenXmlContentType("styles"), false);
  context.AddRelationship(context.MainPart, RelationshipUri("/styles"), u"styles.xml", false);
  // The flag lets the shared property writers know that they are writing definitions. It is
  // cleared at the end because the same context also writes the other parts.
  context.inStyleDefinition = true;
  WriteDocDefaults(context, root);
  const TStyleList& styles = context.Doc.Styles();
  std::vector<TCharProps> effectiveChars(static_cast<size_t>(styles.Count()));
  std::vector<TParFormat> effectivePars(static_cast<size_t>(styles.Count()));
  // The effective formats of all styles are worked out before the first one is written, since a
  // style's base may stand after it in the list.
  for (int i = 0; i < styles.Count(); ++i)
    EffectiveDocxStyleFormats(styles[i], effectiveChars[static_cast<size_t>(i)], effectivePars[static_cast<size_t>(i)]);
  for (int i = 0; i < styles.Count(); ++i) WriteStyle(context, root, i, effectiveChars, effectivePars);
  context.inStyleDefinition = false;
}

void RemoveTemporaryDocxStyles(TDocxWriteContext& context) {
  TStyleList& styles = context.Doc.Styles();
  // The later one first, so the earlier index stays valid.
  for (const int32_t index : {std::max(context.footnoteReferenceStyle, context.endnoteReferenceStyle),
                              std::min(context.footnoteReferenceStyle, context.endnoteReferenceStyle)})
    if (styles.IsValidIndex(index)) styles.DeleteStyle(index);
  context.footnoteReferenceStyle = -1;
  context.endnoteReferenceStyle = -1;
}
