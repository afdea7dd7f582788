/*
 * Keeps the registry of fonts by name and handle, and the caches of shared fonts and kerning
 * tables built from it. FontManager creates the single manager on first use and hooks it into the
 * format services; FreeFontManager undoes this in reverse. Documents refer to fonts by handle, so
 * entries outlive the installation of their font: Refresh only marks them and enumerates again.
 * SelectFont supplies the font for given properties and height, and GetKerningPairs builds its
 * tables from that.
 */
#include "base/FontManager.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "base/Folders.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/OpenTypeTables.h"
#include "base/ShellServices.h"
#include "platform/FontDatabase.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

constexpr int kOptMsgFontUnavailable = 7;
constexpr std::string_view kMsgFontUnavailable = "The \"%s\" font is unavailable on this system. Use this font anyway?";

// Names of fonts for one script that older documents use; the base face serves them.
constexpr std::array<std::u16string_view, 5> kScriptSuffixes = {u" CE", u" Cyr", u" Greek", u" Tur", u" Baltic"};

// Handles stay unique for the whole run, across managers.
THandleTable<TRegFont>& FontHandles() {
  // Kept outside the manager, so numbering does not restart when a manager is freed and another
  // one created.
  static THandleTable<TRegFont> table(THandleKind::Font);
  return table;
}

std::unique_ptr<TFontManager>& ManagerSlot() {
  static std::unique_ptr<TFontManager> manager;
  return manager;
}

bool LessNoCase(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) < 0; }

// The script suffix a name ends in (" CE" of "Arial CE"), or empty: the text after the last
// space, made of characters 33..128, compared without regard to case.
std::u16string_view ScriptSuffix(std::u16string_view name) {
  const size_t space = name.rfind(u' ');
  if (space == std::u16string_view::npos || space + 1 == name.size()) return {};
  // The ending keeps its leading space because the listed suffixes begin with one. A name that
  // ends in a space has no suffix.
  const std::u16string_view ending = name.substr(space);
  if (!std::all_of(ending.begin() + 1, ending.end(), [](char16_t c) { return c >= 33 && c <= 128; })) return {};
  for (std::u16string_view suffix : kScriptSuffixes) {
    if (platform::CompareTextNoCase(ending, suffix) == 0) return ending;
  }
  return {};
}

bool HasFontFileExtension(const std::filesystem::path& path) {
  std::u16string extension = path.extension().u16string();
  // Lowers ASCII letters only, which is enough for the three extensions compared.
  for (char16_t& c : extension) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return extension == u".ttf" || extension == u".ttc" || extension == u".otf";
}

}  // namespace

TFontManager::TFontManager() {
  // Has to happen before EnumerateFonts, which reads the platform's list of families.
  if (PortableMode) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder, error)) {
      if (!entry.is_regular_file(error) || !HasFontFileExtension(entry.path())) continue;
      const int id = platform::AddPrivateFontFile(entry.path());
      // A negative id means the file was not added, so only ids the destructor has to remove are
      // kept.
      if (id >= 0) m_privateFonts.push_back(id);
    }
  }
  EnumerateFonts();
  // These pointers stay valid while further fonts are added: the vector moves its owning pointers,
  // not the fonts. FindOrAddFont creates an entry where a font is not installed, so none of them
  // is null.
  m_defaultFont = &FindOrAddFont(u"Arial", kDefaultCharset);
  m_timesFont = &FindOrAddFont(u"Times New Roman", kDefaultCharset);
  // The symbol faces keep their character set where they are not installed, so documents using
  // them keep their glyph codes.
  m_symbolFont = &FindOrAddFont(kDefaultSymbolFontName, kSymbolCharset);
  m_wingdingsFont = &FindOrAddFont(u"Wingdings", kSymbolCharset);
}

TFontManager::~TFontManager() {
  // The shared fonts go first, before the private font files they may be using are removed.
  m_cache.clear();
  for (const auto& font : m_fonts) FontHandles().Unregister(font->Handle);
  for (int id : m_privateFonts) platform::RemovePrivateFontFile(id);
}

// Relies on m_fonts being sorted by the same case-insensitive comparison, so a font's Name must
// not change while it is in the list.
std::vector<std::unique_ptr<TRegFont>>::const_iterator TFontManager::LowerBound(std::u16string_view name) const {
  return std::lower_bound(m_fonts.begin(), m_fonts.end(), name,
                          [](const std::unique_ptr<TRegFont>& font, std::u16string_view n) { return LessNoCase(font->Name, n); });
}

TRegFont* TFontManager::FindFont(std::u16string_view name) const {
  const auto it = LowerBound(name);
  if (it == m_fonts.end() || platform::CompareTextNoCase((*it)->Name, name) != 0) return nullptr;
  return it->get();
}

// Does not look for duplicates; callers search with FindFont first. The font is inserted at its
// sorted place, which keeps LowerBound working.
TRegFont& TFontManager::AddFont(std::u16string_view name, int32_t charset) {
  auto font = std::make_unique<TRegFont>();
  font->Name = std::u16string(name);
  font->Charset = charset;
  font->IsSymbol = charset == kSymbolCharset;
  font->Handle = FontHandles().Register(font.get());
  TRegFont& added = *font;
  m_fonts.insert(m_fonts.begin() + (LowerBound(name) - m_fonts.begin()), std::move(font));
  return added;
}

TRegFont* TFontManager::FontOfHandle(THandle handle) { return FontHandles().Find(handle); }

void TFontManager::EnumerateFonts() {
  for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies()) {
    if (!family.scalable || family.name.empty() || family.name.front() == u'@') continue;
    // Long names are cut, so two families that differ only beyond the limit share one entry.
    const std::u16string_view name = std::u16string_view(family.name).substr(0, kMaxFaceNameLength);
    TRegFont* font = FindFont(name);
    if (!font) font = &AddFont(name, kAnsiCharset);
    // The first family of a name decides its properties. After Refresh has cleared the mark, an
    // existing entry is filled again and keeps its handle.
    if (font->Installed) continue;
    font->Charset = family.symbol ? kSymbolCharset : kAnsiCharset;
    font->PitchAndFamily = family.fixedPitch ? (kFixedPitch | kFamilyModern)
                                             : (kVariablePitch | (family.symbol ? kFamilyDecorative : 0));
    font->Installed = true;
    font->IsSymbol = family.symbol;
  }
  const TRegFont* unicodeFace = FindFont(u"Arial Unicode MS");
  m_fallbackFontName = unicodeFace && unicodeFace->Installed ? u"Arial Unicode MS" : u"Arial";
}

// Tries the exact name, then the name without its script suffix, then adds an entry. "Arial CE"
// returns the entry of Arial if there is one and otherwise becomes a font of its own. The
// character set matters only for an added entry.
TRegFont& TFontManager::FindOrAddFont(std::u16string_view name, int32_t charset) {
  if (TRegFont* font = FindFont(name)) return *font;
  const std::u16string_view suffix = ScriptSuffix(name);
  if (!suffix.empty()) {
    if (TRegFont* font = FindFont(name.substr(0, name.size() - suffix.size()))) return *font;
  }
  return AddFont(name, charset);
}

bool TFontManager::ValidateFontName(THandle& fontRef, std::u16string_view name,
                                    const std::function<void()>& focusControl) {
  if (name.empty()) {
    // A blank name is accepted only while the reference is unset, as when nothing was chosen. Once
    // a font is set, blank is refused.
    if (fontRef == static_cast<THandle>(kUnsetProp)) return true;
    if (focusControl) focusControl();
    ShowInfo(kMsgValueBlank);
    return false;
  }
  // A name already in the list passes without a question, even when its font is not installed.
  // fontRef changes only after the name has been accepted.
  if (!FindFont(name)) {
    if (focusControl) focusControl();
    if (ShowOptionalMessageFmtW(kMsgFontUnavailable, name, TMessageKind::Warning, kOptMsgFontUnavailable) != kResultYes)
      return false;
  }
  fontRef = FindOrAddFont(name, kAnsiCharset).Handle;
  return true;
}

// Favorites come first in their own order, without duplicates and including known fonts that are
// not installed. The installed rest follows in name order.
std::vector<TRegFont*> TFontManager::FillFontNames() const {
  std::vector<TRegFont*> fonts;
  for (const std::u16string& name : Favorites) {
    TRegFont* font = FindFont(name);
    if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
  }
  if (FavoritesOnly) return fonts;
  for (const auto& font : m_fonts) {
    if (font->Installed && std::find(fonts.begin(), fonts.end(), font.get()) == fonts.end()) fonts.push_back(font.get());
  }
  return fonts;
}

std::u16string TFontManager::FaceNameOf(const TCharProps& props) const {
  const TRegFont* font = FontHandles().Find(static_cast<THandle>(props[cpFont]));
  // An unknown handle is shown in Times New Roman rather than failing.
  return font ? font->Name : m_timesFont->Name;
}

// Tries the font selected last, then the cache, then creates one at the front. Each reuse raises
// UseCount, by which TrimFontCache ranks the fonts. The reference is good only until the cache is
// trimmed or cleared.
TSharedFont& TFontManager::SelectFont(const TCharProps& props, int32_t height) {
  if (m_current && SameFontKey(m_current->Props(), m_current->Height(), props, height)) {
    ++m_current->UseCount;
    return *m_current;
  }
  for (const auto& font : m_cache) {
    if (SameFontKey(font->Props(), font->Height(), props, height)) {
      m_current = font.get();
      ++m_current->UseCount;
      return *m_current;
    }
  }
  m_cache.insert(m_cache.begin(), std::make_unique<TSharedFont>(props, height, FaceNameOf(props),
                                                                platform::TextRenderingOfOption(m_textRendering)));
  m_current = m_cache.front().get();
  return *m_current;
}

void TFontManager::TrimFontCache() {
  if (m_cache.size() <= kSharedFontCacheSize) return;
  std::stable_sort(m_cache.begin(), m_cache.end(),
                   [](const auto& a, const auto& b) { return a->UseCount > b->UseCount; });
  std::vector<std::unique_ptr<TSharedFont>> kept;
  for (size_t i = 0; i < m_cache.size(); ++i) {
    // The current font is kept even when its rank is too low, since m_current would otherwise
    // dangle; the cache may thus hold one font above the limit. Other references handed out by
    // SelectFont may end here.
    if (i < kSharedFontCacheSize || m_cache[i].get() == m_current) kept.push_back(std::move(m_cache[i]));
  }
  m_cache = std::move(kept);
}

void TFontManager::ClearFontCache() {
  // Points into the cache, so it is reset before the fonts are destroyed.
  m_current = nullptr;
  m_cache.clear();
}

void TFontManager::SetTextRendering(int option) {
  if (option == m_textRendering) return;
  m_textRendering = option;
  // Cached fonts were built with the former option and would go on drawing with it.
  ClearFontCache();
}

const TKerningPairs& TFontManager::GetKerningPairs(const TCharProps& props, int32_t height) {
  if (m_currentKerning && SameFontKey(m_currentKerning->Props(), m_currentKerning->Height(), props, height))
    return *m_currentKerning;
  // Searches from the newest table back. Tables are not trimmed like the fonts; they stay until
  // Refresh.
  for (auto it = m_kerningTables.rbegin(); it != m_kerningTables.rend(); ++it) {
    if (SameFontKey((*it)->Props(), (*it)->Height(), props, height)) {
      m_currentKerning = it->get();
      return *m_currentKerning;
    }
  }
  // Building a table also makes its font the current one, as SelectFont does.
  m_kerningTables.push_back(std::make_unique<TKerningPairs>(SelectFont(props, height)));
  m_currentKerning = m_kerningTables.back().get();
  return *m_currentKerning;
}

const std::vector<int32_t>& TFontManager::FontCharacters(TRegFont& font) {
  if (!font.Characters) {
    const platform::TFontFace face(platform::TFontFaceRequest{font.Name});
    // The list exists before it is filled, so a font that yields no characters keeps an empty list
    // and is not read again until Refresh.
    font.Characters.emplace();
    GetFontCharacters(face.Table("cmap"), *font.Characters);
  }
  return *font.Characters;
}

bool TFontManager::FontCoversChar(std::u16string_view faceName, uint32_t code) {
  TRegFont* font = FindFont(faceName);
  std::vector<int32_t> uncached;
  const std::vector<int32_t>* codes = &uncached;
  if (font && font->Installed) {
    codes = &FontCharacters(*font);
  } else {
    // The face the system substitutes answers for a missing one.
    const platform::TFontFace face(platform::TFontFaceRequest{std::u16string(faceName)});
    GetFontCharacters(face.Table("cmap"), uncached);
  }
  // Needs the codes in ascending order. An empty list answers false.
  return std::binary_search(codes->begin(), codes->end(), static_cast<int32_t>(code));
}

// Entries are marked and refilled, never removed, so handles held by documents stay valid. The
// caches are dropped before the documents are laid out again, otherwise they would be measured
// with the old fonts. The callback for the font list comes last, when the new state is complete.
void TFontManager::Refresh() {
  for (const auto& font : m_fonts) {
    font->Installed = false;
    font->Characters.reset();
  }
  EnumerateFonts();
  ClearFontCache();
  m_currentKerning = nullptr;
  m_kerningTables.clear();
  ShellServices().RelayoutAllDocuments();
  if (m_fontListRefresh) m_fontListRefresh();
}

TFontManager& FontManager() {
  auto& manager = ManagerSlot();
  if (manager) return *manager;
  manager = std::make_unique<TFontManager>();
  SetDefaultFonts(manager->TimesFont().Handle, manager->DefaultFont().Handle);
  // Looks the handle up in the shared table instead of capturing the manager, so the callback
  // holds no pointer to it.
  SetSymbolFontQuery([](THandle handle) {
    const TRegFont* font = FontHandles().Lookup(handle);
    return font && font->IsSymbol;
  });
  // Takes the current set of services and replaces only fontName, leaving the others as they were.
  TFormatDescriptionServices services = GetFormatDescriptionServices();
  services.fontName = [](int32_t handle) {
    const TRegFont* font = FontHandles().Lookup(static_cast<THandle>(handle));
    return font ? platform::Utf16ToUtf8(font->Name) : std::string();
  };
  SetFormatDescriptionServices(std::move(services));
  return *manager;
}

bool FontManagerExists() { return ManagerSlot() != nullptr; }

void FreeFontManager() {
  auto& manager = ManagerSlot();
  if (!manager) return;
  // The callbacks and default handles are withdrawn before the manager is destroyed, because its
  // destructor unregisters the handles they refer to. A later call of FontManager builds a new
  // manager.
  TFormatDescriptionServices services = GetFormatDescriptionServices();
  services.fontName = nullptr;
  SetFormatDescriptionServices(std::move(services));
  SetSymbolFontQuery(nullptr);
  SetDefaultFonts(kNoHandle, kNoHandle);
  manager.reset();
}
