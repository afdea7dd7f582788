#pragma once
// The long RTF document of the shared benchmark generator (../shared/bench/make-long-rtf.py):
// formatted paragraphs, lists, tables and notes, about 20 paragraphs a page. Made once per run and
// paragraph count; empty when the generator cannot run.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

inline const std::filesystem::path& LongRtfFile(int paragraphs) {
  static std::map<int, std::filesystem::path> files;
  if (const auto made = files.find(paragraphs); made != files.end()) return made->second;
  // A worktree outside the project's folder names the generator explicitly.
  const char* named = std::getenv("CORVANTA_LONG_RTF_GENERATOR");
  const std::filesystem::path script = named && *named ? std::filesystem::path(named)
                                                       : std::filesystem::path(CORVANTA_SOURCE_DIR) / ".." / "shared" /
                                                             "bench" / "make-long-rtf.py";
  std::filesystem::path out = std::filesystem::temp_directory_path() /
                              ("corvanta-bench-long-" + std::to_string(paragraphs) + ".rtf");
  const std::string command = "python3 '" + script.string() + "' " + std::to_string(paragraphs) + " '" + out.string() + "'";
  if (!std::filesystem::exists(script) || std::system(command.c_str()) != 0) out.clear();
  return files.emplace(paragraphs, out).first->second;
}
