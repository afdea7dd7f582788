/*
 * Turns a document into an EPUB by working on a throw-away copy made through RTF in memory.
 * WriteEbook sets the order: the cover choice is applied, paragraphs are split, the cover picture
 * is fitted to the page, the navigation bookmarks are looked up, and the prepared copy goes to
 * WriteEpubWithSizeRule. The order matters, since splitting changes the paragraph numbers that a
 * cover choice refers to, yet makes the one-picture paragraphs that the fitting looks for. The
 * converter functions are separate and need only the path of the finished EPUB.
 */
#include "formats/epub/EbookExport.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/FieldCodes.h"
#include "document/ops/TextInsertion.h"
#include "formats/WriterFrame.h"
#include "formats/epub/EbookCovers.h"
#include "formats/epub/EbookStyles.h"
#include "platform/ProcessStart.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLoadSavePageMargins = 0x400;
constexpr uint32_t kLoadSaveContinuousNotes = 0x800;
constexpr uint32_t kLoadSaveNoteBraces = 0x1000;
constexpr uint32_t kGeneralManualLists = 0x80;     // "FlagsDOff"
constexpr uint32_t kGeneralTopicSizeLimit = 0x4000;  // "FlagsDOn"

// The document as a new windowless document of the same layout, through RTF in memory.
std::unique_ptr<TDoc> CopyOfDocument(TDoc &doc) {
  TMemory rtf;
  TDocSavingOptions saving;
  saving.flags = sfCopy;
  saving.format = TDocFormat::Rtf;
  saving.target = &rtf;
  if (const TDocFileResult written = WriteDocument(doc, saving); !written.Ok())
    throw std::runtime_error(written.message.empty() ? "the document cannot be copied for the export" : written.message);
  auto copy = CreateWindowlessDocument(&doc.Layout());
  TDocOpeningOptions opening;
  InitOpeningOptionsFromMemory(opening, rtf.Data(), rtf.Length());
  if (!copy->Load(opening)) throw std::runtime_error("the document cannot be copied for the export");
  // Set after the load, so the source's name and properties replace whatever the load left there.
  copy->fileName = doc.fileName;
  copy->properties = doc.properties;
  return copy;
}

void SplitBefore(TDoc &doc, int32_t par, int32_t character) {
  const TTextPos at = TextPosAt(par, character);
  const TCharProps typing = TypingAttributesAt(doc, at);
  InsertPlainText(doc, u"\r", at, ifNoFallbackFonts, &typing);
  // The text from the split on is now paragraph par + 1. Its page-break-before is cleared, or a
  // paragraph with that setting would start a new page again at the split.
  SetParProp(doc.Par(par + 1).Format(), ppPageBreakBefore, 0);
}

// Page breaks start paragraphs of their own; rules and full-page pictures stand alone.
void SplitParagraphs(TDoc &doc) {
  // Both loops run backwards: a split adds a paragraph behind p and shortens p itself, so the
  // positions still to be visited keep their numbers. Starting at CharCount() - 2 leaves out the
  // paragraph mark.
  for (int32_t p = doc.ParCount() - 1; p >= 0; --p) {
    const TStory story = doc.StoryOfPar(p);
    if (story == TStory::HeadersFooters) continue;
    const bool storyStart = p == doc.StoryFirstPar(story);
    const bool mainOutsideTables = story == TStory::Main && !IsTablePar(doc, p);
    for (int32_t i = doc.Par(p).CharCount() - 2; i >= 0; --i) {
      // Fetched anew for each character, because a split in the round before has changed the
      // paragraph and its length.
      const TPar &par = doc.Par(p);
      const int32_t mark = par.CharCount() - 1;
      const char16_t code = GetParChar(par, i);
      if (code == scPageBreak) {
        // "ab", break, "cd" is split at 2 into "ab" and break + "cd". A break at 0 already starts
        // its paragraph, except in a story's first paragraph, where an empty paragraph is put
        // before it.
        if (i > 0 || storyStart) SplitBefore(doc, p, i);
        continue;
      }
      // One character and the mark: a rule or picture here already stands alone.
      if (par.CharCount() <= 2) continue;
      TShape *shape = PictureAt(doc, p, i);
      const bool rule = code == 10 && !shape && par.HasFlag(pfHorizontalRule);
      const bool fullPage = shape && shape->Props().zoomToFitPage && mainOutsideTables;
      if (!rule && !fullPage) {
        // The character after a rule starts a paragraph.
        if (i > 0 && GetParChar(par, i - 1) == 10 && !PictureAt(doc, p, i - 1) && par.HasFlag(pfHorizontalRule))
          SplitBefore(doc, p, i);
        continue;
      }
      // The split behind comes first while i is still valid in paragraph p; the split in front
      // then moves the rule or picture into p + 1.
      if (i + 1 < mark) SplitBefore(doc, p, i + 1);
      if (i > 0) SplitBefore(doc, p, i);
    }
  }
}

// The picture forming the first paragraph (after a hidden heading) or marked by the cover
// bookmark is fitted to the page, so that it becomes the cover's page.
void FitCoverToPage(TDoc &doc) {
  // The splits have moved text into new paragraphs, so the list is brought up to date before the
  // bookmark's position is used.
  RefreshFieldList(doc);
  TShape *cover = nullptr;
  int32_t coverPar = -1;
  if (const TField *bookmark = FindBookmark(doc, kEbookCoverBookmark)) {
    coverPar = bookmark->range.start.paragraph;
    // Two characters are the picture and the paragraph mark. A bookmarked picture that shares its
    // paragraph with text is left as it is, and the first paragraph is then not tried instead.
    if (coverPar < doc.ParCount() && doc.Par(coverPar).CharCount() == 2)
      cover = PictureAt(doc, coverPar, bookmark->range.start.character);
  } else if (doc.StoryParCount(TStory::Main) > 0) {
    coverPar = 0;
    const TPar &first = doc.Par(0);
    if (EbookParLevel(doc, 0) > 0 && doc.StoryParCount(TStory::Main) > 1) {
      int32_t i = 0;
      while (i < first.CharCount() && GetParChar(first, i) == scPageBreak) ++i;
      TCharProps props;
      CharPropsAt(first, i, props);
      // A first heading whose text after leading page breaks is struck through counts as hidden,
      // so the paragraph after it is examined.
      if (props[cpStrike] == 1) coverPar = 1;
    }
    if (doc.Par(coverPar).CharCount() == 2 && !IsTablePar(doc, coverPar)) {
      TShape *picture = PictureAt(doc, coverPar, 0);
      if (picture && IsCoverCandidate(*picture)) cover = picture;
    }
  }
  if (cover && !IsTablePar(doc, coverPar)) cover->Props().zoomToFitPage = true;
}

// "toc": the bookmark at the first table of contents (or one named "toc"); "start": the target
// of its first link (or a bookmark named "start" or "text").
void FindNavigationBookmarks(TDoc &doc, TEbookExportSettings &settings) {
  RefreshFieldList(doc);
  const std::vector<TField *> &objects = doc.RangeObjects();
  const auto toc = std::ranges::find_if(objects, [](const TField *f) {
    return f->Kind() == TFieldKind::Field && f->FieldType() == kFieldTypeToc;
  });
  if (toc != objects.end()) {
    for (const TField *f : objects) {
      if (f->Kind() == TFieldKind::Bookmark && SamePos(f->range.start, (*toc)->range.start)) settings.tocBookmark = f->text;
      if (settings.startBookmark.empty() && f->Kind() == TFieldKind::Field && f->FieldType() == kFieldTypeHyperlink &&
          ComparePositions(f->range.start, (*toc)->range.start) > 0 && ComparePositions(f->range.start, (*toc)->range.end) < 0) {
        const std::u16string target = ParseHyperlinkField(f->text).bookmark;
        // A link whose target does not exist leaves the setting empty, so the next link inside the
        // table of contents is tried.
        if (FindBookmark(doc, target)) settings.startBookmark = target;
      }
    }
  }
  // Bookmarks with these fixed names are looked up last and so override what the table of contents
  // gave; "start" goes before "text".
  if (FindBookmark(doc, u"toc")) settings.tocBookmark = u"toc";
  if (FindBookmark(doc, u"start")) settings.startBookmark = u"start";
  else if (FindBookmark(doc, u"text")) settings.startBookmark = u"text";
}

}  // namespace

TEbookExportSettings EbookSettingsFromOptions() {
  const TLoadSaveOptions &loadSave = LoadSaveOptions();
  TEbookExportSettings settings;
  settings.fontSave = loadSave.ebookFontSave;
  std::u16string exceptions = platform::Utf8ToUtf16(loadSave.ebookFontEmbed);
  // One exception per line. With "A\r\nB" the empty piece between \r and \n is skipped, which
  // leaves "A" and "B".
  for (size_t start = 0; start < exceptions.size();) {
    size_t end = exceptions.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = exceptions.size();
    if (end > start) settings.fontExceptions.push_back(exceptions.substr(start, end - start));
    start = end + 1;
  }
  settings.manualLists = (GeneralOptions().flagsDOff & kGeneralManualLists) != 0;
  settings.continuousNotes = (loadSave.flags & kLoadSaveContinuousNotes) != 0;
  settings.noteBraces = (loadSave.flags & kLoadSaveNoteBraces) != 0;
  settings.sheet.pageMargins = (loadSave.flags & kLoadSavePageMargins) != 0;
  settings.sheet.margins = loadSave.ebookMargins;
  settings.sheet.marginUnit = loadSave.ebookMarginUnit;
  settings.sheet.htmlLists = !settings.manualLists;
  return settings;
}

TEpubResult WriteEbook(TDoc &doc, const fs::path &path, const TSaveDocAsEbook_Options &options,
                       const TEbookExportSettings &settings, const std::optional<TEbookCoverChoice> &cover) {
  std::unique_ptr<TDoc> copy = CopyOfDocument(doc);
  // Must come before the splits, as the choice names its picture by paragraph and character. The
  // result is dropped because an unchanged cover is no failure.
  if (cover) (void)ApplyEbookCover(*copy, *cover);
  SplitParagraphs(*copy);
  FitCoverToPage(*copy);
  TEbookExportSettings prepared = settings;
  FindNavigationBookmarks(*copy, prepared);
  const bool limit = (GeneralOptions().flagsDOn & kGeneralTopicSizeLimit) != 0;
  return WriteEpubWithSizeRule(*copy, options, prepared, path, limit);
}

fs::path FindKindleGen(const fs::path &programFolder, const fs::path &userFolder) {
  for (const fs::path &folder : {programFolder, userFolder}) {
    // An empty folder would make the path relative and look for the converter in the working
    // directory.
    if (folder.empty()) continue;
    const fs::path converter = folder / "kindlegen";
    std::error_code error;
    if (fs::is_regular_file(converter, error) && ::access(converter.c_str(), X_OK) == 0) return converter;
  }
  return {};
}

std::vector<std::string> KindleGenArguments(std::string_view commandLine, const fs::path &epub) {
  std::vector<std::string> arguments = platform::SplitArguments(commandLine);
  const std::string path = epub.string();
  for (std::string &argument : arguments) {
    // Replacing after the split keeps a path with spaces in one argument. The search goes on
    // behind the inserted path, so a "%1" within the path itself is not replaced again.
    for (size_t at = argument.find("%1"); at != std::string::npos; at = argument.find("%1", at + path.size()))
      argument.replace(at, 2, path);
  }
  return arguments;
}

bool ExportMobiWithKindleGen(const fs::path &epub, const fs::path &programFolder, const fs::path &userFolder) {
  const fs::path converter = FindKindleGen(programFolder, userFolder);
  if (converter.empty()) return false;
  // True means only that the converter was started; the MOBI file may not exist yet when this
  // returns.
  return platform::SpawnProgram(converter, KindleGenArguments(LoadSaveOptions().ebookConverterCommand, epub),
                                epub.parent_path()) >= 0;
}
