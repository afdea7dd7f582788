/*
 * Replaces one match by the replacement pattern and keeps the find state, caret and undo step in
 * line with the edit. ReplaceMatch runs a TReplacement, moves the search ranges along, then lays
 * the replace format over the result. TReplacement walks the pattern's elements with a caret that
 * advances through the match, whose parts are held as pieces; edits made along the way are
 * reported to NoteEdit, so that unused pieces keep their true positions. Replace does this for the
 * selection, inside a TReplaceStep that records the changes until Commit.
 */
#include "panels/ReplaceMatch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/Refresh.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "panels/FindInput.h"
#include "panels/FindNext.h"
#include "panels/FindReplaceState.h"
#include "panels/FindScope.h"
#include "platform/Clipboard.h"

namespace {

constexpr int kClipboardTimeoutMs = 1000;

// Paragraph text codes as the text insertion takes them: breaks and special characters become
// their input characters; objects and marks that cannot be typed are left out.
std::u16string InputText(std::u16string_view codes) {
  // Input and output numbers overlap: code 11 becomes a non-breaking space, while code 7 becomes
  // character 11. Text must therefore be converted once and not again. Codes below 32 without a
  // case are dropped.
  std::u16string text;
  text.reserve(codes.size());
  for (char16_t c : codes) {
    switch (c) {
      case 2: text += u'\r'; break;
      case 6: text += char16_t{15}; break;  // column break
      case 7: text += char16_t{11}; break;  // line break
      case 8: text += char16_t{12}; break;  // page break
      case 9: text += u'\t'; break;
      case 11: text += u'\u00A0'; break;
      case 12: text += char16_t{16}; break;  // non-breaking hyphen
      case 15: text += char16_t{31}; break;  // optional hyphen
      default:
        if (c >= 32) text += c;
        break;
    }
  }
  return text;
}

TTextPos ToText(const TFindTextPos& p) { return TextPosAt(p.par, p.ch); }

TTextPos Later(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) >= 0 ? a : b; }
TTextPos Earlier(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) <= 0 ? a : b; }

// The text of a range as input characters, and the character format common to it.
struct TPieceText {
  std::u16string text;
  TCharProps props{};
};

// Reads the text paragraph by paragraph. A range from (4, 3) to (5, 2) takes paragraph 4 from
// character 3 on and the first two codes of paragraph 5.
TPieceText CaptureText(TDoc& doc, const TTextRange& range) {
  TPieceText piece;
  std::u16string codes;
  std::u16string par;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
    doc.Par(p).BuildText(par);
    const auto from = static_cast<size_t>(p == range.start.paragraph ? range.start.character : 0);
    // Held to the text's length, since a range may end beyond the codes that were built.
    const size_t to = std::min(p == range.end.paragraph ? static_cast<size_t>(range.end.character) : par.size(), par.size());
    if (from < to) codes.append(par, from, to - from);
  }
  piece.text = InputText(codes);
  GetCommonCharFormat(doc, range, piece.props);
  return piece;
}

// A part of the match that the replacement may keep, move, overwrite or delete: a top-level
// element of the find pattern, or the whole match when the replacement names it.
struct TPiece {
  // Points into the find pattern and serves as the piece's identity: PieceOf compares addresses.
  const TToken* element = nullptr;
  // Kept up to date by NoteEdit until the piece is dealt with, and stale after that.
  TTextRange range;
  // Filled for referenced pieces alone, before the first edit.
  TPieceText content;
  bool referenced = false;
  bool dealtWith = false;
};

// One replacement in progress.
class TReplacement {
 public:
  // The format and the pieces' contents are read here, while the matched text is still whole; Run
  // may delete or move it.
  TReplacement(TFindReplaceState& state, TDoc& doc, const TSearchResult& match)
      : m_state(state), m_doc(doc), m_match(match.match) {
    GetCommonCharFormat(doc, match.complete, m_common);
    CollectPieces();
  }

  // Works through the replacement from left to right, then deletes the pieces nothing has used.
  // Returns the caret after the last edit, which is the end of the result.
  TTextPos Run() {
    m_caret = m_match.start;
    // A match starting at the very end of a paragraph is taken to start the next one: with 12
    // characters in paragraph 3, (3, 12) becomes (4, 0).
    if (m_caret.character >= m_doc.Par(m_caret.paragraph).CharCount() && m_caret.paragraph + 1 < m_doc.ParCount()) {
      m_caret = TextPosAt(m_caret.paragraph + 1, 0);
    }
    m_doc.Selection().SetRange(m_caret.paragraph, m_caret.character, m_caret.paragraph, m_caret.character);
    const auto& elements = m_state.replaceRoot.children;
    for (size_t i = 0; i < elements.size();) {
      const TToken& element = *elements[i];
      if (element.kind == TTokenKind::GroupRef) {
        PutReference(element.groupNumber);
        ++i;
      } else if (element.code == kFindClipboard) {
        // Goes in at the caret and overwrites no piece; the pieces still unused are left to later
        // elements or to the final deletion.
        Insert(m_caret, ClipboardText(), m_common);
        ++i;
      } else {
        // Neighbouring characters go in as one edit: "ab", a group and "cd" make two insertions
        // and not four.
        std::u16string codes;
        for (; i < elements.size() && elements[i]->kind == TTokenKind::Char && elements[i]->code != kFindClipboard; ++i) {
          codes += elements[i]->code;
        }
        Insert(OverwrittenStretchEnd(), InputText(codes), m_common);
      }
    }
    DeleteRemainingPieces();
    return m_caret;
  }

 private:
  // Splits the match into pieces. If the replacement names the whole match, it is one piece;
  // otherwise each child between the pattern's markers is one. Markers 1 and 3 in a pattern of
  // five children give children 1 and 2; without markers all five are taken.
  void CollectPieces() {
    const TToken& root = m_state.findRoot;
    if (root.referenced) {
      AddPiece(root, m_match);
    } else {
      const auto count = static_cast<int32_t>(root.children.size());
      const int32_t first = root.firstMarker == kFindNoMarker ? 0 : std::max(root.firstMarker, 0);
      const int32_t end = root.secondMarker == kFindNoMarker ? count : std::min(root.secondMarker, count);
      for (int32_t i = first; i < end; ++i) {
        const TToken& child = *root.children[static_cast<size_t>(i)];
        TTextRange range;
        MakeTextRange(range, ToText(child.start), ToText(child.end));
        AddPiece(child, range);
      }
    }
  }

  // Trims the piece to the match, since an element may reach beyond it, and drops it if nothing is
  // left.
  void AddPiece(const TToken& element, TTextRange range) {
    range.start = Later(range.start, m_match.start);
    range.end = Earlier(range.end, m_match.end);
    if (ComparePositions(range.start, range.end) >= 0) return;
    TPiece piece;
    piece.element = &element;
    piece.range = range;
    piece.referenced = element.referenced;
    if (piece.referenced) piece.content = CaptureText(m_doc, range);
    m_pieces.push_back(std::move(piece));
  }

  TPiece* PieceOf(const TToken* element) {
    for (TPiece& piece : m_pieces)
      if (piece.element == element) return &piece;
    return nullptr;
  }

  // The first piece not yet dealt with, in pattern order.
  TPiece* NextPiece() {
    for (TPiece& piece : m_pieces)
      if (!piece.dealtWith) return &piece;
    return nullptr;
  }

  // Literal text overwrites the pieces no element refers to, up to the next one still to be used.
  TTextPos OverwrittenStretchEnd() {
    // With pieces A and B unreferenced and C referenced, the first literal text overwrites A and B
    // and stops before C. A second literal finds C first and gets the caret back, so it is
    // inserted without overwriting.
    TTextPos end = m_caret;
    for (TPiece& piece : m_pieces) {
      if (piece.dealtWith) continue;
      if (piece.referenced) break;
      piece.dealtWith = true;
      end = Later(end, piece.range.end);
    }
    return end;
  }

  // The next unused piece is left standing and the caret passes it; a later one is cut out and put
  // in at the caret; one already used is inserted again from its captured text. If the replacement
  // names group 2 and then group 1, group 2 moves in front of group 1, which then stays in place.
  void PutReference(int32_t groupNumber) {
    const TToken& root = m_state.findRoot;
    const TToken* element = &root;
    if (groupNumber != kFindWholeMatch) {
      // A group number the pattern does not have puts nothing in.
      if (groupNumber < 0 || static_cast<size_t>(groupNumber) >= root.groups.size()) return;
      element = root.groups[static_cast<size_t>(groupNumber)];
    }
    // A group that matched nothing has no piece and puts nothing in.
    TPiece* piece = PieceOf(element);
    if (!piece) return;
    if (piece == NextPiece()) {
      // The next text in the document stays where it is.
      piece->dealtWith = true;
      m_caret = piece->range.end;
      return;
    }
    if (!piece->dealtWith) {
      // The range is copied and the piece marked first, so NoteEdit passes over it while the
      // others close up over the gap.
      const TTextRange moved = piece->range;
      piece->dealtWith = true;
      m_doc.caret = moved.start;
      if (DeleteRange(m_doc, nullptr, moved.start, 0, moved.end)) NoteEdit(moved.start, moved.end, moved.start);
    }
    // Put elsewhere, a piece brings its text in the look common to it.
    Insert(m_caret, piece->content.text, piece->content.props);
  }

  // Replaces caret..to by the text in the format and moves the caret after it.
  void Insert(const TTextPos& to, const std::u16string& text, const TCharProps& props) {
    const TTextPos from = m_caret;
    // Empty text is skipped only when there is nothing to overwrite; otherwise it goes on and
    // replaces the stretch by nothing.
    if (text.empty() && SamePos(from, to)) return;
    m_doc.caret = from;
    TTextPos after;
    if (SamePos(from, to)) {
      UpdateTypingAttrs(m_doc, from, true);
      after = InsertPlainText(m_doc, text, from, 0);
    } else {
      after = TypeText(m_doc, from, to, 0, text);
    }
    // Has to run before m_caret changes: callers may pass m_caret itself as the end, and the
    // reference would then change with it.
    NoteEdit(from, to, after);
    m_caret = after;
    if (text.empty()) return;
    TTextRange inserted;
    MakeTextRange(inserted, from, after);
    // Text ending with a paragraph mark leaves the next paragraph's format alone.
    if (after.character == 0 && after.paragraph > from.paragraph) {
      // Text "x" and a paragraph mark put in at (2, 5) end at (3, 0). Paragraph 2 now has 7
      // characters, so the range ends at (2, 6) and formats the x but not the mark.
      inserted.end = TextPosAt(after.paragraph - 1, std::max(m_doc.Par(after.paragraph - 1).CharCount() - 1, 0));
    }
    if (!IsRangeEmpty(inserted)) FormatCharacters(m_doc, nullptr, &inserted, 0, props);
  }

  // Pieces after the edit move with it.
  void NoteEdit(const TTextPos& from, const TTextPos& to, const TTextPos& after) {
    TTextRange replaced;
    MakeTextRange(replaced, from, to);
    for (TPiece& piece : m_pieces) {
      // Pieces already used may lie inside the edited stretch, and their ranges are not needed
      // again.
      if (piece.dealtWith) continue;
      piece.range.start = FollowReplacedText(piece.range.start, replaced, after, TRangeEdge::Start);
      piece.range.end = FollowReplacedText(piece.range.end, replaced, after, TRangeEdge::End);
    }
  }

  void DeleteRemainingPieces() {
    // Removes all unused pieces in one deletion, from the first one's start to the furthest end.
    // Starting no earlier than the caret protects the text already put in.
    TPiece* first = NextPiece();
    if (!first) return;
    TTextPos end = first->range.end;
    for (TPiece& piece : m_pieces)
      if (!piece.dealtWith) end = Later(end, piece.range.end);
    const TTextPos start = Later(first->range.start, m_caret);
    if (ComparePositions(start, end) >= 0) return;
    m_doc.caret = start;
    if (DeleteRange(m_doc, nullptr, start, 0, end)) m_caret = start;
  }

  static std::u16string ClipboardText() {
    platform::TClipboardSource& clipboard = platform::ClipboardSource();
    // A clipboard that cannot be opened in time, or holds no text, gives an empty string, and
    // Insert then does nothing.
    if (!clipboard.Open(kClipboardTimeoutMs)) return {};
    std::u16string text = clipboard.HasText() ? clipboard.Text() : std::u16string();
    clipboard.Close();
    return text;
  }

  TFindReplaceState& m_state;
  TDoc& m_doc;
  TTextRange m_match;
  TCharProps m_common{};
  std::vector<TPiece> m_pieces;
  TTextPos m_caret;
};

// The style, paragraph attributes and character properties of the replace format over the range.
void ApplyReplaceFormat(TDoc& doc, const TFindFormat& format, const TTextRange& range) {
  // The style goes first, so that the paragraph and character attributes below lie over it. A name
  // the document does not have is skipped.
  if (!format.styleName.empty()) {
    const int style = doc.Styles().IndexOfDisplayName(format.styleName);
    if (style >= 0) ApplyStyle(doc, nullptr, &range, nullptr, nullptr, TApplyFormats::Yes, style);
  }
  // The style is cleared in a copy because it was applied by name above; left in, it would count
  // as a set attribute and cause a needless formatting step.
  TParFormat par = format.par;
  ClearParProp(par, ppStyle);
  bool parSet = false;
  for (int n = 0; n < kParPropCount; ++n) parSet = parSet || !IsParPropUnset(par, n);
  if (parSet) FormatParagraphs(doc, nullptr, &range, par);
  if (format.HasCharCondition()) FormatCharacters(doc, nullptr, &range, 0, format.chars);
}

// The document's search fragment and find start follow the replacement.
void MoveFindStateWith(TDoc& doc, const TTextRange& match, const TTextRange& result) {
  TDocFindState& find = doc.Navigation().findState;
  find.searchFragment->AdjustForEdit(match, result);
  find.searchFragment->Normalize();
  // The end is limited first, because the start is then held to the new end and the range cannot
  // turn around.
  const TTextPos searchedEnd = SearchRange(doc).end;
  TTextRange& last = find.searchFragment->Current();
  last.end = Earlier(last.end, searchedEnd);
  last.start = Earlier(last.start, last.end);
  TFindStart& start = doc.Navigation().findStart;
  if (!start.stored) return;
  // A stored start goes through a temporary fragment, so it is adjusted by the same rules as the
  // search fragment.
  TFragmentPtr place = NewCompoundFragmentFromRange(start.range);
  place->AdjustForEdit(match, result);
  start.range = place->GetRange(0);
}

}  // namespace

// Say (2, 3) to (2, 7) was replaced and the new text ends at (3, 1). Position (2, 10) becomes (3,
// 4) and (4, 1) becomes (5, 1). A position inside, such as (2, 5), goes to (3, 1) as a range's end
// and to (2, 3) as its start.
TTextPos FollowReplacedText(const TTextPos& p, const TTextRange& replaced, const TTextPos& after, TRangeEdge edge) {
  // Tested before the start, so at a plain insertion, where start and end coincide, a position
  // right there moves behind the new text.
  if (ComparePositions(p, replaced.end) >= 0) {
    if (p.paragraph == replaced.end.paragraph) {
      return TextPosAt(after.paragraph, after.character + p.character - replaced.end.character);
    }
    return TextPosAt(p.paragraph + after.paragraph - replaced.end.paragraph, p.character);
  }
  if (ComparePositions(p, replaced.start) <= 0) return p;
  return edge == TRangeEdge::End ? after : replaced.start;
}

// Empty text with a format means the match keeps its text and is reformatted; without a format it
// means deletion.
bool IsFormatOnlyReplacement(const TFindReplaceState& state) {
  return state.replaceText.empty() && !state.replaceFormat.IsEmpty();
}

// Tells which mark forbids replacing the range. If the story's last paragraph is 9 and has 5
// characters, a range ending at (9, 5) includes its end, while one ending at (9, 4) does not.
TProtectedMark ProtectedMarkIn(TDoc& doc, const TTextRange& range) {
  if (RangeHasNoteEndMark(doc, range)) return TProtectedMark::NoteEnd;
  const int32_t last = doc.StoryLastPar(doc.StoryOfPar(range.start.paragraph));
  if (range.end.paragraph >= last && range.end.character >= doc.Par(range.end.paragraph).CharCount()) {
    return TProtectedMark::StoryEnd;
  }
  return TProtectedMark::None;
}

// Carries out one replacement and returns the range it now fills. The caller decides beforehand
// whether the match may be replaced at all; protected marks are not looked for here.
TTextRange ReplaceMatch(TFindReplaceState& state, TDoc& doc, const TSearchResult& match) {
  doc.BeginGuardedChange();
  TOperation* op = doc.History().CurrentOperation();
  // Compared with the count after the edits to tell whether anything was recorded. Without a
  // current operation both uses are skipped.
  const int32_t subsBefore = op ? op->Count() : 0;
  TTextRange result = match.match;
  if (!IsFormatOnlyReplacement(state)) {
    TReplacement replacement(state, doc, match);
    const TTextPos end = replacement.Run();
    MakeTextRange(result, match.match.start, end);
    // A result ending at (5, 0) is drawn back to the end of paragraph 4, so the replace format
    // does not reach into paragraph 5.
    if (end.character == 0 && end.paragraph > match.match.start.paragraph) {
      result.end = TextPosAt(end.paragraph - 1, doc.Par(end.paragraph - 1).CharCount());
    }
  }
  // Needs the match as it was and the result as it is, before the caret and selection are set.
  MoveFindStateWith(doc, match.match, result);
  TTextPos caret = result.end;
  if (!state.replaceFormat.IsEmpty() && !IsRangeEmpty(result)) ApplyReplaceFormat(doc, state.replaceFormat, result);
  // A replacement that changed nothing is still a step of its own.
  if (op && op->Count() == subsBefore) op->Add(std::make_unique<TSubOperation>(doc));
  doc.caret = caret;
  doc.Selection().SetRange(caret.paragraph, caret.character, caret.paragraph, caret.character);
  TPostActions& post = doc.CurrentPostActions();
  // The post actions carry a selection and caret of their own, which have to agree with the
  // document's.
  post.selection->SetRange(caret.paragraph, caret.character, caret.paragraph, caret.character);
  post.caret = caret;
  doc.EndGuardedChange();
  return result;
}

TReplaceStep::TReplaceStep(TDoc& doc) : m_doc(doc), m_op(doc.History().BeginOperation(unFindReplace)) {}

// Without a Commit, the operation is taken off the history's recording here.
TReplaceStep::~TReplaceStep() {
  if (m_recording) m_doc.History().PopOperation();
}

// Ends the recording and hands the operation to the undo history. False means nothing was
// recorded; ReplaceMatch prevents that by adding an empty step when its edits recorded none.
bool TReplaceStep::Commit(bool joinPrevious) {
  TUndoHistory& history = m_doc.History();
  history.PopOperation();
  m_recording = false;
  if (!m_op || m_op->Count() == 0) return false;
  if (!m_doc.Window()) return true;  // a document without a window keeps its changes without a history
  if (joinPrevious) m_op->flags |= ofChained;
  // Field results are saved and the document refreshed while m_op is still held here; the commit
  // moves it away.
  m_op->SaveFieldResultsAfter();
  RefreshAfterOperation(m_doc);
  history.CommitOperation(std::move(m_op));
  return true;
}

// Replaces the selection if it is itself a match, then goes on to the next one unless replaceOnly
// is set. With some other text selected, nothing is replaced and the call acts as a plain find.
void Replace(TFindReplaceState& state, TDoc& doc, bool replaceOnly) {
  if (!CheckFindInput(state, false) || !CompileReplaceText(state)) return;
  MarkFindStart(doc);
  state.continueCount = 0;
  AddToHistory(state.findHistory, state.findText, state.options.exactMatch);
  AddToHistory(state.replaceHistory, state.replaceText, state.options.exactMatch);
  TDocFindState& find = doc.Navigation().findState;
  if (HasSingleSelection(doc)) {
    const TTextRange selected = doc.Selection().GetRange(0);
    if (find.scope == TFindScope::WholeRange) SearchWholeRange(doc);
    // A selection placed by the last find is searched from that match's start; one made by the
    // user, from its own start.
    TSearchRequest request = SearchRequestFor(state, doc, find.PlacedSelection(doc.Selection()) ? find.lastMatch.start : selected.start);
    // Searching forward from there lets the selection itself be found, whichever direction the
    // user has chosen.
    request.options.backward = false;
    const TSearchResult result = SearchRange(request);
    if (result.found && SameRange(result.match, selected)) {
      // A change of format leaves the marks in place, so protected ones matter only when text is
      // replaced.
      const TProtectedMark mark = IsFormatOnlyReplacement(state) ? TProtectedMark::None : ProtectedMarkIn(doc, result.match);
      if (mark == TProtectedMark::NoteEnd) {
        ShowInfo("This operation is not possible when the selection includes the last paragraph mark of a "
                 "footnote/endnote.");
      } else if (mark == TProtectedMark::StoryEnd) {
        ShowInfo("The selected paragraph end marks cannot be replaced.");
      } else {
        TReplaceStep step(doc);
        (void)ReplaceMatch(state, doc, result);
        (void)step.Commit(false);
        find.matchShown = false;
      }
    }
  }
  // Runs after a refused replacement too, so the user can step past a protected match.
  if (!replaceOnly) (void)FindNext(state, doc);
  state.lastAction = TFindAction::Replace;
}
