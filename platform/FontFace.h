#pragma once
// One face of a font family at a pixel size, over the system's font rasteriser: its raw sfnt
// tables, unshaped advances and glyph indices. A family the system lacks is substituted by the
// face fontconfig chooses, as the original platform substituted missing faces.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFont;

namespace platform {

// How glyph outlines are rasterised: the program's text-rendering option.
enum class TTextRendering : uint8_t {
  SystemDefault = 0,  // the system's antialiasing and hinting
  NoAntialias = 1,    // bilevel glyphs, full hinting
  Subpixel = 2,       // antialiased glyphs, by subpixel where the screen has a subpixel order
  Grayscale = 3,      // antialiased glyphs in shades of grey only
};
// The rendering of an option value 0..4: the two ClearType choices (2 and 4) draw by subpixel,
// the grayscale one (3) in grey; the rasteriser is always the system's.
TTextRendering TextRenderingOfOption(int option);
// Gives the font the antialiasing and hinting of the rendering.
void SetFontRendering(QFont& font, TTextRendering rendering);

// The ink of a glyph in pixels: how far its top lies above the baseline and its whole height.
struct TGlyphBox {
  double originHeight = 0;
  double height = 0;
};

struct TFontFaceRequest {
  std::u16string family;
  double pixelSize = 16;  // the em size in pixels
  bool bold = false;
  bool italic = false;
  TTextRendering rendering = TTextRendering::SystemDefault;
};

class TFontFace {
 public:
  explicit TFontFace(const TFontFaceRequest& request);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  // False without a GUI application or when the system has no font at all.
  bool IsValid() const;
  // The family actually used; a substitute when the requested one is missing.
  std::u16string FamilyName() const;
  double PixelSize() const;
  void SetPixelSize(double pixelSize);

  // The table with that four-letter tag exactly as stored; empty when the face has none.
  std::vector<uint8_t> Table(std::string_view tag) const;
  // The glyph of each code (0 for the missing glyph); codes beyond U+FFFF take surrogate pairs.
  std::vector<uint32_t> GlyphIndexes(const std::vector<char32_t>& codes) const;
  // The unshaped advance of the code in pixels (the missing glyph's for a code the face lacks);
  // 0 when the face cannot tell.
  double Advance(char32_t code) const;
  // The ink box of the code's glyph; empty for a blank glyph or a face that cannot tell.
  TGlyphBox GlyphBox(char32_t code) const;

  // The rasteriser's own vertical metrics in pixels, for faces whose tables cannot be read.
  double Ascent() const;
  double Descent() const;
  double Leading() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace platform
