#include "commands/CommandBarBinding.h"

#include <QApplication>

#include "base/ProgramOptions.h"
#include "base/StartupManagers.h"
#include "commands/Command.h"
#include "controls/CommandBarHooks.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int32_t kUndoCommand = 3840;

class TCommandBarBinding final : public TCommandBarHooks {
 public:
  bool IsEnabled(int32_t command) override { return CommandManager().IsEnabled(command); }
  uint8_t CheckState(int32_t command) override { return CommandManager().GetCheckState(command); }
  std::string Hint(int32_t command, bool withHotKey) override {
    return CommandManager().GetHint(command, withHotKey ? kHintWithHotKey : 0);
  }
  std::string UndoName(int32_t command) override {
    TDoc* doc = CommandTargetDoc();
    if (doc == nullptr) return {};
    const TUndoHistory& history = doc->History();
    const int32_t index = command == kUndoCommand ? history.Cursor() : history.Cursor() + 1;
    if (index < 0 || index >= history.Count()) return {};
    return std::string(::UndoName(history.At(index).nameIndex));
  }
  void Execute(int32_t command) override { ExecuteCommand(command); }
  bool Customizing() override { return CommandManager().ToolbarCustomizing(); }
  int32_t CustomizedBar() override { return CommandManager().CustomizedBarTag(); }
  void SelectBarForCustomizing(int32_t barTag) override { CommandManager().SelectCommandBarForCustomizing(barTag); }
  bool StartingUp() override { return ProgramStarting; }
  bool DocumentTracking() override {
    TDoc* doc = CommandTargetDoc();
    return doc != nullptr && IsMouseOrRulerTracking(*doc);
  }
  bool MainWindowDisabled() override { return QApplication::activeModalWidget() != nullptr; }
  // "View" "Toolbars": mode, classic toolbars, position; classic toolbars stand on top.
  int BandPosition() override {
    const TViewOptions& view = ViewOptions();
    return view.toolbars[1] != 0 ? 0 : view.toolbars[2] % 3;
  }
  bool BandsAutoHiding() override { return ViewOptions().toolbars[0] == 2 && !CommandManager().ToolbarCustomizing(); }
  TZoomBoxView ZoomView() override {
    TDoc* doc = CommandTargetDoc();
    if (doc == nullptr) return TZoomBoxView::NoDocument;
    switch (doc->View().ViewMode()) {
      case TViewMode::Draft: return TZoomBoxView::Draft;
      case TViewMode::DraftWrapped: return TZoomBoxView::DraftWrapped;
      default: return TZoomBoxView::PrintLayout;
    }
  }
  int Zoom() override {
    TDoc* doc = CommandTargetDoc();
    return doc != nullptr ? doc->View().Zoom() : 100;
  }
};

}  // namespace

void InstallCommandBarBinding() {
  static TCommandBarBinding binding;
  SetCommandBarHooks(&binding);
}
