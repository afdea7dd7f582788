#pragma once
// The program's font table and the caches built on it. Character property 0 holds the handle of
// a font record (TRegFont), one per face name: the installed faces and every name a document
// brought. The font manager owns the table, the favourite fonts, the cache of shared fonts made
// for character formats at a height, and the kerning tables.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"
#include "base/KerningPairs.h"
#include "base/SharedFont.h"
#include "platform/HookRegistry.h"

constexpr int32_t kAnsiCharset = 0;
constexpr int32_t kDefaultCharset = 1;
constexpr int32_t kSymbolCharset = 2;

// Pitch-and-family bytes of font records.
constexpr int32_t kFixedPitch = 0x01;
constexpr int32_t kVariablePitch = 0x02;
constexpr int32_t kFamilyModern = 0x30;
constexpr int32_t kFamilyDecorative = 0x50;

struct TRegFont {
  std::u16string Name;
  int32_t Charset = kAnsiCharset;
  int32_t PitchAndFamily = 0;
  bool Installed = false;  // the system has the face
  bool IsSymbol = false;
  // The codes the face covers, sorted; built on first use (FontCharacters), dropped by Refresh.
  std::optional<std::vector<int32_t>> Characters;
  THandle Handle = kNoHandle;
};

constexpr std::u16string_view kDefaultSymbolFontName = u"Symbol";
// Enumerated face names are cut to this many characters.
constexpr size_t kMaxFaceNameLength = 32;
// The shared fonts a trim keeps.
constexpr size_t kSharedFontCacheSize = 128;

// The answer to an empty name where a value is required.
constexpr std::string_view kMsgValueBlank = "This value cannot be blank.";

class TFontManager {
 public:
  // In portable mode the fonts beside the program join the font set first; then the installed
  // faces are enumerated and the program's fonts (Arial for Normal, Times New Roman for the
  // default format, the symbol font, Wingdings) recorded.
  TFontManager();
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // Adds a record for every installed outline face the table lacks and marks it installed.
  void EnumerateFonts();
  // The record of a name; a missing name ending in " CE", " Cyr", " Greek", " Tur" or " Baltic"
  // takes the record of the name without that ending when there is one; else a new record that
  // is not installed.
  TRegFont& FindOrAddFont(std::u16string_view name, int32_t charset);
  // The record of exactly that name (without regard to case), or null.
  TRegFont* FindFont(std::u16string_view name) const;
  // The record of a handle; null (reported) for a handle that names none.
  static TRegFont* FontOfHandle(THandle handle);
  // The table in its order (names without regard to case).
  const std::vector<std::unique_ptr<TRegFont>>& Fonts() const { return m_fonts; }

  // Checks a font name typed by the user: a name not in the table is accepted only when the user
  // confirms it (optional message 7); an empty name is refused when a font is required (fontRef
  // set) and accepted without change when mixed fonts are allowed (fontRef kUnsetProp).
  // focusControl, when given, moves the focus to the control before a message.
  [[nodiscard]] bool ValidateFontName(THandle& fontRef, std::u16string_view name,
                                      const std::function<void()>& focusControl = {});

  // The favourite fonts of the options, in the user's order, and whether font lists show only them.
  std::vector<std::u16string> Favorites;
  bool FavoritesOnly = false;
  // The fonts for a font list: the installed favourites, then (unless only favourites are shown)
  // every other installed face in table order.
  std::vector<TRegFont*> FillFontNames() const;

  // Makes the shared font of (props, height) current and returns it: the current one or a cached
  // one with the same key, else a new one put first in the cache.
  TSharedFont& SelectFont(const TCharProps& props, int32_t height);
  TSharedFont* CurrentFont() const { return m_current; }
  size_t SharedFontCount() const { return m_cache.size(); }
  // Keeps the most used 128 shared fonts and the current one.
  void TrimFontCache();
  // Frees every shared font (no current font).
  void ClearFontCache();
  // The text-rendering option 0..4; a change empties the font cache.
  void SetTextRendering(int option);
  int TextRendering() const { return m_textRendering; }

  // Makes the kerning table of (props, height) current, reading it on first use.
  const TKerningPairs& GetKerningPairs(const TCharProps& props, int32_t height);
  const TKerningPairs* CurrentKerningPairs() const { return m_currentKerning; }

  // The codes a record's face covers, read once.
  const std::vector<int32_t>& FontCharacters(TRegFont& font);
  // Whether the face of that name has a glyph for the code.
  bool FontCoversChar(std::u16string_view faceName, uint32_t code);

  // After the system's font set changed: enumerates again, drops the shared fonts, kerning tables
  // and coverage lists, re-lays out every document and refreshes the Insert Symbol font list.
  void Refresh();
  // Installed by the Insert Symbol dialog while it is open: refills its font list.
  void SetFontListRefreshHook(std::function<void()> hook) { m_fontListRefresh = std::move(hook); }

  TRegFont& DefaultFont() const { return *m_defaultFont; }  // "Arial", the font of Normal
  TRegFont& TimesFont() const { return *m_timesFont; }      // "Times New Roman", the default format's
  TRegFont& SymbolFont() const { return *m_symbolFont; }
  TRegFont& WingdingsFont() const { return *m_wingdingsFont; }
  // The face for characters a font lacks: "Arial Unicode MS" when installed, else "Arial".
  const std::u16string& FallbackFontName() const { return m_fallbackFontName; }

 private:
  std::vector<std::unique_ptr<TRegFont>>::const_iterator LowerBound(std::u16string_view name) const;
  TRegFont& AddFont(std::u16string_view name, int32_t charset);
  std::u16string FaceNameOf(const TCharProps& props) const;

  std::vector<int> m_privateFonts;
  std::vector<std::unique_ptr<TRegFont>> m_fonts;
  std::vector<std::unique_ptr<TSharedFont>> m_cache;  // newest first
  TSharedFont* m_current = nullptr;
  std::vector<std::unique_ptr<TKerningPairs>> m_kerningTables;
  const TKerningPairs* m_currentKerning = nullptr;
  int m_textRendering = 0;
  TRequiredHook<void()> m_fontListRefresh{"TFontManager.fontListRefresh"};
  TRegFont* m_defaultFont = nullptr;
  TRegFont* m_timesFont = nullptr;
  TRegFont* m_symbolFont = nullptr;
  TRegFont* m_wingdingsFont = nullptr;
  std::u16string m_fallbackFontName;
};

// The program's font manager, made on first use: it fills the font slot of the default
// character format and names fonts for the format descriptions.
TFontManager& FontManager();
// Frees it at exit.
void FreeFontManager();
// True while it is made and not freed.
bool FontManagerExists();
