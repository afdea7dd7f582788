#pragma once
// TInsDelOperation: inserts formatted text into the document or removes a range of it into its
// own buffer, within one paragraph or across paragraphs, up to the very end of the document.
// While the text is outside the document the sub-operation owns the sections, table rows,
// shapes and range objects that its tokens refer to.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/FormatProps.h"
#include "base/Memory.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

class TDoc;
class TField;
enum class TStory : uint8_t;

enum class TInsDelDirection : uint8_t { Insert = 0, Remove = 1 };
// Whether the text may hold object tokens (section breaks, row ends, shapes, range objects).
enum class TTextObjects : uint8_t { None, Held };

class TInsDelOperation : public TSubOperation {
 public:
  // The range to take out on the first run. endPar equal to the paragraph count takes whole
  // trailing paragraphs (endChar 0).
  static std::unique_ptr<TInsDelOperation> Removal(TDoc& doc, TStory story, const TTextRange& range, TTextObjects objects);
  // Formatted text (paragraph contents with 0x001D ends, each optionally followed by 0x001E and
  // its 40-byte format record, then the part that joins the following text) to put in at the
  // position on the first run; a position at the paragraph count appends whole paragraphs.
  static std::unique_ptr<TInsDelOperation> Insertion(TDoc& doc, TStory story, int32_t par, int32_t character,
                                                     const TMemory& text, TTextObjects objects);
  ~TInsDelOperation() override;

  void Undo() override;

  // Keeps the go-back ring in step: each run forgets the place it edits and remembers where it
  // leaves the caret.
  void TrackEditPositions() { m_trackEditPos = true; }
  // Where the caret belongs after the last run: the end of inserted text, the start of removed text.
  TTextPos PositionAfter() const;
  // The formatted text held while it is out of the document.
  const TMemory& Text() const { return m_text; }

 private:
  TInsDelOperation(TDoc& doc, TStory story, TInsDelDirection direction, TTextObjects objects);

  void InsertInParagraph();
  void RemoveInParagraph();
  void InsertAcross();
  void RemoveAcross();
  void RemoveTrailingParagraphs();
  void RemoveAcrossIntoJoin();
  // Appends content[from, end) to the text, less the boundary marks at its start.
  void AppendRemovedBytes(const TMemory& content, int32_t from, int32_t end);
  // Deletes the range marks between from and cut that went into the text; returns the new cut.
  int32_t DeleteMovedMarks(TMemory& content, int32_t from, int32_t cut);
  void RebuildBoundaryMarks(int32_t par, int32_t character);
  bool IsBoundaryMark(const TField* field) const;
  // Moves the objects of the text's tokens into the document (insert) or out of it (remove).
  // True when an inserted range object asks for its paragraph's wrap flag.
  bool KeepObjects(TInsDelDirection run);
  void ReapplyZoomMode();

  std::vector<TField*> m_boundaryMarks;
  TStory m_story;
  TInsDelDirection m_direction;
  bool m_holdsObjects;
  bool m_trackEditPos = false;
  int32_t m_startPar = 0;
  int32_t m_startChar = 0;
  int32_t m_endPar = 0;
  int32_t m_endChar = 0;
  int32_t m_breakCount = 0;
  TMemory m_text;
  TCharProps m_propsAtStart{};  // set A: the first character of the range
  TCharProps m_propsAfter{};    // set B: the first character after it
};
