#pragma once
// The Zorida Vuro: a document that collects what the user copies. It is made from the template
// "Zorida Vuro.rtf", lives in the file of that name in the user folder (saved at exit and by the
// safe-copy round, its file never held open) and shows in a document window only on request.
// While the switch "Zorida Vuro collects clipboard data" is on, every new clipboard content is
// appended to it by the idle pass.

#include <memory>

class TClipboardManager;
class TDoc;

class TZoridaVuro {
 public:
  // Made from its template, then filled from its file when there is one.
  TZoridaVuro();
  ~TZoridaVuro();
  TZoridaVuro(const TZoridaVuro&) = delete;
  TZoridaVuro& operator=(const TZoridaVuro&) = delete;

  TDoc& Doc() const { return *m_doc; }
  // One paragraph holding only its mark.
  bool IsEmpty() const;
  // Not empty, or its empty paragraph still has a list, bookmarks or floating shapes.
  bool CanEmpty() const;
  // Empties it as one undoable step, its paragraph formatted as the template's first one.
  void Clear();
  // Copies the document's selection to the caret as one undoable paste, ranges of a multiple
  // selection each in a paragraph of its own; false when nothing went in.
  bool AppendSelection(TDoc& source);
  // Inside the document's operation under way: the whole main text pasted at the caret, or
  // into every range of the selection from the last to the first; false when nothing was.
  bool PasteInto(TDoc& doc);

 private:
  std::unique_ptr<TDoc> m_doc;
};

// The Zorida Vuro, made and loaded on first use.
TZoridaVuro& GetZoridaVuro();
bool HasZoridaVuro();

// Its window is among the document windows (command 6400's checked state).
bool IsZoridaVuroShown();
void ShowZoridaVuro(bool show);

// The idle pass's capture while the Zorida Vuro collects: the open manager's content is appended
// (asking where when the caret is not at the end) as one undoable step. Nothing while a modal
// dialog runs, when the content did not change, or when the program copied it from the active
// Zorida Vuro itself.
void CaptureIntoZoridaVuro(const TClipboardManager& manager, bool changed, bool mainWindowEnabled);

// The safe-copy round and the exit: a modified Zorida Vuro is written to its file.
void SaveModifiedZoridaVuro();
// At exit: a modified Zorida Vuro is saved to its file, and it is freed; "View" "Flags" notes
// whether it was shown, and the next start shows it again.
void CloseZoridaVuro();
void RestoreZoridaVuroAtStart();

// Installs the operation that pastes from the Zorida Vuro (command 3480).
void InstallZoridaVuro();
