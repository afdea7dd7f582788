/*
 * Builds a name-sorted list of the languages the platform can name and keeps a short history of
 * recent choices; together they fill the language lists. The constructor collects the names first,
 * then replays the stored history through AddRecentLanguage, which also handles later choices and
 * so keeps one set of rules for both. Display text comes from GetLanguageName, which goes back to
 * the shared manager for the name. Checker glyphs depend on hooks installed from outside, and
 * items are drawn without a glyph while those are absent.
 */
#include "base/LangManager.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <memory>

#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "base/TextTable.h"
#include "platform/HookSlot.h"
#include "platform/LanguageNames.h"
#include "platform/UserLocale.h"

namespace {

constexpr const char* kHistorySection = "LangHistory";
constexpr const char* kNoneName = "<none>";
constexpr const char* kUnknownLanguage = "<Unknown language (ID: %d)>";
constexpr int kLastPrimaryLanguage = 146;
constexpr int kLastSublanguage = 63;
constexpr int kLatin = 1142;
constexpr int kGlyphLeft = 3;
constexpr int kSeparatorAbove = 3;

// A function-local static, so the hooks exist at the first request, whatever the order in which
// source files are initialised.
TLanguageProofingHooks& ProofingHooks() {
  static TLanguageProofingHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(ProofingHooks);

// 0 gives "A" and 7 gives "H", the last key a full history of eight needs.
std::string HistoryKey(int index) { return std::string(1, static_cast<char>('A' + index)); }

}  // namespace

TLangManager::TLangManager(TSettingsStorage& store) {
  for (int primary = 1; primary <= kLastPrimaryLanguage; ++primary) {
    if (primary == 0x7F) continue;  // the invariant language
    for (int sub = 1; sub <= kLastSublanguage; ++sub) {
      // The primary language sits in the low ten bits and the sublanguage above them: sub 1 with
      // primary 9 gives 1033. Primary starts at 1, so kNoProofingLanguage (1024, primary 0) cannot
      // get into the names.
      const int id = sub * 1024 + primary;
      std::optional<std::string> name = platform::LanguageDisplayName(id);
      // The loop reaches this id at sub 1, primary 118; the fixed name is used only when the
      // platform has none.
      if (!name && id == kLatin) name = "Latin";
      if (name) m_names.push_back({std::move(*name), id});
    }
  }
  // Compares bytes, not by locale rules, so non-ASCII initials sort after "Z"; entries with equal
  // names keep their loop order.
  std::stable_sort(m_names.begin(), m_names.end(),
                   [](const TLanguageEntry& a, const TLanguageEntry& b) { return a.name < b.name; });
  LoadHistory(store);
}

std::string TLangManager::NameOf(int id) const {
  const auto it = std::find_if(m_names.begin(), m_names.end(), [id](const TLanguageEntry& e) { return e.id == id; });
  return it == m_names.end() ? std::string() : it->name;
}

void TLangManager::LoadHistory(TSettingsStorage& store) {
  store.OpenSection(kHistorySection);
  const int count = store.ReadIntegerInRange("Count", 0, kMaxRecentLanguages, -1);
  // Seeds a new history and is also the default passed for each letter key. Repeated ids collapse
  // in AddRecentLanguage, so the list can end shorter than the count.
  const int userLanguage = platform::UserDefaultLanguageId();
  // A count of 0 does not come here: it adds nothing and leaves the history empty.
  if (count < 0) {
    AddRecentLanguage(userLanguage);
    if (ProofingHooks().checkerLanguages) {
      const std::vector<int> languages = ProofingHooks().checkerLanguages();
      // Each call puts its id in front, so going backwards leaves the first checker language at
      // the head: user language U and checkers X, Y end as X, Y, U.
      for (auto it = languages.rbegin(); it != languages.rend(); ++it) AddRecentLanguage(*it);
    }
    return;
  }
  // "A" is read last, so it ends first.
  for (int index = count - 1; index >= 0; --index) AddRecentLanguage(store.ReadInteger(HistoryKey(index), userLanguage));
}

void TLangManager::FillLanguageList(std::vector<TLanguageEntry>& list, bool withNone, int langId) const {
  list.clear();
  for (int id : m_recent) list.push_back({GetLanguageName(id), id});
  if (withNone) list.push_back({GetLanguageName(kNoProofingLanguage), kNoProofingLanguage});
  // A recent language therefore appears twice, at the head and again in its sorted place.
  list.insert(list.end(), m_names.begin(), m_names.end());
  if (langId == 0 || langId == kUnsetLanguage) return;
  const bool listed = std::any_of(list.begin(), list.end(), [langId](const TLanguageEntry& e) { return e.id == langId; });
  if (!listed) list.push_back({GetLanguageName(langId), langId});
}

const QPixmap* TLangManager::CheckerGlyph(int langId) const {
  if (!ProofingHooks().hasChecker || !ProofingHooks().checkerGlyph) return nullptr;
  const bool suppressed = MessageBoxesSuppressed;
  // The old value is put back afterwards rather than false, so a caller that had already
  // suppressed boxes keeps them suppressed.
  MessageBoxesSuppressed = true;
  const bool hasChecker = ProofingHooks().hasChecker(langId);
  MessageBoxesSuppressed = suppressed;
  return hasChecker ? ProofingHooks().checkerGlyph() : nullptr;
}

void TLangManager::DrawLanguageItem(int langId, QPainter& painter, bool separator, const QRect& rect) const {
  // The caller chooses the colours beforehand: the brush is the background, the pen draws the text
  // and the separator.
  painter.fillRect(rect, painter.brush());
  int textLeft = rect.left();
  const QPixmap* glyph = CheckerGlyph(langId);
  if (glyph && !glyph->isNull()) {
    const int glyphTop = rect.top() + (rect.height() - glyph->height()) / 2;
    painter.drawPixmap(rect.left() + kGlyphLeft, glyphTop, *glyph);
    textLeft += glyph->width() + kGlyphLeft;
  }
  // QRect::right() is the last column inside the rectangle, hence the + 1. For columns 0 to 99 and
  // a 16-pixel glyph, the text starts at 19 and is 81 wide.
  const QRect textRect(textLeft, rect.top(), rect.right() - textLeft + 1, rect.height());
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QString::fromStdString(GetLanguageName(langId)));
  if (!separator) return;
  const QColor fontColor = painter.pen().color();
  painter.fillRect(QRect(rect.left(), rect.bottom() - kSeparatorAbove, rect.width(), 1), fontColor);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), painter.brush());
}

void TLangManager::AddRecentLanguage(int langId) {
  // Removing before inserting prevents duplicates, and trimming last drops the oldest entry.
  m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), langId), m_recent.end());
  if (langId != kNoProofingLanguage) m_recent.insert(m_recent.begin(), langId);
  if (m_recent.size() > kMaxRecentLanguages) m_recent.resize(kMaxRecentLanguages);
}

void TLangManager::SaveHistory(TSettingsStorage& store) const {
  store.OpenSection(kHistorySection);
  store.WriteInteger("Count", static_cast<int32_t>(m_recent.size()));
  // Letters past the new count are not erased; LoadHistory reads no further than the count.
  for (size_t i = 0; i < m_recent.size(); ++i) store.WriteInteger(HistoryKey(static_cast<int>(i)), m_recent[i]);
}

int TLangManager::FindLanguageOptions(int primaryLangId) {
  // Records of the text table: primary language, option count, then that many option texts
  // (the table keeps three places for each record).
  constexpr int kRecordSize = 5;
  constexpr int kRecords = 2;
  for (int record = 0; record < kRecords; ++record) {
    const int position = kTxtLanguageAutoCorrectOptions + record * kRecordSize;
    // A row whose option count is 0 is passed over. The result is the row number, not a text table
    // position: the second row starts at offset 5 and returns 1.
    if (UiValue(position) == primaryLangId && UiValue(position + 1) > 0) return record;
  }
  return -1;
}

void SetLanguageProofingHooks(TLanguageProofingHooks hooks) { ProofingHooks() = std::move(hooks); }

TLangManager& LangManager() {
  static std::unique_ptr<TLangManager> manager;
  if (!manager) {
    TSettingsStorage* store = ShellServices().SettingsStore();
    // A local store is enough, because the constructor reads the history at once and keeps no
    // reference to the store.
    TSettingsStorage none;
    manager = std::make_unique<TLangManager>(store ? *store : none);
  }
  return *manager;
}

std::string GetLanguageName(int id) {
  if (id == kUnsetLanguage || id == kNoProofingLanguage) return kNoneName;
  // This may create the manager, so the TLangManager constructor must not call GetLanguageName:
  // the manager is not yet assigned then and construction would start over.
  std::string name = LangManager().NameOf(id);
  return name.empty() ? FormatOneArgument(kUnknownLanguage, std::to_string(id)) : name;
}
