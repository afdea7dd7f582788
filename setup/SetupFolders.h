#pragma once
// The folders an installation uses: the system's program folder, the programs menu and desktop of
// either scope, and the data folders by kind that the word processor reads.

#include <filesystem>

enum class TShortcutScope { CurrentUser, AllUsers };

// Where programs are installed: /opt for an administrator, else ~/.local/opt.
std::filesystem::path ProgramFilesFolder(bool administrator);
// The default target: the product folder below the program folder.
std::filesystem::path DefaultTargetFolder(bool administrator);
// The programs menu (desktop entries) of the scope.
std::filesystem::path ProgramsMenuFolder(TShortcutScope scope);
// The desktop of the scope; empty for all users, who share none.
std::filesystem::path DesktopFolder(TShortcutScope scope);

// A target no installation may use: the file system's root, a folder of the system itself
// ("/usr", "/etc", "/lib64", ...), or a folder that holds files but no earlier installation
// (its program, install log or portable settings file), which uninstalling would empty.
bool IsRefusedTarget(const std::filesystem::path& folder);

enum class TDataFolderKind { CommonData = 0, HiddenData = 1, PublicData = 2, PerUserData = 3, Dictionaries = 4 };
// The folder of a kind for the target, with a trailing separator. A portable installation keeps
// everything in its target; an installation for every user shares the system's data folder, a
// per-user one keeps it in the user's data folder.
std::filesystem::path DataFolder(TDataFolderKind kind, const std::filesystem::path& target, bool portable,
                                 bool administrator);
