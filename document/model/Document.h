#pragma once
// TDoc: one open document, shown in a window or used as a windowless work area (clipboard
// contents, templates, conversions, previews). It owns its paragraphs (one list, four stories
// in order), sections, range objects, shapes, table rows, pages, undo history and window, and
// carries the state flags and view state that its processing steps read.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/CaretState.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocFileSettings.h"
#include "document/model/DocSaveState.h"
#include "document/model/DocSpellState.h"
#include "document/model/DocLayoutState.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocProps.h"
#include "document/model/DocView.h"
#include "document/model/FormattingComparison.h"
#include "document/model/DocumentFiles.h"
#include "document/model/DocumentOptions.h"
#include "document/model/OperationRecording.h"
#include "document/model/SelectionObjects.h"
#include "document/model/SelectionState.h"
#include "document/model/TextRange.h"
#include "document/model/TypingAnimation.h"
#include "platform/FileHandle.h"

class TAutoList;
class TDocWindow;
struct TDocNavigation;
class TField;
class TLayoutServices;
class TPar;
class TSection;
class TShape;
class TStyleList;
class TTableRow;
struct TTableCaches;
struct TTableEditState;
struct TWordFrequencyTable;
class TUndoHistory;
struct TPage;

enum class TStory : uint8_t { Main = 0, Footnotes = 1, Endnotes = 2, HeadersFooters = 3 };
constexpr int kStoryCount = 4;

enum class TDocWindowing : uint8_t { Windowless, WithWindow };

// The range-object lists of a document by purpose; list 0 holds every range object.
constexpr int kRangeObjectListCount = 10;
constexpr int kAllRangeObjects = 0;

class TDoc {
 public:
  // layout null: the null layout. WithWindow makes the window through the installed factory
  // (none installed: the document stays windowless).
  explicit TDoc(TLayoutServices* layout = nullptr, TDocWindowing windowing = TDocWindowing::Windowless);
  ~TDoc();
  TDoc(const TDoc&) = delete;
  TDoc& operator=(const TDoc&) = delete;

  TLayoutServices& Layout() const { return *m_layout; }
  TDocWindow* Window() const { return m_window.get(); }
  // Makes the document's window the active document window.
  void ActivateWindow();
  TDocStateFlags& Flags() { return m_flags; }
  const TDocStateFlags& Flags() const { return m_flags; }
  TDocView& View() { return m_view; }
  const TDocView& View() const { return m_view; }
  // The undo history belongs to the operations, which define these and make it on first use.
  TUndoHistory& History();
  const TUndoHistory& History() const;
  // The operations being recorded and what the refresh after them must do.
  TOperationRecording& Recording() { return m_recording; }
  TStyleList& Styles() { return *m_styleList; }
  const TStyleList& Styles() const { return *m_styleList; }
  // Bookmark visited last, hyperlink history, temporary show, split view, collapsed headings.
  TDocNavigation& Navigation() { return *m_navigation; }

  // Program-wide serial: 1 for the first document of the run.
  int32_t Number() const { return m_number; }

  // ---- Paragraphs and stories.
  int32_t ParCount() const { return static_cast<int32_t>(m_pars.size()); }
  TPar& Par(int32_t i) const { return *m_pars.at(i); }
  // Puts the paragraph into the list before index (0..count) as part of the story.
  void InsertPar(int32_t index, std::unique_ptr<TPar> par, TStory story = TStory::Main);
  // Takes the paragraph out of the list and its story.
  std::unique_ptr<TPar> RemovePar(int32_t index);
  // Opens count empty slots at index for paragraphs of a story; the caller fills them (SetPar).
  void OpenParSlots(int32_t index, int32_t count, TStory story);
  void SetPar(int32_t index, std::unique_ptr<TPar> par);
  // Frees the paragraphs first..first+count-1 and closes their slots in the story.
  void DeletePars(int32_t first, int32_t count, TStory story);
  // Takes the paragraph out of its slot and leaves the slot empty for SetPar or DeletePars.
  std::unique_ptr<TPar> ReleasePar(int32_t index);
  // Exchanges two paragraphs of one story in the list.
  void ExchangePars(int32_t a, int32_t b);

  int32_t StoryParCount(TStory story) const { return m_storyCounts[static_cast<int>(story)]; }
  void AdjustStoryCount(TStory story, int32_t delta) { m_storyCounts[static_cast<int>(story)] += delta; }
  // The story of paragraph i; headers and footers for any index outside the stories.
  TStory StoryOfPar(int32_t i) const;
  bool IsNotePar(int32_t i) const;
  int32_t StoryFirstPar(TStory story) const;
  int32_t StoryLastPar(TStory story) const;

  // After a paragraph's content changed: marks re-pagination from it, then lets the layout
  // re-break it (see TLayoutServices::InvalidateParLayout).
  void InvalidateParLayout(int32_t parIndex);
  // Stores each paragraph's own index in its cache (and in the row of a row-end paragraph) from
  // first on.
  void RenumberParIndexes(int32_t first);

  // ---- Sections, in the order the main text shows them once the ranges are fresh.
  const std::vector<TSection*>& Sections() const { return m_sections; }
  // The document takes the section; it goes to the front until the ranges are refreshed.
  void AddSectionFront(TSection* section);
  // Hands the section back to the caller (the undo record that holds its break).
  void TakeSection(TSection* section);
  // Refreshes numbers and ranges of the sections while they are stale.
  void UpdateSectionRanges();
  // The section in effect for paragraph i: notes count as the end of the main text, headers and
  // footers take the last section.
  TSection& SectionOfPar(int32_t i);
  // The section whose page settings apply to paragraph i: back over continuous breaks.
  TSection& PageSectionOfPar(int32_t i);

  // ---- Automatic lists, which paragraphs name in attribute 18.
  std::vector<std::unique_ptr<TAutoList>>& AutoLists() { return m_autoLists; }
  const std::vector<std::unique_ptr<TAutoList>>& AutoLists() const { return m_autoLists; }
  // Saving writes every list, used by a paragraph or not (documents that keep lists for reuse).
  bool keepAllLists = false;
  // The lists the last import brought in, for joining them with lists nearby after a paste.
  std::vector<TAutoList*> pastedLists;

  // ---- Range objects, shapes and table rows the text refers to.
  const std::vector<TField*>& RangeObjects(int list = kAllRangeObjects) const { return m_rangeObjects.at(list); }
  std::vector<TField*>& EditRangeObjects(int list) { return m_rangeObjects.at(list); }
  // The document takes the range object into its list of range objects.
  void AddRangeObject(TField* field);
  // Takes the range object out of every list and hands it back to the caller.
  void TakeRangeObject(TField* field);
  const std::vector<TShape*>& Shapes() const { return m_shapes; }
  std::vector<TShape*>& EditShapes() { return m_shapes; }
  // Appends the shape as the document's; a loaded picture that lifts picture memory above the
  // threshold is unloaded at once.
  void AddShape(TShape* shape);
  // Takes the shape out of the document and frees it.
  void RemoveShape(TShape* shape);
  // Takes the shape out of the list and hands it to the caller.
  void TakeShape(TShape* shape);
  // The floating shapes selected as objects.
  std::vector<TShape*> selectedShapes;
  // The shape whose wrap points are being edited; null when none is.
  TShape* wrapPointsShape = nullptr;
  // Ends wrap-point editing (and repaints) once its shape has left the selected shapes or no
  // longer wraps tight or through.
  void CheckWrapPointsEditing();
  // The ranges the formatting comparison keeps.
  TFormattingComparison formattingComparison;
  // The selection is one of list labels (a click on a bullet or number): the selected
  // paragraphs show their labels selected instead of their text.
  bool listLabelsSelected = false;
  // True when a floating shape is anchored in the text (and not removed).
  bool HasFloatingShapes() const;
  const std::vector<TTableRow*>& TableRows() const { return m_tableRows; }
  void AddTableRow(TTableRow* row);
  void TakeTableRow(TTableRow* row);
  // The table queries' caches (TableStructure.h); valid for an unchanged paragraph list.
  TTableCaches& TableCaches() const { return *m_tableCaches; }
  // Called by every change of paragraphs or row formats, in both directions of undo.
  void ResetTableCaches();
  // The table insertion marker and the Tab navigation memory.
  TTableEditState& TableEditState() { return *m_tableEditState; }

  // The layout's pages, in order.
  std::vector<TPage*>& Pages() { return m_pages; }
  const std::vector<TPage*>& Pages() const { return m_pages; }
  // The index of the page that shows the paragraph's first line, kNoPage when not laid out.
  int32_t PageOfPar(int32_t parIndex) const;

  // ---- Caret and selection.
  TTextPos caret;
  TCaretState caretState;
  TCompoundFragment& Selection() { return *m_fragments[0]; }
  const TCompoundFragment& Selection() const { return *m_fragments[0]; }
  TSelectionState selectionState;

  // ---- Character attributes around the caret (CaretAttributes) and the selection's objects.
  TCharProps typingAttrs{};          // what the next typed character receives
  TCharProps leftAttrs{};            // the character before the caret (or the selection's first)
  TCharProps rightAttrs{};           // the character after the caret (or after the selection)
  TCharProps pendingTypingFormat{};  // the selection's common format, or one set at the caret
  TTextPos pendingTypingCaret{.paragraph = -1};  // the caret place the pending format belongs to
  std::array<TCharProps, 2> rangeEdgeAttrs{};  // first and last character of a recorded range
  TSelectionObjects selectionObjects;
  // The ranges of the locked fragments, and the normalised copy the view swaps with the
  // selection to draw them.
  TFragmentPtr lockedRanges = NewCompoundFragment();
  TFragmentPtr lockedRangesShown = NewCompoundFragment();
  bool drawingLockedRanges = false;

  // What the refresh after the running operation must do: the suspended record while recording
  // is suspended, else the main one.
  TPostActions& CurrentPostActions();
  // The main record, read by the refresh.
  TPostActions& PostActions();

  // Fills this new, never loaded document from the options' file or memory block through the
  // installed readers (DocumentFiles); false when nothing was loaded (reported to the user).
  [[nodiscard]] bool Load(TDocOpeningOptions& options);

  // ---- Modified state.
  void SetModified(bool modified);
  // Modified, or state flag CountsAsModified.
  bool IsModified() const;
  // A document opened from the templates folder (and not one that counts as modified).
  bool IsTemplateDocument() const;

  // Marks this document as the one being changed until the matching EndGuardedChange; an
  // exception that escapes leaves it marked for the shell's emergency save.
  void BeginGuardedChange();
  void EndGuardedChange();

  // ---- Fields of the document that other parts read and write.
  std::filesystem::path fileName;
  // A temporary file the document was loaded from; deleted with the document (state flag
  // TempSourceFile).
  std::filesystem::path tempSourceFile;
  TDocFormat fileFormat = TDocFormat::Rtf;
  int32_t textEncoding = 0;
  TLineEnds lineEnds = TLineEnds::Lf;
  int32_t defaultTabWidth = 720;  // twips
  TCharProps footnoteReferenceFormat;
  TCharProps endnoteReferenceFormat;
  uint8_t nameOverride = 255;      // undo name of the next committed operation; 255 none
  int32_t repeatedCommandCounter = 0;
  int64_t creationTime = 0;        // seconds since the epoch
  // Document properties and the values fields show.
  TDocProps properties;
  TSaveAsWebInfo webInfo;
  int64_t fileSize = 0;  // bytes, at opening or the last save
  THeaderFooterValues headerFooterValues;
  uint8_t noteSeparators = 3;  // bit 0 footnote separator line shown, bit 1 endnote separator line shown
  TDocLayoutState layoutState;
  int32_t defaultLanguage = 0;     // language id; the user's default language at first
  int32_t detachNesting = 0;       // range objects detached for an edit and not yet put back
  bool lastParAdded = false;       // the last paragraph was added to end the text, not read or typed
  int32_t typingLanguage = 0;      // the stored language of text from outside; 0 none
  int32_t fixedLanguage = 0;       // a language for all typed text; 0 none
  TTypingAnimation typingAnimation;
  TDocFileSettings fileSettings;
  // The password of a protected document, protected under the run key; empty when none.
  std::string storedPassword;
  // The user chose to save in a format that loses formatting; later saves do not ask again.
  bool lossyFormatConfirmed = false;
  TDocSaveState saveState;
  TDocSpellState spellState;
  // The word and phrase frequencies (proofing), kept for reuse while the document is unchanged.
  std::shared_ptr<TWordFrequencyTable> wordFrequencies;
  // The document's own file, kept open for its life; closed when none.
  platform::TFileHandle fileHandle;
  // A restored safe copy stands for the document's file: its path and open handle.
  std::filesystem::path safeCopyPath;
  platform::TFileHandle safeCopyHandle;

 private:
  void FreeOwnedObjects();
  // The main-text paragraph of the reference of the note that holds paragraph notePar; -1 when
  // the note has none.
  int32_t NoteReferenceParOf(int32_t notePar) const;

  TLayoutServices* m_layout;
  int32_t m_number;
  TDocStateFlags m_flags;
  TDocView m_view;
  std::unique_ptr<TDocWindow> m_window;
  std::vector<std::unique_ptr<TPar>> m_pars;
  std::array<int32_t, kStoryCount> m_storyCounts{};
  std::vector<TSection*> m_sections;  // the last one has no break
  std::vector<TSection*> m_sortedSections;  // by first paragraph, for lookups
  std::array<std::vector<TField*>, kRangeObjectListCount> m_rangeObjects;
  std::vector<TShape*> m_shapes;
  std::vector<TTableRow*> m_tableRows;
  std::unique_ptr<TTableCaches> m_tableCaches;
  std::unique_ptr<TTableEditState> m_tableEditState;
  std::vector<std::unique_ptr<TAutoList>> m_autoLists;
  std::vector<TPage*> m_pages;
  std::array<TFragmentPtr, 5> m_fragments;  // the selection first
  TOperationRecording m_recording;
  // Freed through the function it was made with, so that the model needs no code of the history.
  std::unique_ptr<TUndoHistory, void (*)(TUndoHistory*)> m_history{nullptr, nullptr};
  std::unique_ptr<TStyleList> m_styleList;
  std::unique_ptr<TDocNavigation> m_navigation;
  bool m_modified = false;
};

// A document with its window / without one.
std::unique_ptr<TDoc> CreateDocument(TLayoutServices* layout = nullptr);
std::unique_ptr<TDoc> CreateWindowlessDocument(TLayoutServices* layout = nullptr);

// The documents that have a window, oldest first.
const std::vector<TDoc*>& OpenDocuments();
// Frees a borrowed document unless it is open in a window.
void FreeUnlessOpenDoc(TDoc* doc);

// The innermost document noted as being changed, null when none; cleared by the shell after
// handling an error that escaped.
TDoc* DocumentBeingChanged();
void ForgetDocumentBeingChanged();

// The memory trim: frees the pooled lines, boxes and selection fragments.
void TrimDocumentPools();
