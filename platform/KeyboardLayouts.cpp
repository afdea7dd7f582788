/*
 * Works out which keyboard layouts the desktop lists, which language each serves, and what
 * character a key types under them. DesktopKeyboardLayouts yields the layout and variant names;
 * these are also the lookup key of Keymap, which compiles a keymap on first request and keeps it
 * for the rest of the process. KeyCodeChar and TranslateKeyChar share that cache and put a new
 * xkb_state on the keymap for each query, so no modifier carries over from an earlier one. The
 * cache is a plain map without a lock, so those two functions must not run at the same time.
 */
#include "platform/KeyboardLayouts.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <xkbcommon/xkbcommon.h>

#include "platform/LanguageTags.h"

namespace platform {
namespace {

constexpr const char* kKeyboardDefaults = "/etc/default/keyboard";

struct TContextDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct TKeymapDeleter {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct TStateDeleter {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// Layouts named after a country rather than a language.
const std::map<std::string_view, int>& CountryLayoutLanguages() {
  // These codes are looked up before any language reading, because several also name a language:
  // "be" is Belgium here (2060), while read as a language it would give Belarusian, 1059.
  static const std::map<std::string_view, int> languages = {
      {"us", 1033}, {"gb", 2057}, {"au", 3081}, {"ca", 3084}, {"ie", 6153}, {"za", 7177}, {"at", 3079},
      {"ch", 2055}, {"be", 2060}, {"br", 1046}, {"ua", 1058}, {"se", 1053}, {"dk", 1030}, {"jp", 1041},
      {"cz", 1029}, {"gr", 1032}, {"il", 1037}, {"ir", 1065}, {"kr", 1042}, {"cn", 2052}, {"tw", 1028},
      {"by", 1059}, {"ee", 1061}, {"rs", 2074}, {"si", 1060}, {"latam", 11274}, {"ge", 1079}, {"am", 1067},
      {"al", 1052}, {"in", 1081}, {"pk", 1056}, {"vn", 1066}, {"dz", 5121}, {"ara", 1025}, {"no", 1044},
  };
  return languages;
}

// Empty parts are kept, so positions survive: "us,,de" gives "us", "" and "de", and an empty text
// gives one empty part. MakeLayouts relies on this to match variants to layouts by index.
std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::string Unquote(std::string value) {
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
  // The trailing blanks went first so that the closing quote is the last character. The length
  // test keeps a lone quote from counting as its own pair; unmatched quotes stay in the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<TKeyboardLayoutName> MakeLayouts(std::string_view layouts, std::string_view variants) {
  std::vector<TKeyboardLayoutName> result;
  const std::vector<std::string> names = SplitList(layouts);
  const std::vector<std::string> variantNames = SplitList(variants);
  // Skipping an empty name does not shift the pairing: "us,,de" with ",,nodeadkeys" gives us
  // without a variant and de with nodeadkeys. A missing variant becomes an empty one, and surplus
  // variants are ignored.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    result.push_back({names[i], i < variantNames.size() ? variantNames[i] : std::string()});
  }
  return result;
}

// One context serves the whole process. It is null when the library cannot create it, and Keymap
// then yields no keymap.
xkb_context* Context() {
  // The layouts are named explicitly: the XKB_DEFAULT_* variables must not replace them.
  static std::unique_ptr<xkb_context, TContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  return context.get();
}

// The cache owns the keymap, so callers must not unref the pointer they get. Null means that the
// layout could not be loaded.
xkb_keymap* Keymap(const TKeyboardLayoutName& layout) {
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<xkb_keymap, TKeymapDeleter>> cache;
  const auto key = std::make_pair(layout.layout, layout.variant);
  if (const auto it = cache.find(key); it != cache.end()) return it->second.get();
  xkb_keymap* keymap = nullptr;
  if (Context()) {
    xkb_rule_names names{};
    // Fixed rules and model keep key codes comparable between layouts: TranslateKeyChar takes a
    // code found in one keymap and looks it up in another.
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layout.layout.c_str();
    names.variant = layout.variant.c_str();
    keymap = xkb_keymap_new_from_names(Context(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  // A failure is stored as null too, so a layout that does not compile is tried once and not on
  // every key.
  cache[key].reset(keymap);
  return keymap;
}

struct TKeyPress {
  xkb_keycode_t key = XKB_KEYCODE_INVALID;
  bool shift = false;
};

// The first key (by code) that types the character alone or with Shift.
std::optional<TKeyPress> FindKey(xkb_keymap* keymap, char32_t ch) {
  // A character without a keysym cannot be matched against the keymap, so the search ends before
  // it starts.
  const xkb_keysym_t wanted = xkb_utf32_to_keysym(ch);
  if (wanted == XKB_KEY_NoSymbol) return std::nullopt;
  const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
  const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : 1u << shiftIndex;
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
    // Group 0 is enough, since each keymap is compiled from a single layout name.
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, 0);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms);
      bool types = false;
      // A level can carry several keysyms or none; one match is enough, and a count of zero leaves
      // the level unmatched.
      for (int i = 0; i < count; ++i) types = types || syms[i] == wanted;
      if (!types) continue;
      xkb_mod_mask_t masks[8];
      // Several modifier sets can reach the same level: capital A usually comes with Shift or with
      // Caps Lock. The loop passes over sets other than none and Shift alone, so a character that
      // needs AltGr is not found at that level.
      const size_t maskCount = xkb_keymap_key_get_mods_for_level(keymap, key, 0, level, masks, 8);
      for (size_t m = 0; m < maskCount; ++m) {
        if (masks[m] == 0) return TKeyPress{key, false};
        if (shiftMask != 0 && masks[m] == shiftMask) return TKeyPress{key, true};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<TKeyboardLayoutName> DesktopKeyboardLayouts() {
  const char* layouts = std::getenv("XKB_DEFAULT_LAYOUT");
  // An empty variable counts as unset, and a list of nothing but commas gives no layouts; both
  // fall through to the file.
  if (layouts && *layouts) {
    const char* variants = std::getenv("XKB_DEFAULT_VARIANT");
    auto result = MakeLayouts(layouts, variants ? variants : "");
    if (!result.empty()) return result;
  }
  std::ifstream defaults(kKeyboardDefaults);
  std::string line;
  std::string layoutList;
  std::string variantList;
  // A file that cannot be opened ends the loop at once and leaves both lists empty, which leads to
  // "us". When a name is assigned twice, the last line wins.
  while (std::getline(defaults, line)) {
    if (line.starts_with("XKBLAYOUT=")) layoutList = Unquote(line.substr(10));
    if (line.starts_with("XKBVARIANT=")) variantList = Unquote(line.substr(11));
  }
  auto result = MakeLayouts(layoutList, variantList);
  if (result.empty()) result.push_back({"us", ""});
  return result;
}

int KeyboardLayoutLanguage(const TKeyboardLayoutName& layout) {
  const auto& countries = CountryLayoutLanguages();
  if (const auto it = countries.find(layout.layout); it != countries.end()) return it->second;
  // Only two-letter names can be read as a language below; longer ones missing from the country
  // table get US English.
  if (layout.layout.size() != 2) return 1033;
  // A layout named after its language: its main country's tag, or the language's default id.
  std::string tag = layout.layout + "-" + layout.layout;
  // The region must be in capitals because the tag table is matched byte by byte: "de" becomes
  // "de-DE" and gives 1031. "fa" becomes "fa-FA", which has no row, and gets Persian's default id,
  // 0x400 + 41 = 1065.
  for (size_t i = 3; i < tag.size(); ++i) tag[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[i])));
  const int id = LanguageIdFromTag(tag);
  return id != 0 ? id : 1033;
}

std::optional<char32_t> KeyCodeChar(uint32_t keyCode, const TKeyboardLayoutName& layout) {
  xkb_keymap* keymap = Keymap(layout);
  if (!keymap) return std::nullopt;
  // A new state has no modifiers pressed or locked, which is what makes the answer the unmodified
  // character.
  std::unique_ptr<xkb_state, TStateDeleter> state(xkb_state_new(keymap));
  if (!state) return std::nullopt;
  const uint32_t typed = xkb_state_key_get_utf32(state.get(), keyCode);
  // Zero means that the key yields no character, as with Shift or a function key.
  if (typed == 0) return std::nullopt;
  return static_cast<char32_t>(typed);
}

// Finds the physical key in the first keymap, then presses the same key in the second: 'z' from
// "us" to "de" gives 'y', and 'Z' gives 'Y' because Shift is carried over.
std::optional<char32_t> TranslateKeyChar(char32_t ch, const TKeyboardLayoutName& from, const TKeyboardLayoutName& to) {
  xkb_keymap* fromKeymap = Keymap(from);
  xkb_keymap* toKeymap = Keymap(to);
  if (!fromKeymap || !toKeymap) return std::nullopt;
  const std::optional<TKeyPress> press = FindKey(fromKeymap, ch);
  if (!press) return std::nullopt;
  std::unique_ptr<xkb_state, TStateDeleter> state(xkb_state_new(toKeymap));
  if (!state) return std::nullopt;
  // Modifier indexes belong to a keymap, so Shift is looked up again in the target instead of
  // reusing the index from FindKey.
  const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(toKeymap, XKB_MOD_NAME_SHIFT);
  const xkb_mod_mask_t mods = press->shift && shiftIndex != XKB_MOD_INVALID ? 1u << shiftIndex : 0;
  xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, 0);
  const uint32_t typed = xkb_state_key_get_utf32(state.get(), press->key);
  if (typed == 0) return std::nullopt;
  return static_cast<char32_t>(typed);
}

}  // namespace platform
