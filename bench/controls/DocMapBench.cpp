// The document map over the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages): a heading at page 500 changes its level, and the map's
// headings are built anew and the map rebuilt for the caret there, as the Control Board does
// after every edit of a heading.

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "base/FormatRecords.h"
#include "bench/BenchApplication.h"
#include "bench/LongRtfFile.h"
#include "controls/Headings.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kPage = 499;  // page 500

void BM_MapRebuildAfterHeadingEditOnPage500(benchmark::State& state) {
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) {
    state.SkipWithError("the shared generator of long documents is missing");
    return;
  }
  EnsureBenchWidgetApplication();
  InstallDocumentLoader();
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument(&layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  if (!doc->Load(options)) {
    state.SkipWithError("the long document did not load");
    return;
  }
  Paginate(*doc, 0, INT_MAX);
  int32_t heading = 0;
  while (heading + 1 < doc->ParCount() && (doc->PageOfPar(heading) < kPage || OutlineLevelOf(*doc, heading) == kBodyTextLevel))
    ++heading;
  TDocMap map;
  map.resize(250, 800);
  std::unique_ptr<TDocMapItems> items = BuildDocMapItems(*doc, nullptr);
  map.Doc = doc.get();
  map.SetItems(items.get());
  map.Filled = true;
  const int32_t level = OutlineLevelOf(*doc, heading);
  int32_t edits = 0;
  for (auto _ : state) {
    SetParProp(doc->Par(heading).Format(), ppOutlineLevel, ++edits % 2 == 0 ? level : (level + 1) % 8);
    items = BuildDocMapItems(*doc, items.get());
    map.SetItems(items.get());
    map.Rebuild(items->HeadingOfParagraph(heading));
  }
  state.counters["headings"] = items->Count();
  state.counters["rows"] = static_cast<double>(map.Rows().size());
  map.SetItems(nullptr);
}
BENCHMARK(BM_MapRebuildAfterHeadingEditOnPage500)->Unit(benchmark::kMillisecond);

}  // namespace
