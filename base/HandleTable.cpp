/*
 * Decodes the kind bits of handles for the lookup tables and passes refused handles to one
 * replaceable, process-wide reporter that starts out writing to stderr.
 */
#include "base/HandleTable.h"

#include <cstdio>

namespace {

void WriteBadHandle(THandleKind expected, THandle handle) {
  std::fprintf(stderr, "refused handle 0x%08X (expected kind %d)\n", handle, static_cast<int>(expected));
}

THandleReporter g_reporter = WriteBadHandle;

}  // namespace

THandleKind HandleKind(THandle handle) {
  const auto kind = static_cast<THandleKind>(handle >> kHandleKindShift);
  // Four bits can hold kinds up to 15: 0x70000001 shifts down to 7, above the last kind, and so
  // becomes None.
  if (handle == kNoHandle || kind > kLastHandleKind) return THandleKind::None;
  return kind;
}

bool HasHandleKind(THandle handle, THandleKind kind) {
  return kind != THandleKind::None && HandleKind(handle) == kind;
}

THandleReporter SetHandleReporter(THandleReporter reporter) {
  THandleReporter previous = g_reporter;
  g_reporter = reporter ? reporter : WriteBadHandle;
  return previous;
}

void ReportBadHandle(THandleKind expected, THandle handle) { g_reporter(expected, handle); }
