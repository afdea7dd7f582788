#pragma once
// Split view: a document window shows the document in two panes with their own selection,
// caret, scroll position, zoom and view mode. The document holds the active pane's state; the
// other pane's state is parked beside it and its picture is kept in a bitmap.

#include <cstdint>
#include <memory>

#include "document/model/CompoundFragment.h"
#include "document/model/DocView.h"
#include "document/model/LayoutServices.h"

class TDoc;
class TServiceBitmap;

// The state of a pane while the other one is active; its ranges are the pane's selection.
class TSplitViewPaneData : public TCompoundFragment {
 public:
  TTextPos caret;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  int32_t zoom = 100;
  TZoomMode zoomMode = TZoomMode::Fixed;
  TViewMode viewMode = TViewMode::PrintLayout;
};

constexpr int32_t kSplitScale = 10000;  // split positions are in 1/10000 of the window

struct TSplitViewState {
  TSplitViewState();
  ~TSplitViewState();
  bool on = false;
  bool sideBySide = false;  // copied from the options at every switch; the window reads it
  int32_t position = kSplitScale / 2;
  bool paneOrder = false;  // toggled whenever the document's state changes pane
  std::unique_ptr<TServiceBitmap> bitmap;  // made on first use
  std::unique_ptr<TSplitViewPaneData> parked;
};

// What the split view needs of the document window. The editor installs it; the defaults
// arrange nothing and paint nothing.
class TSplitPaneHost {
 public:
  virtual ~TSplitPaneHost() = default;
  // Lays out the panes for the document's split state and pane order.
  virtual void ArrangePanes(TDoc& doc) = 0;
  // The inactive pane's rectangle in the pane bitmap's pixels.
  virtual TRect InactivePaneRect(TDoc& doc) = 0;
  // Paints the document as the layout now stands, with rulers and scroll bars, into the bitmap.
  virtual void PaintPane(TDoc& doc, TServiceBitmap& bitmap, const TRect& rect) = 0;
  // Locks and unlocks the window's updates so that swapping panes is never seen.
  virtual void LockUpdates(TDoc& doc, bool locked) = 0;
  // Invalidates the inactive pane without erasing it.
  virtual void InvalidateInactivePane(TDoc& doc) = 0;
};

class TNullSplitPaneHost : public TSplitPaneHost {
 public:
  void ArrangePanes(TDoc& /*doc*/) override {}
  TRect InactivePaneRect(TDoc& /*doc*/) override { return {}; }
  void PaintPane(TDoc& /*doc*/, TServiceBitmap& /*bitmap*/, const TRect& /*rect*/) override {}
  void LockUpdates(TDoc& /*doc*/, bool /*locked*/) override {}
  void InvalidateInactivePane(TDoc& /*doc*/) override {}
};
TSplitPaneHost& SplitPaneHost();
// Installs the window's host (null: the defaults again) and returns the previous one.
TSplitPaneHost* SetSplitPaneHost(TSplitPaneHost* host);

// Splits or unsplits the window; the new pane starts with the current state.
void ToggleSplitView(TDoc& doc);
// The split moves to the mirrored place and the panes change sides.
void FlipSplitView(TDoc& doc);
// Renders the inactive pane into the pane bitmap, dimmed when the option says so.
void RedrawSplitPane(TDoc& doc);
// Makes the other pane active; with keepSelection the selection and caret stay as they are.
enum class TKeepSelection : uint8_t { No, Yes };
void ActivateOtherPane(TDoc& doc, TKeepSelection keep);
// Before following a link or jumping: goes on in the other pane when the option says so.
void FollowIntoOtherPane(TDoc& doc);
// Multiplies every colour channel inside the rectangle by 10/12.
void DimPaneRect(TServiceBitmap& bitmap, const TRect& rect);
