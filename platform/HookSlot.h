#pragma once
// A place where a higher layer installs its implementation of an interface a lower layer
// declares. Until something is installed the interface's neutral implementation answers.
//
// A slot the program must fill is declared with THookSlot and a name: it registers itself with
// the hook registry, so the wiring check names it while nothing is installed. A test seam whose
// default is the real behaviour uses TSeamSlot and registers nothing.

#include <string>
#include <utility>
#include <vector>

#include "platform/HookRegistry.h"

template <typename TInterface, typename TNull = TInterface>
class TSeamSlot {
 public:
  TInterface& Get() { return m_installed ? *m_installed : m_defaults; }
  bool IsInstalled() const { return m_installed != nullptr; }
  // Installs an implementation (null: the defaults again) and returns the previous one.
  TInterface* Install(TInterface* implementation) { return std::exchange(m_installed, implementation); }

 private:
  TNull m_defaults;
  TInterface* m_installed = nullptr;
};

// A slot the program must fill; the registration lives as long as the slot.
template <typename TInterface, typename TNull = TInterface>
class THookSlot : public TSeamSlot<TInterface, TNull> {
 public:
  explicit THookSlot(const char* name)
      : m_registration([this, name]() -> std::vector<std::string> {
          if (this->IsInstalled()) return {};
          return {name};
        }) {}

 private:
  hooks::TRequiredHookRegistration m_registration;
};

// A slot the program must fill whose callers test for its absence (a command is off without
// it): Get() is null until something is installed.
template <typename TInterface>
class TOptionalHookSlot {
 public:
  explicit TOptionalHookSlot(const char* name)
      : m_registration([this, name]() -> std::vector<std::string> {
          if (m_installed != nullptr) return {};
          return {name};
        }) {}
  TInterface* Get() const { return m_installed; }
  TInterface* Install(TInterface* implementation) { return std::exchange(m_installed, implementation); }

 private:
  TInterface* m_installed = nullptr;
  hooks::TRequiredHookRegistration m_registration;
};

// Registers a slot reached through a function-local static at load time, so that the wiring
// check sees it even when nothing has used it yet. Place one at file level beside the accessor.
#define CORVANTA_REGISTER_HOOK_SLOT(accessor) \
  [[maybe_unused]] const bool kHookSlotRegistered_##accessor = (static_cast<void>(accessor()), true)
