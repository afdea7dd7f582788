#pragma once
// The RTF reader's stories besides the main text: footnotes and endnotes with their references,
// headers and footers, and the note separators. Their paragraphs are read into lists of their
// own that the loader appends to the document after the main text.

#include <cstddef>
#include <memory>
#include <vector>

#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

class TPar;
class TRtfGroupParser;
class TRtfInput;
class TRtfParagraphWords;
class TRtfSectionWords;
class TRtfTableWords;
class TRtfTextRuns;

class TRtfStories {
 public:
  struct TParts {
    TRtfGroupParser& parser;
    TRtfInput& input;
    TRtfTextRuns& text;
    TRtfParagraphWords& paragraphs;
    TRtfTableWords& tables;
    TRtfSectionWords& sections;
  };
  TRtfStories(TDocLoadContext& context, const TParts& parts);

  bool InNote() const { return m_inNote; }
  bool InHeaderFooter() const { return m_inHeaderFooter; }
  // "\ftnalt": the note being read, or the next one, is an endnote.
  void MarkEndnote() { m_endnote = true; }
  bool EndnoteMarked() const { return m_endnote; }
  void SetEndnoteMarked(bool on) { m_endnote = on; }

  // The list new paragraphs go to: null for the main text.
  std::vector<std::unique_ptr<TPar>>* StoryList() const { return m_list; }
  // The paragraph before the current one in its list; null when it is the first.
  TPar* ParBeforeCurrent() const;

  // Destination groups at "{", opening words openingLength bytes long; each consumes its group.
  void ReadNote(size_t openingLength);
  void ReadHeaderFooter(int keyword, size_t openingLength);
  // "\ftnsep", "\aftnsep": a separator without its mark word turns the document's separator off.
  void ReadNoteSeparator(int keyword, size_t openingLength);

 private:
  std::unique_ptr<TPar> NewStoryPar() const;

  TDocLoadContext& m_context;
  TParts m_parts;
  std::vector<std::unique_ptr<TPar>>* m_list = nullptr;
  bool m_inNote = false;
  bool m_inHeaderFooter = false;
  bool m_endnote = false;
};
