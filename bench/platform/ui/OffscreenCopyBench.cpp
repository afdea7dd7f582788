// Copying a full-screen region from the off-screen bitmap to an owner-drawn control, with the
// caret and a focus rectangle composed over it by the window's overlay.

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "bench/BenchApplication.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "platform/ui/Caret.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Overlay.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;


// Paints nothing of its own: what is measured is the copy and the overlay.
class TCopyOnlyControl : public platform::ui::TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int64_t paints = 0;

 protected:
  void PaintWindow(platform::TCanvas&, const platform::TRegion&) override { ++paints; }
};

void BM_CopyFullScreenRegionWithCaretAndFocusRect(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  // The bitmap is made for a full-HD screen, whatever the offscreen screen measures.
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  CreateServiceBitmap();
  ServiceBitmap().FillRect({0, 0, kWidth, kHeight}, 0xF0F0F0);

  QWidget window;
  window.resize(kWidth, kHeight);
  auto* control = new TCopyOnlyControl(&window);
  control->setGeometry(0, 0, kWidth, kHeight);
  window.show();
  while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  QCoreApplication::processEvents();
  platform::ui::CreateCaret(control, 2, 20);
  platform::ui::SetCaretPos({400, 300});
  platform::ui::ShowCaret(control);
  platform::ui::DrawFocusRect(control, platform::BoundsRect(100, 100, 600, 400));
  for (auto _ : state) {
    control->repaint();
    benchmark::DoNotOptimize(control->paints);
  }
  if (control->paints < state.iterations()) state.SkipWithError("the control was not painted");
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  platform::ui::DestroyCaret();
  FreeServiceBitmap();
}
BENCHMARK(BM_CopyFullScreenRegionWithCaretAndFocusRect)->Unit(benchmark::kMillisecond);

}  // namespace
