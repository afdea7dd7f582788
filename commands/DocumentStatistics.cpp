#include "commands/DocumentStatistics.h"

#include <filesystem>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/TextFormat.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "document/model/TextBoundaries.h"

namespace {

constexpr std::array<const char*, 7> kFormatNames = {"Rich Text Format", "MS Word DOC",       "MS Word DOCX",
                                                     "OpenDocument ODF", "Encrypted Document", "Windows Write",
                                                     "Plain Text"};

int64_t CountSentences(TDoc& doc, int32_t paragraph) {
  const int32_t mark = doc.Par(paragraph).CharCount() - 1;
  int64_t sentences = 0;
  TTextPos pos{.paragraph = paragraph, .character = 0};
  while (pos.character < mark) {
    if (!IsSentenceStart(doc, pos)) {
      ++pos.character;
      continue;
    }
    ++sentences;
    pos.character = std::max(pos.character + 1, GetSentenceAt(doc, pos).end.character);
  }
  return sentences;
}

int64_t FileSizeOf(const TDoc& doc) {
  if (doc.saveState.isNew) return 0;
  std::error_code error;
  if (doc.fileSettings.isZoridaVuro) {
    const auto size = std::filesystem::file_size(GetZoridaVuroFile(), error);
    return error ? 0 : static_cast<int64_t>(size);
  }
  if (doc.fileHandle.IsOpen()) return doc.fileSize;
  const auto size = std::filesystem::file_size(doc.fileName, error);
  return error ? 0 : static_cast<int64_t>(size);
}

std::string Grouped(int64_t n) { return FormatIntGrouped(n); }

}  // namespace

TDocumentCounts CountDocument(TDoc& doc) {
  TDocumentCounts counts;
  const int32_t first = doc.StoryFirstPar(TStory::Main);
  const int32_t last = doc.StoryLastPar(TStory::Main);
  for (int32_t p = first; p <= last && p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    const TTextCounts text = Proofing().CountParagraph(par, 0, par.CharCount());
    counts.words += text.words;
    counts.charsWithoutSpaces += text.charsWithoutSpaces;
    counts.charsWithSpaces += text.charsWithSpaces;
    counts.sentences += CountSentences(doc, p);
    ++counts.paragraphs;
    // A paragraph not laid out yet shows at least one line.
    counts.lines += std::max<int64_t>(1, static_cast<int64_t>(par.Lines().size()));
  }
  if (!doc.View().IsDraft()) counts.pages = static_cast<int64_t>(doc.Pages().size());
  counts.fileSize = FileSizeOf(doc);
  const auto format = static_cast<int32_t>(doc.fileFormat);
  if (format >= 0 && format < static_cast<int32_t>(counts.documentsPerFormat.size())) ++counts.documentsPerFormat[format];
  return counts;
}

std::string SelectedDocumentsStatisticsText(const std::vector<TDoc*>& documents) {
  TDocumentCounts sum;
  for (TDoc* doc : documents) {
    const TDocumentCounts counts = CountDocument(*doc);
    sum.words += counts.words;
    sum.sentences += counts.sentences;
    sum.charsWithoutSpaces += counts.charsWithoutSpaces;
    sum.charsWithSpaces += counts.charsWithSpaces;
    sum.paragraphs += counts.paragraphs;
    sum.lines += counts.lines;
    sum.pages += counts.pages;
    sum.fileSize += counts.fileSize;
    for (size_t i = 0; i < sum.documentsPerFormat.size(); ++i) sum.documentsPerFormat[i] += counts.documentsPerFormat[i];
  }
  std::string formats;
  int used = 0;
  for (const int32_t count : sum.documentsPerFormat) used += count > 0 ? 1 : 0;
  for (size_t i = 0; i < sum.documentsPerFormat.size(); ++i) {
    const int32_t count = sum.documentsPerFormat[i];
    if (count == 0) continue;
    if (!formats.empty()) formats += ", ";
    formats += kFormatNames[i];
    if (used > 1) formats += " (" + std::to_string(count) + ")";
  }
  std::string text;
  if (sum.pages > 0) text += "Pages: " + Grouped(sum.pages) + "\r";
  // Notes, tables and pictures are not counted yet by the document model.
  text += "Words: " + Grouped(sum.words) + "\rSentences: " + Grouped(sum.sentences) +
          "\rChar. (without spaces): " + Grouped(sum.charsWithoutSpaces) +
          "\rChar. (with spaces): " + Grouped(sum.charsWithSpaces) + "\rParagraphs: " + Grouped(sum.paragraphs) +
          "\rLines: " + Grouped(sum.lines) + "\rFootnotes: 0\rEndnotes: 0\rTables: 0\rPictures: 0\r\r\rFile size: " +
          Grouped(sum.fileSize) + " bytes\rFormat: " + formats;
  return text;
}

void ShowSelectedDocumentsStatistics(const std::vector<TDoc*>& documents) {
  const std::string text = SelectedDocumentsStatisticsText(documents);
  MessageDlgInfo().Caption = "Selected Documents Statistics";
  ShellServices().FireEvent(kEventWordCount);
  (void)ShowMessageBox(text, TMessageKind::Plain, kMbOk);
}
