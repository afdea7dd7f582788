#pragma once
// What the Word writer settles about the document before it writes text: the Word ids of the
// fonts, the Word style indices (with the three character styles Word's notes need, added for
// the write only), the pictures of picture bullets, and the property-modifier encoders that the
// style sheet and list tables share with the text's property runs.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"

class TDocWriteContext;
class TShape;

// Fixed Word font ids: every file names these two first.
constexpr int32_t kWordTimesFontId = 0;
constexpr int32_t kWordSymbolFontId = 1;

// Word style indices of the built-in styles the writer places; other styles follow from 15.
constexpr int32_t kWordFirstUserIstd = 15;

struct TWordModifierEncoders {
  // The character modifiers of the set properties.
  std::function<std::vector<uint8_t>(const TCharProps& props)> charModifiers;
  // The paragraph modifiers of the set attributes; in style mode without the style index.
  std::function<std::vector<uint8_t>(const TParFormat& format, bool styleMode)> parModifiers;
};

struct TWordWriterResources {
  // Font handle to Word font id, for every font the file names.
  std::map<THandle, int32_t> fontIds;
  // Fonts in id order from 2 (the two fixed fonts are not listed).
  std::vector<THandle> fontOrder;
  // Styles appended for the write (indices into the style list), removed after it.
  std::vector<int32_t> temporaryStyles;
  // Pictures of picture bullets in the order found; a level's index points here.
  std::vector<TShape*> pictureBullets;
  // (list handle, level) to the 0-based place of its picture in pictureBullets.
  std::map<std::pair<THandle, int32_t>, int32_t> pictureBulletIndex;

  // The font's Word id; the Times New Roman id for a font the file does not name.
  int32_t FontId(THandle font) const;
  // The level's bullet picture index, -1 when it has none.
  int32_t PictureBulletIndex(THandle list, int32_t level) const;
  // The shape is the picture of a picture bullet (its placeholder is written hidden).
  bool IsPictureBullet(const TShape& shape) const;
};

// Font ids: Times New Roman 0, Symbol 1, then the used fonts and the fonts SYMBOL fields name,
// from 2 in the font manager's order.
void AssignWordFontIds(TDocWriteContext& context, TWordWriterResources& resources);
// Appends the temporary "Default Paragraph Font", "Footnote Reference" and "Endnote Reference"
// character styles, then gives every style its Word index (TStyle::FileNumber).
void AddWordNoteStyles(TDocWriteContext& context, TWordWriterResources& resources);
// Removes the temporary styles again, last first; safe after any outcome.
void RemoveWordNoteStyles(TDocWriteContext& context, TWordWriterResources& resources);
// The bullet pictures of the used lists' levels; a picture shared by levels is listed once.
void CollectPictureBullets(TDocWriteContext& context, TWordWriterResources& resources);
