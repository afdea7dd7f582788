/*
 * Holds the state behind a window that lists how often words occur and steps through repetitions
 * and long sentences. RefreshFrequencies gets the document's table, FillFromTable copies or groups
 * it into m_entries, SortEntries orders them and SelectRemembered puts the selection back. The
 * occurrence and unwanted-word commands then work on the entry at m_selected, which is -1 when the
 * list is empty. An aborted count sets m_aborted and blocks further refreshes until Resume. The
 * two searches leave their result as the document's selection, and m_repetition keeps a copy to
 * tell whether a repetition is still selected.
 */
#include "proofing/OverusedWordsWindowModel.h"

#include <algorithm>
#include <array>
#include <set>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "platform/HookSlot.h"
#include "platform/Utf.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/StringListEditor.h"
#include "proofing/WordForms.h"
#include "proofing/WordNormalization.h"

namespace {

constexpr std::string_view kFormSeparator = " / ";
// A change in one of these bits makes RefreshFrequencies fill the entries again. The alphabetical
// bit is left out, since that change just sorts the entries already there.
constexpr int32_t kFilterBits = kUnwantedFirst | kGroupInflectedForms | kReportNumerals | kReportPhrases;
constexpr size_t kMaxGroupForms = 256;
// Indexed by button. The first two share one bit because they are the two sides of a single
// choice, alphabetical or by count.
constexpr int32_t kCommandBits[6] = {kSortAlphabetically, kSortAlphabetically, kUnwantedFirst,
                                     kGroupInflectedForms, kReportNumerals, kReportPhrases};

// Entries are compared, sorted and case-folded here with the page of language 0, whatever the
// table's language; ClipboardText decodes with the page of m_language.
const TLanguageCodePage& UserPage() { return TLanguageCodePage::ForLanguage(0); }

bool Before(const TFrequencyRecord& a, const TFrequencyRecord& b) {
  return a.par != b.par ? a.par < b.par : a.start < b.start;
}

// The reverse of the joining in GroupInflectedForms: "go / goes" gives "go" and "goes". The result
// has at least one element, even for empty text, so callers may take front().
std::vector<std::string> SplitForms(std::string_view text) {
  std::vector<std::string> forms;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(kFormSeparator, start);
    forms.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return forms;
    start = at + kFormSeparator.size();
  }
}

TTextRange RecordRange(const TFrequencyRecord& record) {
  TTextRange range;
  SetRangeInPar(range, record.par, record.start, record.end);
  return range;
}

void LeaveHeaderFooter(TDoc& doc) {
  if (IsEditingHeaderFooter(doc)) LeaveHeaderFooterEditing(doc);
}

std::vector<std::u16string> ToUtf16(const std::vector<std::string>& lines) {
  std::vector<std::u16string> out;
  for (const std::string& line : lines) out.push_back(platform::Utf8ToUtf16(line));
  return out;
}

std::vector<std::string> FromUtf16(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const std::u16string& line : lines) out.push_back(platform::Utf16ToUtf8(line));
  return out;
}

// A form of a word for grouping, with where it came from.
enum class TFormSource : uint8_t { UserTable, BuiltinTable, Generated };
// The item field is an index into the items vector of GroupInflectedForms, which must therefore
// keep its order while forms are in use.
struct TGroupingForm {
  std::string form;
  int32_t item = 0;
  TFormSource source = TFormSource::Generated;
};

}  // namespace

TOverusedWordsWindowModel::TOverusedWordsWindowModel() = default;

int32_t TOverusedWordsWindowModel::Flags() const { return OverusedWordsOptions().flags; }

// Writes straight into the program options and refreshes nothing; that is left to the caller.
void TOverusedWordsWindowModel::SetFlag(int32_t bit, bool on) {
  int32_t& flags = OverusedWordsOptions().flags;
  flags = on ? (flags | bit) : (flags & ~bit);
}

void TOverusedWordsWindowModel::CommandButton(int index, TDoc* doc, const TEscapeCheck& escapePressed) {
  if (index < 0 || index > 5) return;
  // Pressing the side that is already active does nothing. The other buttons toggle their bit and
  // have the entries filled again.
  if (index <= 1) {
    const bool alphabetical = index == 0;
    if (((Flags() & kSortAlphabetically) != 0) == alphabetical) return;
    SetFlag(kSortAlphabetically, alphabetical);
    RefreshFrequencies(doc, true, escapePressed);
    return;
  }
  SetFlag(kCommandBits[index], (Flags() & kCommandBits[index]) == 0);
  RefreshFrequencies(doc, false, escapePressed);
}

// With keep set, the present entries are just sorted again and the selection restored; otherwise
// they are filled anew from the document's table. Nothing happens on another page, without a
// document or after an abort.
void TOverusedWordsWindowModel::RefreshFrequencies(TDoc* doc, bool keep, const TEscapeCheck& escapePressed) {
  if (page != TOverusedPage::Frequencies || !doc || m_aborted) return;
  const int32_t bits = Flags() & kFilterBits;
  // The entries still hold if the document, the filter bits and the undo position are those of the
  // last fill. An edit changes the position, and so leads to a new fill.
  if (!keep && doc == m_rememberedDoc && doc->wordFrequencies &&
      doc->wordFrequencies->builtAt == CurrentUndoPosition(*doc) &&
      doc->wordFrequencies->builtAt == m_rememberedPosition && bits == m_rememberedBits)
    return;
  m_building = true;
  std::string rememberedText;
  // Taken before the entries are replaced. The first form alone is kept, so that the word can be
  // found again when grouping is switched on or off.
  if (m_selected >= 0 && m_selected < Count()) rememberedText = SplitForms(m_entries[m_selected].text).front();
  const int32_t rowDistance = m_selected - m_topRow;
  const TWordFrequencyTable* table = nullptr;
  if (!keep) {
    table = WordFrequencies(*doc, escapePressed);
    // No table means the count was aborted. The entries are emptied, and the remembered document
    // is cleared below so that no later call takes them for current.
    if (!table) {
      m_aborted = true;
      m_entries.clear();
      m_selected = -1;
    } else {
      FillFromTable(*table);
    }
  }
  m_building = false;
  if (!m_aborted) {
    SortEntries();
    SelectRemembered(rememberedText, rowDistance);
  }
  if (keep) return;
  if (m_aborted) {
    m_rememberedDoc = nullptr;
  } else {
    m_rememberedDoc = doc;
    // The table cannot be null here: keep has returned above, and a missing table has set
    // m_aborted.
    m_rememberedPosition = table->builtAt;
    m_rememberedBits = bits;
  }
}

void TOverusedWordsWindowModel::FillFromTable(const TWordFrequencyTable& table) {
  m_language = table.mainLanguage;
  if (Flags() & kGroupInflectedForms) return GroupInflectedForms(table);
  m_entries.clear();
  for (size_t i = 0; i < table.items.size(); ++i) {
    const TFrequencyItem& item = table.items[i];
    const uint32_t flags = table.FlagsOf(item);
    if (!(Flags() & kReportNumerals) && (flags & kFrequencyNumber)) continue;
    if (!(Flags() & kReportPhrases) && (flags & kFrequencyPhrase)) continue;
    const auto first = table.records.begin() + item.firstRecord;
    // The records are copied, so a later change to the table does not reach the entries;
    // MarkUnwanted therefore updates both.
    m_entries.push_back({item.text, std::vector<TFrequencyRecord>(first, first + table.CountOf(item))});
  }
}

// Joins words that share an inflected form into one entry. First the forms of the words are
// gathered and sorted, then each word not yet taken follows its forms to other words with an equal
// one. If items 3 and 7 both have the form "close", item 7 is reached first and takes in item 3.
// Phrases stay as they are.
void TOverusedWordsWindowModel::GroupInflectedForms(const TWordFrequencyTable& table) {
  TOverusedWords_LangData& data = LoadOverusedWordsData(table.mainLanguage);
  std::vector<TOverusedEntry> items;
  for (const TFrequencyItem& item : table.items) {
    const uint32_t flags = table.FlagsOf(item);
    if (!(Flags() & kReportNumerals) && (flags & kFrequencyNumber)) continue;
    if (!(Flags() & kReportPhrases) && (flags & kFrequencyPhrase)) continue;
    const auto first = table.records.begin() + item.firstRecord;
    items.push_back({item.text, std::vector<TFrequencyRecord>(first, first + table.CountOf(item))});
  }
  // Every form of every word, with the word it came from, sorted so that equal forms lie together.
  std::vector<TGroupingForm> forms;
  std::vector<std::vector<TGroupingForm>> ownForms(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Flags() & kFrequencyPhrase) continue;
    const auto index = static_cast<int32_t>(i);
    std::vector<TNumberedForm> user;
    LookupInflectedForms(data, items[i].text, index, user, data.userInflectionIndex, data.userInflections);
    std::vector<TNumberedForm> builtin;
    LookupInflectedForms(data, items[i].text, index, builtin, data.builtinForms, data.builtinGroups);
    for (TNumberedForm& f : user) ownForms[i].push_back({std::move(f.form), index, TFormSource::UserTable});
    for (TNumberedForm& f : builtin) ownForms[i].push_back({std::move(f.form), index, TFormSource::BuiltinTable});
    // Forms are generated by rule just for words the built-in table does not know.
    if (builtin.empty()) {
      std::vector<TWordForm> generated;
      GenerateBaseForms(items[i].text, table.mainLanguage, index, generated);
      for (TWordForm& f : generated) ownForms[i].push_back({std::move(f.form), index, TFormSource::Generated});
    }
    forms.insert(forms.end(), ownForms[i].begin(), ownForms[i].end());
  }
  const TLanguageCodePage& page = UserPage();
  // The lookup in equalForms is a binary search, so it has to use the same comparison as this
  // sort.
  std::stable_sort(forms.begin(), forms.end(), [&](const TGroupingForm& a, const TGroupingForm& b) {
    return page.CompareIgnoringCase(a.form, b.form) < 0;
  });
  const auto equalForms = [&](const std::string& form) {
    auto first = std::lower_bound(forms.begin(), forms.end(), form, [&](const TGroupingForm& f, const std::string& t) {
      return page.CompareIgnoringCase(f.form, t) < 0;
    });
    auto last = first;
    while (last != forms.end() && page.CompareIgnoringCase(last->form, form) == 0) ++last;
    return std::pair(first, last);
  };

  std::vector<bool> merged(items.size(), false);
  for (size_t w = items.size(); w-- > 0;) {
    if (merged[w] || (items[w].Flags() & kFrequencyPhrase)) continue;
    std::vector<size_t> members = {w};
    // The members a word brings in; forms from the user's table bring in the members' own.
    const TCasePattern wordCase = CasePatternClass(items[w].text, table.mainLanguage);
    // The forms already followed, in lower case. Without it, two words that name each other's
    // forms would keep the search going round.
    std::set<std::string> met;
    std::vector<size_t> pending = {w};
    while (!pending.empty()) {
      const size_t owner = pending.back();
      pending.pop_back();
      for (auto f = ownForms[owner].rbegin(); f != ownForms[owner].rend(); ++f) {
        if (!met.insert(page.ToLower(f->form)).second) continue;
        const auto [first, last] = equalForms(f->form);
        for (auto it = first; it != last; ++it) {
          const auto other = static_cast<size_t>(it->item);
          if (merged[other] || std::find(members.begin(), members.end(), other) != members.end()) continue;
          // A generated form is a weaker link than one from a table, so it joins words just when
          // their case pattern matches the leader's.
          if (f->source == TFormSource::Generated &&
              CasePatternClass(items[other].text, table.mainLanguage) != wordCase)
            continue;
          members.push_back(other);
          // Words linked through the user's table have their own forms followed in turn; words
          // linked in another way join without bringing in more.
          if (f->source == TFormSource::UserTable) pending.push_back(other);
        }
      }
    }
    if (members.size() == 1) continue;
    TOverusedEntry& leader = items[w];
    bool unwanted = false;
    std::vector<TFrequencyRecord> records;
    for (const size_t m : members) {
      unwanted = unwanted || items[m].Unwanted();
      records.insert(records.end(), items[m].records.begin(), items[m].records.end());
    }
    std::stable_sort(records.begin(), records.end(), Before);
    // One unwanted member makes the whole group unwanted. The other flags come from the leader,
    // read before its records are replaced below.
    const uint32_t flags = (leader.Flags() & ~kFrequencyUnwanted) | (unwanted ? kFrequencyUnwanted : 0);
    for (TFrequencyRecord& record : records) record.flags = flags;
    // The first record carries the count for the entry: members with 3 and 2 records give 5. This
    // needs the records sorted first, or another record would end up in front.
    records.front().count = static_cast<int32_t>(records.size());

    // The table's own order of the forms first, then the other members' texts.
    std::vector<std::string> ordered;
    for (const TGroupingForm& f : ownForms[w])
      if (f.source == TFormSource::BuiltinTable) ordered.push_back(f.form);
    for (const TGroupingForm& f : ownForms[w])
      if (f.source == TFormSource::UserTable) ordered.push_back(f.form);
    std::vector<std::string> rest;
    for (const size_t m : members) rest.push_back(items[m].text);
    const std::string shortest = *std::min_element(rest.begin(), rest.end(), [](const std::string& a, const std::string& b) {
      return a.size() < b.size();
    });
    const uint8_t lead = page.Lower(static_cast<uint8_t>(shortest.empty() ? 0 : shortest[0]));
    // Words with the initial of the shortest member come first, shorter ones ahead, then the
    // others by alphabet. For "went", "goes" and "go" the shortest is "go", which gives go, goes,
    // went.
    std::stable_sort(rest.begin(), rest.end(), [&](const std::string& a, const std::string& b) {
      const uint8_t ca = page.Lower(static_cast<uint8_t>(a.empty() ? 0 : a[0]));
      const uint8_t cb = page.Lower(static_cast<uint8_t>(b.empty() ? 0 : b[0]));
      if ((ca == lead) != (cb == lead)) return ca == lead;
      if (ca != cb) return page.CompareIgnoringCase(a, b) < 0;
      if (a.size() != b.size()) return a.size() < b.size();
      return page.CompareIgnoringCase(a, b) < 0;
    });
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    std::vector<std::string> shown;
    for (const std::string& form : ordered) {
      if (shown.size() >= kMaxGroupForms) break;
      // Forms from the tables that do not occur as a member are dropped, and a form listed twice
      // is shown once, without regard to case.
      const bool isMember = std::any_of(members.begin(), members.end(), [&](size_t m) { return data.SameText(items[m].text, form); });
      const bool seen = std::any_of(shown.begin(), shown.end(), [&](const std::string& s) { return data.SameText(s, form); });
      if (isMember && !seen) shown.push_back(form);
    }
    std::string text;
    for (const std::string& form : shown) text += (text.empty() ? "" : std::string(kFormSeparator)) + form;
    leader.text = text;
    leader.records = std::move(records);
    // Starts at 1 because members[0] is the leader, whose entry stays and stands for the group.
    for (size_t k = 1; k < members.size(); ++k) merged[members[k]] = true;
  }
  m_entries.clear();
  for (size_t i = 0; i < items.size(); ++i)
    if (!merged[i]) m_entries.push_back(std::move(items[i]));
}

// Higher counts come first, with equal counts in alphabetical order. The partition is stable, so
// that order also holds within the unwanted and the other entries. m_selected is not adjusted,
// which is left to the callers.
void TOverusedWordsWindowModel::SortEntries() {
  const TLanguageCodePage& page = UserPage();
  const bool alphabetical = (Flags() & kSortAlphabetically) != 0;
  std::stable_sort(m_entries.begin(), m_entries.end(), [&](const TOverusedEntry& a, const TOverusedEntry& b) {
    if (!alphabetical && a.Count() != b.Count()) return a.Count() > b.Count();
    return page.CompareIgnoringCase(a.text, b.text) < 0;
  });
  if (Flags() & kUnwantedFirst)
    std::stable_partition(m_entries.begin(), m_entries.end(), [](const TOverusedEntry& e) { return e.Unwanted(); });
}

void TOverusedWordsWindowModel::SelectRemembered(const std::string& text, int32_t rowDistance) {
  m_selected = m_entries.empty() ? -1 : 0;
  if (!text.empty()) {
    const TLanguageCodePage& page = UserPage();
    int32_t found = -1;
    for (int32_t i = 0; i < Count() && found < 0; ++i)
      if (page.CompareIgnoringCase(m_entries[i].text, text) == 0) found = i;
    // The remembered text is a single form, so "go" does not equal a grouped entry "go / goes";
    // the groups are therefore searched form by form.
    if (found < 0 && (Flags() & kGroupInflectedForms)) {
      for (int32_t i = Count() - 1; i >= 0 && found < 0; --i) {
        if (m_entries[i].text.find(kFormSeparator) == std::string::npos) continue;
        for (const std::string& form : SplitForms(m_entries[i].text))
          if (page.CompareIgnoringCase(form, text) == 0) found = i;
      }
    }
    if (found >= 0) m_selected = found;
  }
  if (m_selected < 0) {
    m_topRow = 0;
    return;
  }
  // Keeps the selected entry on the same screen row where possible. With entry 20 selected and 10
  // visible rows, a distance of 5 gives top row 15; a distance of 12 would give 8, so it is raised
  // to 11 to keep the entry in view.
  m_topRow = std::min(m_selected, std::max({m_selected - rowDistance, 0, m_selected - m_visibleRows + 1}));
}

void TOverusedWordsWindowModel::Resume(TDoc* doc, const TEscapeCheck& escapePressed) {
  // Must be cleared first, as RefreshFrequencies returns at once while it is set.
  m_aborted = false;
  RefreshFrequencies(doc, false, escapePressed);
}

// Relies on the records being in document order: Next takes the first one after the caret,
// Previous the last one before it, and both wrap round. With occurrences at 10, 40 and 70 in a
// paragraph and the caret at 40, Next goes to 70 and, pressed again, to 10.
void TOverusedWordsWindowModel::GoToOccurrence(TDoc& doc, TSearchDirection direction) {
  if (m_selected < 0 || m_selected >= Count()) return;
  LeaveHeaderFooter(doc);
  const std::vector<TFrequencyRecord>& records = m_entries[m_selected].records;
  const TFrequencyRecord caret{doc.caret.paragraph, doc.caret.character, 0, 0, 0};
  const TFrequencyRecord* target = nullptr;
  if (direction == TSearchDirection::Next) {
    for (const TFrequencyRecord& r : records)
      if (!target && Before(caret, r)) target = &r;
    if (!target) target = &records.front();
  } else {
    for (const TFrequencyRecord& r : records)
      if (Before(r, caret)) target = &r;
    if (!target) target = &records.back();
  }
  const TTextRange range = RecordRange(*target);
  SelectRange(doc, range.start, range.end, 0);
  // The caret goes to the start of the range because the next call compares starts; the strict
  // comparison then passes over this occurrence.
  doc.caret = range.start;
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
}

void TOverusedWordsWindowModel::SelectAllOccurrences(TDoc& doc) {
  if (m_selected < 0 || m_selected >= Count()) return;
  LeaveHeaderFooter(doc);
  const std::vector<TFrequencyRecord>& records = m_entries[m_selected].records;
  TCompoundFragment& selection = doc.Selection();
  // The count is set first, so that each record has a range to be written into.
  selection.SetCount(static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) selection.GetRange(static_cast<int32_t>(i)) = RecordRange(records[i]);
  doc.caret = selection.GetRange(0).start;
  doc.Layout().ScrollToCaret(doc, records.size() == 1 ? TScrollMode::Middle : TScrollMode::NearTop);
  SelectionChanged(doc);
  MoveCaretToSelectionStart(doc);
}

// Changes the language's list, the tables of the given documents and the shown entry together, so
// that the mark shows without a new count. A grouped entry is handled form by form, since the list
// and the tables hold single forms.
void TOverusedWordsWindowModel::MarkUnwanted(bool add, const std::vector<TDoc*>& documents) {
  if (m_selected < 0 || m_selected >= Count()) return;
  TOverusedWords_LangData& data = LoadOverusedWordsData(m_language);
  const std::vector<std::string> forms = SplitForms(m_entries[m_selected].text);
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
    const int32_t at = data.unwantedList.Find(*form);
    if (!add && at >= 0) data.unwantedList.RemoveAt(at);
    if (add && at < 0) data.unwantedList.Insert(*form, 0);
    for (TDoc* doc : documents) {
      TWordFrequencyTable* table = doc ? doc->wordFrequencies.get() : nullptr;
      if (!table) continue;
      for (size_t i = 0; i < table->items.size(); ++i) {
        if (!data.SameText(table->items[i].text, *form)) continue;
        TFrequencyRecord& head = table->records[table->items[i].firstRecord];
        head.flags = add ? (head.flags | kFrequencyUnwanted) : (head.flags & ~kFrequencyUnwanted);
        // A phrase that occurs once leaves the table when its unwanted mark goes; the shown entry
        // follows the same rule below.
        if (!add && (head.flags & kFrequencyPhrase) && head.count == 1)
          table->items.erase(table->items.begin() + static_cast<std::ptrdiff_t>(i));
        // Needed after the erase as well, since the index no longer points at the same item.
        break;
      }
    }
  }
  TOverusedEntry& entry = m_entries[m_selected];
  for (TFrequencyRecord& record : entry.records)
    record.flags = add ? (record.flags | kFrequencyUnwanted) : (record.flags & ~kFrequencyUnwanted);
  if (!add && (entry.Flags() & kFrequencyPhrase) && entry.Count() == 1)
    m_entries.erase(m_entries.begin() + m_selected);
  SortEntries();
  // The selection keeps its row, not its word, as sorting may have moved the entry. If the last
  // entry was removed, this gives -1.
  m_selected = std::min(m_selected, Count() - 1);
}

// Spoils the recorded position instead of deleting the table, so that the comparison with the
// current undo position in RefreshFrequencies fails.
void TOverusedWordsWindowModel::InvalidateTables(const std::vector<TDoc*>& documents) {
  for (TDoc* doc : documents)
    if (doc && doc->wordFrequencies) doc->wordFrequencies->builtAt.lastOperation = kStaleOperationId;
}

// One row for each entry, with the text, a tab and the count. Line breaks stand between rows, with
// none after the last.
std::u16string TOverusedWordsWindowModel::ClipboardText() const {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(m_language);
  std::u16string text;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += page.Decode(m_entries[i].text) + u"\t" + platform::Utf8ToUtf16(FormatIntGrouped(m_entries[i].Count()));
  }
  return text;
}

// Returns a message to show, or nothing when a repetition was found or quiet is set; an empty
// result therefore does not prove success.
std::optional<std::string> TOverusedWordsWindowModel::FindWord(TDoc& doc, TSearchDirection direction, bool quiet) {
  LeaveHeaderFooter(doc);
  // After a find the caret stands at the end of the first phrase. Going back from there could meet
  // the phrase's own words again, so the search starts from the beginning of the selected
  // repetition.
  const std::optional<TTextPos> from =
      direction == TSearchDirection::Previous && RepetitionSelected(doc) ? std::optional(doc.Selection().GetRange(0).start)
                                                                          : std::nullopt;
  const std::optional<TRepetition> found =
      FindRepetition(doc, direction, OverusedWordsOptions().minDistance, Flags(), from);
  if (!found) return quiet ? std::nullopt : std::optional<std::string>("No word repetitions.");
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(2);
  for (int i = 0; i < 2; ++i) {
    const TTextSpan& span = i == 0 ? found->first : found->second;
    SetRangeInPar(selection.GetRange(i), span.paragraph, span.first, span.first + span.length);
  }
  // The caret is moved only to steer the scrolling: first to the one phrase, then to the other,
  // and finally back to the first.
  doc.caret = TextPosAt(found->first.paragraph, found->first.first + found->first.length);
  doc.Layout().ScrollToCaret(doc, TScrollMode::NearTop);
  doc.caret = TextPosAt(found->second.paragraph, found->second.first + found->second.length);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
  doc.caret = TextPosAt(found->first.paragraph, found->first.first + found->first.length);
  SelectionChanged(doc);
  m_repetitionDoc = &doc;
  // A copy, because the document's selection goes on changing and is compared with this one later.
  m_repetition = CloneCompoundFragment(selection);
  return std::nullopt;
}

// Returns a message or nothing, as FindWord does. The selection left here makes the next forward
// search skip this sentence, although the caret stands at its start.
std::optional<std::string> TOverusedWordsWindowModel::FindSentence(TDoc& doc, TSearchDirection direction, bool quiet,
                                                                   const std::function<void(const std::string&)>& showStatus) {
  const std::optional<TOverlongSentence> found = FindOverlongSentence(doc, direction, OverusedWordsOptions().sentenceSize);
  if (!found) return quiet ? std::nullopt : std::optional<std::string>("No overlong sentences.");
  SelectRange(doc, found->range.start, found->range.end, 0);
  doc.caret = found->range.end;
  doc.Layout().ScrollToCaret(doc, TScrollMode::NearTop);
  doc.caret = found->range.start;
  doc.Layout().ScrollToCaret(doc, TScrollMode::ContextAbove);
  if (showStatus) showStatus("Words in sentence: " + std::to_string(found->words));
  return std::nullopt;
}

bool TOverusedWordsWindowModel::RepetitionSelected(const TDoc& doc) const {
  // The stored document is compared by address alone and never read through.
  return m_repetition && m_repetitionDoc == &doc && doc.Selection().SameAs(*m_repetition);
}

// A selected repetition is judged by the language at its first phrase, read one character in as
// the search does. Otherwise the typing language of the document counts, and without a document it
// is 0.
int32_t TOverusedWordsWindowModel::CurrentLanguage(TDoc* doc) const {
  if (!doc) return 0;
  if (RepetitionSelected(*doc)) {
    const TTextPos start = doc->Selection().GetRange(0).start;
    return LanguageAt(*doc, start.paragraph, start.character + 1);
  }
  return doc->typingAttrs[cpLanguage];
}

// Stores the two texts as one entry joined by a comma, the form that EditList asks for, such as
// "problem,problematic". The language is read before the selection is cleared, because it depends
// on the repetition still being selected.
void TOverusedWordsWindowModel::IgnoreFound(TDoc& doc) {
  if (!RepetitionSelected(doc)) return;
  TOverusedWords_LangData& data = LoadOverusedWordsData(CurrentLanguage(&doc));
  const std::string pair = GetRangeAnsiText(doc, doc.Selection().GetRange(0)) + "," +
                           GetRangeAnsiText(doc, doc.Selection().GetRange(1));
  data.ignoreList.Insert(pair, 0);
  ClearSelection(doc, 0);
  m_repetition.reset();
}

void TOverusedWordsWindowModel::EditList(TOverusedList list, TDoc* doc) {
  const int32_t language = CurrentLanguage(doc);
  TOverusedWords_LangData& data = LoadOverusedWordsData(language);
  // The three arrays are read with one index, so their order has to match the values of
  // TOverusedList.
  static const char* const kCaptions[] = {"Words to ignore: %s", "Inflected forms: %s", "Homophones: %s"};
  static const char* const kLabels[] = {"Word to &ignore:", "&Inflected forms:", "&Homophones:"};
  static const char* const kExplanations[] = {
      "Enter word pairs.\rSeparate words with a comma.\r\rExample: problem,problematic",
      "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rclose,closing\rbad,worse,worst",
      "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rI,eye\rallusion,elusion,illusion"};
  const auto index = static_cast<size_t>(list);
  TStringListRequest request;
  std::string caption = kCaptions[index];
  caption.replace(caption.find("%s"), 2, GetLanguageName(language));
  request.caption = caption;
  request.label = kLabels[index];
  request.explanation = kExplanations[index];
  request.accepts = [list](const std::u16string& entry) { return ValidateListEntry(platform::Utf16ToUtf8(entry), list); };
  std::vector<std::string> lines = list == TOverusedList::Ignore       ? data.ignoreList.Texts()
                                   : list == TOverusedList::Inflections ? data.userInflections
                                                                         : data.userHomophones;
  std::vector<std::u16string> items = ToUtf16(lines);
  // Nothing has been changed up to here, so a cancelled dialog leaves the lists as they were.
  if (!EditStringList(request, items)) return;
  lines = FromUtf16(items);
  NormalizeListEntries(lines);
  if (list == TOverusedList::Ignore) {
    data.ignoreList.Clear();
    for (std::string& line : lines) data.ignoreList.Append(std::move(line), 0);
    // The lines are appended in the order the user left them, so the list is sorted once at the
    // end.
    data.ignoreList.Sort();
  } else {
    (list == TOverusedList::Inflections ? data.userInflections : data.userHomophones) = std::move(lines);
  }
  // The comparison and the grouping look words up in indexes, not in these lists, so the indexes
  // must be built again after an edit.
  data.RebuildCustomIndexes();
}

// Works on the language of the last table filled, not the one at the caret. The result is false
// when the user cancels. After a change the tables are marked stale, but the shown entries stay
// until the next refresh.
bool TOverusedWordsWindowModel::EditUnwanted(const std::vector<TDoc*>& documents) {
  TOverusedWords_LangData& data = LoadOverusedWordsData(m_language);
  TStringListRequest request;
  std::string caption = "Unwanted words: %s";
  caption.replace(caption.find("%s"), 2, GetLanguageName(m_language));
  request.caption = caption;
  // A single & marks the access key, while && shows as one ampersand.
  request.label = "&Unwanted words && phrases:";
  std::vector<std::u16string> items = ToUtf16(data.unwantedList.Texts());
  if (!EditStringList(request, items)) return false;
  data.unwantedList.Clear();
  for (std::string& line : FromUtf16(items)) data.unwantedList.Append(std::move(line), 0);
  data.unwantedList.Sort();
  InvalidateTables(documents);
  return true;
}

// Works out the state of the buttons afresh from the flags and the selection, so nothing has to be
// kept in step.
TOverusedControls TOverusedWordsWindowModel::Controls(const TDoc* doc) const {
  TOverusedControls c;
  const int32_t flags = Flags();
  c.reportInflected = (flags & kReportInflectedForms) != 0;
  c.reportHomophones = (flags & kReportHomophones) != 0;
  c.customInflections = c.reportInflected;
  c.customHomophones = c.reportHomophones;
  c.ignoreEnabled = doc && RepetitionSelected(*doc);
  c.abortedPanel = m_aborted;
  if (!m_aborted) {
    c.occurrenceButtons = !m_entries.empty();
    c.unwantedButton = true;
    if (m_selected >= 0 && m_selected < Count()) {
      const TOverusedWords_LangData* data = nullptr;
      for (TOverusedWords_LangData* loaded : LoadedOverusedWordsData())
        if (loaded->languageId == (m_language & 0x3FF)) data = loaded;
      bool anyUnwanted = false;
      for (const std::string& form : SplitForms(m_entries[m_selected].text))
        anyUnwanted = anyUnwanted || (data && data->unwantedList.Contains(form));
      // One unwanted form in a group is enough to offer removal, so adding and removing are never
      // offered together. With no entry selected, neither is set here.
      c.removeUnwanted = anyUnwanted;
      c.addUnwanted = !anyUnwanted;
    }
  }
  // In the order of the button indexes that CommandButton takes.
  c.commandDown = {(flags & kSortAlphabetically) != 0, (flags & kSortAlphabetically) == 0, (flags & kUnwantedFirst) != 0,
                   (flags & kGroupInflectedForms) != 0, (flags & kReportNumerals) != 0, (flags & kReportPhrases) != 0};
  return c;
}

// ---- The installed window

namespace {
// A static inside the function is built on first use, so the slot is there even when another
// file's start-up code asks for it early.
TRequiredHookFor<TOverusedWordsWindow>& InstalledWindow() {
  static TRequiredHookFor<TOverusedWordsWindow> window{"TOverusedWordsWindow"};
  return window;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledWindow);
}  // namespace

void SetOverusedWordsWindow(TOverusedWordsWindow window) { InstalledWindow() = std::move(window); }

bool OverusedWordsWindowInstalled() { return static_cast<bool>(InstalledWindow()); }

// Does nothing while no window is installed.
void ShowOverusedWordsWindow(const TOverusedWordsRequest& request) {
  if (InstalledWindow()) InstalledWindow()(request);
}
