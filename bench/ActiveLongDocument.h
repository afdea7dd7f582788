#pragma once
// The long document of the shared generator (20,000 paragraphs, about 1,000 pages), paginated in
// a windowless document that the command manager sees as the active one, for benchmarks of
// command states and commands at page 500.

#include <climits>
#include <filesystem>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "commands/Command.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"

constexpr int kLongDocumentParagraphs = 20000;
constexpr int32_t kLongDocumentPage = 499;  // page 500

class TActiveLongDocument : public TNullDocShellHooks {
 public:
  TDoc* ActiveDocument() const override { return doc.get(); }
  // The first paragraph of the page.
  int32_t FirstParOfPage(int32_t page) const {
    int32_t par = 0;
    while (par + 1 < doc->ParCount() && doc->PageOfPar(par) < page) ++par;
    return par;
  }
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
};

// Opened once per run with a fresh command manager; null when the generator cannot run or its
// file did not load.
inline TActiveLongDocument* OpenActiveLongDocument() {
  static std::unique_ptr<TActiveLongDocument> shell = []() -> std::unique_ptr<TActiveLongDocument> {
    const std::filesystem::path& file = LongRtfFile(kLongDocumentParagraphs);
    if (file.empty()) return nullptr;
    EnsureBenchApplication();
    InstallDocumentLoader();
    auto opened = std::make_unique<TActiveLongDocument>();
    opened->doc = CreateWindowlessDocument(&opened->layout);
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = TDocFormat::Rtf;
    if (!opened->doc->Load(options)) return nullptr;
    Paginate(*opened->doc, 0, INT_MAX);
    SetDocShellHooks(opened.get());
    CreateCommandManager();
    return opened;
  }();
  return shell.get();
}
