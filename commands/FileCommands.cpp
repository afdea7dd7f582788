#include "commands/FileCommands.h"

#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"

namespace {

constexpr int32_t kSoundSavingDocument = 2060;

class TFileCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsFileCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteFileCommand(id); }
};

}  // namespace

bool IsFileCommandEnabled(int32_t id) {
  if (id != kCommandSave) return false;
  TDoc* doc = CommandTargetDoc();
  if (!doc) return false;
  if (doc->IsModified() || doc->saveState.isNew) return true;
  CommandManager().SetWhyDisabled(TWhyDisabled::DocumentSaved);
  return false;
}

void ExecuteFileCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (id != kCommandSave || !doc) return;
  if (Save(*doc) == TSaveResult::Saved) ShellServices().FireEvent(kSoundSavingDocument);
  ShellServices().InvalidateUserInterface();
}

void InstallFileCommands() {
  static TFileCommandRange range;
  SetCommandRange(TCommandRangeKind::File, &range);
}
