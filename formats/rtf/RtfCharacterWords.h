#pragma once
// The RTF reader's character formatting: the character properties in effect, the font and
// colour tables they refer to, and the words that change them.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

// The number of the font that stands in for one a document does not define.
constexpr int32_t kDefaultRtfFontNumber = 0x7FFFFFFF;

struct TRtfFontEntry {
  int32_t number = kDefaultRtfFontNumber;
  int32_t record = 0;  // the font manager's handle
  int32_t charset = kDefaultCharset;
};

class TRtfCharacterWords {
 public:
  // Starts from the context's default properties; the context's current paragraph receives
  // every change as a property token.
  explicit TRtfCharacterWords(TDocLoadContext& context);

  const TCharProps& Props() const { return m_props; }
  int32_t Charset() const { return m_charset; }
  // Back to properties and character set a group saved.
  void Restore(const TCharProps& props, int32_t charset);

  // Handles a character word; false for other words.
  bool HandleWord(int keyword, const TRtfToken& token);

  // The font table: an entry of a number already defined replaces it.
  void AddFont(const TRtfFontEntry& entry);
  const TRtfFontEntry& DefaultFont() const { return m_defaultFont; }
  // The font manager's record of the font of that number (of the default font when none has it).
  int32_t FontRecord(int32_t number) const { return FontByNumber(number).record; }
  // The font of that number becomes the one "\plain" and unknown numbers select, and is selected.
  void SetDefaultFont(int32_t number);
  // The colour table: an index outside it is automatic.
  void AddColor(uint32_t color) { m_colors.push_back(color); }
  uint32_t Color(int32_t n) const;
  // The style sheet's number of the character style that means no style ("Default Paragraph
  // Font"): "\cs" with it ends a character style run.
  void SetNoCharStyleNumber(int32_t number) { m_noCharStyleNumber = number; }

 private:
  void SetCharProp(int n, int32_t value, bool always = false);
  const TRtfFontEntry& FontByNumber(int32_t number) const;
  void SelectFont(const TRtfFontEntry& font);
  void Plain();

  TDocLoadContext& m_context;
  TCharProps m_props{};
  int32_t m_charset = kDefaultCharset;
  int32_t m_defaultLanguage = 0;
  std::vector<TRtfFontEntry> m_fonts;  // sorted by number
  TRtfFontEntry m_defaultFont;
  std::vector<uint32_t> m_colors;
  int32_t m_shadingPercent = 0;
  uint32_t m_patternColor = kColorAuto;
  std::optional<int32_t> m_noCharStyleNumber;
};
