#pragma once
// The long document of the shared benchmark generator (20,000 paragraphs, about 1,000 pages) in
// a shown document window scrolled to page 500, for benchmarks of what a user does there.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/OptionRecords.h"
#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "editor/DocForm.h"
#include "formats/DocumentLoader.h"

constexpr int kParagraphs = 20000;
constexpr int32_t kPage = 499;

// The long document in a shown document window, scrolled to the page and laid out up to lastPage;
// null when it cannot be made.
struct TShownLongDocument {
  TOptionRecords records;
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
  TDocForm* form = nullptr;
};

inline std::unique_ptr<TShownLongDocument> ShowLongDocument(benchmark::State& state, int32_t lastPage = kPage) {
  EnsureBenchWidgetApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return nullptr;
  }
  InstallDocumentLoader();
  InstallDocFormFactory();
  auto shown = std::make_unique<TShownLongDocument>();
  SetOptionRecords(&shown->records);
  shown->doc = CreateDocument(&shown->layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  if (!shown->doc->Load(options)) {
    state.SkipWithError("the generated file did not load");
    return nullptr;
  }
  TDoc& doc = *shown->doc;
  shown->form = DocFormOf(doc);
  shown->form->Widget()->resize(1000, 700);
  shown->form->Widget()->show();
  QApplication::processEvents();
  Paginate(doc, 0, lastPage + 1);
  doc.View().SetZoom(100);
  if (static_cast<int32_t>(doc.Pages().size()) <= lastPage) {
    state.SkipWithError("the document has fewer pages");
    return nullptr;
  }
  doc.View().ScrollToY(doc.Pages()[kPage]->pixelRect.top);
  shown->form->UpdateNow();
  return shown;
}

// The first paragraph of more than ten characters that starts on the page; -1 when none.
inline int32_t TextParagraphOnPage(TDoc& doc, int32_t page) {
  TBox* pageBox = doc.Pages()[page];
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const std::vector<TLine*>& lines = doc.Par(i).Lines();
    if (!lines.empty() && lines.front()->Box && lines.front()->Box->page == pageBox && doc.Par(i).CharCount() > 10) return i;
  }
  return -1;
}
