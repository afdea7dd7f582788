// Builds the installer: the program without payload, followed by the compressed payload of the
// named files and its trailer.
//
//   corvanta_payload PROGRAM OUTPUT NAME=PATH...
//
// A NAME ending in "\" takes every file below the folder PATH, named with that prefix and "\"
// between subfolders. File times are kept at the two-second precision the installer writes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/FileIo.h"
#include "setup/AttachedFiles.h"
#include "setup/InstUtils.h"
#include "setup/PayloadTrailer.h"

namespace fs = std::filesystem;

namespace {

TPayloadEntry EntryOf(const std::string& name, const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot read " + path.string());
  return {name, DateTimeOfUnixTime(DosPrecision(info.st_mtim.tv_sec)), platform::ReadWholeFile(path)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: corvanta_payload PROGRAM OUTPUT NAME=PATH...\n");
    return 2;
  }
  try {
    std::vector<TPayloadEntry> entries;
    for (int i = 3; i < argc; ++i) {
      const std::string argument = argv[i];
      const size_t equals = argument.find('=');
      if (equals == std::string::npos) throw std::runtime_error("not NAME=PATH: " + argument);
      const std::string name = argument.substr(0, equals);
      const fs::path path = argument.substr(equals + 1);
      if (name.empty() || name.back() != '\\') {
        entries.push_back(EntryOf(name, path));
        continue;
      }
      if (!fs::is_directory(path)) continue;  // a folder not made yet adds nothing
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        std::string relative = fs::relative(file, path).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        entries.push_back(EntryOf(name + relative, file));
      }
    }
    const std::vector<uint8_t> payload = BuildPayload(entries);
    const std::vector<uint8_t> program = platform::ReadWholeFile(argv[1]);
    const std::vector<uint8_t> trailer = PayloadTrailer(payload.size());
    const fs::path output = argv[2];
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    for (const auto* part : {&program, &payload, &trailer}) {
      out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(part->size()));
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + output.string());
    fs::permissions(output, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "corvanta_payload: %s\n", error.what());
    return 1;
  }
  return 0;
}
