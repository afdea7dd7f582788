#pragma once
// 32-bit handles for the objects that fixed byte layouts refer to (fonts in character property 0,
// lists in paragraph attribute 18, sections, table rows, shapes and range objects in content
// tokens). A handle carries its kind in the top four bits and a serial below; serials are never
// reused within a run, so a handle of a destroyed object stays unknown instead of reaching a
// newer one. Every lookup checks the kind and that the object is still registered; a failed
// lookup is reported and yields null.

#include <cstdint>
#include <stdexcept>
#include <unordered_map>

using THandle = uint32_t;
constexpr THandle kNoHandle = 0;

enum class THandleKind : uint8_t {
  None = 0,
  Font = 1,
  AutoList = 2,
  Section = 3,
  TableRow = 4,
  Shape = 5,
  RangeObject = 6,
};
constexpr THandleKind kLastHandleKind = THandleKind::RangeObject;

constexpr int kHandleKindShift = 28;
constexpr THandle kHandleSerialMask = (THandle{1} << kHandleKindShift) - 1;

// The kind encoded in a handle (None for 0 and for kinds no table uses).
THandleKind HandleKind(THandle handle);
// True when the handle is not 0 and carries the kind.
bool HasHandleKind(THandle handle, THandleKind kind);

// Called with every handle that a lookup refused; the default writes one line to stderr.
// A test seam whose default is the real behaviour (the bad handle is written out); it registers no hook.
using THandleReporter = void (*)(THandleKind expected, THandle handle);
// Installs a reporter (null restores the default) and returns the previous one.
THandleReporter SetHandleReporter(THandleReporter reporter);
void ReportBadHandle(THandleKind expected, THandle handle);

// The objects of one kind by handle. The table does not own them: an object registers itself
// when it is made and unregisters when it is destroyed.
template <typename T>
class THandleTable {
 public:
  explicit THandleTable(THandleKind kind) : m_kind(kind) {}
  THandleTable(const THandleTable&) = delete;
  THandleTable& operator=(const THandleTable&) = delete;

  THandleKind Kind() const { return m_kind; }

  // A fresh handle for the object; throws std::length_error when the kind's serials run out.
  [[nodiscard]] THandle Register(T* object) {
    if (m_nextSerial > kHandleSerialMask) throw std::length_error("handle serials exhausted");
    const THandle handle = (static_cast<THandle>(m_kind) << kHandleKindShift) | m_nextSerial++;
    m_objects.emplace(handle, object);
    return handle;
  }
  void Unregister(THandle handle) { m_objects.erase(handle); }

  // The object, or null (reported) for 0, a handle of another kind, or one not registered.
  T* Find(THandle handle) const {
    if (T* object = Lookup(handle)) return object;
    ReportBadHandle(m_kind, handle);
    return nullptr;
  }
  // The same without a report, for callers that expect absent objects.
  T* Lookup(THandle handle) const {
    if (!HasHandleKind(handle, m_kind)) return nullptr;
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
  }
  bool IsLive(THandle handle) const { return Lookup(handle) != nullptr; }
  size_t LiveCount() const { return m_objects.size(); }

 private:
  THandleKind m_kind;
  THandle m_nextSerial = 1;
  std::unordered_map<THandle, T*> m_objects;
};
