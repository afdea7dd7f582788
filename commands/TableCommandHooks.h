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
  virtual TSection* HighlightedSection(TDoc& doc) const = 0;
  // The sections page shows the section; with showPage the board and that page come up too.
  virtual void ShowSectionOnControlBoard(TDoc& doc, TSection& section, bool showPage) = 0;
  // The document's formatting comparison changed: the reveal-formatting page shows it again.
  virtual void FormattingComparisonChanged(TDoc& doc) = 0;

  // ---- Documents.
  // Opens the file as a document with format detection, kept out of the recent documents; null
  // when it was not opened.
  virtual TDoc* OpenDocument(const std::filesystem::path& path) = 0;
  // A new document from the default template; null when none was made.
  virtual TDoc* NewDocument() = 0;
  virtual void ActivateDocument(TDoc& doc) = 0;
  // A document took another name: the document bar is laid out again and the captions follow.
  virtual void DocumentNamesChanged() = 0;
};

class TNullTableCommandHooks : public TTableCommandHooks {
 public:
  TSection* HighlightedSection(TDoc& /*doc*/) const override { return nullptr; }
  void ShowSectionOnControlBoard(TDoc& /*doc*/, TSection& /*section*/, bool /*showPage*/) override {}
  void FormattingComparisonChanged(TDoc& /*doc*/) override {}
  TDoc* OpenDocument(const std::filesystem::path& /*path*/) override { return nullptr; }
  TDoc* NewDocument() override { return nullptr; }
  void ActivateDocument(TDoc& /*doc*/) override {}
  void DocumentNamesChanged() override {}
};

TTableCommandHooks& TableCommandHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TTableCommandHooks* SetTableCommandHooks(TTableCommandHooks* hooks);
