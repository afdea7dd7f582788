/*
 * Maps event keywords to numeric ids and hands fired events to whichever player is installed. The
 * keyword table is sorted at compile time and searched by FindEventByKeyword, which needs no
 * player. FireEvent and the player queries reach the player through one shared slot and do
 * nothing, or answer false, while it is empty. A suspension counter silences FireEvent alone; the
 * queries and SetRepeatGuard still reach the player while sounds are suspended.
 */
#include "shell/SoundEvents.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "platform/HookSlot.h"

namespace {

struct TEventKeyword {
  std::string_view keyword;
  int32_t id;
};

// Written in the order a reader finds them easiest; sorted at build time, since the lookup is a
// binary search in byte order.
constexpr TEventKeyword kUnsortedKeywords[] = {
    {"ABOUT", 9000}, {"ACTIVATEDOC", 4400}, {"AUTOCORRECT", 2200}, {"AUTOSAVE", 2065},
    {"AUTOSAVEDDOCSFOUND", 2070}, {"AUTOSAVEDDOCSRESTORED", 2075}, {"BOLD", 4200}, {"BULLET", 4100},
    {"CALCULATE", 2660}, {"CENTER", 4001}, {"CLICK_URL", 10140}, {"ZORIDAVURO_APPEND", 2380},
    {"ZORIDAVURO_CLEAR", 2400}, {"ZORIDAVURO_CUT", 2385}, {"ZORIDAVURO_PASTE", 2420}, {"CLOSEDOC", 2040},
    {"CONFIRMATIONMSG", 1003}, {"COPY", 2320}, {"CUT", 2360}, {"DATETIME", 2460}, {"DELETE", 2300},
    {"DRAGDROP", 10020}, {"EMAILDOC", 2120}, {"ERRORMSG", 1001}, {"EXIT", 220}, {"FORMATBYTEMPLATE", 10080},
    {"HANDCAPTURE", 10040}, {"HANDRELEASE", 10060}, {"HELP", 8300}, {"HIDEALL", 3020},
    {"INFORMATIONMSG", 1002}, {"INS", 2520}, {"ITALIC", 4220}, {"JUSTIFY", 4003}, {"LEFT", 4000},
    {"MAGNGLASS_ENLARGE", 10120}, {"MAGNGLASS_SHRINK", 10100}, {"MISSPELLEDWORD", 2180},
    {"MOUSE_CLICK", 13000}, {"MOUSE_DOUBLECLICK", 13100}, {"NEWDOC", 2000}, {"OPENDOC", 2020},
    {"PASTE", 2340}, {"WORDCOMPLETION", 2190}, {"PRINTDOC", 2080}, {"PRINTPREVIEW", 2100}, {"REDO", 2560},
    {"RIGHT", 4002}, {"RULER_CHANGEMARGIN", 11020}, {"RULER_DRAGBOX", 11040}, {"RULER_DRAGTABSTOP", 11080},
    {"RULER_PLACETABSTOP", 11060}, {"SAVEDOC", 2060}, {"START", 200}, {"STARTDRAG", 10000},
    {"STATISTICS", 2160}, {"TAB_SWITCH", 11000}, {"TEXTFOUND", 2500}, {"TOOLBAR_COMBOBOX_LISTDROP", 410},
    {"TOOLBAR_DROPDOWNMENU_DROP", 400}, {"TYPE_BREAK", 12400}, {"TYPE_CAPSLOCK", 12420},
    {"TYPE_CAPS_NUM_LOCK_WARNING", 12470}, {"TYPE_DEFAULTKEY", 12000}, {"TYPE_ENDOFLINE_WARNING", 12500},
    {"TYPE_KEY_0", 12200}, {"TYPE_KEY_1", 12201}, {"TYPE_KEY_2", 12202}, {"TYPE_KEY_3", 12203},
    {"TYPE_KEY_4", 12204}, {"TYPE_KEY_5", 12205}, {"TYPE_KEY_6", 12206}, {"TYPE_KEY_7", 12207},
    {"TYPE_KEY_8", 12208}, {"TYPE_KEY_9", 12209}, {"TYPE_KEY_A", 12100}, {"TYPE_KEY_B", 12101},
    {"TYPE_KEY_C", 12102}, {"TYPE_KEY_D", 12103}, {"TYPE_KEY_E", 12104}, {"TYPE_KEY_F", 12105},
    {"TYPE_KEY_G", 12106}, {"TYPE_KEY_H", 12107}, {"TYPE_KEY_I", 12108}, {"TYPE_KEY_J", 12109},
    {"TYPE_KEY_K", 12110}, {"TYPE_KEY_L", 12111}, {"TYPE_KEY_M", 12112}, {"TYPE_KEY_N", 12113},
    {"TYPE_KEY_O", 12114}, {"TYPE_KEY_P", 12115}, {"TYPE_KEY_Q", 12116}, {"TYPE_KEY_R", 12117},
    {"TYPE_KEY_S", 12118}, {"TYPE_KEY_T", 12119}, {"TYPE_KEY_U", 12120}, {"TYPE_KEY_V", 12121},
    {"TYPE_KEY_W", 12122}, {"TYPE_KEY_X", 12123}, {"TYPE_KEY_Y", 12124}, {"TYPE_KEY_Z", 12125},
    {"TYPE_NUMLOCK", 12430}, {"TYPE_SPACE", 12300}, {"UNDERLINE", 4240}, {"UNDO", 2540},
    {"WARNINGMSG", 1000}, {"WRITINGTARGET", 15000},
};

constexpr size_t kKeywordCount = std::size(kUnsortedKeywords);
// Adding or dropping a row must change this number too, so a row lost by accident stops the build.
static_assert(kKeywordCount == 107);

// Sorts a copy by string_view's byte order, the order FindEventByKeyword compares in. There
// "TYPE_CAPSLOCK" comes before "TYPE_CAPS_NUM_LOCK_WARNING", since 'L' (0x4C) is less than '_'
// (0x5F).
constexpr std::array<TEventKeyword, kKeywordCount> SortedKeywords() {
  std::array<TEventKeyword, kKeywordCount> table{};
  std::copy(std::begin(kUnsortedKeywords), std::end(kUnsortedKeywords), table.begin());
  std::sort(table.begin(), table.end(), [](const TEventKeyword& a, const TEventKeyword& b) { return a.keyword < b.keyword; });
  return table;
}

constexpr std::array<TEventKeyword, kKeywordCount> kKeywords = SortedKeywords();
// After sorting, equal keywords stand side by side, so comparing neighbours is enough to find a
// duplicate.
static_assert(std::adjacent_find(kKeywords.begin(), kKeywords.end(), [](const TEventKeyword& a, const TEventKeyword& b) {
                return a.keyword >= b.keyword;
              }) == kKeywords.end(),
              "event keywords must be unique");

// Sounds play only once the sound manager installed itself as the player.
TOptionalHookSlot<TEventPlayer>& PlayerSlot() {
  // Built on the first call, so code that runs during static initialization can use the slot
  // whatever the order of the files.
  static TOptionalHookSlot<TEventPlayer> slot{"TEventPlayer"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(PlayerSlot);
TRequiredHook<bool()> g_keyRepeating{"SetKeyRepeatingQuery"};
// A depth, not a flag: after two calls of SuspendSounds it takes two of ResumeSounds before events
// sound again.
int g_suspended = 0;

}  // namespace

int32_t FindEventByKeyword(std::string_view keyword) {
  // lower_bound gives the first row not below the key, which need not be a match. "COPYX" lands on
  // "CUT" and lower-case "copy" past the end, so both fail the test below and give -1.
  const auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), keyword,
                                   [](const TEventKeyword& row, std::string_view key) { return row.keyword < key; });
  return it != kKeywords.end() && it->keyword == keyword ? it->id : -1;
}

int EventKeywordCount() { return static_cast<int>(kKeywordCount); }

TEventPlayer* SetEventPlayer(TEventPlayer* player) { return PlayerSlot().Install(player); }

void SetKeyRepeatingQuery(std::function<bool()> query) { g_keyRepeating = std::move(query); }

void FireEvent(int32_t eventId) {
  TEventPlayer* player = PlayerSlot().Get();
  if (!player || g_suspended > 0) return;
  // The guard has to be set before PlayEvent, which consults it when it starts the sound. An
  // autosave is guarded at each firing, with or without a held key.
  if (eventId == 2065) player->SetRepeatGuard(eventId);
  // A held-down key repeats its sound only once the one before has ended.
  const bool repeatable = eventId == 2300 || eventId == 2320 || eventId == 2340 || eventId == 12400;
  // Separate presses set no guard here, so their sounds may overlap. The query is tested before it
  // is called because it may be null.
  if (repeatable && g_keyRepeating && g_keyRepeating()) player->SetRepeatGuard(eventId);
  player->PlayEvent(eventId);
}

bool HasEventSound(int32_t eventId) { return PlayerSlot().Get() && PlayerSlot().Get()->HasEventSound(eventId); }

bool IsTypingSoundEnabled() { return PlayerSlot().Get() && PlayerSlot().Get()->IsTypingSoundEnabled(); }

void SetRepeatGuard(int32_t eventId) {
  if (PlayerSlot().Get()) PlayerSlot().Get()->SetRepeatGuard(eventId);
}

void SuspendSounds() { ++g_suspended; }

bool SoundsSuspended() { return g_suspended > 0; }

void ResumeSounds() {
  assert(g_suspended > 0 && "ResumeSounds without SuspendSounds");
  // With asserts compiled out, this test keeps an extra call from taking the count to -1, where
  // the next SuspendSounds would only bring it back to 0 and silence nothing.
  if (g_suspended > 0) --g_suspended;
}
