/*
 * Turns the choice made in the dialog into a list of documents and decides whether the conversion
 * may start. CheckBatchConversion gets the list from ListBatchDocuments, works out with
 * BatchTargetPath where each document would go and compares that with the listed sources. Paths
 * are compared by SameFileKey, so two spellings of one file count as one. Nothing here writes to
 * disk or shows a message: refusals and the question go back as text. The conversion run uses the
 * same BatchTargetPath and BatchTargetIsItself, so a change to either affects both the check and
 * the run.
 */
#include "dialogs/BatchConversionModel.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

const char* const kBatchOnlyItselfMessage =
    "Each document would be converted to its own format in its own folder, which would only replace it. Please "
    "choose another format or another folder to put the converted files to.";

namespace {

// weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
// target not yet written gets a key too. On an error the path is only normalized as text.
fs::path SameFileKey(const fs::path& path) {
  std::error_code error;
  fs::path key = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : key;
}

bool SameExtension(const fs::path& file, std::string_view extension) {
  const std::string ext = file.extension().string();
  // The sizes must be compared first, as std::equal reads as many characters of the extension as
  // ext has.
  return ext.size() == extension.size() && std::equal(ext.begin(), ext.end(), extension.begin(), [](char a, char b) {
           // tolower is undefined for negative values, hence the casts for bytes above 127.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Hidden folders are dot-folders here.
bool IsHidden(const fs::path& entry) {
  const std::string name = entry.filename().string();
  return !name.empty() && name.front() == '.';
}

void ListFolder(const fs::path& folder, std::string_view extension, bool subfolders, std::vector<fs::path>& list) {
  std::error_code error;
  std::vector<fs::path> folders;
  std::vector<fs::path> files;
  // A folder that cannot be read gives no entries and no error; a failure halfway keeps what was
  // found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code kindError;
    if (entry.is_directory(kindError)) {
      // A link to a folder could lead round in circles.
      if (subfolders && !entry.is_symlink(kindError) && !IsHidden(entry.path())) folders.push_back(entry.path());
    } else if (entry.is_regular_file(kindError) && SameExtension(entry.path(), extension)) {
      files.push_back(entry.path());
    }
  }
  for (const fs::path& sub : folders) ListFolder(sub, extension, subfolders, list);
  list.insert(list.end(), files.begin(), files.end());
}

}  // namespace

// The order matters: tick i of TBatchConversionChoice::types stands for row i here.
const std::array<TBatchSourceType, kBatchSourceTypeCount>& BatchSourceTypes() {
  static const std::array<TBatchSourceType, kBatchSourceTypeCount> types{{
      {"RTF", ".rtf"}, {"DOC", ".doc"}, {"DOCX", ".docx"}, {"ODT", ".odt"}, {"COD", ".cod"}, {"TXT", ".txt"}}};
  return types;
}

const std::array<TBatchTarget, kBatchTargetCount>& BatchTargets() {
  static const std::array<TBatchTarget, kBatchTargetCount> targets{{{"RTF", TDocFormat::Rtf},
                                                                    {"DOC", TDocFormat::WordBinary},
                                                                    {"DOCX", TDocFormat::Docx},
                                                                    {"COD", TDocFormat::Protected},
                                                                    {"TXT", TDocFormat::PlainText},
                                                                    {"EPUB", TDocFormat::Unknown}}};
  return targets;
}

int BatchTargetIndex(std::string_view storedName) {
  const auto& targets = BatchTargets();
  // The match is exact, letter case included: "DOCX" gives 2, while "docx" gives 0.
  for (size_t i = 0; i < targets.size(); ++i)
    if (storedName == targets[i].name) return static_cast<int>(i);
  return 0;
}

std::vector<fs::path> ListBatchDocuments(const TBatchConversionChoice& choice) {
  std::vector<fs::path> list;
  // The tree is walked once for each ticked type. The extensions all differ, so no path is listed
  // twice.
  for (size_t i = 0; i < choice.types.size(); ++i)
    if (choice.types[i]) ListFolder(choice.sourceFolder, BatchSourceTypes()[i].extension, choice.includeSubfolders, list);
  std::sort(list.begin(), list.end());
  return list;
}

TBatchCheck CheckBatchConversion(const TBatchConversionChoice& choice) {
  if (std::none_of(choice.types.begin(), choice.types.end(), [](bool ticked) { return ticked; }))
    return {"Please choose at least one document type to convert.", {}, {}};
  TBatchCheck check{{}, ListBatchDocuments(choice), {}};
  if (check.documents.empty()) {
    check.refusal = "The specified source folder doesn't contain document files of the requested type.";
    return check;
  }
  // The set is complete before any target is looked up, so a source later in the list is found as
  // well. With a.doc and a.rtf listed and RTF going to the same folder, a.doc would write over
  // a.rtf and is reported, while a.rtf is its own target and is passed over.
  std::set<fs::path> sources;
  for (const fs::path& document : check.documents) sources.insert(SameFileKey(document));
  bool anyConverted = false;
  for (const fs::path& document : check.documents) {
    if (BatchTargetIsItself(choice, document)) continue;
    anyConverted = true;
    const fs::path target = SameFileKey(BatchTargetPath(choice, document));
    if (sources.contains(target)) check.sourcesWrittenOver.push_back(target);
  }
  if (!anyConverted) check.refusal = kBatchOnlyItselfMessage;
  return check;
}

std::string WritesOverSourcesQuestion(const std::vector<fs::path>& sourcesWrittenOver) {
  if (sourcesWrittenOver.empty()) return {};
  return "Converting would write over " + std::to_string(sourcesWrittenOver.size()) +
         " of the documents to convert, such as \"" + sourcesWrittenOver.front().string() +
         "\".\rDo you want to replace them?";
}

bool BatchTargetIsItself(const TBatchConversionChoice& choice, const fs::path& document) {
  const fs::path target = BatchTargetPath(choice, document);
  std::error_code error;
  // equivalent asks the file system and so recognizes one file under two names, but it gives false
  // for a target that does not exist yet; then the keys decide.
  return fs::equivalent(target, document, error) || SameFileKey(target) == SameFileKey(document);
}

fs::path BatchTargetPath(const TBatchConversionChoice& choice, const fs::path& document) {
  // The relative part is worked out from the text alone, so the document must have been listed
  // from this same source folder. For source /a, document /a/b/x.doc, target folder /t and DOCX
  // the result is /t/b/x.docx.
  fs::path target = choice.targetFolder / document.lexically_relative(choice.sourceFolder);
  std::string extension = BatchTargets()[static_cast<size_t>(std::clamp(choice.target, 0, kBatchTargetCount - 1))].name;
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Just the last extension is replaced: x.v1.doc becomes x.v1.docx.
  target.replace_extension("." + extension);
  return target;
}
