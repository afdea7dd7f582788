#pragma once
// The RTF reader's sections: the words that set the current section's page, columns, page
// numbering, line numbering and notes, and "\sect", which closes the current section with a
// section-break mark and opens the next as a copy of it.

#include <cstdint>
#include <vector>

#include "formats/ReaderFrame.h"
#include "formats/rtf/RtfKeywords.h"

class TSection;

class TRtfSectionWords {
 public:
  // The current section is the document's last; its end-notes flag is set.
  explicit TRtfSectionWords(TDocLoadContext& context);

  TSection& Current() const { return *m_sections.back(); }
  // Handles a section word; false for other words. "\sectd" is ignored while inStory (a note,
  // header or footer is being read).
  bool HandleWord(int keyword, const TRtfToken& token, bool inStory);
  // "\sect" outside a table: the break mark carrying the current section goes into the current
  // paragraph and a copy of it becomes current (the caller ends the paragraph).
  void BreakSection();
  // Hands the document its sections in text order; called once at the end of the read.
  void PutSectionsInOrder();

 private:
  TSection& First() const { return *m_sections.front(); }
  void Sectd();
  bool HandleNoteWord(int keyword, int32_t n);
  bool HandleColumnWord(int keyword, int32_t n);
  bool HandleLineNumberWord(int keyword, int32_t n);

  TDocLoadContext& m_context;
  // In text order; the last is current.
  std::vector<TSection*> m_sections;
  int32_t m_column = 0;
};
