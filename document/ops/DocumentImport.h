#pragma once
// Content that arrives as a whole document (pasted, dropped or inserted files, clips) is loaded
// into a windowless document first; ImportDocumentContent then moves what the destination needs
// of it (styles by name, lists, shapes, notes, headers and footers, section breaks, the last
// section's format when the whole text is replaced) and turns its main text into formatted text
// for the caller to insert.

#include <cstdint>

class TDoc;
class TMemory;
enum class TStory : uint8_t;

// Bits of the program-wide edit flags: a file is being loaded for insertion; the program inserts
// prepared content (clips, pictures).
constexpr uint32_t kEditFlagLoadingInsertedFile = 0x40;
constexpr uint32_t kEditFlagPreparedInsertion = 0x80;
extern uint32_t ProgramEditFlags;

// Sets and clears edit flags for its lifetime and puts the old ones back however it is left.
class TEditFlagsScope {
 public:
  TEditFlagsScope(uint32_t set, uint32_t cleared) : m_saved(ProgramEditFlags) {
    ProgramEditFlags = (ProgramEditFlags | set) & ~cleared;
  }
  ~TEditFlagsScope() { ProgramEditFlags = m_saved; }
  TEditFlagsScope(const TEditFlagsScope&) = delete;
  TEditFlagsScope& operator=(const TEditFlagsScope&) = delete;

 private:
  uint32_t m_saved;
};

// Moves the source's objects into the document and appends its main text, the first parEnds
// paragraphs whole and the content of the next one without its end, to the buffer. The source
// keeps only its text.
void ImportDocumentContent(TDoc& doc, TDoc& source, int32_t parEnds, TMemory& buffer);

// Puts formatted paragraphs at the start of a story, leaving caret and typing state alone; a
// container that starts the story stays outside them.
void InsertAtStoryStart(TDoc& doc, TStory story, TMemory& text, int32_t parEnds);
