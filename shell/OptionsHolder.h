#pragma once
// The one options holder: it chooses the settings store at start-up ("dls" null store, the
// "sfn" file, "Corvanta.ini", old registry settings), reads every section into the program's
// option records once, and at exit writes all of them into a freshly written settings file.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileList.h"
#include "base/SettingsStorage.h"
#include "shell/PathRecords.h"

class TDoc;

class TOptionsHolder {
 public:
  TOptionsHolder();
  ~TOptionsHolder();
  TOptionsHolder(const TOptionsHolder&) = delete;
  TOptionsHolder& operator=(const TOptionsHolder&) = delete;

  // The settings store, chosen on the first call.
  TSettingsStorage& OpenStorage();
  // Reads every section in order; the store is opened first when it is not yet.
  void LoadOptions();
  // Writes all options to the settings path, unless "dss" is given. False when nothing could be
  // written (the failure was reported).
  bool SaveAtExit();
  // Writes every section into a new settings file at the path; false when the file could not be
  // written (the old one stays).
  [[nodiscard]] bool SaveOptions(const std::filesystem::path& path);
  // "Corvanta.ini" in the user folder, or the file named by "sfn".
  std::filesystem::path SettingsPath() const;

  // The recent lists of "LoadSave".
  TFileList DocPaths{TFileListKind::Folders};
  TFileList PicPaths{TFileListKind::Folders};
  TFileList RecentDocs{TFileListKind::Files};
  TFileList InsertDocs{TFileListKind::Files};
  TFileList InsertPics{TFileListKind::Files};
  // The path records "EbookMeta" and "WritingData" of "General".
  TPathRecords EbookMeta{TPathRecordKind::EbookMeta};
  TPathRecords WritingData{TPathRecordKind::WritingData};

 private:
  void ChooseStorage();
  // Sections of other owners (sounds, AutoCorrect languages, hyphenation, colour schemes, ...)
  // as they were read, written back unchanged.
  void CopyForeignSections(TSettingsStorage& target) const;

  std::unique_ptr<TSettingsStorage> m_store;
};

// The holder; made by CreateOptionsHolder and freed by FreeOptionsHolder.
TOptionsHolder& OptionsHolder();
bool OptionsHolderExists();
void CreateOptionsHolder();
void FreeOptionsHolder();

// While safe copies are on ("AutoSave" above 0): writes the options and the spell checkers'
// changed settings and user dictionaries now, so that a crash loses none of them.
void SaveSettingsPeriodically();

// A name without a folder is taken from the user folder.
std::filesystem::path ResolveSettingsPath(const std::filesystem::path& name);
// "_%dx%d" with the screen's size in pixels, appended to the main window's position keys.
std::string GetScreenSizeSuffix();
// The TOC field code of a new table of contents.
std::string DefaultTocFieldCode();
// The windowless document that holds the envelope's address styles, read from "AddrFont"; when
// that text is empty, does not load or lacks either address style, the built-in one is read and
// the text cleared. Null only when even the built-in one cannot be read.
std::unique_ptr<TDoc> LoadEnvelopeFormatDocument();
