#pragma once
// The pictures of a web page: horizontal rules as "<hr>", pictures and shapes as files beside
// the page ("Img" and six digits) with their "<img>", and characters of symbol fonts drawn into
// small PNG glyphs that equal characters share. A clipboard copy carries its pictures as data:
// addresses. A picture that cannot be written throws, which ends the write as failed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "formats/html/WebPictureNames.h"

class TShape;

// Where a page's pictures go.
struct THtmlPictureTarget {
  std::filesystem::path pageFolder;  // absolute; empty for a page in memory, whose pictures are named only
  std::u16string picturesFolder;     // relative to pageFolder, ending with "/", or empty
  bool clipboard = false;            // the pictures go inside the page as data: addresses
};

// How a picture sits in the page.
struct THtmlShapePlace {
  bool fitInTableCell = false;  // a fit-to-page picture in a table cell fills it
  int32_t labelScale = 0;       // a list label's picture bullet: its scale in percent, 0 otherwise
};

class THtmlPictureWriter {
 public:
  explicit THtmlPictureWriter(THtmlPictureTarget target);

  // "<hr ...>" for a horizontal rule, else the picture's file and "<img ...>".
  std::string ShapeMarkup(TShape &shape, const THtmlShapePlace &place);
  // "<img ...>" of the character's glyph in the format's font, size, bold, italic and colour.
  std::string SymbolGlyphMarkup(const TCharProps &format, char16_t code);

 private:
  struct TSymbolGlyph {
    TCharProps format;
    char16_t code;
    std::string source;  // the src attribute's value
  };
  // Writes the picture under its entry (pictures folder and name) and gives the src attribute's
  // value; a clipboard copy gives the picture itself as a data: address.
  std::string PictureSource(const std::u16string &entry, const std::vector<uint8_t> &bytes);

  THtmlPictureTarget m_target;
  TWebPictureNamer m_namer;
  std::vector<TSymbolGlyph> m_glyphs;
  std::map<const TShape *, std::string> m_bullets;  // a list's picture bullet is written once: its source
  int32_t m_glyphCounter = 0;
};

// The markup of a horizontal rule from its shape properties.
std::string HorizontalRuleMarkup(const TShape &rule);
// A glyph as PNG bytes: the character drawn at 0,0 on white, as wide and high as its extent,
// in as few colours as it has.
std::vector<uint8_t> DrawSymbolGlyph(const TCharProps &format, char16_t code);
