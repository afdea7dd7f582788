#pragma once
// The marks that Word tables set in the text as the reader reaches them: bookmarks, footnote
// and endnote references with their texts, the header and footer containers of each section,
// the boundaries of text boxes, and fields (begin, separator, end) nested up to 16 deep.

#include <array>
#include <cstdint>
#include <utility>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/model/Field.h"
#include "formats/ReaderFrame.h"
#include "formats/word/WordFib.h"

class TPar;
class TSection;

// What the ranges need of the text reader.
class TWordTextTarget {
 public:
  virtual ~TWordTextTarget() = default;
  // The paragraph before the current one in the current story; null when there is none.
  virtual TPar* ParBeforeCurrent() = 0;
  // Paragraphs of the current story, the current one included.
  virtual int32_t StoryParCount() const = 0;
  // Frees the paragraph before the current one.
  virtual void RemoveParBeforeCurrent() = 0;
  // Takes every paragraph of the story but the current one.
  virtual std::vector<std::unique_ptr<TPar>> TakeParsBeforeCurrent() = 0;
  // Appends finished paragraphs to the story before the current one.
  virtual void AppendFinishedPars(std::vector<std::unique_ptr<TPar>> pars) = 0;
  // Ends the current paragraph without a paragraph mark; the next begins.
  virtual void EndParagraphWithoutMark() = 0;
  // Re-establishes the paragraph format and character state as at a paragraph start.
  virtual void RestartParagraphState() = 0;
  // The run's font, restored after a symbol in a font of its own.
  virtual int32_t RunFont() const = 0;
  // The sections made so far, in order.
  virtual const std::vector<TSection*>& Sections() const = 0;
};

class TWordStoryRanges {
 public:
  struct TTables {
    std::span<const uint8_t> bookmarkNames, bookmarkStarts, bookmarkEnds;
    std::span<const uint8_t> footnoteRefs, footnoteTexts, endnoteRefs, endnoteTexts;
    std::span<const uint8_t> headers, textBoxes, headerTextBoxes;
  };
  TWordStoryRanges(TDocLoadContext& context, const TWordFib& fib, const TTables& tables);
  ~TWordStoryRanges();
  TWordStoryRanges(const TWordStoryRanges&) = delete;
  TWordStoryRanges& operator=(const TWordStoryRanges&) = delete;

  void SetTarget(TWordTextTarget* target) { m_target = target; }
  // A new story begins: its field table (story-relative positions) and where it starts.
  void BeginStory(TWordStory story, std::span<const uint8_t> fieldTable);
  // Closes what the story leaves open (the last header container).
  void EndStory();

  // Handles every mark at cp; deleted tells whether the character there is deleted text.
  // False when a note text has no reference (the reading fails).
  [[nodiscard]] bool ProcessEvents(uint32_t cp, bool deleted);
  // True when no mark lies at cp, so that most characters need no search.
  bool NoEventAt(uint32_t cp) const { return m_nextEvent != kNoEventYet && cp != m_nextEvent; }

  // Header table normalisation after the main text: Word 6 blocks expanded to six entries
  // by presence bits (the document's from its settings, each section's from its record), the
  // separators' flags taken, and the separator entries removed. The header story then starts
  // reading at the first entry that remains.
  void NormalizeHeaders(uint8_t documentPresence, const std::vector<int32_t>& sectionPresence);
  // The first character position the header story reads (story-relative).
  uint32_t HeaderTextStart() const;

  // Fields.
  void FieldBegin(uint32_t cp);
  void FieldSeparator();
  void FieldEnd(uint32_t cp);
  // True while some level's code is still being read (before its separator).
  bool InFieldCode() const { return !(m_levels.empty() && m_overflowLevels.empty()) && LevelInFieldCode(); }
  // Appends a character of a field's code.
  void AppendFieldCode(char16_t c);
  // The form field data that a character of the innermost field's code names.
  void SetFieldFormData(std::optional<TFormFieldRecord> record);

  // The paragraphs of text box k of the story (5 or 6), inlined at its anchor in the current
  // paragraph; nothing for an index beyond the boxes.
  void InlineTextBox(TWordStory story, int32_t k);

 private:
  struct TLevel {
    uint8_t type = 255;
    std::u16string code;
    bool beforeSeparator = true;
    TField* field = nullptr;
    const TPar* resultPar = nullptr;
    int32_t resultChars = 0;
    std::optional<TFormFieldRecord> formField;
  };
  struct TNote {
    TField* reference = nullptr;  // null for a reference in deleted text
  };
  // The positions of a table sorted, each with its index in the table.
  struct TEvents {
    TEvents() = default;
    explicit TEvents(const std::vector<uint32_t>& cps);
    template <typename F>
    void ForEntriesAt(uint32_t cp, F handle) const;
    // The smallest position after cp when below best, else best.
    uint32_t NextAfter(uint32_t cp, uint32_t best) const;
    std::vector<std::pair<uint32_t, uint32_t>> sorted;
  };
  enum TEventTable : int {
    evBookmarkStarts, evBookmarkEnds, evFootnoteRefs, evFootnoteTexts, evEndnoteRefs, evEndnoteTexts, evHeaders,
    evTextBoxes, evHeaderTextBoxes, evCount
  };
  static constexpr uint32_t kNoEventYet = 0xFFFFFFFF;
  static constexpr uint32_t kNoMoreEvents = 0x1FFFFFFF;

  void BuildEventLists();
  void ComputeNextEvent(uint32_t cp);
  void BookmarkStart(size_t j);
  void BookmarkEnd(size_t j);
  void NoteReference(bool endnote, size_t j, bool deleted);
  [[nodiscard]] bool NoteText(bool endnote, size_t j);
  void HeaderEntry(size_t i);
  void CloseHeaderContainer();
  void DropEmptyContainer();
  void TextBoxBoundary(TWordStory story);
  void AppendEndToken(TField& field, bool toParBefore);
  TField* CreateLevelField(TLevel& level, uint8_t type);
  void InsertSymbolResult(TLevel& level);
  // A form field without a result shows what Word draws for it.
  void InsertFormFieldResult(const TField& field);
  bool EnclosingBeforeSeparator() const;
  // The slow part of InFieldCode, for when some field is open.
  bool LevelInFieldCode() const;

  TDocLoadContext& m_context;
  const TWordFib& m_fib;
  TWordTextTarget* m_target = nullptr;
  TWordStory m_story = TWordStory::Main;
  uint32_t m_storyStart = 0;
  std::span<const uint8_t> m_fieldTable;
  uint32_t m_nextEvent = kNoEventYet;

  // Positions of each table, made absolute where the table is story-relative.
  std::vector<uint32_t> m_bookmarkStartCps, m_bookmarkEndCps;
  std::vector<uint16_t> m_bookmarkEndIndex;  // per start: the index of its end entry
  std::vector<std::unique_ptr<TField>> m_bookmarks;  // not yet placed
  std::vector<TField*> m_bookmarkByEnd;  // per end entry: the bookmark that began
  std::vector<uint32_t> m_footnoteRefCps, m_endnoteRefCps, m_footnoteTextCps, m_endnoteTextCps;
  std::vector<uint16_t> m_footnoteAuto, m_endnoteAuto;
  std::vector<uint32_t> m_headerCps, m_textBoxCps, m_headerTextBoxCps;
  std::vector<TNote> m_footnotes, m_endnotes;
  TField* m_openNoteText = nullptr;
  uint32_t m_pendingReferenceEnd = kNoEventYet;
  TField* m_lastReference = nullptr;
  TField* m_openContainer = nullptr;
  int32_t m_containerStartCount = 0;
  std::vector<std::vector<std::unique_ptr<TPar>>> m_textBoxes, m_headerTextBoxes;
  std::array<TEvents, evCount> m_events;

  std::vector<TLevel> m_levels;  // at most 16
  std::vector<bool> m_overflowLevels;  // deeper fields: only whether each is before its separator
};
