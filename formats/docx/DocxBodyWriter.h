#pragma once
// The text of a DOCX package: paragraphs and runs of a range of the document written into a
// container element (the body of the main part, a header or footer part, a footnote or endnote),
// with complex fields, bookmarks, note references and their notes, drop caps as framed
// paragraphs, section properties and tables. One writer serves a whole save, so that its picture
// writer numbers the drawings of every part in one sequence.

#include <cstdint>
#include <memory>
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
  // The root of the part being written, whose relationships pictures and links go into.
  TXML* PartRoot() const { return m_partRoot; }
  // The range being written by the innermost WriteDocxRange.
  const TTextRange& CurrentRange() const { return m_range; }

 private:
  TXML* CurrentDocxRun();
  TXML* CurrentDocxText();
  void EndRun() { m_run = nullptr; }
  void AppendText(char16_t c);
  void WriteSpecialChar(int32_t value, int32_t par);
  void WriteDocxRangeMark(TField& field, bool start, int32_t par);
  void WriteDocxNote(TField& reference);
  void WriteFieldCharRun(const char* type);
  // The paragraph's format less its style's, or the frame of a pending drop cap.
  void WriteParagraphProps(const TParFormat& own, bool dropCapFrame);
  void WriteParagraphMarkProps(const TPar& par);
  void EndOpenRanges();
  TXML* ParagraphPropsNode();
  TField* DropCapOf(int32_t par) const;
  // A bookmark's "w:id": its index in the document's list of range objects.
  int32_t RangeObjectId(const TField& field) const;

  TDocxWriteContext& m_context;
  std::unique_ptr<TDocxPictureWriter> m_pictures;
  std::unique_ptr<TDocxSectionWriter> m_sections;
  std::unique_ptr<TDocxTableWriter> m_tables;

  // Running state; WriteDocxRange saves and restores it around a note or a header.
  TTextRange m_range{};
  TXML* m_partRoot = nullptr;
  TXML* m_container = nullptr;
  TXML* m_paragraph = nullptr;
  TXML* m_paragraphProps = nullptr;
  TXML* m_run = nullptr;
  int32_t m_parStyle = 0;
  TCharProps m_runState{};
  std::vector<TField*> m_openRanges;
  std::vector<TField*> m_deferredEnds;
  const TField* m_pendingDropCap = nullptr;
  TNoteKind m_noteStory = TNoteKind::Footnote;
  bool m_inNoteStory = false;
  bool m_inFieldCode = false;
  bool m_footnoteStyleActive = false;
  bool m_endnoteStyleActive = false;
  int32_t m_tableDepth = 0;

  friend class TDocxTableWriter;
};
