/*
 * Builds the wiring on the first call and keeps that one object until the process ends.
 */
#include "tests/program/ProgramFixture.h"

namespace testsupport {

TProgramWiring& ProgramWiring() {
  static TProgramWiring* wiring = [] {
    auto* made = new TProgramWiring({});
    made->ConnectSettings();
    return made;
  }();
  return *wiring;
}

}  // namespace testsupport
