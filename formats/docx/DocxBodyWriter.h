#pragma once
// The text of a DOCX package: paragraphs and runs of a range of the document written into a
// container element (the body of the main part, a header or footer part, a footnote or endnote),
// with complex fields, bookmarks, note references and their notes, drop caps as framed
// paragraphs, section properties and tables. One writer serves a whole save, so that its picture
// writer numbers the drawings of every part in one sequence.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/Field.h"
#include "document/model/TextRange.h"

class TDocxPictureWriter;
class TDocxSectionWriter;
class TDocxTableWriter;
class TDocxWriteContext;
class TPar;
class TXML;

class TDocxBodyWriter {
 public:
  explicit TDocxBodyWriter(TDocxWriteContext& context);
  ~TDocxBodyWriter();
  TDocxBodyWriter(const TDocxBodyWriter&) = delete;
  TDocxBodyWriter& operator=(const TDocxBodyWriter&) = delete;

  // "w:body" under the main part's root with the saving range, its final section properties when
  // the range reaches its section's end, and the empty paragraph a clip ending at a paragraph end needs.
  void WriteDocxBody(TXML* documentRoot);
  // The paragraphs and tables of the range into the container of the part; a range of the main
  // text also gets the final section properties when it reaches the end of its section.
  void WriteDocxRange(const TTextRange& range, TXML* partRoot, TXML* container);
  // Characters firstChar up to endChar exclusive (-1: to the paragraph's end).
  void WriteDocxParagraph(int32_t par, int32_t firstChar, int32_t endChar, TXML* container);
  // The footnotes or endnotes part with its two separator notes, made on first use.
  TXML* MakeDocxNotesPart(TNoteKind kind);

  TDocxWriteContext& Context() { return m_context; }
  // The range being written by the innermost WriteDocxRange.
  const TTextRange& CurrentRange() const { return m_state.range; }

 private:
  TXML* CurrentDocxRun();
  TXML* CurrentDocxText();
  void EndRun() { m_state.run = nullptr; }
  void AppendText(char16_t c);
  void WriteSpecialChar(int32_t value);
  // The start or end of a range object; an end only for a range this write started.
  void WriteDocxRangeMark(TField& field, bool start);
  void WriteDocxNote(TField& reference);
  // The run of a "w:fldChar" of the type; returns the element.
  TXML* WriteFieldCharRun(const char* type);
  // "w:ffData" of a form field's begin.
  void WriteFormFieldData(TXML* fieldChar, const TFormFieldRecord& record);
  // The paragraph's format less its style's, or the frame of a pending drop cap.
  void WriteParagraphProps(const TParFormat& own, bool dropCapFrame);
  void WriteParagraphMarkProps(const TPar& par);
  void EndOpenRanges();
  TXML* ParagraphPropsNode();
  // A bookmark's "w:id": its index in the document's list of range objects.
  int32_t RangeObjectId(const TField& field);

  // The effective formats of a paragraph style (the first style for an index outside the list),
  // what paragraphs and runs write their differences from.
  struct TStyleFormats {
    TCharProps chars{};
    TParFormat format;
  };
  const TStyleFormats& StyleFormats(int32_t style);

  TDocxWriteContext& m_context;
  std::unique_ptr<TDocxPictureWriter> m_pictures;
  std::unique_ptr<TDocxSectionWriter> m_sections;
  std::unique_ptr<TDocxTableWriter> m_tables;

  // What one WriteDocxRange works with; a note or header written from inside a paragraph
  // saves it and puts it back.
  struct TRunningState {
    TTextRange range{};
    TXML* partRoot = nullptr;
    TXML* paragraph = nullptr;
    TXML* paragraphProps = nullptr;
    TXML* run = nullptr;
    int32_t parStyle = 0;
    TCharProps runState{};
    std::vector<TField*> openRanges;
    std::vector<TField*> deferredEnds;  // met after a paragraph's mark, written in the next one
    const TField* pendingDropCap = nullptr;
    TNoteKind noteStory = TNoteKind::Footnote;
    bool inNoteStory = false;
    bool inFieldCode = false;
    // A check box whose result is left out, as peers draw the box from its data and would show both.
    const TField* resultLeftOut = nullptr;
    bool footnoteStyleActive = false;
    bool endnoteStyleActive = false;
    int32_t tableDepth = 0;
  };
  TRunningState m_state;
  std::unordered_map<const TField*, int32_t> m_rangeObjectIds;  // made on first use
  std::unordered_map<int32_t, TStyleFormats> m_styleFormats;

  friend class TDocxTableWriter;
};
