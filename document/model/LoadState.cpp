/*
 * Defines the load flags with their starting values and the one shared file list, created on first
 * use.
 */
#include "document/model/LoadState.h"

uint16_t OpenModeFlags = 0;
bool ProgressOnLoad = true;
bool BatchConversionRunning = false;

std::vector<std::filesystem::path>& AccessDeniedFiles() {
  static std::vector<std::filesystem::path> files;
  return files;
}
