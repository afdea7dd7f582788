/*
 * Holds the choices behind the two table-of-contents dialogs, without any widgets. One model edits
 * its own copy of the options and reads right-align and leader from a chosen template's TOC
 * styles. The other unpacks the options into rows, one per style outside the TOC group, and packs
 * them again in Commit. Check belongs before Commit, because custom mode without a level writes an
 * empty style list, which the constructor later reads as outline mode.
 */
#include "dialogs/TocDialogModel.h"

#include <algorithm>

#include "base/FormatProps.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

constexpr int kTocLevels = 9;
// Outline levels 0 to 8 count as headings; 9 and above mean body text.
constexpr int kNoOutlineLevel = 9;

// Strips spaces but not tabs: "  ab " gives first 2 and last 3, so two characters from position 2.
std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

bool IsTocStyle(const TStyle& style) {
  return (style.BuiltInId >= kStyleToc1 && style.BuiltInId < kStyleToc1 + kTocLevels) || style.BuiltInId == kStyleTocTitle;
}

}  // namespace

void ReadTocStyleLayout(const TStyleList& styles, TTocOptions& options) {
  bool any = false;
  bool allHaveStops = true;
  bool anyStops = false;
  bool leadersAgree = true;
  TTabLeader leader = TTabLeader::None;
  for (int level = 0; level < kTocLevels; ++level) {
    const int index = styles.IndexOfBuiltIn(kStyleToc1 + level);
    if (index < 0) continue;
    any = true;
    TParFormat format;
    ResolveStyleFormats(styles[index], nullptr, &format);
    const TTabTable& tabs = TabManager().Table(GetParProp(format, ppTabTable));
    if (tabs.Count() == 0) {
      allHaveStops = false;
      continue;
    }
    const TTabLeader first = UnpackTabStop(tabs[0]).leader;
    // Each leader is compared with the previous one and a mismatch sticks, so dots, dashes, dashes
    // still ends as mixed.
    if (anyStops && first != leader) leadersAgree = false;
    leader = first;
    anyStops = true;
  }
  if (!any) return;
  options.rightAligned = allHaveStops ? 1 : 0;
  // When no TOC style has a stop, the leader already in the options stays.
  if (anyStops) options.tabLeader = leadersAgree ? static_cast<uint8_t>(leader) : kTocLeaderMixed;
}

TTocDialogModel::TTocDialogModel(const TTocOptions& options, std::vector<TTocTemplate> templates)
    : m_options(options), m_templates(std::move(templates)) {
  if (m_options.title.empty()) m_options.title = kDefaultTocTitle;
  // A stored template path that is no longer in the list falls back to the document itself.
  if (FormatIndex() == 0) m_options.styleSource.clear();
}

void TTocDialogModel::SetShowTitle(bool on) {
  m_options.showTitle = on ? 1 : 0;
  if (m_options.title.empty()) m_options.title = kDefaultTocTitle;
}

std::vector<std::u16string> TTocDialogModel::FormatChoices() const {
  std::vector<std::u16string> choices = {platform::Utf8ToUtf16(kTocThisDocument)};
  for (const TTocTemplate& entry : m_templates) choices.push_back(entry.name);
  return choices;
}

int TTocDialogModel::FormatIndex() const {
  if (m_options.styleSource.empty()) return 0;
  for (size_t i = 0; i < m_templates.size(); ++i)
    if (m_templates[i].path == m_options.styleSource) return static_cast<int>(i) + 1;
  return 0;
}

void TTocDialogModel::ChooseFormat(int index, const TStyleList* templateStyles) {
  if (index <= 0 || index > static_cast<int>(m_templates.size())) {
    m_options.styleSource.clear();
    return;
  }
  m_options.styleSource = m_templates[static_cast<size_t>(index - 1)].path;
  // Without styles the template is still chosen, but right-align and leader keep their values.
  if (templateStyles != nullptr) ReadTocStyleLayout(*templateStyles, m_options);
}

TTocEntriesModel::TTocEntriesModel(const TTocOptions& options, const TStyleList& styles, std::vector<std::u16string> bookmarks)
    : m_bookmarks(std::move(bookmarks)), m_bookmark(options.bookmark) {
  std::vector<int> levels;
  const bool custom = !options.styles.empty() && styles.ParseStyleLevels(options.styles, levels);
  // Levels are looked up by style index, so the list is padded with zeros to one entry per style,
  // also when nothing was parsed.
  levels.resize(static_cast<size_t>(styles.Count()), 0);
  m_custom = custom;
  // Commit stores no outline choices in custom mode, so 3 levels with direct levels on are what
  // the user finds on switching back.
  m_levels = custom ? 3 : std::clamp<int>(options.levels, 1, kTocLevels);
  m_direct = custom || options.useOutlineLevels != 0;
  for (int i = 0; i < styles.Count(); ++i) {
    const TStyle& style = styles[i];
    if (IsTocStyle(style)) continue;
    TParFormat format;
    ResolveStyleFormats(style, nullptr, &format);
    const bool outline = GetParProp(format, ppOutlineLevel) < kNoOutlineLevel;
    m_rows.push_back({style.Name, style.DisplayName, outline, levels[static_cast<size_t>(i)]});
  }
  // Rows no longer follow style indexes after this sort, so each carries its own name and level.
  // Equal names keep the style sheet's order.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const TTocStyleRow& a, const TTocStyleRow& b) {
    if (a.outline != b.outline) return a.outline;
    return platform::CompareTextNoCase(a.displayName, b.displayName) < 0;
  });
}

std::u16string TTocEntriesModel::TrimmedBookmark() const { return Trimmed(m_bookmark); }

TTocEntriesModel::TProblem TTocEntriesModel::Check() const {
  if (m_custom && std::none_of(m_rows.begin(), m_rows.end(), [](const TTocStyleRow& row) { return row.level > 0; }))
    return TProblem::NoLevels;
  const std::u16string bookmark = TrimmedBookmark();
  if (!bookmark.empty() && std::none_of(m_bookmarks.begin(), m_bookmarks.end(), [&bookmark](const std::u16string& name) {
        return platform::CompareTextNoCase(name, bookmark) == 0;
      }))
    return TProblem::UnknownBookmark;
  return TProblem::None;
}

void TTocEntriesModel::Commit(TTocOptions& options) const {
  options.styles.clear();
  if (!m_custom) {
    options.levels = static_cast<uint8_t>(m_levels);
    options.useOutlineLevels = m_direct ? 1 : 0;
  } else {
    options.useOutlineLevels = 0;
    // Pairs are written level by level: Body at 2 and Title at 1 give "Title,1,Body,2".
    for (int level = 1; level <= kTocLevels; ++level)
      for (const TTocStyleRow& row : m_rows) {
        if (row.level != level) continue;
        if (!options.styles.empty()) options.styles += u",";
        options.styles += row.name + u"," + platform::Utf8ToUtf16(std::to_string(level));
      }
  }
  options.bookmark = TrimmedBookmark();
}
