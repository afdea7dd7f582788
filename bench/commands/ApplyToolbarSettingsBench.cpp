// Applying the toolbar layout with Large buttons: the toolbar images scaled again (28 pixels)
// and all 32 bars of the tool band filled and arranged, as the main window does after a change.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "commands/Command.h"
#include "commands/CommandBarBinding.h"
#include "commands/ToolbarManager.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarMetrics.h"

namespace {

void BM_ApplyToolbarSettingsLarge(benchmark::State& state) {
  EnsureBenchWidgetApplication();
  CreateCommandManager();
  InstallCommandBarBinding();
  TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  layout.Size = TBarButtonSize::Large;
  layout.DisabledBands.clear();

  TCommandBarBand band;
  band.Build();
  band.VisibleBars = 0xFFFFFFFF;  // every bar, the context bars included
  ToolbarApplyHooks().applyToMainWindow = [&band] {
    band.Fill();
    band.resize(4000, band.Thickness());
    band.Arrange(true);
  };
  for (auto _ : state) ApplyToolbarSettings();
  state.counters["iconSize"] = CommandBarMetrics().IconSize;
  ToolbarApplyHooks().applyToMainWindow = nullptr;
  layout.Reset();
}
BENCHMARK(BM_ApplyToolbarSettingsLarge)->Unit(benchmark::kMillisecond);

}  // namespace
