/*
 * Builds the text of two statistics boxes, one for a single document and one for the totals over a
 * list of documents, and shows them. For one document, the counts come from CountStatistics, and
 * DocumentStatisticsBox adds the file size, format, dates and revision number. For a list, Add
 * counts each document and accumulates it in a TSummedCounts, and the text is written from the
 * totals. Both ways share CountsText, so their count lines have the same wording and order.
 * Nothing is kept between calls.
 */
#include "commands/DocumentStatistics.h"

#include <array>
#include <filesystem>

#include "base/DateTimeFormats.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "base/TextFormat.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/TextStatistics.h"
#include "formats/FormatTable.h"
#include "formats/text/TextEncodings.h"
#include "platform/Utf.h"

namespace {

std::string Grouped(int64_t n) { return FormatIntGrouped(n); }

// Empty for a format code outside the name table. The encoding is added only for plain text whose
// encoding index is in range, giving "format / encoding".
std::string FormatText(const TDoc& doc) {
  const auto code = static_cast<int32_t>(doc.fileFormat);
  if (code < 0 || code >= kFormatTableSize) return {};
  std::string text = FormatNames[static_cast<size_t>(code)];
  if (doc.fileFormat == TDocFormat::PlainText && doc.textEncoding >= 0 && doc.textEncoding < kTextEncodingCount)
    text += std::string(" / ") + TextEncodingNames[static_cast<size_t>(doc.textEncoding)];
  return text;
}

// The file's size on disk; the size recorded at opening or the last save when it cannot be read.
int64_t SizeOnDisk(const TDoc& doc) {
  // With an error_code, file_size reports a missing or unreadable file through it instead of
  // throwing.
  std::error_code error;
  const std::filesystem::path file = doc.fileSettings.isZoridaVuro ? GetZoridaVuroFile() : doc.fileName;
  const auto size = std::filesystem::file_size(file, error);
  return error ? doc.fileSize : static_cast<int64_t>(size);
}

std::string FileSizeText(const TDoc& doc) {
  // The Zorida Vuro is exempt from the new-document test because SizeOnDisk measures its own file.
  if (doc.saveState.isNew && !doc.fileSettings.isZoridaVuro) return "(unsaved document)";
  return Grouped(SizeOnDisk(doc)) + " bytes";
}

std::string DateText(TDateTime value) { return platform::Utf16ToUtf8(UserDateTimeText(value)); }

// A time of 0 means not set and gives no line. The creation time is stored in Unix seconds and
// converted to local time first, so that it can be compared with the revision time.
std::string DateLines(const TDoc& doc) {
  const TAutoDocProps& automatic = doc.properties.autoProps;
  std::vector<std::string> lines;
  const TDateTime created = doc.creationTime != 0 ? LocalDateTimeFromUnixSeconds(doc.creationTime) : 0;
  if (created != 0) lines.push_back("Created: " + DateText(created));
  // A revision time equal to the creation time would only repeat the line above, so it is left
  // out.
  if (automatic.revisionTime != 0 && automatic.revisionTime != created)
    lines.push_back("Modified: " + DateText(automatic.revisionTime));
  // A new document has not been saved by anyone yet. Otherwise the author stands in while
  // lastSavedBySet is off.
  if (!doc.saveState.isNew) {
    const std::u16string& name = automatic.lastSavedBySet ? automatic.lastSavedBy : doc.properties.author;
    lines.push_back("Last saved by: " + platform::Utf16ToUtf8(name));
  }
  if (automatic.printTime != 0) lines.push_back("Last printed: " + DateText(automatic.printTime));
  std::string text;
  // The separator goes before each line except the first, so the text has no trailing "\r" and
  // stays empty without lines, which DocumentStatisticsBox tests.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
  return text;
}

// Leaves out the pages, because the callers show them only under their own conditions.
std::string CountsText(const TStatistics& counts) {
  return "Words: " + Grouped(counts.words) + "\rSentences: " + Grouped(counts.sentences) +
         "\rChar. (without spaces): " + Grouped(counts.charsWithoutSpaces) +
         "\rChar. (with spaces): " + Grouped(counts.charsWithSpaces) + "\rParagraphs: " + Grouped(counts.paragraphs) +
         "\rLines: " + Grouped(counts.lines) + "\rFootnotes: " + std::to_string(counts.footnotes) +
         "\rEndnotes: " + std::to_string(counts.endnotes) + "\rTables: " + std::to_string(counts.tables) +
         "\rPictures: " + std::to_string(counts.pictures);
}

// What the selected documents' box adds up.
struct TSummedCounts {
  TStatistics counts;
  // Indexed by format code; the braces start each count at 0.
  std::array<int32_t, kFormatTableSize> documentsPerFormat{};
};

// A new or restored document has no file of its own to measure.
int64_t SelectedDocumentFileSize(const TDoc& doc) {
  // A file that cannot be measured adds 0 here, whereas SizeOnDisk falls back on the recorded
  // size.
  if (doc.fileSettings.isZoridaVuro) {
    std::error_code error;
    const auto size = std::filesystem::file_size(GetZoridaVuroFile(), error);
    return error ? 0 : static_cast<int64_t>(size);
  }
  if (doc.saveState.isNew || !doc.safeCopyPath.empty()) return 0;
  // While the document holds its file open, the recorded size is taken without asking the file
  // system.
  if (doc.fileHandle.IsOpen()) return doc.fileSize;
  std::error_code error;
  const auto size = std::filesystem::file_size(doc.fileName, error);
  return error ? 0 : static_cast<int64_t>(size);
}

void Add(TSummedCounts& sum, TDoc& doc) {
  const TStatistics counts = CountRanges(doc, TCountMode::Full, WholeTextRanges(doc));
  TStatistics& total = sum.counts;
  total.words += counts.words;
  total.sentences += counts.sentences;
  total.charsWithoutSpaces += counts.charsWithoutSpaces;
  total.charsWithSpaces += counts.charsWithSpaces;
  total.paragraphs += counts.paragraphs;
  total.lines += counts.lines;
  total.footnotes += counts.footnotes;
  total.endnotes += counts.endnotes;
  total.tables += counts.tables;
  total.pictures += counts.pictures;
  // Documents in other views add no pages, so the total stays 0 when none is in print layout.
  if (doc.View().ViewMode() == TViewMode::PrintLayout) total.pages += counts.pages;
  total.fileSize += SelectedDocumentFileSize(doc);
  // The range check protects the array; a document with a code outside it is summed but named in
  // no format.
  if (counts.formatCode >= 0 && counts.formatCode < kFormatTableSize) ++sum.documentsPerFormat[counts.formatCode];
}

}  // namespace

TStatisticsBox DocumentStatisticsBox(TDoc& doc) {
  const int32_t fragments = static_cast<int32_t>(StatisticsRanges(doc).size());
  const bool selected = !doc.Selection().IsEmpty();
  const TStatistics counts = CountStatistics(doc, TCountMode::Full, true);
  TStatisticsBox box;
  if (selected) {
    box.caption = "Selection Statistics";
    // Assigns the first line; the lines below append to it, or to an empty text when nothing is
    // selected.
    box.text = "Selected fragments: " + std::to_string(fragments) + "\r";
  } else {
    box.caption = IsEditingHeaderFooter(doc) ? "Header/Footer Statistics" : "Document Statistics";
  }
  if (doc.View().ViewMode() == TViewMode::PrintLayout) box.text += "Pages: " + Grouped(counts.pages) + "\r";
  // Three "\r" end the last count line and leave two blank lines before the file size.
  box.text += CountsText(counts) + "\r\r\rFile size: " + FileSizeText(doc) + "\rFormat: " + FormatText(doc);
  // The two "\r" end the format line and leave one blank line; without dates neither is added.
  if (const std::string dates = DateLines(doc); !dates.empty()) box.text += "\r\r" + dates;
  const int32_t revision = doc.properties.autoProps.revisionNumber;
  if (doc.fileFormat != TDocFormat::PlainText && revision > 0) box.text += "\rRevision number: " + std::to_string(revision);
  return box;
}

void ShowStatistics(TDoc& doc) {
  const TStatisticsBox box = DocumentStatisticsBox(doc);
  // Fired after the counting is done and before the box opens.
  ShellServices().FireEvent(kEventWordCount);
  // ShowMessageBox takes no caption argument, so the caption is set in MessageDlgInfo() just
  // before the call.
  MessageDlgInfo().Caption = box.caption;
  (void)ShowMessageBox(box.text, TMessageKind::Plain, kMbOk);
}

std::string SelectedDocumentsStatisticsText(const std::vector<TDoc*>& documents) {
  TSummedCounts sum;
  for (TDoc* doc : documents) Add(sum, *doc);
  std::string formats;
  int used = 0;
  // Counts the distinct formats first, because the number in brackets appears only when there are
  // several. Two documents of format A and one of B give "A (2), B (1)"; three of A alone give
  // "A".
  for (const int32_t count : sum.documentsPerFormat) used += count > 0 ? 1 : 0;
  for (size_t i = 0; i < sum.documentsPerFormat.size(); ++i) {
    const int32_t count = sum.documentsPerFormat[i];
    if (count == 0) continue;
    if (!formats.empty()) formats += ", ";
    formats += FormatNames[i];
    if (used > 1) formats += " (" + std::to_string(count) + ")";
  }
  std::string text;
  if (sum.counts.pages > 0) text += "Pages: " + Grouped(sum.counts.pages) + "\r";
  text += CountsText(sum.counts) + "\r\r\rFile size: " + Grouped(sum.counts.fileSize) + " bytes\rFormat: " + formats;
  return text;
}

void ShowSelectedDocumentsStatistics(const std::vector<TDoc*>& documents) {
  const std::string text = SelectedDocumentsStatisticsText(documents);
  MessageDlgInfo().Caption = "Selected Documents Statistics";
  ShellServices().FireEvent(kEventWordCount);
  (void)ShowMessageBox(text, TMessageKind::Plain, kMbOk);
}
