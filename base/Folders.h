#pragma once
// Where the program keeps its data: the program's own path, portable mode, the folders of each
// kind, and the folder services built on them (existence, emptiness, size, listing, deletion,
// copying and moving, the folder picker).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Program-wide values fixed at start-up by InitSystemServices.
extern std::filesystem::path ProgramPath;    // the program file
extern std::filesystem::path ProgramFolder;  // its folder, with a trailing separator
extern std::filesystem::path ProgramDrive;   // the mount point of the medium it runs from
extern bool PortableMode;
extern std::filesystem::path UserFolder;     // the user folder the user chose; empty for the default
extern int InterfaceScale;                   // 100 to 150 percent

// The settings file beside a portable program and in the user folder.
constexpr const char* kSettingsFileName = "Corvanta.ini";
// The product folder name below the system's data folders.
constexpr const char* kProductFolderName = "Corvanta";

// The start procedure: the program's path and drive, portable mode, the per-user data file, the
// desktop measures scaled by its interface scale and the screen's size and resolution.
void InitSystemServices();
// Sets the program values as InitSystemServices does for a program at `programPath`.
void SetProgramPath(const std::filesystem::path& programPath);
// A program on removable media, or with its settings file beside it outside the installed
// programs' folders, runs portable.
bool IsPortableProgram(const std::filesystem::path& programPath);

enum class TProgramFolderKind {
  CommonData = 0,    // shared by all users
  CommonHidden = 1,  // its "Hidden" subfolder
  CommonPublic = 2,  // its "Public" subfolder
  UserData = 3,      // the per-user data folder ("qel.dat")
  User = 4,          // the user folder with the user's documents and lists
  Spellcheck = 5,    // its "Spellcheck" subfolder
};
// The folder of a kind, with a trailing separator; created with its parents when first asked.
std::filesystem::path GetProgramFolder(TProgramFolderKind kind);
// Forgets the cached answers (after the folders' inputs changed).
void ResetProgramFolders();
// The documents folder + "Corvanta".
std::filesystem::path DefaultUserFolder();
// "Zorida Vuro.rtf" in the user folder.
std::filesystem::path GetZoridaVuroFile();
// The templates folder "Templates" of the user folder, with a trailing separator.
std::filesystem::path GetTemplatesFolder();
// True when the path lies inside the templates folder (letter case ignored).
bool IsInTemplatesFolder(const std::filesystem::path& path);
// True when the path lies inside the folder, at any depth: both resolved, letter case ignored.
bool IsInFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

bool FolderExists(const std::filesystem::path& path);
void CreateFolderPath(const std::filesystem::path& path);
// True when the folder lists no entry at all, or cannot be listed.
bool IsFolderEmpty(const std::filesystem::path& path);
// Adds the path separator at the end (an empty path stays empty); removes it.
std::filesystem::path AddTrailingBackslash(const std::filesystem::path& path);
std::filesystem::path ExcludeTrailingBackslash(const std::filesystem::path& path);
// The components of a path from the root down.
std::vector<std::string> SplitPathComponents(const std::filesystem::path& path);
// Bytes per allocation block of the folder's file system.
uint64_t GetClusterSize(const std::filesystem::path& folder);
// All files of the tree, each rounded up to whole clusters.
uint64_t GetFolderSizeOnDisk(const std::filesystem::path& folder);
// Appends every file matching the mask (subfolders first, depth first); with emptyFolders also
// every subfolder that holds neither subfolders nor matching files.
void FindFilesInTree(const std::filesystem::path& folder, const std::string& mask,
                     std::vector<std::filesystem::path>& list, bool emptyFolders);
void RemoveEmptySubfolders(const std::filesystem::path& folder);
// Moves the file to the trash; in portable mode deletes it.
bool DeleteFileToRecycleBin(const std::filesystem::path& path);
// Deletes the folder and everything in it; symbolic links are removed, never followed.
void DeleteFolderTree(const std::filesystem::path& folder);

enum class TCopyOverwrite { Skip, Replace };
enum class TCopyMode { Copy, Move };
// Copies (or moves) the files of a tree into another folder; a failing copy offers Retry and
// Cancel. A move deletes only what was copied and names the files that stayed. False when the
// user cancelled.
bool CopyFolderFiles(const std::filesystem::path& source, const std::filesystem::path& target,
                     TCopyOverwrite overwrite, TCopyMode mode);

// The folder picker; true with the chosen folder when confirmed.
bool BrowseForFolder(const std::string& title, std::filesystem::path& folder);

// value * the interface scale (at most `cap` percent when a cap is given) / 100.
int ScaleByInterfaceScale(int value, int cap = 0);
// A millisecond tick count with its top bit clear.
uint32_t GetTicks();
// -1, 0 or 1 comparing by UTF-16 code units, optionally ignoring (simple) case.
enum class TCaseMode { Sensitive, Ignore };
int CompareOrdinalW(std::u16string_view a, std::u16string_view b, TCaseMode mode);
