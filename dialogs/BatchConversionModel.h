#pragma once
// The rules of "Batch Conversion" (TBatConvForm) apart from its widgets: the source types and
// target formats, the checks of OK, the list of documents to convert and where each one goes.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/DocumentFiles.h"

constexpr int kBatchSourceTypeCount = 6;
constexpr int kBatchTargetCount = 6;

struct TBatchSourceType {
  const char* name;       // "RTF", ... as the check box reads
  const char* extension;  // ".rtf", ...
};
struct TBatchTarget {
  const char* name;   // "RTF", ... as the list reads; the lower-case name is the extension
  TDocFormat format;  // the writer's format; Unknown for the eBook export
};
const std::array<TBatchSourceType, kBatchSourceTypeCount>& BatchSourceTypes();
const std::array<TBatchTarget, kBatchTargetCount>& BatchTargets();
// The index of the stored target name ("BatConv_DestFmt"); 0 when it names none.
int BatchTargetIndex(std::string_view storedName);

struct TBatchConversionChoice {
  std::array<bool, kBatchSourceTypeCount> types{};
  std::filesystem::path sourceFolder;
  bool includeSubfolders = false;
  int target = 0;
  std::filesystem::path targetFolder;
};

// The documents of the ticked types, each type in order: with subfolders, every subfolder that
// is not hidden first, recursively, then the folder's own files whose extension is exactly the
// type's (letter case aside); the whole list sorted by path.
std::vector<std::filesystem::path> ListBatchDocuments(const TBatchConversionChoice& choice);
// The refusal of OK, with the list it built when there is none, and the listed documents that
// the conversion of others would write over, which OK asks about.
struct TBatchCheck {
  std::string refusal;  // empty: OK goes on
  std::vector<std::filesystem::path> documents;
  std::vector<std::filesystem::path> sourcesWrittenOver;
};
TBatchCheck CheckBatchConversion(const TBatchConversionChoice& choice);
extern const char* const kBatchOnlyItselfMessage;
// The question of OK before documents of the batch are written over.
std::string WritesOverSourcesQuestion(const std::vector<std::filesystem::path>& sourcesWrittenOver);
// Where a document goes: the target folder, its place relative to the source folder, and the
// target's lower-case name as its extension.
std::filesystem::path BatchTargetPath(const TBatchConversionChoice& choice, const std::filesystem::path& document);
// The document's target is the document itself (same format, same folder): it is passed over.
bool BatchTargetIsItself(const TBatchConversionChoice& choice, const std::filesystem::path& document);
