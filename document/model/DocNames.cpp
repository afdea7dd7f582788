#include "document/model/DocNames.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "document/model/Document.h"
#include "platform/KnownFolders.h"

int32_t NewDocumentCounter = 1;

namespace {

constexpr int32_t kCounterLimit = 99;
constexpr int32_t kCountedTries = 100;

const char* ExtensionOf(TDocFormat format) {
  static constexpr std::array<const char*, 7> kExtensions = {".rtf", ".doc", ".docx", ".odt", ".cod", ".wri", ".txt"};
  const auto code = static_cast<size_t>(format);
  return code < kExtensions.size() ? kExtensions[code] : kExtensions[0];
}

bool IsOpenDocumentName(const std::filesystem::path& name) {
  return std::any_of(OpenDocuments().begin(), OpenDocuments().end(), [&](const TDoc* d) { return d->fileName == name; });
}

}  // namespace

std::filesystem::path MakeNewDocName(const TDoc& doc) {
  const std::filesystem::path folder = platform::KnownFolderPath(platform::TKnownFolder::Documents);
  for (int32_t attempt = 1;; ++attempt) {
    int32_t number = attempt;
    if (attempt <= kCountedTries) {
      number = NewDocumentCounter;
      NewDocumentCounter = NewDocumentCounter >= kCounterLimit ? 1 : NewDocumentCounter + 1;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Doc%.2d%s", static_cast<int>(number), ExtensionOf(doc.fileFormat));
    std::filesystem::path path = folder / name;
    if (!IsOpenDocumentName(path)) return path;
  }
}
