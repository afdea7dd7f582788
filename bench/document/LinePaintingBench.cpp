// Painting a page's worth of lines (about 50 lines of 12-point text, every fifth word underlined
// in one of several styles, some bold, some coloured) into an off-screen bitmap at 100 %, all
// three layers per line as the page painter calls them.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "bench/BenchApplication.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr int32_t kPageTextWidth = 9360;  // twips: US Letter less one-inch margins
// 816 less a margin of 96 on both sides leaves 624 pixels, which is 6.5 inches at 96 DPI, the same
// width as the 9360 twips the lines are broken to.
constexpr int32_t kPageWidth = 816;       // pixels at 96 DPI
constexpr int32_t kPageHeight = 1056;
constexpr int32_t kMargin = 96;

// Paragraphs until the lines fill a page's text height.
std::unique_ptr<TDoc> PageOfText() {
  static const char16_t* kWords[] = {u"painting", u"line", u"paragraph", u"the", u"of", u"underlined", u"character",
                                     u"a", u"width", u"zoom", u"pixel", u"decoration", u"run", u"and", u"screen"};
  static const int32_t kStyles[] = {usSingle, usDouble, usDotted, usWave, usThickDash, usWords};
  auto doc = std::make_unique<TDoc>();
  // The fixed seed gives the same words, styles and bold runs on every run, so timings can be
  // compared.
  std::mt19937 random(11);
  int32_t height = 0;
  // The height is tested only between paragraphs: the loop ends once the lines reach 1056 - 192 =
  // 864 pixels, and the last paragraph may run past that.
  for (int32_t p = 0; height < kPageHeight - 2 * kMargin; ++p) {
    // A new document already has paragraph 0, so only later ones are inserted.
    if (p > 0) doc->InsertPar(p, NewPar(*doc));
    TPar& par = doc->Par(p);
    for (int32_t w = 0; w < 60; ++w) {
      const bool underline = w % 5 == 0;
      const bool bold = random() % 8 == 0;
      if (underline) par.AppendToken(cpUnderline, kStyles[random() % std::size(kStyles)]);
      if (bold) par.AppendToken(cpBold, 1);
      // Words 0, 17, 34 and 51 are coloured; word 0 is underlined as well.
      if (w % 17 == 0) par.AppendToken(cpColor, 0x0000C0);
      par.AppendText(kWords[random() % std::size(kWords)]);
      // A token holds for the text after it, so each property is switched off before the space,
      // which stays plain.
      if (w % 17 == 0) par.AppendToken(cpColor, static_cast<int32_t>(kColorAuto));
      if (bold) par.AppendToken(cpBold, 0);
      if (underline) par.AppendToken(cpUnderline, 0);
      par.AppendText(u" ");
    }
    par.AppendToken(ttSpecialChar, scParagraphMark);
    // The lines must exist before their heights can be added up.
    RebuildParLines(par, TFormatNow::Yes, kPageTextWidth);
    for (TLine* line : par.Lines()) height += GetLinePixelHeight(*line);
  }
  return doc;
}

void BM_PaintPageOfLines(benchmark::State& state) {
  EnsureBenchApplication();
  std::unique_ptr<TDoc> doc = PageOfText();
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(kPageWidth, kPageHeight, platform::TPixelFormat::Bits32)) {
    state.SkipWithError("no bitmap");
    return;
  }
  platform::TPainterCanvas canvas(bitmap);
  const TLinePaintTarget target{canvas};
  TLayoutContext& context = LayoutContextOf(*doc);
  int64_t lines = 0;
  for (auto _ : state) {
    // Without the fill, each pass would paint over the text of the one before; its cost is part of
    // the timing.
    canvas.FillRect({0, 0, kPageWidth, kPageHeight}, 0xFFFFFF);
    int32_t y = kMargin;
    for (int32_t p = 0; p < doc->ParCount(); ++p)
      for (TLine* line : doc->Par(p).Lines()) {
        // Later layers go over earlier ones, so the background comes first.
        for (const uint32_t layer : {plBackground, plText, plDecoration}) PaintLine(context, *line, target, kMargin, layer, y);
        y += GetLinePixelHeight(*line);
        ++lines;
      }
    benchmark::ClobberMemory();
  }
  // The count runs over all iterations, and kIsRate divides it by the measured time, giving lines
  // per second.
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintPageOfLines)->Unit(benchmark::kMillisecond);

}  // namespace
