#include "base/ShellServices.h"

namespace {

TShellServices g_defaults;
TShellServices* g_services = nullptr;

}  // namespace

TShellServices& ShellServices() { return g_services ? *g_services : g_defaults; }

void SetShellServices(TShellServices* services) { g_services = services; }
