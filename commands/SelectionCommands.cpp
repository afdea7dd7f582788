/*
 * Turns command ids into new selections, history steps and option switches. A Select command takes
 * the selection's start, works out the span around it and replaces the selection. It then starts
 * the instance search and lets the active mouse mode run its own command on what is selected. Undo
 * and redo go through the document's history, while overwrite mode and the instance switches are
 * program-wide state, so changing some of them means visiting the open documents.
 */
#include "commands/SelectionCommands.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kSoundOverwrite = 2520;
constexpr int kSoundUndo = 2540;
constexpr int kSoundRedo = 2560;

void Select(TDoc& doc, const TTextPos& start, const TTextPos& end) { SelectRange(doc, start, end, sfReplace); }

TTextPos StartPos(TDoc& doc) { return GetSelectionStartPos(doc); }

// A position on or past the paragraph mark first steps back onto the last character. If no word is
// found there, one character further back is tried, but only at the paragraph's end.
void SelectCurrentWord(TDoc& doc) {
  TTextPos pos = StartPos(doc);
  const int32_t mark = doc.Par(pos.paragraph).CharCount() - 1;
  // With five characters including the mark, mark is 4, and a position of 4 becomes 3.
  if (pos.character >= mark && pos.character > 0) pos.character = mark - 1;
  TTextSpan word = GetWordAt(doc, pos);
  if (word.length == 0 && pos.character >= mark - 1 && pos.character > 0) {
    pos.character -= 1;
    word = GetWordAt(doc, pos);
  }
  Select(doc, TextPosAt(word.paragraph, word.first), TextPosAt(word.paragraph, word.first + word.length));
  if (HasSelection(doc)) MoveCaretToSelectionStart(doc);
}

// FindLine reads pos.line, so the layout has to locate the position first. Null means no line was
// found for it, and callers then leave the selection as it was.
const TLine* LineAt(TDoc& doc, TTextPos& pos) {
  doc.Layout().LocatePosition(doc, pos);
  TPar& par = doc.Par(pos.paragraph);
  const int32_t index = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  return index < 0 ? nullptr : par.Lines()[static_cast<size_t>(index)];
}

void SelectCurrentLine(TDoc& doc) {
  TTextPos pos = StartPos(doc);
  const TLine* line = LineAt(doc, pos);
  if (!line) return;
  Select(doc, TextPosAt(pos.paragraph, line->FirstChar), TextPosAt(pos.paragraph, line->FirstChar + line->CharCount));
}

void SelectCurrentSentence(TDoc& doc) {
  const TTextRange sentence = GetSentenceAt(doc, StartPos(doc));
  Select(doc, sentence.start, sentence.end);
  if (!IsRangeEmpty(sentence)) MoveCaretToSelectionStart(doc);
}

void SelectCurrentParagraph(TDoc& doc) {
  const int32_t par = StartPos(doc).paragraph;
  // CharCount includes the paragraph mark, so the mark is selected too.
  Select(doc, TextPosAt(par, 0), TextPosAt(par, doc.Par(par).CharCount()));
}

// A box without a page pointer is taken to be the page itself. The result serves here only as an
// address to compare, never to read through.
const TPage* PageOfLine(const TLine& line) {
  if (!line.Box) return nullptr;
  return line.Box->page ? line.Box->page : reinterpret_cast<const TPage*>(line.Box);
}

// From the first to the last laid-out line of the main text on the position's page.
void SelectCurrentPage(TDoc& doc) {
  TTextPos pos = StartPos(doc);
  const TLine* line = LineAt(doc, pos);
  const TPage* page = line ? PageOfLine(*line) : nullptr;
  if (!page) return;
  // The paragraph's first (or last) line on the page; null when none lies there.
  const auto onPage = [&](int32_t par, bool last) -> const TLine* {
    const std::vector<TLine*>& lines = doc.Par(par).Lines();
    const TLine* found = nullptr;
    for (const TLine* candidate : lines) {
      if (PageOfLine(*candidate) != page) continue;
      found = candidate;
      // When the last line is wanted the loop runs on, and each later match replaces found.
      if (!last) break;
    }
    return found;
  };
  // Widen one paragraph at a time while the neighbour still has a line on this page. From
  // paragraph 7, with lines of 6 and 5 on the page but none of 4, first ends at 5.
  int32_t first = pos.paragraph;
  const int32_t storyFirst = doc.StoryFirstPar(TStory::Main);
  const int32_t storyLast = doc.StoryLastPar(TStory::Main);
  while (first > storyFirst && onPage(first - 1, true)) --first;
  int32_t last = pos.paragraph;
  while (last < storyLast && onPage(last + 1, false)) ++last;
  // The outer paragraphs may run over onto other pages, so the ends come from their lines and not
  // from whole paragraphs.
  const TLine* firstLine = onPage(first, false);
  const TLine* lastLine = onPage(last, true);
  if (!firstLine || !lastLine) return;
  Select(doc, TextPosAt(first, firstLine->FirstChar), TextPosAt(last, lastLine->FirstChar + lastLine->CharCount));
}

// Walks outwards while both the section and the story stay the same. Sections are compared by
// address, so SectionOfPar has to return the same object for paragraphs of one section. The story
// test stops the walk at text of another story that shares the section.
void SelectCurrentSection(TDoc& doc) {
  const int32_t par = StartPos(doc).paragraph;
  const TSection& section = doc.SectionOfPar(par);
  int32_t first = par;
  while (first > 0 && &doc.SectionOfPar(first - 1) == &section && doc.StoryOfPar(first - 1) == doc.StoryOfPar(par)) --first;
  int32_t last = par;
  while (last + 1 < doc.ParCount() && &doc.SectionOfPar(last + 1) == &section && doc.StoryOfPar(last + 1) == doc.StoryOfPar(par))
    ++last;
  Select(doc, TextPosAt(first, 0), TextPosAt(last, doc.Par(last).CharCount()));
}

// The search starts on the selection as just made; the mouse mode may then run a formatting
// command on it.
void FinishSelectionCommand(TDoc& doc) {
  StartInstanceSearch(doc);
  ApplyMouseModeToSelection(doc);
}

}  // namespace

void ApplyMouseModeToSelection(TDoc& doc) {
  if (!HasSelection(doc)) return;
  switch (MouseTool().mode) {
    case TMouseMode::FormatBrush: ExecuteCommand(kCmdApplyFormatBrush); break;
    case TMouseMode::Highlighter:
      // Set before the command runs, so that the name is already in place when the change is
      // recorded.
      doc.nameOverride = unHighlight;
      ExecuteCommand(kCmdHighlight);
      break;
    case TMouseMode::FontColor:
      doc.nameOverride = unFontColor;
      ExecuteCommand(kCmdFontColor);
      break;
    default: break;
  }
}

void ExecuteSelectionCommand(TDoc& doc, int32_t id) {
  TUndoHistory& history = doc.History();
  switch (id) {
    case kCmdToggleOverwrite:
      EditCommandState().overwrite = !EditCommandState().overwrite;
      // A document may have no window, and then there is no caret to redraw.
      if (TDocWindow* window = doc.Window()) window->UpdateCaret();
      ShellServices().InvalidateUserInterface();
      ShellServices().FireEvent(kSoundOverwrite);
      break;
    // Select All feeds the mouse mode but starts no instance search; Invert Selection does
    // neither.
    case kCmdSelectAll:
      SelectAll(doc);
      ApplyMouseModeToSelection(doc);
      break;
    case kCmdInvertSelection: InvertSelection(doc); break;
    case kCmdSelectWord: SelectCurrentWord(doc); FinishSelectionCommand(doc); break;
    case kCmdSelectLine: SelectCurrentLine(doc); FinishSelectionCommand(doc); break;
    case kCmdSelectSentence: SelectCurrentSentence(doc); FinishSelectionCommand(doc); break;
    case kCmdSelectParagraph: SelectCurrentParagraph(doc); FinishSelectionCommand(doc); break;
    case kCmdSelectPage: SelectCurrentPage(doc); FinishSelectionCommand(doc); break;
    case kCmdSelectSection: SelectCurrentSection(doc); FinishSelectionCommand(doc); break;
    case kCmdGoBack: (void)GoBack(doc); break;
    case kCmdUndo:
      history.Undo();
      ShellServices().FireEvent(kSoundUndo);
      break;
    case kCmdRedo:
      history.Redo();
      ShellServices().FireEvent(kSoundRedo);
      break;
    case kCmdUndoAll:
      history.UndoAll();
      ShellServices().FireEvent(kSoundUndo);
      break;
    case kCmdRedoAll:
      history.RedoAll();
      ShellServices().FireEvent(kSoundRedo);
      break;
  }
}

void ExecuteInstanceCommand(int32_t id) {
  TEditCommandState& state = EditCommandState();
  uint32_t& flags = EditOptions().flags;
  switch (id) {
    case kCmdHighlightInstances:
      // Turning the highlighting on only sets the switch and starts no search here. Turning it off
      // has to end the running search in each open document and repaint it, or the marks would
      // stay on screen.
      if (!NavigationOptions().highlightInstances) {
        NavigationOptions().highlightInstances = true;
        break;
      }
      NavigationOptions().highlightInstances = false;
      for (TDoc* doc : OpenDocuments()) {
        StopInstanceSearch(*doc);
        doc->Layout().Paint(*doc, nullptr);
      }
      ShowInfo(kMsgInstancesOff);
      break;
    case kCmdInstancesExactMatch:
      state.instancesExactMatch = !state.instancesExactMatch;
      // Running searches used the old matching rule, so they are started again in all open
      // documents.
      for (TDoc* doc : OpenDocuments()) StartInstanceSearch(*doc);
      break;
    case kCmdEnterSelectsInstances: flags ^= kEditFlagEnterSelectsInstances; break;
    // The bit means previews are off, so flipping it on disables them. The exclusive or leaves the
    // other flags as they are.
    case kCmdHoverPreviews: flags ^= kEditFlagNoHoverPreviews; break;
  }
  ShellServices().InvalidateUserInterface();
}

// Returns 1 for a switch that is on, and 0 for one that is off or for an id not handled here.
uint8_t InstanceCommandCheckState(int32_t id) {
  switch (id) {
    case kCmdHighlightInstances: return NavigationOptions().highlightInstances ? 1 : 0;
    case kCmdInstancesExactMatch: return EditCommandState().instancesExactMatch ? 1 : 0;
    case kCmdEnterSelectsInstances: return (EditOptions().flags & kEditFlagEnterSelectsInstances) ? 1 : 0;
    // Inverted, because the stored bit says no: with 0x80000 set the command shows unchecked.
    case kCmdHoverPreviews: return (EditOptions().flags & kEditFlagNoHoverPreviews) ? 0 : 1;
  }
  return 0;
}
