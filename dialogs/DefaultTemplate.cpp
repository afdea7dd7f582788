#include "dialogs/DefaultTemplate.h"

#include <utility>

namespace {

TChangeDefaultTemplate& Service() {
  static TChangeDefaultTemplate service;
  return service;
}

}  // namespace

void SetChangeDefaultTemplate(TChangeDefaultTemplate service) { Service() = std::move(service); }

bool CanChangeDefaultTemplate() { return Service() != nullptr; }

bool ChangeDefaultTemplate(const std::string& question, const std::function<void(TDoc& templateDoc)>& action) {
  return Service() && Service()(question, action);
}
