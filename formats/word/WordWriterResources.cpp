/*
 * Fills TWordWriterResources, the tables the writer looks up later: font ids, style indices and
 * bullet pictures. The used fonts and lists must already be in the context when fonts and bullets
 * are collected. AddWordNoteStyles appends to the document's own style list, so each call needs
 * RemoveWordNoteStyles after the write, or the document keeps the extra styles.
 */
#include "formats/word/WordWriterResources.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/FontManager.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "platform/Utf.h"

namespace {

constexpr int kStyleDefaultParagraphFont = 65;
constexpr int kStyleFootnoteReference = 38;
constexpr int kStyleEndnoteReference = 42;

// The Word index of a built-in style with a fixed place; -1 for the styles that follow from 15.
int32_t FixedWordIstd(int builtInId) {
  // For these styles the built-in id is itself the Word index.
  if (builtInId >= kStyleNormal && builtInId <= kStyleHeading9) return builtInId;
  switch (builtInId) {
    case kStyleDefaultParagraphFont: return 10;
    case kStyleFootnoteReference: return 11;
    case kStyleEndnoteReference: return 12;
    default: return -1;
  }
}

// The list takes ownership, so the caller goes on with the reference AddStyle returns.
TStyle& AppendCharacterStyle(TStyleList& styles, int builtInId) {
  auto style = std::make_unique<TStyle>(styles);
  style->BuiltInId = builtInId;
  style->Name = platform::Utf8ToUtf16(BuiltInStyleName(builtInId));
  style->DisplayName = style->Name;
  style->IsCharStyle = true;
  return styles.AddStyle(std::move(style));
}

}  // namespace

int32_t TWordWriterResources::FontId(THandle font) const {
  const auto found = fontIds.find(font);
  return found != fontIds.end() ? found->second : kWordTimesFontId;
}

int32_t TWordWriterResources::PictureBulletIndex(THandle list, int32_t level) const {
  const auto found = pictureBulletIndex.find({list, level});
  return found != pictureBulletIndex.end() ? found->second : -1;
}

bool TWordWriterResources::IsPictureBullet(const TShape& shape) const {
  // Compares addresses: another shape with the same image is not a match.
  return std::find(pictureBullets.begin(), pictureBullets.end(), &shape) != pictureBullets.end();
}

void AssignWordFontIds(TDocWriteContext& context, TWordWriterResources& resources) {
  TFontManager& fonts = FontManager();
  resources.fontIds.clear();
  resources.fontOrder.clear();
  // The two fixed fonts go into fontIds but not into fontOrder, so the loop below skips them and
  // they never get a second id.
  resources.fontIds[fonts.TimesFont().Handle] = kWordTimesFontId;
  resources.fontIds[fonts.SymbolFont().Handle] = kWordSymbolFontId;

  std::vector<THandle> used;
  for (const auto& [font, slots] : context.usedFonts) used.push_back(font);
  for (const TField* field : context.doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeSymbol) continue;
    std::u16string name;
    ParseSymbolField(field->text, name);
    // A font named only in a SYMBOL field need not be in usedFonts. FindOrAddFont can add it to
    // the manager, so this has to come before the loop over the manager's fonts.
    if (!name.empty()) used.push_back(fonts.FindOrAddFont(name, kSymbolCharset).Handle);
  }
  int32_t next = kWordSymbolFontId + 1;
  // Walking the manager's list instead of used gives each font one id even if used names it twice.
  // The font at place i of fontOrder has id i + 2.
  for (const auto& font : fonts.Fonts()) {
    if (resources.fontIds.contains(font->Handle) || std::find(used.begin(), used.end(), font->Handle) == used.end())
      continue;
    resources.fontIds[font->Handle] = next++;
    resources.fontOrder.push_back(font->Handle);
  }
}

void AddWordNoteStyles(TDocWriteContext& context, TWordWriterResources& resources) {
  TDoc& doc = context.doc;
  TStyleList& styles = doc.Styles();
  // Comes first because the two note styles take its index as their base.
  AppendCharacterStyle(styles, kStyleDefaultParagraphFont);
  const int baseIndex = styles.Count() - 1;
  resources.temporaryStyles.push_back(baseIndex);
  for (const auto& [id, format] : {std::pair{kStyleFootnoteReference, &doc.footnoteReferenceFormat},
                                   std::pair{kStyleEndnoteReference, &doc.endnoteReferenceFormat}}) {
    TStyle& style = AppendCharacterStyle(styles, id);
    style.BaseIndex = baseIndex;
    // The note styles carry the document's own reference formats.
    style.CharProps = *format;
    resources.temporaryStyles.push_back(styles.Count() - 1);
  }

  int32_t next = kWordFirstUserIstd;
  // Runs after the appends so that the temporary styles are numbered too. Styles without a fixed
  // place get 15, 16 and so on in list order.
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    const int32_t fixed = FixedWordIstd(style.BuiltInId);
    style.FileNumber = fixed >= 0 ? fixed : next++;
  }
}

void RemoveWordNoteStyles(TDocWriteContext& context, TWordWriterResources& resources) {
  TStyleList& styles = context.doc.Styles();
  // Going backwards keeps the smaller indices still to be deleted valid.
  for (auto it = resources.temporaryStyles.rbegin(); it != resources.temporaryStyles.rend(); ++it)
    if (styles.IsValidIndex(*it)) styles.DeleteStyle(*it);
  // With the list emptied, a second call does nothing.
  resources.temporaryStyles.clear();
}

void CollectPictureBullets(TDocWriteContext& context, TWordWriterResources& resources) {
  resources.pictureBullets.clear();
  resources.pictureBulletIndex.clear();
  for (const auto& [handle, number] : context.usedLists) {
    const TAutoList* list = AutoListHandles().Lookup(handle);
    // A handle without a list is passed over, as is a level without a picture; PictureBulletIndex
    // then answers -1.
    if (list == nullptr) continue;
    for (int level = 0; level < list->UsedLevelCount(); ++level) {
      TShape* picture = ShapeHandles().Lookup(list->levels[static_cast<size_t>(level)].pictureBullet);
      if (picture == nullptr) continue;
      // A picture shared by several levels is stored once.
      auto found = std::find(resources.pictureBullets.begin(), resources.pictureBullets.end(), picture);
      if (found == resources.pictureBullets.end()) {
        resources.pictureBullets.push_back(picture);
        // push_back can invalidate found, so it is set anew.
        found = resources.pictureBullets.end() - 1;
      }
      // If levels 0 and 2 share one picture and level 1 has another, the levels get 0, 1 and 0.
      resources.pictureBulletIndex[{handle, level}] = static_cast<int32_t>(found - resources.pictureBullets.begin());
    }
  }
}
