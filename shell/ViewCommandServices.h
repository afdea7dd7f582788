#pragma once
// The shell's side of the view commands: full screen, the bars and boards of the main window,
// the document windows and the colour modes.

#include "commands/ViewCommandHooks.h"

class TViewCommandServices final : public TViewCommandHooks {
 public:
  bool IsFullScreen() const override;
  void ToggleFullScreen() override;
  void ArrangeBars() override;
  bool ToolBandVisible() const override;
  void HideToolBand() override;
  void ApplyToolbarSettings() override;
  bool ActivateBandCommand(int32_t id) override;
  bool BandHasCommand(int32_t id) const override;
  int DocumentBarRows() const override;
  void RebuildDocumentBar() override;
  bool ActiveWindowMaximized() const override;
  void FocusActiveDocumentWindow() override;
  void ShowDocumentPreview(const TMemory& bytes, TDocFormat format, const std::function<void(TDoc&)>& prepare) override;
  void RefreshControlBoards() override;
  TDocMap* DocumentMap() const override;
  TColorModeChoice ColorMode() const override;
  void SetColorMode(const TColorModeChoice& choice) override;
  platform::TSystemColorScheme SystemColorScheme() const override;
  uint32_t MainColor() const override;
  void SetMainColor(uint32_t color) override;
};

// Every document window lays itself out again, re-applies its zoom and repaints its rulers and
// caret; then the interface refreshes.
void RefreshAllDocumentWindows();
// Every open document is laid out anew from its paragraphs (a layout option or the font set
// changed), its caret placed again and its window repainted.
void RelayoutAllDocuments();
