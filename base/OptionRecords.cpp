#include "base/OptionRecords.h"

#include <utility>

namespace {

TOptionRecords* g_installed = nullptr;

TOptionRecords& Defaults() {
  static TOptionRecords defaults;
  return defaults;
}

}  // namespace

size_t TOptionRecords::NextSlot() {
  static size_t next = 0;
  return next++;
}

TOptionRecords& OptionRecords() { return g_installed ? *g_installed : Defaults(); }

TOptionRecords* SetOptionRecords(TOptionRecords* records) { return std::exchange(g_installed, records); }
