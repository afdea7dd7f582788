#pragma once
// The install log of one setup run: "File Copy: " and "Made Dir: " lines in the order things
// happened, each line at most once (compared without regard to case). Logging can be suppressed
// around writes that the uninstaller must not undo.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kLogFileCopy = "File Copy: ";
constexpr std::string_view kLogMadeDir = "Made Dir: ";

class TSetupLog {
 public:
  // Appends the line unless logging is suppressed or the log holds it already.
  void AddLogLine(std::string_view line);
  // Nesting: lines are recorded only while every suppress was matched by a resume.
  void SuppressLog() { ++m_suppressed; }
  void ResumeLog() { --m_suppressed; }
  bool Suppressed() const { return m_suppressed > 0; }

  const std::vector<std::string>& Lines() const { return m_lines; }
  // Takes the lines of an existing log (a missing or unreadable file adds nothing).
  void Load(const std::filesystem::path& file);
  // Writes every line ended by CR LF, replacing the file only once it is complete.
  [[nodiscard]] bool Save(const std::filesystem::path& file) const;

 private:
  std::vector<std::string> m_lines;
  int m_suppressed = 0;
};

// Suppresses logging for its lifetime.
class TLogSuppression {
 public:
  explicit TLogSuppression(TSetupLog& log) : m_log(log) { m_log.SuppressLog(); }
  ~TLogSuppression() { m_log.ResumeLog(); }
  TLogSuppression(const TLogSuppression&) = delete;
  TLogSuppression& operator=(const TLogSuppression&) = delete;

 private:
  TSetupLog& m_log;
};
