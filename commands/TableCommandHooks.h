#pragma once
// What the table, picture and section commands need of windows built elsewhere: the Control
// Board's sections and reveal-formatting pages, and the document dispatcher that opens the
// default table. The shell installs its part at start-up; until then the defaults answer
// "nothing there" and do nothing.

#include <filesystem>

class TDoc;
class TSection;

class TTableCommandHooks {
 public:
  virtual ~TTableCommandHooks() = default;

  // ---- The Control Board.
  // The section highlighted in the sections page; null when none is.
  virtual TSection* HighlightedSection(TDoc& /*doc*/) const { return nullptr; }
  // The sections page shows the section; with showPage the board and that page come up too.
  virtual void ShowSectionOnControlBoard(TDoc& /*doc*/, TSection& /*section*/, bool /*showPage*/) {}
  // The document's formatting comparison changed: the reveal-formatting page shows it again.
  virtual void FormattingComparisonChanged(TDoc& /*doc*/) {}

  // ---- Documents.
  // Opens the file as a document with format detection, kept out of the recent documents; null
  // when it was not opened.
  virtual TDoc* OpenDocument(const std::filesystem::path& /*path*/) { return nullptr; }
  // A new document from the default template; null when none was made.
  virtual TDoc* NewDocument() { return nullptr; }
  virtual void ActivateDocument(TDoc& /*doc*/) {}
  // A document took another name: the document bar is laid out again and the captions follow.
  virtual void DocumentNamesChanged() {}
};

TTableCommandHooks& TableCommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TTableCommandHooks* SetTableCommandHooks(TTableCommandHooks* hooks);
