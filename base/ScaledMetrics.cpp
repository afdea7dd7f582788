/*
 * Holds one program-wide set of desktop measures, scaled for the interface. The set starts empty,
 * the first request fills it, and later requests return the same object. A new reading assigns
 * into that object, so references handed out earlier see the new values.
 */
#include "base/ScaledMetrics.h"

#include <optional>

#include "base/Folders.h"
#include "platform/DesktopMetrics.h"

namespace {

constexpr int kMenuFontScaleCap = 120;
constexpr int kMenuHeightScaleCap = 125;
constexpr int kDefaultCaretWidth = 2;

std::optional<TScaledMetrics>& Metrics() {
  static std::optional<TScaledMetrics> metrics;
  return metrics;
}

}  // namespace

const TScaledMetrics& ScaledMetrics() {
  if (!Metrics()) ReadScaledMetrics();
  return *Metrics();
}

// Nothing here watches the scale: after it changes, the stored values stay as they are until this
// runs again.
void ReadScaledMetrics() {
  const platform::TDesktopMetrics desktop = platform::ReadDesktopMetrics();
  TScaledMetrics scaled;
  scaled.verticalScrollBarWidth = ScaleByInterfaceScale(desktop.verticalScrollBarWidth);
  scaled.horizontalScrollBarHeight = ScaleByInterfaceScale(desktop.horizontalScrollBarHeight);
  scaled.menuCheckWidth = ScaleByInterfaceScale(desktop.menuCheckWidth);
  scaled.menuCheckHeight = ScaleByInterfaceScale(desktop.menuCheckHeight);
  scaled.dragWidth = ScaleByInterfaceScale(desktop.dragWidth);
  scaled.dragHeight = ScaleByInterfaceScale(desktop.dragHeight);
  // Menus grow less than the rest, or their bar would crowd out the window at large scales.
  scaled.menuFontHeight = ScaleByInterfaceScale(desktop.menuFontHeight, kMenuFontScaleCap);
  scaled.menuHeight = ScaleByInterfaceScale(desktop.menuHeight, kMenuHeightScaleCap);
  scaled.captionFontHeight = ScaleByInterfaceScale(desktop.captionFontHeight);
  scaled.statusFontHeight = ScaleByInterfaceScale(desktop.statusFontHeight);
  scaled.messageFontHeight = ScaleByInterfaceScale(desktop.messageFontHeight);
  scaled.unscaledMessageFontHeight = desktop.messageFontHeight;
  // The default replaces a width of 0 or less before scaling, so it goes through the interface
  // scale like a width the desktop gives.
  scaled.caretWidth = ScaleByInterfaceScale(desktop.caretWidth > 0 ? desktop.caretWidth : kDefaultCaretWidth);
  Metrics() = scaled;
}
