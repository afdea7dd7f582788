// Reflowing a hyperlink box of 5,000 lines of tree-like markup (indents, expand boxes, links
// with ids and hints, bold and colour changes), as a long style list or find-results pane
// would hold, for a new width.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchApplication.h"
#include "controls/HyperBox.h"

namespace {

std::u16string FiveThousandLines() {
  namespace hb = hyperbox;
  std::u16string text;
  for (int line = 0; line < 5000; ++line) {
    if (line > 0) text += hb::kLineEnd;
    for (int depth = 0; depth < line % 4; ++depth) text += u" \u000B ";
    text += MakeHyperBoxLinkById(~line, std::u16string(1, line % 3 == 0 ? hb::kCollapsedBox : hb::kExpandedBox));
    text += u' ';
    if (line % 7 == 0) text += std::u16string(1, hb::kBold) + u"\u000E224\u000E";
    const std::string number = std::to_string(line);
    text += MakeHyperBoxLink(line, line % 11, u"Heading " + std::u16string(number.begin(), number.end()) +
                                                  u" with a few more words that wrap in a narrow pane");
    if (line % 7 == 0) text += std::u16string(1, hb::kBold) + u"\u000E\u000E";
  }
  return text;
}

void BM_ReflowFiveThousandLineHyperBox(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  THyperBox box;
  box.resize(300, 600);
  box.LinesPerPage = 70;
  box.Text = FiveThousandLines();
  box.Reflow();
  int32_t width = 300;
  for (auto _ : state) {
    width = width == 300 ? 301 : 300;
    box.Reflow(width);
  }
  state.counters["lines"] = box.LineCount();
  state.counters["links"] = static_cast<double>(box.Links().size());
}
BENCHMARK(BM_ReflowFiveThousandLineHyperBox)->Unit(benchmark::kMillisecond);

}  // namespace
