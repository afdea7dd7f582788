#pragma once
// The paragraphs of a web page, one at a time: the "p" element with the CSS
// that differs from the page's defaults, the list label and the drop cap, the
// text in runs of equal formatting, special characters, links, bookmarks and
// the anchors of footnotes and endnotes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "base/FormatProps.h"
#include "base/HandleTable.h"

class TDoc;
class TPar;
class TField;
class THtmlPictureWriter;

// Where file links start from: the document's own folder and the page's.
// Empty when unknown (a new document, a page written to memory).
struct THtmlLinkFolders {
  std::filesystem::path document;
  std::filesystem::path page;
};

struct THtmlPageDefaults {
  TParFormat paragraph;
  TCharProps character{};
  // The page's numbers of auto-numbered note references, in their section's number format:
  // footnotes and endnotes counted apart from 1 over the whole page.
  std::map<const TField *, std::u16string> noteMarks;
};

class THtmlParagraphWriter {
 public:
  // pageFile: the page being written, empty for a page in memory.
  THtmlParagraphWriter(TDoc &doc, const THtmlPageDefaults &defaults, std::string &out,
                       const std::filesystem::path &pageFile, uint32_t pageBackground, THtmlPictureWriter &pictures);

  // Writes the paragraphs from current to last (tables are the caller's) and
  // leaves current after last.
  void WriteParagraphsUpTo(int32_t &current, int32_t last);
  void WriteParagraph(int32_t index);

 private:
  void ResetRunningFormat();
  // Walks the paragraph's content; previous is the code before it (a break at
  // a paragraph's start) and is left at the last code walked.
  // labelScale: the picture bullet's scale while a list label is walked, else 0.
  void WriteContent(TPar &par, char16_t &previous, int32_t labelScale);
  // The opening of the paragraph's border group, or the line between two of its paragraphs.
  void WriteBorderGroupStart(int32_t index, int32_t borderSet);
  void WriteShape(THandle shape, int32_t labelScale);
  // The tab at character index as wide as it is laid out, filled with its
  // leader (0 none, 1 dots, 2 hyphens, 3 underscores); one blank without lines.
  void WriteTab(TPar &par, int32_t index, int32_t leader);
  void WriteText(std::u16string_view text, bool afterBreak);
  void FlushRun();
  void StartRange(TField &field);
  void EndRange(TField &field);
  void OpenLink(TField &field, const std::u16string &target, std::u16string_view tip);
  void WriteNoteNumber();
  // A note reference's mark as page text.
  std::string NoteNumberText(const TField &reference) const;
  void SetProperty(int n, int32_t value);

  TDoc &m_doc;
  const THtmlPageDefaults &m_defaults;
  std::string &m_out;
  TCharProps m_running{};
  std::string m_run;
  TField *m_openLink = nullptr;
  TField *m_noteText = nullptr;  // the note whose text is being written
  const TField *m_dropCap = nullptr;  // the paragraph's drop cap while its span is open
  bool m_inDropCap = false;
  bool m_inToc = false;  // a table of contents starts in the paragraph
  const TField *m_replacedField = nullptr;  // a NOTEREF whose note number stands for its result
  THtmlLinkFolders m_folders;
  uint32_t m_pageBackground;
  THtmlPictureWriter &m_pictures;
  int32_t m_par = 0;  // the paragraph being written
};

// The page's background colour when it has none.
constexpr uint32_t kNoPageBackground = 0x80000000;

// An automatic text colour as the page shows it: black, or on the paragraph's
// shading (else its cell's, its row's, the page's background) the contrast
// pick of black against it. Other colours stay.
int32_t ResolveAutoColor(TDoc &doc, int32_t parIndex, int32_t color, uint32_t pageBackground);

// The target a link field points at, "" when it has none or when it would run
// code: web addresses without a scheme get "http://", a file path is made
// relative to the page's folder.
std::u16string HtmlLinkTarget(std::u16string_view address, std::u16string_view bookmark,
                              const THtmlLinkFolders &folders = {});
