#pragma once
// A found match replaced by the compiled "Replace with" pattern (literal text, the clipboard's
// text, the found text and the find pattern's groups, in any order) and the replace format, and
// the Replace command built on it.

#include <cstdint>
#include <memory>

#include "document/model/TextRange.h"

class TDoc;
class TOperation;
struct TFindReplaceState;
struct TSearchResult;

// The replacement only formats: "Replace with" is empty and a replace format is set.
bool IsFormatOnlyReplacement(const TFindReplaceState& state);

// What a replacement must leave alone.
enum class TProtectedMark : uint8_t { None, NoteEnd, StoryEnd };
// The last paragraph mark of a note text, or the final paragraph mark of its story, in the range.
TProtectedMark ProtectedMarkIn(TDoc& doc, const TTextRange& range);

enum class TRangeEdge : uint8_t { Start, End };
// Where a position goes when the text replaced.start..replaced.end becomes replaced.start..after:
// positions before it stay, positions after it move with the new text, and a position inside it
// goes to the new text's start, or to its end when it ends a range.
TTextPos FollowReplacedText(const TTextPos& p, const TTextRange& replaced, const TTextPos& after, TRangeEdge edge);

// Replaces the match (found with the state's find root, which still holds where each element
// matched) inside the operation the caller began. Returns the replacement's range: from the
// match's start to the caret after it. The document's search fragment and find start follow.
TTextRange ReplaceMatch(TFindReplaceState& state, TDoc& doc, const TSearchResult& match);

// One undoable step of replacing, named "Find/Replace": recorded from its making, then committed
// (refreshed) when it recorded something; one never committed is dropped.
class TReplaceStep {
 public:
  explicit TReplaceStep(TDoc& doc);
  ~TReplaceStep();
  TReplaceStep(const TReplaceStep&) = delete;
  TReplaceStep& operator=(const TReplaceStep&) = delete;

  // Ends the recording; joined to the step before it for undo when asked. Returns whether it
  // recorded anything.
  bool Commit(bool joinPrevious);

 private:
  TDoc& m_doc;
  std::unique_ptr<TOperation> m_op;
  bool m_recording = true;
};

// The Replace command: replaces the selection when it is exactly a match (refusing, with the
// reason, one that takes a protected mark), then, unless replaceOnly, finds the next match.
void Replace(TFindReplaceState& state, TDoc& doc, bool replaceOnly);
