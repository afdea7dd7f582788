#pragma once
// The long RTF document of the shared benchmark generator (../shared/bench/make-long-rtf.py):
// formatted paragraphs, lists, tables and notes, about 20 paragraphs a page. Made once per run and
// paragraph count; empty when the generator cannot run.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/ProcessStart.h"

inline const std::filesystem::path& LongRtfFile(int paragraphs) {
  static std::map<int, std::filesystem::path> files;
  if (const auto made = files.find(paragraphs); made != files.end()) return made->second;
  // A worktree outside the project's folder names the generator explicitly.
  const char* named = std::getenv("CORVANTA_LONG_RTF_GENERATOR");
  const std::filesystem::path script = named && *named ? std::filesystem::path(named)
                                                       : std::filesystem::path(CORVANTA_SOURCE_DIR) / ".." / "shared" /
                                                             "bench" / "make-long-rtf.py";
  const std::string name = "corvanta-bench-long-" + std::to_string(paragraphs);
  std::filesystem::path out = std::filesystem::temp_directory_path() / (name + ".rtf");
  // Written under a name of this process and renamed into place, so that benchmarks running at
  // the same time never read a half-written file.
  const std::filesystem::path partial =
      std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()) + ".partial");
  const std::string command = "python3 '" + script.string() + "' " + std::to_string(paragraphs) + " '" + partial.string() + "'";
  std::error_code error;
  if (!std::filesystem::exists(script) || std::system(command.c_str()) != 0) {
    std::filesystem::remove(partial, error);
    out.clear();
  } else {
    std::filesystem::rename(partial, out, error);
    if (error) out.clear();
  }
  return files.emplace(paragraphs, out).first->second;
}

// LibreOffice (soffice) started headless with its profile in the folder, its output dropped.
inline std::string SofficeCommand(const std::filesystem::path& soffice, const std::filesystem::path& folder,
                                  const std::string& arguments) {
  return "'" + soffice.string() + "' -env:UserInstallation=file://" + (folder / "profile").string() + " --headless " +
         arguments + " >/dev/null 2>&1";
}

// The long RTF document as LibreOffice saves it with the filter ("doc:MS Word 97", "odt") under
// the extension, kept in the temporary folder for later runs; empty when the generator or
// LibreOffice (soffice) is not there.
inline std::filesystem::path LongRtfConverted(int paragraphs, const std::string& filter, const std::string& extension) {
  const std::filesystem::path& rtf = LongRtfFile(paragraphs);
  const std::filesystem::path soffice = platform::FindOnSearchPath("soffice");
  if (rtf.empty() || soffice.empty()) return {};
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corvanta-bench-long-" + extension);
  std::filesystem::path converted = folder / (rtf.stem().string() + "." + extension);
  if (std::filesystem::exists(converted)) return converted;
  const std::string command =
      SofficeCommand(soffice, folder, "--convert-to '" + filter + "' --outdir '" + folder.string() + "' '" + rtf.string() + "'");
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(converted)) converted.clear();
  return converted;
}
