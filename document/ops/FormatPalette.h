#pragma once
// The Format Palette (TFormatPalette): the program's one list of named formats that the user
// applies to the selection or loads onto the Format Brush. The items are the styles 1 to n-1 of a
// windowless document of its own (style 0 is its base style, never shown). It is made on first
// use from the "FormatPalette" setting, else from the "FMTPALETTE" resource, and written back at
// exit only when it differs from the default one.
//
// Item indices here count the palette's items from 0 (style index less one).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/FormatProps.h"

class TDoc;
class TStyle;
class TStyleList;

// The longest item name.
constexpr size_t kMaxFormatNameLength = 255;

class TFormatPalette {
 public:
  // Loads the stored text; when it is empty or cannot be read, the default palette.
  explicit TFormatPalette(std::string_view stored);
  ~TFormatPalette();
  TFormatPalette(const TFormatPalette&) = delete;
  TFormatPalette& operator=(const TFormatPalette&) = delete;

  // Replaces the palette with the RTF text; false (and an empty palette) when it cannot be read.
  [[nodiscard]] bool LoadFromRtf(std::string_view rtf);
  // The built-in palette; it then counts as unchanged.
  void LoadDefault();
  // What "FormatPalette" is to hold: empty while the palette is the default one.
  std::string SettingsText() const;

  // Set when the palette is not the default one (loaded from the settings or changed).
  bool Changed() const { return m_changed; }
  void MarkChanged() { m_changed = true; }

  TDoc& Document() { return *m_doc; }
  TStyleList& Styles();
  const TStyleList& Styles() const;
  int Count() const;
  bool IsEmpty() const { return Count() == 0; }
  TStyle& Item(int item);
  const TStyle& Item(int item) const;

  // Appends a new item named "Format n" (the smallest n free) with the character set, all unset
  // when none is given; returns its index.
  int AddFormat(const TCharProps* chars = nullptr);
  // Removes the item; returns the index to highlight next (the same, or the one before the last).
  int DeleteItem(int item);
  // Moves the item by step (-1 up, 1 down); the new index, or -1 when it would leave the list.
  int MoveItem(int item, int step);
  // Why the name cannot be the item's (-1: a new item): blank, too long, or another item's in any
  // letter case; nothing when it can.
  std::optional<std::string> NameRefusal(std::u16string_view name, int item) const;
  // The item with the hot key, -1 for none.
  int ItemOfHotKey(uint32_t key) const;
  // The item's paragraph format as the Format Brush keeps it: style and list unset.
  TParFormat BrushParFormat(int item) const;
  // The Format Brush carries a character format equal to the item's and the item's paragraph format.
  bool IsOnFormatBrush(int item) const;

 private:
  std::unique_ptr<TDoc> m_doc;
  bool m_changed = true;
};

// The program's palette, made on first use from the stored "FormatPalette" text.
TFormatPalette& FormatPalette();
// The "FormatPalette" text as read from the settings, kept until the palette is first used.
void SetStoredFormatPalette(std::string text);
bool FormatPaletteExists();
// The text the settings keep: the palette's own once it was made, else the stored text as read
// (so that writing the settings does not make it).
std::string FormatPaletteSettingsText();
// Frees it (at exit, and between tests).
void FreeFormatPalette();
