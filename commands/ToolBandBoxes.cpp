/*
 * Reaches the main window's tool band through an installed source, so that a command can drop down
 * one of its boxes.
 */
#include "commands/ToolBandBoxes.h"

#include "base/ProgramOptions.h"
#include "controls/CommandBarBand.h"
#include "controls/CommandBarHooks.h"
#include "platform/HookSlot.h"

namespace {

TRequiredHook<TCommandBarBand*()>& Source() {
  static TRequiredHook<TCommandBarBand*()> source{"ToolBandSource"};
  return source;
}
CORVANTA_REGISTER_HOOK_SLOT(Source);

}  // namespace

void SetToolBandSource(std::function<TCommandBarBand*()> source) { Source() = std::move(source); }

bool ToolBandBoxWorks(int32_t boxCommand) { return CommandBarHooks().ComboBoxWorks(boxCommand); }

bool DropDownToolBandBox(int32_t boxCommand) {
  // 0 hidden, 1 shown, 2 auto-hidden (shown for the command).
  if (ViewOptions().toolbars[0] == 0 || !Source()) return false;
  // The band is asked for afresh on each call, since the main window can come and go; a null band
  // means nothing was dropped down.
  TCommandBarBand* band = Source()();
  return band != nullptr && band->ActivateCommand(boxCommand);
}
