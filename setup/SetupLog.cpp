/*
 * Collects log lines without duplicates and reads or writes them as a text file.
 */
#include "setup/SetupLog.h"

#include "platform/FileIo.h"
#include "setup/InstUtils.h"

void TSetupLog::AddLogLine(std::string_view line) {
  if (Suppressed()) return;
  for (const std::string& present : m_lines) {
    if (TextEquals(present, line)) return;
  }
  m_lines.emplace_back(line);
}

void TSetupLog::Load(const std::filesystem::path& file) {
  for (const std::string& line : ReadTextLines(file)) {
    // Goes through AddLogLine, so loading appends to the lines already held, skips repeats and
    // adds nothing while suppressed.
    if (!line.empty()) AddLogLine(line);
  }
}

bool TSetupLog::Save(const std::filesystem::path& file) const { return WriteTextLines(file, m_lines); }
