/*
 * Keeps the state behind a page that searches documents a slice at a time and lists their matches
 * as links. Refresh is the centre: it notices a changed search, drops old results, checks the
 * pattern, and builds the view from what the documents' find highlights hold. Between refreshes
 * SearchSlice adds to those highlights, using the root that the last check compiled. The rows
 * carry document and result indexes in their links, which HoverLink and ResultHint turn back into
 * documents and ranges, so they hold only while the list of open documents stays the same.
 */
#include "panels/FindPageModel.h"

#include <algorithm>
#include <utility>

#include "base/TextFormat.h"
#include "document/layout/LineQueries.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "panels/FindInput.h"
#include "panels/FindOrReplaceAll.h"
#include "panels/FindReplaceModel.h"
#include "panels/FindResults.h"
#include "panels/FindScope.h"
#include "panels/RevealMarkup.h"
#include "panels/RevealReport.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"

using namespace findpage;

namespace {

constexpr uint32_t kEllipsisStepMs = 300;
// The colour of a document's match count in its group line.
constexpr int kCountColor = 224;
// The image of the "Replace" link.
constexpr int kReplaceImage = 21;

int32_t ResultCount(TDoc& doc) {
  const TFindHighlights& results = doc.Navigation().find;
  if (!results.searched || results.matches->IsEmpty()) return 0;
  return results.matches->GetCount();
}

std::string Digits(int64_t n) { return std::to_string(n); }

}  // namespace

std::string_view SearchingEllipsis(uint32_t tick) {
  static constexpr std::string_view kFrames[] = {"...  ", " ... ", "  ...", " ... "};
  // One frame lasts 300 ms and the cycle 1200: tick 700 gives frame 2. All frames have five
  // characters, so the label keeps its length.
  return kFrames[(tick / kEllipsisStepMs) % 4];
}

TFindPageModel::TFindPageModel(TFindReplaceModel& window, TFindPageServices services)
    : m_window(window), m_services(std::move(services)) {}

void TFindPageModel::SetScope(TFindPageScope scope) {
  if (scope == m_scope) return;
  m_scope = scope;
  // Results already found stay in the documents; only the list built from them for the old scope
  // is out of date.
  m_listReady = false;
}

std::vector<TDoc*> TFindPageModel::ScopeDocuments() const {
  switch (m_scope) {
    case TFindPageScope::Current: {
      TDoc* active = m_services.activeDocument ? m_services.activeDocument() : nullptr;
      return active ? std::vector<TDoc*>{active} : std::vector<TDoc*>{};
    }
    case TFindPageScope::Selected: {
      std::vector<TDoc*> selected = m_services.selectedDocuments ? m_services.selectedDocuments() : std::vector<TDoc*>{};
      // One selected document is not enough for this scope and yields an empty list, as does a
      // service that was not supplied.
      return selected.size() > 1 ? selected : std::vector<TDoc*>{};
    }
    case TFindPageScope::All: return m_services.documents ? m_services.documents() : std::vector<TDoc*>{};
  }
  return {};
}

int32_t TFindPageModel::DocumentIndex(const TDoc& doc) const {
  const std::vector<TDoc*> open = m_services.documents ? m_services.documents() : std::vector<TDoc*>{};
  const auto it = std::find(open.begin(), open.end(), &doc);
  return it == open.end() ? -1 : static_cast<int32_t>(it - open.begin());
}

TDoc* TFindPageModel::DocumentAt(uint32_t index) const {
  const std::vector<TDoc*> open = m_services.documents ? m_services.documents() : std::vector<TDoc*>{};
  return index < open.size() ? open[index] : nullptr;
}

// Refresh writes 0 to mean that no edit is waiting, so an edit at tick 0 is kept as 1.
void TFindPageModel::NoteEdit(uint32_t tick) { m_editTick = tick == 0 ? 1 : tick; }

uint32_t TFindPageModel::PauseLeft(uint32_t tick) const {
  if (!EditPending()) return 0;
  const uint32_t elapsed = platform::TickDiff(tick, m_editTick);
  return elapsed < kEditPauseMs ? kEditPauseMs - elapsed : 0;
}

std::string TFindPageModel::CheckFindInput() {
  // Cleared first, so each refusal below leaves the pattern unusable and SearchSlice idle. A
  // format without text counts only while moreShown is set.
  m_patternValid = false;
  const TFindReplaceState& state = m_window.State();
  if (state.findText.empty() && !(state.moreShown && FindFormatUsed(state))) {
    if (!state.moreShown) return "Please specify text to find.";
    if (state.findFormatOn) {
      return "Please either specify text to find, or use the buttons below the \"Find what\" box to specify a format "
             "pattern to search for.";
    }
    return "Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a format "
           "pattern to search for.";
  }
  // Compiles into the page's own root, so the one used by the find commands is left alone.
  if (!CompileFindText(state, m_root))
    return platform::Utf16ToUtf8(InvalidPatternMessage(TPatternUse::Find, FindCompileState().errorText));
  m_patternValid = true;
  return {};
}

void TFindPageModel::InvalidateResults() {
  m_listReady = false;
  // Covers the open documents and not only the scope, since a later scope change may bring the
  // others into the list.
  if (m_services.documents)
    for (TDoc* doc : m_services.documents()) DropFindResults(*doc);
}

// The search the page shows results of changed since the last look: the results go.
bool TFindPageModel::SearchChanged() {
  const TSavedSearch now = BuildSavedSearch(m_window);
  if (now.SameSearch(m_lastSearch) && now.withReplacement == m_lastSearch.withReplacement) return false;
  m_lastSearch = now;
  return true;
}

bool TFindPageModel::ResultsComplete() const {
  const std::vector<TDoc*> docs = ScopeDocuments();
  return std::all_of(docs.begin(), docs.end(), [](TDoc* doc) { return FindResultsDone(*doc); });
}

bool TFindPageModel::SearchSlice() {
  if (!m_patternValid || EditPending() || m_window.State().windowVisible) return false;
  // One slice per call, for the first unfinished document. True asks for another call even if this
  // slice finished that document; the next call moves on, and false means nothing is left or
  // searching is held up.
  for (TDoc* doc : ScopeDocuments()) {
    if (FindResultsDone(*doc)) continue;
    if (!doc->Navigation().find.searched) PrepareFindResults(*doc);
    (void)SearchDocumentForResults(m_window.State(), m_root, *doc);
    return true;
  }
  return false;
}

TFindPageView TFindPageModel::Refresh(uint32_t tick, bool boxResized) {
  TFindPageView view;
  const size_t open = m_services.documents ? m_services.documents().size() : 0;
  // With fewer than two documents open the choice for selected ones is not offered, so the scope
  // falls back to one that is.
  if (m_scope == TFindPageScope::Selected && open < 2) m_scope = TFindPageScope::Current;
  view.scopeItems.push_back({"Search current document", TFindPageScope::Current});
  if (open > 1) view.scopeItems.push_back({"Search selected documents", TFindPageScope::Selected});
  view.scopeItems.push_back({"Search all documents", TFindPageScope::All});

  TFindReplaceState& state = m_window.State();
  if (state.windowVisible) {
    view.controlsEnabled = false;
    view.status = kFindPageUnavailable;
    m_listReady = false;
    return view;
  }
  // Comes before the pause check, so outdated results go at the first refresh after a change and
  // not when the pause ends.
  if (SearchChanged()) InvalidateResults();
  view.status = CheckFindInput();
  if (!boxResized && PauseLeft(tick) > 0) {
    // The list stays as it was until the pause after typing.
    view.resultsLabel = m_shown.resultsLabel;
    view.resultsText = m_shown.resultsText;
    view.listReady = false;
    return view;
  }
  m_editTick = 0;
  if (!m_patternValid) {
    m_listReady = false;
    m_shown = view;
    return view;
  }
  const std::vector<TDoc*> docs = ScopeDocuments();
  int64_t total = 0;
  bool complete = true;
  bool selectable = false;
  for (TDoc* doc : docs) {
    const int32_t count = ResultCount(*doc);
    total += count;
    complete = complete && FindResultsDone(*doc);
    // One document with a usable number of matches is enough; SelectAll passes over the others by
    // the same limit.
    selectable = selectable || (count > 0 && count <= kMaxSelectedMatches);
  }
  if (complete && total > 0) {
    view.resultsLabel = "Results (" + FormatIntGrouped(total) + "):";
    std::string out;
    for (TDoc* doc : docs) AppendDocumentResults(out, *doc, state.moreShown);
    view.resultsText = platform::Utf8ToUtf16(out);
  } else if (complete) {
    view.resultsText = u"No matches.";
  } else {
    // The count so far is shown once it is above zero: 12 matches at frame 0 give 12 followed by
    // the dots, none gives the dots alone.
    view.resultsLabel =
        "Results (" + (total > 0 ? FormatIntGrouped(total) : std::string()) + std::string(SearchingEllipsis(tick)) + "):";
  }
  m_listReady = complete;
  view.listReady = complete;
  view.selectAllEnabled = selectable;
  view.replaceAllEnabled = complete && total > 0;
  m_shown = view;
  return view;
}

void TFindPageModel::AppendDocumentResults(std::string& out, TDoc& doc, bool replaceLinks) const {
  const TFindHighlights& results = doc.Navigation().find;
  const int32_t count = ResultCount(doc);
  if (count == 0) return;
  const int32_t n = DocumentIndex(doc);
  const bool single = m_scope == TFindPageScope::Current;
  const bool expanded = !results.groupCollapsed;
  TRevealMarkup markup(out);
  if (!single) {
    if (!out.empty()) markup.Raw("{17}");
    markup.Format("\r{1}{2}%d:%d{3}%s{1}", {Digits(kGroupLink), Digits(n), Marked(expanded ? "{6}" : "{7}")});
    markup.Format("{5}{2}%d:%d{3}{12}%s{12} {14}%d{14}(%s){14}{14}",
                  {Digits(kGroupLink), Digits(n), m_services.fileName ? m_services.fileName(doc) : std::string(),
                   Digits(kCountColor), FormatIntGrouped(count)});
    markup.Raw(expanded ? ":{5}\r\r" : "{5}\r");
  }
  // A collapsed group shows its header alone; with the current document as scope there is no
  // header, so the rows appear whatever the collapsed flag says.
  if (expanded || single) {
    const int32_t parts = results.collapsedParts->GetCount();
    if (parts > 0 && !results.collapsedParts->IsEmpty()) {
      markup.Format("{12}Note:{12} The search has omitted the {1}{2}%d:%d{3}collapsed document parts (%d){1}.\r"
                    "{1}{2}%d:%d{3}Expand all collapsed parts{1} to include them in the search.\r\r",
                    {Digits(kCollapsedPartsLink), Digits(n), Digits(parts), Digits(kExpandPartsLink), Digits(n)});
    }
    if (count >= kTooManyMatches) {
      markup.Raw("Too many matches.\r");
    } else {
      const uint32_t shaded = ShadedWindowColor(m_services.windowColor, m_services.highContrast);
      const size_t texts = results.texts.size();
      for (int32_t i = 0; i < count; ++i) {
        if (i > 0) markup.Raw("\r");
        // A match whose text is missing still gets its row, with an empty text, so row numbers and
        // link indexes stay in step.
        const std::string text = static_cast<size_t>(i) < texts ? results.texts[static_cast<size_t>(i)] : std::string();
        // The first link number carries the document and the second the match: the third match of
        // document 2 has kResultLink + 2 and 2, and its row is numbered 3.
        markup.Format("{16}%d{16}\r%d.{160}{1}{2}%d:%d{3}%s{1}",
                      {Digits(i % 2 == 0 ? shaded : m_services.windowColor), Digits(i + 1), Digits(kResultLink + n),
                       Digits(i), Marked(text)});
        if (replaceLinks) {
          markup.Format(" {1}{2}%d:%d{3}{18}%d{18}{1}", {Digits(kReplaceLink + n), Digits(i), Digits(kReplaceImage)});
        }
        markup.Raw("\r");
      }
      if (!single) markup.Format("\r{16}%d{16} ", {Digits(m_services.windowColor)});
    }
  }
  markup.Raw("\r");
}

bool TFindPageModel::Result(uint32_t docIndex, uint32_t result, TTextRange& match, TTextRange& full) const {
  TDoc* doc = DocumentAt(docIndex);
  if (!doc || !doc->Navigation().find.searched) return false;
  const TFindHighlights& results = doc->Navigation().find;
  // Both the matches and the full ranges must reach the index; on false the two outputs are left
  // as they were.
  if (result >= static_cast<uint32_t>(ResultCount(*doc)) || result >= results.fullRanges.size()) return false;
  match = results.matches->GetRange(static_cast<int32_t>(result));
  full = results.fullRanges[result];
  return true;
}

void TFindPageModel::HoverLink(uint32_t id, uint32_t secondId, bool previewsAllowed) {
  TDoc* active = m_services.activeDocument ? m_services.activeDocument() : nullptr;
  const bool result = id >= kResultLink && id < kCollapsedPartsLink;
  // Replace links share the preview of their match: kReplaceLink + 3 and kResultLink + 3 both mean
  // document 3. The collapsed parts link carries the document in its second number.
  const uint32_t docIndex = result ? id - (id >= kReplaceLink ? kReplaceLink : kResultLink) : secondId;
  const bool mayShow = previewsAllowed && m_listReady && !EditPending() && (result || id == kCollapsedPartsLink);
  TDoc* doc = mayShow ? DocumentAt(docIndex) : nullptr;
  TTextRange match, full;
  const bool shows = doc != nullptr && (result ? Result(docIndex, secondId, match, full)
                                               : doc->Navigation().find.collapsedParts->GetCount() > 0);
  if (!shows) {
    if (active != nullptr && active->Navigation().show.state != 0) EndTemporaryShow(*active);
    return;
  }
  if (doc != active) {
    // The show in the document being left is ended before the switch, while it is still the active
    // one.
    if (active != nullptr) EndTemporaryShow(*active);
    if (m_services.activate) m_services.activate(*doc);
  }
  if (result) {
    ShowRangeTemporarily(*doc, match, TShowSymbols::No);
  } else {
    ShowFragmentTemporarily(*doc, *doc->Navigation().find.collapsedParts, TShowSymbols::No);
  }
}

std::string TFindPageModel::ResultHint(uint32_t docIndex, uint32_t result) const {
  TTextRange match, full;
  if (!Result(docIndex, result, match, full)) return {};
  TDoc& doc = *DocumentAt(docIndex);
  TTextPos start = match.start;
  doc.Layout().LocatePosition(doc, start);
  if (start.paragraph < 0 || start.paragraph >= doc.ParCount()) return {};
  std::string place;
  if (!doc.View().IsDraft()) {
    place = "Page " + std::to_string(start.page + 1);
  } else {
    int32_t line = start.line + 1;
    for (int32_t i = 0; i <= start.paragraph; ++i) {
      // One paragraph without valid line data would make the sum wrong, so no hint is given.
      if (!doc.Par(i).HasFlag(pfLinesValid)) return {};
      if (i < start.paragraph) line += GetParLineCount(doc.Par(i));
    }
    place = "Line " + std::to_string(line);
  }
  return place + "\n\nClick to select item in the document";
}

void TFindPageModel::SelectAll() {
  for (TDoc* doc : ScopeDocuments()) {
    const int32_t count = ResultCount(*doc);
    if (count == 0 || count > kMaxSelectedMatches) {
      MoveCaretTo(*doc, doc->caret);
      continue;
    }
    if (EditedHeaderFooter(*doc)) LeaveHeaderFooterEditing(*doc);
    doc->Selection().Assign(*doc->Navigation().find.matches);
    doc->Selection().Normalize();
    // Normalize may change the ranges, so the caret is taken from the first one only afterwards.
    doc->caret = doc->Selection().GetRange(0).start;
    SelectionChanged(*doc);
    doc->Layout().SelectionChanged(*doc);
    doc->Layout().Paint(*doc, nullptr);
  }
  TFindReplaceState& state = m_window.State();
  AddToHistory(state.findHistory, state.findText, state.options.exactMatch);
}

bool TFindPageModel::ReplaceAll() {
  TFindReplaceState& state = m_window.State();
  const bool backward = state.options.backward;
  // A quiet run makes a single pass and asks nothing, so it must begin at the top and go forward
  // to reach the whole range; the user's direction comes back after the loop.
  state.options.backward = false;
  bool completed = true;
  for (TDoc* doc : ScopeDocuments()) {
    if (ResultCount(*doc) == 0) continue;
    if (m_services.activate) m_services.activate(*doc);
    if (EditedHeaderFooter(*doc)) LeaveHeaderFooterEditing(*doc);
    MoveCaretTo(*doc, SearchRange(*doc).start);
    UpdateSearchScope(state, *doc);
    int32_t count = 0;
    if (!FindOrReplaceAll(state, *doc, TAllAction::Replace, TQuiet::Yes, count)) {
      completed = false;
      // Documents done before the cancel keep their replacements; leaving by break lets the
      // direction be restored and the results dropped.
      break;
    }
  }
  state.options.backward = backward;
  InvalidateResults();
  return completed;
}
