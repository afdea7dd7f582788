/*
 * Numbers the targets of one kind in a document, tells which one holds the caret, and moves the
 * caret among them. Update works out the current index, the count and the button states; Go and
 * Previous run it first, so an index is taken from the document as it is now, and MoveTo runs it
 * again after the move. TargetPosition turns an index back into a position by walking the same
 * lists as Update, so a filter or an order changed in one must change in the other. Bookmarks go
 * by chosen name instead of by index.
 */
#include "dialogs/GoToModel.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

#include "commands/NoteCommands.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"

namespace {

// Indexed by the value of TGoToKind, so the order must follow the enum; the constructor also takes
// the number of kinds from this array's size.
constexpr std::array<const char*, 8> kKindNames = {"Page", "Section", "Paragraph", "Line",
                                                   "Bookmark", "Footnote", "Endnote", "Table"};
constexpr std::array<const char*, 8> kKindPrompts = {
    "&Enter page number:",  "&Enter section number:", "&Enter paragraph number:", "&Enter line number:",
    "&Choose bookmark:",    "&Enter footnote number:", "&Enter endnote number:",  "&Enter table number:"};

bool IsNoteKind(TGoToKind kind) { return kind == TGoToKind::Footnote || kind == TGoToKind::Endnote; }

TStory NoteStory(TGoToKind kind) { return kind == TGoToKind::Footnote ? TStory::Footnotes : TStory::Endnotes; }

// Page and line numbers count over all pages, so the layout must reach the document's end first;
// once the flag is set this costs nothing.
void PaginateFully(TDoc& doc) {
  if (!doc.Flags().Test(TDocFlag::AllPagesExist))
    doc.Layout().Paginate(doc, static_cast<int32_t>(doc.Pages().size()), INT32_MAX);
}

// The lines of the main text, footnotes and endnotes in a box tree, in the order they show.
void ForEachTextLine(const TBox& box, uint8_t story, const std::function<bool(const TLine&)>& visit, bool& stop) {
  // A box without a story of its own takes its parent's. A header or footer box ends the walk for
  // everything below it, so its lines are never numbered.
  if (box.story != kNoStory) story = box.story;
  if (story == static_cast<uint8_t>(TStory::HeadersFooters)) return;
  for (const TLine* line : box.lines) {
    if (stop) return;
    if (line != nullptr && line->Par != nullptr) stop = !visit(*line);
  }
  for (const TBox* child : box.children) {
    if (stop) return;
    if (child != nullptr) ForEachTextLine(*child, story, visit, stop);
  }
}

// Visits every text line of the pages in order until the visitor answers false.
void ForEachTextLine(TDoc& doc, const std::function<bool(const TLine&)>& visit) {
  // One flag serves the whole recursion: a visitor's false inside a nested box also ends the loops
  // of the boxes and pages around it.
  bool stop = false;
  for (const TPage* page : doc.Pages()) {
    if (stop) return;
    ForEachTextLine(*page, kNoStory, visit, stop);
  }
}

// Takes the first visited line and stops there. A page without text lines outside its headers and
// footers gives none, which TargetPosition answers by trying another page.
std::optional<TTextPos> FirstLineOfPage(const TPage& page) {
  std::optional<TTextPos> found;
  bool stop = false;
  ForEachTextLine(page, kNoStory, [&found](const TLine& line) {
    found = TTextPos{.paragraph = line.Par->GetIndex(), .character = line.FirstChar, .line = line.Index};
    return false;
  }, stop);
  return found;
}

// The caret's line, null before layout.
const TLine* CaretLine(TDoc& doc) {
  TPar& par = doc.Par(doc.caret.paragraph);
  const int32_t index = FindLine(par, doc.caret.character, doc.caret.line, TPreferPrevious::No);
  if (index < 0 || index >= static_cast<int32_t>(par.Lines().size())) return nullptr;
  return par.Lines()[static_cast<size_t>(index)];
}

// Paragraphs that count as targets: visible and holding a character besides their mark.
bool IsCountedParagraph(TDoc& doc, int32_t par) { return doc.Par(par).CharCount() > 1 && !IsParHidden(doc, par); }

// The first paragraph of each table of the searched range.
std::vector<int32_t> TableStarts(TDoc& doc) {
  // Paragraph indexes in rising order, one for each table; Update relies on that order to find the
  // last table that starts before the caret.
  std::vector<int32_t> starts;
  const TTextRange range = SearchRange(doc);
  for (int32_t par = range.start.paragraph; par <= range.end.paragraph && par < doc.ParCount(); ++par) {
    if (!IsTablePar(doc, par)) continue;
    const TTextRange table = TableRange(doc, par);
    starts.push_back(table.start.paragraph);
    // Goes on after the table, so its other paragraphs don't add it again: a table in paragraphs 4
    // to 9 adds 4 and the loop resumes at 10. The max keeps the loop from ever stepping back.
    par = std::max(par, table.end.paragraph);
  }
  return starts;
}

std::vector<std::u16string> BookmarkNames(TDoc& doc) {
  std::vector<std::u16string> names;
  for (const TField* bookmark : GetBookmarkList(doc)) names.push_back(bookmark->text);
  return names;
}

// Compares sections by address and takes main text only, as paragraphs of other stories also
// belong to a section. Gives -1 when the section has no main text paragraph.
int32_t FirstParOfSection(TDoc& doc, const TSection* section) {
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (&doc.SectionOfPar(p) == section && doc.StoryOfPar(p) == TStory::Main) return p;
  return -1;
}

}  // namespace

const char* GoToKindName(TGoToKind kind) { return kKindNames[static_cast<size_t>(kind)]; }
const char* GoToKindPrompt(TGoToKind kind) { return kKindPrompts[static_cast<size_t>(kind)]; }

// "12" is absolute, "+12" forward and "-3" back by 3. A sign alone, "0", a blank or any other
// character gives none.
std::optional<TGoToNumber> ReadGoToNumber(std::u16string_view text) {
  TGoToNumber number;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    number.sign = text.front() == u'-' ? TGoToSign::Back : TGoToSign::Forward;
    text.remove_prefix(1);
  }
  // Nine digits reach 999999999 at most, so the sum below can't overflow an int32_t.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number.value = number.value * 10 + (c - u'0');
  }
  if (number.value < 1) return std::nullopt;
  return number;
}

// With current 4 (the fifth target) and count 10, "-2" gives 2, "+3" gives 7, "20" is cut to 9 and
// an empty field gives 5. With no current target (-1) an empty field gives 0, the first one.
int32_t GoToTargetIndex(const std::optional<TGoToNumber>& number, int32_t current, int32_t count) {
  constexpr int32_t kMinimum = 1;
  int32_t index = current + 1;
  if (number) {
    switch (number->sign) {
      // Worked out counting from 1, then taken back to an index: "-9" from current 4 is max(1, -4)
      // - 1 = 0, the first target.
      case TGoToSign::Back: index = std::max(kMinimum, current - number->value + 1) - 1; break;
      case TGoToSign::Forward: index = std::min(count, current + number->value + 1) - 1; break;
      // A number past the count means the last target, as "+n" does.
      case TGoToSign::Absolute: index = number->value - 1; break;
    }
  }
  // With no targets the upper bound is held at 0 to keep the clamp valid, so the result is 0
  // although nothing is there; callers must check the count themselves, as Go does.
  return std::clamp(index, 0, std::max(count - 1, 0));
}

// Starts with all kinds, "Page" included; Update takes "Page" out once a document in draft view is
// active.
TGoToModel::TGoToModel() {
  for (int kind = 0; kind < static_cast<int>(kKindNames.size()); ++kind) m_controls.kinds.push_back(static_cast<TGoToKind>(kind));
  m_controls.sortByName = BookmarksSortedByName();
}

void TGoToModel::SelectKind(TGoToKind kind) {
  const auto found = std::find(m_controls.kinds.begin(), m_controls.kinds.end(), kind);
  SelectKindAt(found == m_controls.kinds.end() ? 0 : static_cast<int>(found - m_controls.kinds.begin()));
}

// The typed number belonged to the former kind, so it is dropped. The list is never empty, since
// Update removes only "Page". Current and Count still describe the former kind until the next
// Update.
void TGoToModel::SelectKindAt(int index) {
  m_controls.chosenKind = std::clamp(index, 0, static_cast<int>(m_controls.kinds.size()) - 1);
  m_number.clear();
}

TGoToKind TGoToModel::Kind() const { return m_controls.kinds[static_cast<size_t>(m_controls.chosenKind)]; }

// Changes only the option and its shown copy; the names are read again by the next Update.
void TGoToModel::SetSortByName(bool byName) {
  SetBookmarksSortedByName(byName);
  m_controls.sortByName = byName;
}

void TGoToModel::Update(TDoc* doc) {
  TGoToControls& c = m_controls;
  // "Page" only in the print layout; the chosen kind stays chosen.
  const TGoToKind chosen = Kind();
  // Without a document "Page" is offered too.
  const bool pages = doc == nullptr || !doc->View().IsDraft();
  const bool hasPages = c.kinds.front() == TGoToKind::Page;
  if (pages && !hasPages) c.kinds.insert(c.kinds.begin(), TGoToKind::Page);
  if (!pages && hasPages) c.kinds.erase(c.kinds.begin());
  // Adding or removing "Page" shifts the indexes, so the kind is looked up again by value. If
  // "Page" itself was chosen and has gone, the choice falls to the first item, "Section".
  const auto at = std::find(c.kinds.begin(), c.kinds.end(), chosen);
  c.chosenKind = at == c.kinds.end() ? 0 : static_cast<int>(at - c.kinds.begin());
  const TGoToKind kind = Kind();
  c.prompt = GoToKindPrompt(kind);
  c.sortByName = BookmarksSortedByName();
  c.bookmarkMode = kind == TGoToKind::Bookmark;
  // Kinds that find no target under the caret leave -1, from which "&Next" leads to the first
  // target.
  m_current = -1;
  m_count = 0;
  if (doc == nullptr) {
    c.previousEnabled = c.goEnabled = false;
    return;
  }
  TDoc& d = *doc;
  switch (kind) {
    case TGoToKind::Page: {
      PaginateFully(d);
      // The position is located on a copy, so the document's caret stays untouched.
      TTextPos caret = d.caret;
      d.Layout().LocatePosition(d, caret);
      m_count = static_cast<int32_t>(d.Pages().size());
      m_current = std::clamp(caret.page, 0, std::max(m_count - 1, 0));
      break;
    }
    case TGoToKind::Section: {
      const std::vector<TSection*>& sections = d.Sections();
      m_count = static_cast<int32_t>(sections.size());
      const auto found = std::find(sections.begin(), sections.end(), &d.SectionOfPar(d.caret.paragraph));
      m_current = found == sections.end() ? -1 : static_cast<int32_t>(found - sections.begin());
      break;
    }
    case TGoToKind::Paragraph: {
      const TTextRange range = SearchRange(d);
      const int32_t caretPar = VisibleParAtOrBefore(d, d.caret.paragraph);
      // The current index is the number of counted paragraphs before the caret's. With paragraphs
      // 0 to 2, of which 1 is empty, and the caret in 2, the current index is 1.
      int32_t counted = 0;
      for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < d.ParCount(); ++p) {
        // Must come before the count goes up, or the caret's paragraph would count itself.
        if (p == caretPar) m_current = counted;
        if (IsCountedParagraph(d, p)) ++counted;
      }
      if (m_current < 0) m_current = 0;
      // One more than the counted paragraphs, because the end of the range is a target too;
      // TargetPosition returns it for the last index.
      m_count = counted + 1;
      break;
    }
    case TGoToKind::Line: {
      PaginateFully(d);
      // Fetched after pagination, so that the pointer belongs to the lines the walk below compares
      // it with. A null caret line matches none and leaves -1.
      const TLine* caretLine = CaretLine(d);
      int32_t index = 0;
      ForEachTextLine(d, [&](const TLine& line) {
        if (&line == caretLine) m_current = index;
        ++index;
        return true;
      });
      m_count = index;
      break;
    }
    case TGoToKind::Bookmark: {
      std::vector<std::u16string> names = BookmarkNames(d);
      // The choice goes back to the first name only when the names or their order changed; a plain
      // refresh keeps what the user chose.
      if (names != c.names) {
        c.names = std::move(names);
        c.chosenName = c.names.empty() ? -1 : 0;
      }
      break;
    }
    case TGoToKind::Footnote:
    case TGoToKind::Endnote: {
      const std::vector<TField*> notes = NotesOfStory(d, NoteStory(kind));
      m_count = static_cast<int32_t>(notes.size());
      // A caret in no note leaves -1. Both ends of a note's range belong to it.
      for (size_t i = 0; i < notes.size(); ++i)
        if (PosInRangeInclusive(d.caret, notes[i]->range)) m_current = static_cast<int32_t>(i);
      break;
    }
    case TGoToKind::Table: {
      const std::vector<int32_t> starts = TableStarts(d);
      m_count = static_cast<int32_t>(starts.size());
      // The last table starting at or before the caret is current, even when the caret is already
      // past its end; a caret before the first table leaves -1.
      for (size_t i = 0; i < starts.size(); ++i)
        if (starts[i] <= d.caret.paragraph) m_current = static_cast<int32_t>(i);
      break;
    }
  }
  if (c.bookmarkMode) {
    c.previousEnabled = false;
    c.goCaption = "&Go";
    c.goEnabled = !c.names.empty();
    return;
  }
  // "&Previous" takes no number, so text in the field disables it.
  c.previousEnabled = m_number.empty() && m_current >= 1;
  if (!m_number.empty()) {
    c.goCaption = "&Go";
    c.goEnabled = !((IsNoteKind(kind) || kind == TGoToKind::Table) && m_count == 0);
  } else {
    c.goCaption = "&Next";
    // With 3 targets "&Next" works up to index 1 and is off at 2. With none, -1 < -1 is false and
    // it is off as well.
    c.goEnabled = m_current < m_count - 1;
  }
}

// Expects the layout and counts of a fresh Update. Only the page search uses step, which must be 1
// or -1: with 0 it would not leave a page without lines.
std::optional<TTextPos> TGoToModel::TargetPosition(TDoc& doc, int32_t index, int step) {
  if (index < 0) return std::nullopt;
  switch (Kind()) {
    case TGoToKind::Page: {
      const std::vector<TPage*>& pages = doc.Pages();
      // From index 3 with step -1 it tries pages 3, 2, 1 and 0 until one has a text line.
      for (int32_t p = index; p >= 0 && p < static_cast<int32_t>(pages.size()); p += step)
        if (const auto first = FirstLineOfPage(*pages[static_cast<size_t>(p)])) return first;
      return std::nullopt;
    }
    case TGoToKind::Section: {
      const std::vector<TSection*>& sections = doc.Sections();
      if (index >= static_cast<int32_t>(sections.size())) return std::nullopt;
      const int32_t par = FirstParOfSection(doc, sections[static_cast<size_t>(index)]);
      if (par < 0) return std::nullopt;
      return TextPosAt(par, 0);
    }
    case TGoToKind::Paragraph: {
      // Same range and filter as in Update, so index n is the paragraph with n counted ones before
      // it.
      const TTextRange range = SearchRange(doc);
      int32_t counted = 0;
      for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
        if (!IsCountedParagraph(doc, p)) continue;
        if (counted++ == index) return TextPosAt(p, 0);
      }
      // The number after the last counted paragraph is the range's end.
      return TextPosAt(range.end.paragraph, 0);
    }
    case TGoToKind::Line: {
      std::optional<TTextPos> found;
      int32_t at = 0;
      ForEachTextLine(doc, [&](const TLine& line) {
        if (at++ != index) return true;
        found = TTextPos{.paragraph = line.Par->GetIndex(), .character = line.FirstChar, .line = line.Index};
        return false;
      });
      return found;
    }
    case TGoToKind::Footnote:
    case TGoToKind::Endnote: {
      const std::vector<TField*> notes = NotesOfStory(doc, NoteStory(Kind()));
      if (index >= static_cast<int32_t>(notes.size())) return std::nullopt;
      return notes[static_cast<size_t>(index)]->range.start;
    }
    case TGoToKind::Table: {
      const std::vector<int32_t> starts = TableStarts(doc);
      if (index >= static_cast<int32_t>(starts.size())) return std::nullopt;
      return TextPosAt(starts[static_cast<size_t>(index)], 0);
    }
    // Go reaches bookmarks by name and returns before it would ask for a position.
    case TGoToKind::Bookmark: break;
  }
  return std::nullopt;
}

// The final Update refreshes the buttons for the new caret. The typed number stays, so "+2"
// pressed twice from index 0 leads to 2 and then to 4, if there are that many targets.
void TGoToModel::MoveTo(TDoc& doc, const TTextPos& pos) {
  // The line is given so that a position at a soft line break lands on the right line.
  MoveCaretTo(doc, pos.paragraph, pos.character, pos.line, cfClearSelection);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Context);
  doc.Layout().Paint(doc, nullptr);
  Update(&doc);
}

// A malformed number is reported before the button state is looked at: "abc" gives InvalidNumber
// even in a document without tables, while "3" gives Nothing there.
TGoToResult TGoToModel::Go(TDoc& doc) {
  Update(&doc);
  if (m_controls.bookmarkMode) {
    const int chosen = m_controls.chosenName;
    if (chosen < 0 || chosen >= static_cast<int>(m_controls.names.size())) return TGoToResult::Nothing;
    if (!GoToBookmark(doc, m_controls.names[static_cast<size_t>(chosen)], TBookmarkSelect::Yes)) return TGoToResult::Nothing;
    Update(&doc);
    return TGoToResult::Moved;
  }
  std::optional<TGoToNumber> number;
  if (!m_number.empty()) {
    number = ReadGoToNumber(m_number);
    if (!number) return TGoToResult::InvalidNumber;
  }
  // The count is tested as well, because with a number typed goEnabled is false only for notes and
  // tables.
  if (!m_controls.goEnabled || m_count == 0) return TGoToResult::Nothing;
  const int32_t index = GoToTargetIndex(number, m_current, m_count);
  const std::optional<TTextPos> pos = TargetPosition(doc, index, 1);
  if (!pos) return TGoToResult::Nothing;
  MoveTo(doc, *pos);
  return TGoToResult::Moved;
}

// previousEnabled means the current index is at least 1, so the index passed on is never negative.
// Step -1 makes the page search go on backwards over pages without lines.
TGoToResult TGoToModel::Previous(TDoc& doc) {
  Update(&doc);
  if (!m_controls.previousEnabled) return TGoToResult::Nothing;
  const std::optional<TTextPos> pos = TargetPosition(doc, m_current - 1, -1);
  if (!pos) return TGoToResult::Nothing;
  MoveTo(doc, *pos);
  return TGoToResult::Moved;
}
