#pragma once
// The program's temporary files: one private folder per user, names "~Cor" with a counter that
// only grows during the run, files created exclusively, and the clean-up at exit.

#include <filesystem>
#include <string>
#include <string_view>

// Kinds of temporary files and their extensions.
enum class TTempKind { Temporary = 0, SafeCopy = 1, Rtf = 2, Bitmap = 3 };

// The private temporary folder (mode 0700), with a trailing separator: "Temp" in the program
// folder in portable mode, else below the system's temporary folder.
std::filesystem::path GetTempFolder();
// Forgets the folder worked out before (after portable mode or the system folders changed).
void ResetTempFolder();
// A new file of the temporary folder named by the pattern ("~Cor%d%s": counter, extension),
// created empty with mode 0600; names whose entry exists are skipped. Empty when none can be made.
std::filesystem::path MakeUniqueTempName(std::string_view pattern, std::string_view extension);
std::filesystem::path MakeTempFileName(std::string_view extension);
std::filesystem::path MakeTempNameNoTilde(std::string_view extension);
std::filesystem::path MakeTempFileOfKind(TTempKind kind);
// A new private subfolder "~Cor%d" of the temporary folder, with a trailing separator.
std::filesystem::path CreateTempSubfolder();
// True when the path names an entry inside the program's temporary folder (at any depth): a
// file the program made, which its owner may delete.
bool IsInTempFolder(const std::filesystem::path& path);
// True when the name exists in the temporary folder or a file of that name can be made there.
bool CanCreateTempFile(std::string_view name);
// At exit: removes the program's entries of the temporary folder unless another copy runs.
void DeleteTemporaryFiles();
