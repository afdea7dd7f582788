#include "commands/TableCommandHooks.h"

namespace {

TTableCommandHooks* installed = nullptr;

}  // namespace

TTableCommandHooks& TableCommandHooks() {
  static TTableCommandHooks defaults;
  return installed ? *installed : defaults;
}

TTableCommandHooks* SetTableCommandHooks(TTableCommandHooks* hooks) {
  TTableCommandHooks* previous = installed;
  installed = hooks;
  return previous;
}
