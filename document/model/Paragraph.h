#pragma once
// TPar: one paragraph, its 40-byte format record and its content stream (UTF-16 text with inline
// content tokens for property changes, one-character objects and range-object marks). Every
// paragraph's content starts from the default character set and ends with its end character (a
// paragraph mark, section break, cell end or, alone, a row end), followed only by range marks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"
#include "base/Memory.h"
#include "document/model/ParContent.h"
#include "document/model/ParTextPool.h"

class TDoc;
class TLayoutServices;
class TShape;
struct TLine;
struct TParWordList;

enum TParFlag : uint16_t {
  pfLinesValid = 0x0001,
  pfNormalized = 0x0002,
  pfForcedBreak = 0x0004,  // box filling breaks a line at the layout context's forced break index
  pfListLabel = 0x0008,
  pfSymbolText = 0x0010,  // text in a symbol font or a SYMBOL field
  pfWordListValid = 0x0020,
  pfVerticalOffset = 0x0040,
  pfInlineShape = 0x0080,  // an inline shape that is no horizontal rule
  pfShapeAnchor = 0x0100,  // a floating-shape anchor
  pfWrapsAround = 0x0200,
  pfHorizontalRule = 0x0400,
  pfDropCap = 0x0800,  // starts with a drop cap
  pfNoteReference = 0x1000,  // holds a note reference
};

// The content-derived flags that normalisation recomputes.
constexpr uint16_t kNormalizationFlags = pfSymbolText | pfWordListValid | pfVerticalOffset | pfInlineShape |
                                         pfShapeAnchor | pfHorizontalRule | pfDropCap | pfNoteReference;

// A paragraph's lines, content, count and flags, kept while the layout tries a formatting.
struct TParState {
  TParState() = default;
  ~TParState();  // lines not restored go back to their pool
  TParState(const TParState&) = delete;
  TParState& operator=(const TParState&) = delete;

  TLayoutServices* layout = nullptr;
  std::vector<TLine*> lines;
  TMemory content;
  int32_t charCount = 0;
  uint16_t flags = 0;
};

// What list numbering keeps in a paragraph and, for a label paragraph, in the label.
// The bytes come last: a paragraph packs its flags against them.
struct TParListState {
  TPar* owner = nullptr;        // label: the paragraph it labels
  int32_t number = 0;           // the paragraph's current list number
  int32_t shift = 0;            // label: first line moved left by this, layout units
  int32_t pictureScale = 100;   // label: scale of the picture bullet, percent
  uint8_t level = 0;            // the list level, 0 in a single-level list
  uint8_t numberAlignment = 0;  // label: 0 left, 1 centre, 2 right
};

// One spelling mark of a paragraph.
struct TSpellMark {
  uint32_t key = 0;
  uint32_t key2 = 0;
  uint32_t value = 0;
  bool operator==(const TSpellMark&) const = default;
};

// A paragraph's spell-check bookkeeping, valid for one generation of the spell-checker set.
struct TParSpellData {
  uint32_t generation = 0;
  uint64_t textRevision = 0;  // of the text the data were gathered on; any edit makes them stale
  int32_t checkedFirst = 0;  // the checked span; both 0 when nothing is checked
  int32_t checkedLast = 0;
  std::vector<TSpellMark> marks;
  uint32_t countWord = 0;  // low 30 bits the count; bit 30 a 0x800000 mark, bit 31 another value
  std::vector<uint32_t> checkerData1;  // one entry per spell checker
  std::vector<uint32_t> checkerData2;
};

// What only some paragraphs carry, kept apart from the paragraph: a long document holds tens of
// thousands of paragraphs, and most have no list label, anchored shape, spell data, word list or
// screen widths.
struct TParExtras {
  std::vector<uint8_t> screenPositions;
  std::unique_ptr<TPar> listLabel;
  std::vector<TShape*> anchoredShapes;
  std::unique_ptr<TParSpellData> spell;
  std::unique_ptr<TParWordList> wordList;
};

class TPar {
 public:
  // Empty content, count 0, flags 0, zero-filled format.
  explicit TPar(TDoc& owner);
  ~TPar();
  TPar(const TPar&) = delete;
  TPar& operator=(const TPar&) = delete;

  TDoc& Owner() const { return m_owner; }
  int32_t CharCount() const { return m_charCount; }
  uint16_t Flags() const { return m_flags; }
  bool HasFlag(TParFlag flag) const { return (m_flags & flag) != 0; }
  void SetFlags(uint16_t flags) { m_flags |= flags; }
  void ClearFlags(uint16_t flags) { m_flags &= static_cast<uint16_t>(~flags); }

  TParFormat& Format() { return m_format; }
  const TParFormat& Format() const { return m_format; }

  const TMemory& Content() const { return m_content; }
  // For editing in place: afterwards the editor calls ContentChanged.
  TMemory& EditContent() {
    TouchText();
    return m_content;
  }
  // Changes whenever the content may have changed; never repeats within a run, so that text built
  // from the content can be kept for as long as the value stays.
  uint64_t TextRevision() const { return m_textRevision; }
  // Gives back the room the content grew into while it was built; the content stays as it is.
  void FitContent() { m_content.ShrinkToLength(); }
  // The content changed by charDelta characters: it is no longer normalised.
  void ContentChanged(int32_t charDelta);

  // Appends a token; tags 23..27 add a character.
  void AppendToken(uint8_t tag, int32_t value);
  // Appends program text as a text run; units a run may not hold become U+FFFD.
  void AppendText(std::u16string_view text);
  // Replaces the content with content from outside after checking it (see AdmitOutsideContent);
  // on error the paragraph is unchanged.
  [[nodiscard]] TParContentError SetOutsideContent(const uint8_t* data, int32_t length);

  // The index in the owner's paragraph list (cached), -1 when the list does not hold it.
  int32_t GetIndex() const;

  // Plain code of the last character, 0 for empty content.
  char16_t GetLastChar() const;
  // Byte offset of character i's item, behind the property tokens and range marks before it;
  // i is clamped to 0..count-1.
  int32_t CharToOffset(int32_t i) const;
  // Byte offset just behind character i.
  int32_t CharEndOffset(int32_t i) const;
  // The section of the section break that ends the paragraph (trailing range marks skipped),
  // else kNoHandle.
  THandle GetSectionBreak() const { return GetEndObject(ttSectionBreak); }
  // The object of the end token with that tag (section break, row end) that ends the paragraph
  // (trailing range marks skipped), else kNoHandle.
  THandle GetEndObject(uint8_t tag) const;
  // Stores the paragraph's index in the owner's list (the renumbering after edits).
  void CacheIndex(int32_t index) const { m_cachedIndex = index; }
  // Counts the characters again after the content was edited in place.
  void RecountChars();

  // The plain text as 8-bit text, each run in the code page of the language in effect.
  [[nodiscard]] TParAnsiText GetAnsiText() const;
  // Character i as an 8-bit character ('?' when the code page cannot hold it in one byte); 0
  // past the end.
  char GetAnsiChar(int32_t i) const;
  // The plain text into out (text runs, one plain code per character token).
  void BuildText(std::u16string& out) const;
  void BuildAnsiText(std::string& out) const;

  // Takes the lines away into the snapshot with a copy of content, count and flags; the lines
  // are no longer valid.
  void SaveState(TParState& state);
  // Puts a snapshot back; the current lines go back to the line pool.
  void RestoreState(TParState& state);

  std::vector<TLine*>& Lines() { return m_lines; }
  const std::vector<TLine*>& Lines() const { return m_lines; }
  // Gives every line back to the layout's pool.
  void ReleaseLines();
  // The layout's per-character screen positions; dropped by normalisation.
  std::vector<uint8_t>& ScreenPositions() { return Extras().screenPositions; }
  // The paragraph that shows this one's list number or bullet; owned.
  TPar* ListLabel() const { return m_extras ? m_extras->listLabel.get() : nullptr; }
  void SetListLabel(std::unique_ptr<TPar> label);
  [[no_unique_address]] TParListState listState;

 private:
  uint16_t m_flags = 0;  // packs against the list state's end

 public:
  // The spell-check bookkeeping, made on first use: most paragraphs of a long document are never
  // checked, and each would carry it otherwise.
  TParSpellData& Spell();
  TParSpellData* SpellData() { return m_extras ? m_extras->spell.get() : nullptr; }
  const TParSpellData* SpellData() const { return m_extras ? m_extras->spell.get() : nullptr; }
  // The word-statistics cache (BuildWordList), made on first use, valid while pfWordListValid is
  // set.
  TParWordList& WordList();
  // The space before and after in effect, twips; set by box filling.
  int32_t effectiveSpaceBefore = 0;
  int32_t effectiveSpaceAfter = 0;

  // Floating shapes anchored here, found by normalisation; not owned.
  const std::vector<TShape*>& AnchoredShapes() const;

  // Makes the content canonical (see NormalizeParContent).
  void Normalize();

 private:
  std::optional<TCharLocation> LocateClampedChar(int32_t i) const;
  void MoveRangeMarksForward();
  void DropRedundantPropertyTokens();
  void DropTrailingPropertyTokens();
  void TouchText();
  TParExtras& Extras();

  TDoc& m_owner;
  uint64_t m_textRevision = 0;
  std::vector<TLine*> m_lines;
  TMemory m_content;
  std::unique_ptr<TParExtras> m_extras;  // made when first needed
  int32_t m_charCount = 0;
  mutable int32_t m_cachedIndex = -1;
  TParFormat m_format;
};

// A long document holds tens of thousands of paragraphs: 152 bytes is a heap block of 160.
static_assert(sizeof(TPar) <= 152, "a paragraph grew past its heap block");

// A new empty paragraph of the document, not in its list yet.
std::unique_ptr<TPar> NewPar(TDoc& doc);

// Makes the content canonical unless it already is: range marks move before the property
// tokens (and note marks into their nesting order), property tokens that change nothing are
// dropped, the character count and the content flags are recomputed and floating shapes found.
void NormalizeParContent(TPar& par);

// Plain code of character i; 0 past the end.
char16_t GetParChar(const TPar& par, int32_t i);
