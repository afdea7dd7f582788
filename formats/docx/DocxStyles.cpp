/*
 * Reads the styles part and turns its linked style definitions into complete formats. ReadStyle
 * stores each style with only the properties it names and with its base and next styles as id
 * texts; LinkStyles turns those into indexes once all styles exist, since a style may name one
 * that comes later. ResolveEffectiveFormats then fills what is unset from the bases and the
 * document defaults. The list steps come last, because they look at formats that are already
 * resolved. The context must by then hold the lists and the links between lists and styles.
 */
#include "formats/docx/DocxStyles.h"

#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "base/Xml.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "formats/docx/DocxFormatting.h"
#include "formats/docx/DocxPackage.h"

namespace {

constexpr int32_t kDefaultFontSize = 20;  // half points

// A style without a type counts as a paragraph style. A null result tells ReadStyle to skip the
// style, which happens for table styles and for any unknown type.
TStyleList* ListOfType(TDocxReadContext& context, const TXML* style) {
  std::string type;
  if (!style->GetWAttribute("type", type) || type == "paragraph") return &context.Doc.Styles();
  if (type == "character") return context.Load.SourceStyles.get();
  if (type == "numbering") return context.NumberingStyles.get();
  // Table styles are read where tables are.
  return nullptr;
}

void ReadStyle(TDocxReadContext& context, const TXML* node) {
  TStyleList* list = ListOfType(context, node);
  if (list == nullptr) return;
  // The style starts with everything unset, so that after reading, a set slot means the style
  // itself names the property. ResolveEffectiveFormats depends on this to tell own values from
  // inherited ones.
  auto style = std::make_unique<TStyle>(*list);
  style->SourceId = DocxAttribute(node, "w:styleId");
  if (!node->FindChild("w:name")->GetAttributeW("w:val", style->Name)) style->Name.clear();
  style->SourceBaseId = DocxAttribute(node->FindChild("w:basedOn"), "w:val");
  style->SourceNextId = DocxAttribute(node->FindChild("w:next"), "w:val");
  style->IsCharStyle = list == context.Load.SourceStyles.get();
  style->CharProps = AllUnsetCharProps();
  style->ParFormat = AllUnsetParFormat();
  // The flag tells the shared property readers that they work on a definition and not on text. It
  // must be off again before anything else is read through the same context.
  context.InStyle = true;
  ReadDocxParProps(context, style->ParFormat, node->FindChild("w:pPr"), TInheritList::No);
  ReadDocxRunProps(context, style->CharProps, node->FindChild("w:rPr"));
  context.InStyle = false;
  style->HotKey = static_cast<uint32_t>(node->FindChild("qel:hotKey")->TextAsInt(0));
  list->AddStyle(std::move(style));
}

// A base id that is empty or unknown gives -1, the mark for "no base". A missing or unknown next
// style becomes the style itself, so a new paragraph after it keeps the same style. Each format
// also receives the style's own index.
void LinkStyles(TStyleList& styles) {
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    style.BaseIndex = style.SourceBaseId.empty() ? -1 : FindStyleById(styles, style.SourceBaseId);
    const int next = style.SourceNextId.empty() ? -1 : FindStyleById(styles, style.SourceNextId);
    style.NextIndex = next >= 0 ? next : i;
    SetParProp(style.ParFormat, ppStyle, i);
  }
}

// Each style's formats become those in effect: its own, then what its base chain and, at the
// chain's end, the document defaults give.
void ResolveEffectiveFormats(TDocxReadContext& context, TStyleList& styles) {
  // The formats as read are kept aside, so what a base contributes does not depend on whether the
  // loop has already filled that base in.
  std::vector<TCharProps> ownChars;
  std::vector<TParFormat> ownPars;
  for (int i = 0; i < styles.Count(); ++i) {
    ownChars.push_back(styles[i].CharProps);
    ownPars.push_back(styles[i].ParFormat);
  }
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    // Only unset slots are filled, so the first style along the chain that names a property
    // decides it. With no own size, a base of size 28 and a default of 20, the style gets 28;
    // without a base that names a size it gets 20.
    for (const int base : styles.GetBaseChain(i)) {
      for (int n = 0; n < kCharPropCount; ++n)
        if (style.CharProps[n] == kUnsetProp) style.CharProps[n] = ownChars[static_cast<size_t>(base)][n];
      TParFormat baseFormat = ownPars[static_cast<size_t>(base)];
      // The base's own index and list say nothing about this style.
      SetParProp(baseFormat, ppStyle, kUnsetProp);
      MergeParProps(style.ParFormat, baseFormat);
    }
    for (int n = 0; n < kCharPropCount; ++n)
      if (style.CharProps[n] == kUnsetProp) style.CharProps[n] = context.DefaultCharProps[n];
    MergeParProps(style.ParFormat, context.DefaultParFormat);
  }
}

// A style numbered by a list without naming a level numbers at the level of the list that names
// the style.
void ApplyLevelStyleLinks(TDocxReadContext& context, TStyleList& styles, const std::vector<bool>& ownLevel) {
  for (int i = 0; i < styles.Count(); ++i) {
    if (ownLevel[static_cast<size_t>(i)]) continue;
    TStyle& style = styles[i];
    const int32_t handle = GetParProp(style.ParFormat, ppList);
    if (handle == kUnsetProp || handle == static_cast<int32_t>(kNoHandle)) continue;
    // The links are kept per list, and within a list they lead from a style id to a level. A style
    // whose list has no link for its id keeps the level it has inherited.
    const auto links = context.LevelStyleLinks.find(AutoListHandles().Find(static_cast<THandle>(handle)));
    if (links == context.LevelStyleLinks.end()) continue;
    if (const auto level = links->second.find(style.SourceId); level != links->second.end())
      SetParProp(style.ParFormat, ppListLevel, level->second);
  }
}

// Some lists take their format from a numbering style instead of holding it. The way leads from
// the list to the style's id, from the style to the list its paragraph format names, and that
// list's format is copied. A list that is itself the source is left alone.
void ApplyListStyleLinks(TDocxReadContext& context) {
  for (const std::unique_ptr<TAutoList>& list : context.Doc.AutoLists()) {
    const auto link = context.ListStyleLinks.find(list.get());
    if (link == context.ListStyleLinks.end()) continue;
    const int style = FindStyleById(*context.NumberingStyles, link->second);
    if (style < 0) continue;
    const int32_t handle = GetParProp((*context.NumberingStyles)[style].ParFormat, ppList);
    if (handle == kUnsetProp || handle == static_cast<int32_t>(kNoHandle)) continue;
    const TAutoList* source = AutoListHandles().Find(static_cast<THandle>(handle));
    if (source != nullptr && source != list.get()) list->AssignFormat(*source);
  }
}

}  // namespace

// Searching from the end makes the last of several equal ids win. The comparison respects case, so
// "Heading1" and "heading1" are different styles.
int FindStyleById(const TStyleList& styles, std::string_view id) {
  for (int i = styles.Count() - 1; i >= 0; --i)
    if (styles[i].SourceId == id) return i;
  return -1;
}

void ReadDocxStyles(TDocxReadContext& context) {
  // These two values are set before the file's defaults are read, so "w:docDefaults" can override
  // them and a file without that element still has a size and widow control.
  SetParProp(context.DefaultParFormat, ppWidowControl, 1);
  context.DefaultCharProps[cpSize] = kDefaultFontSize;
  context.StylesPart = OpenPartByType(context, "wordprocessingml.styles+xml", TDocxSpace::Trim);
  const TXML* root = context.StylesPart.root;

  const TXML* defaults = root->FindChild("w:docDefaults");
  ReadDocxParProps(context, context.DefaultParFormat, defaults->FindChild("w:pPrDefault")->FindChild("w:pPr"), TInheritList::No);
  ReadDocxRunProps(context, context.DefaultCharProps, defaults->FindChild("w:rPrDefault")->FindChild("w:rPr"));
  if (const TXML* language = defaults->FindChild("qel:defLang"); language != XmlEmptyNode()) {
    context.DefaultLanguage = language->TextAsInt(0);
    context.Doc.defaultLanguage = context.DefaultLanguage;
  }
  // The loader's copies must be taken after the defaults are read and are not updated by anything
  // below.
  context.Load.DefaultCharProps = context.DefaultCharProps;
  context.Load.DefaultParProps = context.DefaultParFormat;

  // The file's styles replace the new document's.
  TStyleList& styles = context.Doc.Styles();
  styles.Clear();
  for (const TXML* child : root->Children())
    if (child->tag == "w:style") ReadStyle(context, child);

  LinkStyles(styles);
  // Built-in styles by their names: "heading 1" is the heading, and every style has the name
  // the interface and the other writers show.
  StyleManager().IdentifyBuiltInStyles(styles);
  ResolveStyleToggles(context.Load);
  // Which styles name a list level themselves can be seen only now; ResolveEffectiveFormats fills
  // the slot from bases and defaults, and afterwards own and inherited levels look alike.
  // ApplyLevelStyleLinks must not override an own level.
  std::vector<bool> ownLevel;
  for (int i = 0; i < styles.Count(); ++i) ownLevel.push_back(!IsParPropUnset(styles[i].ParFormat, ppListLevel));
  ResolveEffectiveFormats(context, styles);
  ApplyLevelStyleLinks(context, styles, ownLevel);
  // The styles now hold what they inherit; the loader keeps only their own.
  context.Load.StylesAreFull = false;
  ApplyListStyleLinks(context);
}

void RemoveStyleClearedTabs(TDocxReadContext& context) {
  TStyleList& styles = context.Doc.Styles();
  for (int i = 0; i < styles.Count(); ++i) RemoveClearedTabs(styles[i].ParFormat);
}
