#pragma once
// The hooks the program must fill. Lower layers declare what they need of higher ones as hook
// slots and required functions; each registers here, so that a check after the program's wiring
// can name every one still left at its neutral default.

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace hooks {

// Names the parts of one hook still at their defaults; empty when the program filled it.
using TDefaultsCheck = std::function<std::vector<std::string>()>;

// Registers a hook the program must fill; the id unregisters it.
int RegisterRequiredHook(TDefaultsCheck check);
void UnregisterRequiredHook(int id);
// Every registered hook (or "hook.member") that is still at its default.
std::vector<std::string> RequiredHooksLeftAtDefault();

// Says once per name that a required hook was called before the program filled it.
void ReportEmptyHookCall(const char* name);

// While one lives, copies of required hooks are saved values to put back later, not hooks the
// program must fill: they do not register (the main window keeps what it replaces this way).
class TSavedCopiesScope {
 public:
  TSavedCopiesScope();
  ~TSavedCopiesScope();
  TSavedCopiesScope(const TSavedCopiesScope&) = delete;
  TSavedCopiesScope& operator=(const TSavedCopiesScope&) = delete;
};
bool SavingCopies();

// Registers a check for as long as the object lives (a hook slot's file-level registration).
class TRequiredHookRegistration {
 public:
  explicit TRequiredHookRegistration(TDefaultsCheck check) : m_id(RegisterRequiredHook(std::move(check))) {}
  ~TRequiredHookRegistration() { UnregisterRequiredHook(m_id); }
  TRequiredHookRegistration(const TRequiredHookRegistration&) = delete;
  TRequiredHookRegistration& operator=(const TRequiredHookRegistration&) = delete;

 private:
  int m_id;
};

}  // namespace hooks

template <typename Signature>
class TRequiredHook;

namespace hooks {
template <typename TFunction>
struct TSignatureOf;
template <typename Signature>
struct TSignatureOf<std::function<Signature>> {
  using type = Signature;
};
}  // namespace hooks

// The required hook holding a std::function type: TRequiredHookFor<THandler>.
template <typename TFunction>
using TRequiredHookFor = TRequiredHook<typename hooks::TSignatureOf<TFunction>::type>;

// A function-valued hook the program must fill. It registers itself under its name while it
// lives; called empty, it reports its name once and answers the neutral value.
template <typename R, typename... Args>
class TRequiredHook<R(Args...)> {
 public:
  using TFunction = std::function<R(Args...)>;

  explicit TRequiredHook(const char* name) : m_name(name) { Register(); }
  TRequiredHook(const TRequiredHook& other) : m_name(other.m_name), m_function(other.m_function) {
    if (!hooks::SavingCopies()) Register();
  }
  TRequiredHook& operator=(const TRequiredHook& other) {
    m_function = other.m_function;
    return *this;
  }
  ~TRequiredHook() {
    if (m_id != 0) hooks::UnregisterRequiredHook(m_id);
  }

  TRequiredHook& operator=(TFunction function) {
    m_function = std::move(function);
    return *this;
  }
  TRequiredHook& operator=(std::nullptr_t) {
    m_function = nullptr;
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(m_function); }
  friend bool operator==(const TRequiredHook& hook, std::nullptr_t) { return !hook.m_function; }
  const TFunction& Function() const { return m_function; }
  // Installs a function (empty: none) and returns the one it replaces.
  TFunction Install(TFunction function) { return std::exchange(m_function, std::move(function)); }
  const char* Name() const { return m_name; }

  R operator()(Args... args) const {
    if (m_function) return m_function(std::forward<Args>(args)...);
    hooks::ReportEmptyHookCall(m_name);
    if constexpr (!std::is_void_v<R>) return R{};
  }

 private:
  void Register() {
    m_id = hooks::RegisterRequiredHook([this]() -> std::vector<std::string> {
      if (m_function) return {};
      return {m_name};
    });
  }

  const char* m_name;
  TFunction m_function;
  int m_id = 0;
};
