#pragma once
// What one EPUB export keeps while it writes: the topics and their chapter files, the anchors
// chapters must carry, the cover, the manifest, the pictures written and the style classes.
// Shared by the package writer and the chapter writer; it lives for one write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/epub/EbookStyles.h"

class TDoc;
class TField;
class TShape;

// Ten texts of eBook metadata; empty ones are left out of the book.
struct TSaveDocAsEbook_Options {
  std::u16string title, author, subject, description, publisher, identifier, coverage, rights, price, date;
};

// The export's settings, read from the options by the caller.
struct TEbookExportSettings {
  int32_t fontSave = 1;          // 0 don't save, 1 save, 2 save and embed
  std::vector<std::u16string> fontExceptions;  // never embedded
  bool manualLists = false;       // list labels stay text
  bool continuousNotes = true;    // notes numbered by the export
  bool noteBraces = true;         // note marks in "{" and "}"
  TEbookSheetOptions sheet;
  std::vector<std::filesystem::path> fontFolders;  // empty: the system's
  // The navigation bookmarks WriteEbook found ("toc", "start"); empty when none.
  std::u16string tocBookmark;
  std::u16string startBookmark;
};

// Writes a file of the package; throws when it cannot be written.
void WriteEpubFile(const std::filesystem::path &path, std::string_view text);

struct TEbookTopic {
  std::string name;  // "%.3d.html", "notes.html", "#" merged, "001.html#ncx12" after naming
  int32_t firstPar = 0;
  int64_t size = 0;  // characters
  std::optional<std::u16string> title;
  bool image = false;
  bool Merged() const { return name.find('#') != std::string::npos; }
  // The chapter file: the name up to "#".
  std::string File() const { return name.substr(0, name.find('#')); }
};

struct TEpubManifestItem {
  std::string id;
  std::string href;
  std::string mediaType;
};

struct TEpubState {
  TEpubState(TDoc &d, const TSaveDocAsEbook_Options &o, const TEbookExportSettings &s)
      : doc(d), options(o), settings(s) {}

  TDoc &doc;
  const TSaveDocAsEbook_Options &options;
  const TEbookExportSettings &settings;
  std::filesystem::path ops;  // the package folder's "Ops"
  std::string language = "en";
  int primaryLanguage = 9;

  std::vector<TEbookTopic> topics;  // the last is the sentinel
  std::set<int32_t> anchors;        // paragraphs whose chapter carries "ncx" + index
  std::vector<bool> fullPage;       // paragraphs recorded as full-page pictures
  std::vector<bool> htmlListItem;   // paragraphs written as HTML list items
  int notesFirstTopic = -1;
  int notesLastTopic = -1;

  TShape *cover = nullptr;
  int32_t coverPar = -1;
  std::string coverChapter;  // the chapter that shows the cover as a full page

  int imageCounter = 0;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> pictureFiles;  // file name, content
  std::vector<TEpubManifestItem> manifest;

  TEbookStyles styles;
  std::map<const TField *, int32_t> fieldNumbers;       // "a%d" anchors
  std::map<const TField *, std::u16string> noteMarks;   // marks of note references as written
  std::vector<TEbookEmbeddedFont> embeddedFonts;

  int64_t totalSize = 0;
  int64_t largestSize = 0;

  // The unmerged topic whose paragraphs hold the paragraph, by index; -1 outside.
  int ChapterTopicOf(int32_t par) const;
  // The last paragraph of the unmerged topic: the one before the next unmerged topic.
  int32_t TopicLastPar(int topic) const;
  int32_t FieldNumber(const TField *field) const;
};
