// Painting the document window for the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages): the repaint after typing one character on page 500, and the
// first page shown after loading (the loading itself not counted).

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "base/ServiceBitmap.h"
#include "document/layout/Caret.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/layout/ScrollPositions.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/Typing.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "tests/support/FakeDocView.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kTypingPage = 499;

// The long document loaded into a shown document of its own layout; null when it cannot be made.
struct TLoadedDocument {
  TCallLog log;
  TFakeWindowFactory factory{log, {0, 0, 1000, 700}};
  TPageLayout layout;
  std::unique_ptr<TDoc> doc;
};

std::unique_ptr<TLoadedDocument> LoadLongDocument(benchmark::State& state) {
  EnsureBenchApplication();
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return nullptr;
  }
  InstallDocumentLoader();
  auto loaded = std::make_unique<TLoadedDocument>();
  loaded->doc = CreateDocument(&loaded->layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  if (!loaded->doc->Load(options)) {
    state.SkipWithError("the generated file did not load");
    return nullptr;
  }
  loaded->doc->View().RefreshClientRect();
  return loaded;
}

void BM_RepaintAfterTypingOnPage500(benchmark::State& state) {
  std::unique_ptr<TLoadedDocument> loaded = LoadLongDocument(state);
  if (!loaded) return;
  TDoc& doc = *loaded->doc;
  Paginate(doc, 0, kTypingPage + 1);
  if (static_cast<int32_t>(doc.Pages().size()) <= kTypingPage) {
    state.SkipWithError("the document has fewer pages");
    return;
  }
  // The first paragraph that starts on the page, with the window scrolled to it.
  int32_t par = 0;
  while (par < doc.ParCount() && doc.PageOfPar(par) < kTypingPage) ++par;
  TTextPos pos;
  SetTextPos(pos, par, 0);
  LocatePosition(doc, pos);
  doc.caret = pos;
  UpdateCaretShape(doc);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
  PaintDocument(doc, nullptr);
  const TFragmentPtr typed = NewCompoundFragment();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TOperation> op = doc.History().BeginOperation(0);
    const TTextPos after = TypeText(doc, doc.caret, doc.caret, 0, u"x");
    doc.History().PopOperation();
    // What the refresh after typing does before it repaints: pages the edit could not keep.
    TPostActions& post = doc.PostActions();
    if (post.firstPageToRepaginate != kNoPage) Paginate(doc, post.firstPageToRepaginate, kTypingPage + 5);
    post.Reset();
    typed->SetRange(par, pos.character, par, after.character);
    doc.caret = after;
    state.ResumeTiming();
    PaintDocument(doc, typed.get());
  }
  state.counters["page"] = doc.PageOfPar(par) + 1;
}
BENCHMARK(BM_RepaintAfterTypingOnPage500)->Unit(benchmark::kMillisecond);

void BM_ShowFirstPageAfterLoading(benchmark::State& state) {
  std::unique_ptr<TLoadedDocument> loaded = LoadLongDocument(state);
  if (!loaded) return;
  TDoc& doc = *loaded->doc;
  for (auto _ : state) {
    // As a fresh load leaves it: no lines, no pages, the window at the top.
    state.PauseTiming();
    doc.Layout().ClearAllParLines(doc);
    doc.Layout().ClearPages(doc);
    doc.View().SetDocumentSize(0, 0);
    doc.View().ScrollTo(0, 0);
    state.ResumeTiming();
    doc.Layout().ArrangePages(doc);
    PaintDocument(doc, nullptr);
  }
  state.counters["pages made"] = static_cast<double>(doc.Pages().size());
}
BENCHMARK(BM_ShowFirstPageAfterLoading)->Unit(benchmark::kMillisecond);

}  // namespace
