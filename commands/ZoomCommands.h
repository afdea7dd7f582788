#pragma once
// The parameterised view commands: zoom to a percentage or a fitting mode (206100) and the
// Magnifying Glass's step (206200). While two documents are viewed side by side with
// synchronized scrolling the partner follows each zoom once.

#include <cstdint>

#include "document/model/DocView.h"

class TDoc;

constexpr int32_t kCommandZoom = 206100;
constexpr int32_t kCommandMagnifierStep = 206200;

// The parameter of 206100: a percentage (used by the fixed mode only) and a zoom mode.
struct TZoomParameter {
  uint16_t percent = 100;
  TZoomMode mode = TZoomMode::Fixed;
};

// The parameter of 206200: the direction, the document point (pixels) that stays in place and
// the step in percent.
struct TMagnifierStep {
  bool zoomIn = true;
  TPoint keep;
  int32_t step = 10;
};

// What zooming needs of side-by-side viewing, which lives in the main window; the shell installs
// it. Until then no document is viewed side by side.
class TSideBySideZoomHooks {
 public:
  virtual ~TSideBySideZoomHooks() = default;
  // The other document of the side-by-side pair when doc is one of it; null otherwise or while
  // side-by-side viewing is off (or switched off for the partner's zoom).
  virtual TDoc* SideBySidePartner(const TDoc& doc) = 0;
  // Synchronized scrolling (command 90401) is on.
  virtual bool SynchronousScrolling() const = 0;
  // Switches the side-by-side state off (false) while the partner follows, and on again.
  virtual void SetSideBySideActive(bool on) = 0;
};

class TNullSideBySideZoomHooks : public TSideBySideZoomHooks {
 public:
  TDoc* SideBySidePartner(const TDoc& /*doc*/) override { return nullptr; }
  bool SynchronousScrolling() const override { return false; }
  void SetSideBySideActive(bool /*on*/) override {}
};

// Installs the hooks (null: the defaults again) and returns the previous ones.
TSideBySideZoomHooks* SetSideBySideZoomHooks(TSideBySideZoomHooks* hooks);

// 206100 on the command target: the mode, or mode 0 and the percentage clamped to 10 to 500.
void ZoomDocument(const TZoomParameter& zoom);
// 206200 on the command target: false when the step leaves the percentage as it is.
bool StepMagnifier(const TMagnifierStep& step);

// Installs the executor of the parameterised view range.
void InstallZoomCommands();
