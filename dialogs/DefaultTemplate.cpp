/*
 * Holds the one installed default-template service in a function-local slot that the setter, the
 * query and the call share; with none installed, the call returns false and asks nothing.
 */
#include "dialogs/DefaultTemplate.h"

#include <utility>

#include "platform/HookSlot.h"

namespace {

TRequiredHookFor<TChangeDefaultTemplate>& Service() {
  static TRequiredHookFor<TChangeDefaultTemplate> service{"TChangeDefaultTemplate"};
  return service;
}
CORVANTA_REGISTER_HOOK_SLOT(Service);

}  // namespace

void SetChangeDefaultTemplate(TChangeDefaultTemplate service) { Service() = std::move(service); }

bool CanChangeDefaultTemplate() { return Service() != nullptr; }

bool ChangeDefaultTemplate(const std::string& question, const std::function<void(TDoc& templateDoc)>& action) {
  return Service() && Service()(question, action);
}
