/*
 * Keeps a process-wide list of checks that name the hooks still at their defaults. Registering a
 * check yields the id that later removes it, and RequiredHooksLeftAtDefault runs a copy of the
 * list. One mutex guards the registry, while the count of saving scopes belongs to each thread and
 * needs no lock.
 */
#include "platform/HookRegistry.h"

#include <algorithm>
#include <map>
#include <set>

namespace hooks {
namespace {

struct TRegistry {
  std::mutex mutex;
  // Ids start at 1, which leaves 0 free for TRequiredHook to mean not registered.
  int nextId = 1;
  std::map<int, TDefaultsCheck> checks;
  std::set<std::string> reported;
};

TRegistry& Registry() {
  static TRegistry* registry = new TRegistry;  // outlives every static that unregisters at exit
  return *registry;
}

// A count and not a flag, so that leaving an inner scope does not end the outer one.
thread_local int g_savingCopies = 0;

}  // namespace

TSavedCopiesScope::TSavedCopiesScope() { ++g_savingCopies; }
TSavedCopiesScope::~TSavedCopiesScope() { --g_savingCopies; }
bool SavingCopies() { return g_savingCopies > 0; }

int RegisterRequiredHook(TDefaultsCheck check) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const int id = registry.nextId++;
  registry.checks.emplace(id, std::move(check));
  return id;
}

void UnregisterRequiredHook(int id) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.checks.erase(id);
}

std::vector<std::string> RequiredHooksLeftAtDefault() {
  std::vector<TDefaultsCheck> checks;
  {
    TRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [id, check] : registry.checks) checks.push_back(check);
  }
  // Checks run unlocked: a check may reach a slot that registers on first use.
  std::vector<std::string> names;
  for (const TDefaultsCheck& check : checks) {
    for (std::string& name : check()) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  // std::unique drops only neighbouring duplicates, so it relies on the sort before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void ReportEmptyHookCall(const char* name) {
  TRegistry& registry = Registry();
  {
    std::lock_guard lock(registry.mutex);
    if (!registry.reported.insert(name).second) return;
  }
  std::fprintf(stderr, "corvanta: the hook %s was called before the program installed it\n", name);
}

}  // namespace hooks
