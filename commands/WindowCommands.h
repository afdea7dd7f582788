#pragma once
// The window commands (90000 to 92999): arranging, minimising and activating the document
// windows inside the main window's area, and pairing two of them side by side.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TDoc;
namespace platform::ui {
class TMdiArea;
}

constexpr int32_t kCmdCascadeWindows = 90000;
constexpr int32_t kCmdTileHorizontal = 90020;
constexpr int32_t kCmdTileVertical = 90040;
constexpr int32_t kCmdMinimizeAll = 90060;
constexpr int32_t kCmdUndoMinimizeAll = 90080;
constexpr int32_t kCmdActivateDocumentFirst = 90105;
constexpr int32_t kCmdActivateDocumentLast = 90113;
constexpr int32_t kCmdWindowNormal = 90160;
constexpr int32_t kCmdWindowMinimized = 90161;
constexpr int32_t kCmdWindowMaximized = 90162;
constexpr int32_t kCmdViewSideBySide = 90400;
constexpr int32_t kCmdSynchronizedScrolling = 90401;
constexpr int32_t kCmdSideBySideOneAboveTheOther = 90402;
constexpr int32_t kCmdSideBySideNextToEachOther = 90403;
constexpr int32_t kCmdRestoreSideBySide = 90405;
constexpr int32_t kCmdSwapSideBySideWindows = 90406;
constexpr int32_t kCmdCloseSideBySide = 90407;

// The document list's captions and the help topic of Activate Window.
constexpr const char* kActivateWindowCaption = "Activate Window";
constexpr int32_t kActivateWindowHelpTopic = 35000;
constexpr const char* kSideBySidePartnerCaption = "View Side by Side With ...";

// Bits of "General" "Flags": side-by-side windows scroll together keeping their offset; they lie
// one above the other (else next to each other).
constexpr uint32_t kGeneralFlagSynchronizedScrolling = 0x1000;
constexpr uint32_t kGeneralFlagSideBySideStacked = 0x00080000;

// What the window commands need of the main window; the shell installs it at start-up. Until
// then there is no area and no document window.
class TWindowCommandHooks {
 public:
  virtual ~TWindowCommandHooks() = default;
  virtual platform::ui::TMdiArea* MdiArea() = 0;
  // The open documents' windows in the dispatcher's order.
  virtual std::vector<QWidget*> DocumentWindows() = 0;
  // Makes the document at the position the active one (through the dispatcher).
  virtual void ActivateDocumentAt(size_t position) = 0;
  // The open documents in the dispatcher's order.
  virtual std::vector<TDoc*> Documents() = 0;
  virtual void ActivateDocument(TDoc& doc) = 0;
  // The document list dialog: an open document other than leaveOut, null on Cancel.
  virtual TDoc* ChooseOpenDocument(const std::string& caption, const TDoc* leaveOut, int32_t helpTopic) = 0;

  // ---- Side-by-side viewing of the main window.
  virtual bool SideBySideOn() = 0;
  // The pair shown (first left or above); nulls when none.
  virtual std::pair<TDoc*, TDoc*> SideBySidePair() = 0;
  // Shows the two documents side by side, again when they are shown; two nulls end the view.
  virtual void StartSideBySide(TDoc* first, TDoc* second) = 0;
  // Exchanges the pair's places, each window keeping what ending the view gives it back.
  virtual void SwapSideBySideWindows() = 0;
  // After an arrangement: the pair is shown again at the next idle pass.
  virtual void RequestSideBySideActivation() = 0;
  // Keeps the present vertical distance of the pair's scroll positions for scrolling together.
  virtual void KeepSideBySideScrollOffset() = 0;
};

class TNullWindowCommandHooks : public TWindowCommandHooks {
 public:
  platform::ui::TMdiArea* MdiArea() override { return nullptr; }
  std::vector<QWidget*> DocumentWindows() override { return {}; }
  void ActivateDocumentAt(size_t /*position*/) override {}
  std::vector<TDoc*> Documents() override { return {}; }
  void ActivateDocument(TDoc& /*doc*/) override {}
  TDoc* ChooseOpenDocument(const std::string& /*caption*/, const TDoc* /*leaveOut*/, int32_t /*helpTopic*/) override {
    return nullptr;
  }
  bool SideBySideOn() override { return false; }
  std::pair<TDoc*, TDoc*> SideBySidePair() override { return {}; }
  void StartSideBySide(TDoc* /*first*/, TDoc* /*second*/) override {}
  void SwapSideBySideWindows() override {}
  void RequestSideBySideActivation() override {}
  void KeepSideBySideScrollOffset() override {}
};

// Installs the hooks (null: the defaults again) and returns the previous ones.
TWindowCommandHooks* SetWindowCommandHooks(TWindowCommandHooks* hooks);
// The installed hooks, the defaults when none are.
TWindowCommandHooks& WindowCommandHooks();

// Installs the executor of the window range.
void InstallWindowCommands();
